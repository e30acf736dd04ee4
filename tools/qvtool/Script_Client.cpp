/*
 * Keeps a client-side copy of each server object it is given and feeds it the messages queued for
 * it, reporting in text what came of each. Replicate picks the kind of replica, then passes the
 * object's creation state through a packet, so that the replica reads it as it would on arrival.
 * Read hands a message to the client or to one replica, then gathers the effects and sounds that
 * followed. Effects come in through a callback that fills effectLines, which Read empties, so
 * replicas must exist before messages for them are read.
 */
#include "tools/qvtool/Script_Client.h"

#include "clientserver/Bit_Stream.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"
#include "objects/Client_Order_Processor.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "players/Server_Level.h"
#include "tools/qvtool/Tool_Sound.h"

#include <cstdio>
#include <vector>

namespace {

// The replica of an object of the object core that bears its blueprint's
// items without being the blueprint's own kind of object.
class Script_Replica : public Client_Order_Processor {
 public:
  // The object and manifestation bases are virtual, so this most derived class has to construct
  // them itself with the same id and blueprint.
  Script_Replica(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
        Client_Order_Processor(networkId, blueprint) {}
  bool Read_Creation_State(Network_Packet &packet) override {
    // The order matters because both parts read on from the same packet; the items are not
    // attempted when the object's own part fails.
    return Client_Side_Object::Read_Creation_State(packet) && Read_Items(packet);
  }
};

// A message as its bytes arrive at a client: a packet of its own from the
// type byte on.
std::vector<uint8_t> Message_Bytes(const Network_Packet &packet) {
  // Written packets may end in the middle of a byte: 13 bits, for instance, become two bytes with
  // the last three bits padding.
  Bit_Stream bits(packet.Stream().Byte_Length());
  bits.Append(packet.Stream());
  bits.Align_And_Pad();
  const uint8_t *const bytes = bits.Aligned_Data();
  return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + bits.Byte_Length()) : std::vector<uint8_t>();
}

}  // namespace

int32_t Script_Client::World::Blueprint_Count() {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr ? gameSet->Get_Blueprint_Count() : 0;
}

Client_Side_Object *Script_Client::World::Create_Object(const int32_t blueprintIndex, const int32_t networkId) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  // Without a game set the result is null, which Replicate reports as an object without a replica.
  return gameSet != nullptr ? gameSet->Create_Client_Manifestation(blueprintIndex, static_cast<uint32_t>(networkId))
                            : nullptr;
}

Script_Client::Script_Client(Tool_Sound &sound) : sound(sound), client(world) {
  // The callback holds this object's address, which stays valid because the class cannot be
  // copied.
  presentation.Listen_To_Effects(
      [this](Client_Side_Object &object, const uint8_t messageType, const int32_t specialEffectTag,
             const Animation_resource *const model) { Note_Effect(object, messageType, specialEffectTag, model); });
}

// A model is named as the game's model cache keys it; a tag mapped twice
// combines two models into one of no name.
void Script_Client::Note_Effect(Client_Side_Object &object, const uint8_t messageType, const int32_t specialEffectTag,
                                const Animation_resource *const model) {
  std::string line = "effect " + std::to_string(object.Network_Id()) + " " + std::to_string(messageType) + " \"" +
                     Game_Set::Special_Effect_Tags.Get(specialEffectTag) + "\" ";
  if (model == nullptr) {
    line += "stopped";
  } else {
    auto *const services = dynamic_cast<Engine_Game_Set_Services *>(Game_Set::Get_Services());
    // Without the engine's services the model's name is left empty, but the effect still gets its
    // line.
    line += "\"" + (services != nullptr ? services->Animations().Name_Of(model) : std::string()) + "\"";
  }
  effectLines.push_back(line);
}

// The replicas go before the client they are registered with.
Script_Client::~Script_Client() {
  // Ids are looked up again instead of pointers being kept, so a replica that is already gone is
  // skipped.
  for (const int32_t id : replicaIds) {
    if (Client_Side_Object *const replica = client.Find_Object(id)) {
      client.Delete_Object(replica);
    }
  }
}

bool Script_Client::Replicate(Server_Side_Object &object, const bool ownKind) {
  const int32_t id = object.Network_Id();
  Client_Side_Object *replica = nullptr;
  auto *const manifestation = dynamic_cast<Server_Manifestation *>(&object);
  Manifestor_Blueprint *const blueprint = manifestation != nullptr ? manifestation->Blueprint() : nullptr;
  if (dynamic_cast<Server_Level *>(&object) != nullptr) {
    // A level of no blueprint has its replica all the same.
    replica = new Client_Level(id, blueprint);
  } else if (blueprint == nullptr) {
    replica = new Client_Side_Object(id);
  } else if (!ownKind) {
    replica = new Script_Replica(id, blueprint);
  } else {
    replica = world.Create_Object(blueprint->Get_Id(), id);
  }
  if (replica == nullptr) {
    std::fprintf(stderr, "qvtool script: object %d has no replica\n", id);
    return false;
  }
  // Recorded before the state is read, so the destructor also finds a replica whose reading
  // failed.
  replicaIds.push_back(id);
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  object.Write_Creation_State(written);
  const std::vector<uint8_t> bytes = Message_Bytes(written);
  Network_Packet state(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!replica->Read_Creation_State(state)) {
    std::fprintf(stderr, "qvtool script: the replica of object %d cannot read its creation state\n", id);
    return false;
  }
  replica->Reapply_Disable();
  if (world.firstPlayer == nullptr && dynamic_cast<Client_Player *>(replica) != nullptr) {
    // Set before the message is handled, since Choose_Local_Player answers with this pointer;
    // later players leave it unchanged.
    world.firstPlayer = replica;
    const uint8_t choose = MESSAGE_CHOOSE_PLAYER;
    Network_Packet chosen(&choose, 1);
    client.Handle_Server_Message(chosen);
  }
  return true;
}

std::string Script_Client::Read(const int32_t target, const Network_Packet &packet) {
  const std::vector<uint8_t> bytes = Message_Bytes(packet);
  // An empty message has no type byte and is told as type -1.
  const int32_t type = bytes.empty() ? -1 : bytes.front();
  Network_Packet arrived(bytes.data(), static_cast<uint32_t>(bytes.size()));
  bool read = false;
  if (target == 0) {
    read = client.Handle_Server_Message(arrived);
  } else if (Client_Side_Object *const replica = client.Find_Object(target)) {
    read = replica->Handle_Server_Message(arrived);
  }
  std::string said =
      std::string(read ? "client reads " : "client cannot read ") + std::to_string(target) + " " + std::to_string(type);
  // The frame passes even when the message could not be read, and before the sound lines are
  // taken, so they include what this message started.
  sound.Advance(Tool_Sound::FRAME_MS, nullptr);
  for (const std::vector<std::string> &lines : {effectLines, sound.Take_Lines()}) {
    for (const std::string &line : lines) {
      said += "\n" + line;
    }
  }
  effectLines.clear();
  return said;
}
