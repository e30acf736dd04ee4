#pragma once

#include "clientserver/Client.h"
#include "clientserver/Client_World.h"
#include "objects/Client_Presentation.h"

#include <cstdint>
#include <string>
#include <vector>

class Client_Side_Object;
class Network_Packet;
class Server_Side_Object;
class Tool_Sound;

// The client of the script tool's process: it holds a replica of each
// server object it is given, made as the game set makes it and read from
// the object's creation state, and reads each message queued for it as it
// arrives, telling whether the replica (or the client itself, for target
// 0) could read it. What the messages make it play is heard on the game's
// sound manager, one sound frame per message, and told after the message.
class Script_Client {
 public:
  // sound: the game's sound manager in the tool, borrowed; it outlives the
  // client.
  explicit Script_Client(Tool_Sound &sound);
  ~Script_Client();
  Script_Client(const Script_Client &) = delete;
  Script_Client &operator=(const Script_Client &) = delete;

  // ownKind: the object is its blueprint's own kind of object, else an
  // object of the object core bearing the blueprint's items. False, with
  // the reason told on standard error, when the replica cannot read the
  // object's creation state.
  bool Replicate(Server_Side_Object &object, bool ownKind);
  // "client reads <target> <type>" or "client cannot read <target> <type>",
  // then a line per special effect the message started or stopped:
  // effect <object id> <type> "<tag>" "<model>", or ... "<tag>" stopped,
  // then the lines of the sounds that started or stopped, as `qvtool
  // sound` prints them.
  std::string Read(int32_t target, const Network_Packet &packet);

 private:
  class World : public Client_World {
   public:
    void Update_Level() override {}
    void Update_Sinking_Corpses() override {}
    void Update_Schematics() override {}
    void Update_Minimap_Markers() override {}
    void Update_Players() override {}
    int32_t Blueprint_Count() override;
    Client_Side_Object *Create_Object(int32_t blueprintIndex, int32_t networkId) override;
    Client_Side_Object *Choose_Local_Player(int32_t) override { return firstPlayer; }
    // The tool's client stands for the machine of the first player it
    // replicates, whose sounds and music it then plays.
    Client_Side_Object *firstPlayer = nullptr;
  };

  void Note_Effect(Client_Side_Object &object, uint8_t messageType, int32_t specialEffectTag,
                   const Animation_resource *model);

  // The replicas find their blueprints' effects, sounds and music through
  // the world's manifestor services, and show what they are told through
  // the program's own presentation, which tells the tool of each effect; it
  // outlives the replicas.
  Client_Presentation presentation;
  std::vector<std::string> effectLines;
  Tool_Sound &sound;
  World world;
  Client client;
  std::vector<int32_t> replicaIds;
};
