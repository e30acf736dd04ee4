#pragma once

#include "players/Presented_Items.h"

#include <cstdint>
#include <vector>

class Network_Packet;
class Server_Level;
class Server_Player;
class Server_Side_Object;
class Server_User;

// What a client asks of its own player that does not command the player's
// objects: diplomacy, tributes, the player's switches, the start camera,
// the user object, presentation callbacks and the interface's questions.
// The player's authority rule has already let the message through.
class Player_Requests {
 public:
  // sender is the client's player object: the player itself.
  Player_Requests(Server_Player &player, Server_Side_Object *sender) : player(player), sender(sender) {}

  static bool Handles(uint8_t type);
  // False when the body did not fit what was left of the message.
  bool Handle(uint8_t type, Network_Packet &packet);

 private:
  bool Set_Diplomatic_Status(Network_Packet &packet);
  bool Diplomatic_Offer(Network_Packet &packet);
  bool Tribute(Network_Packet &packet);
  bool Set_Start_Camera(Network_Packet &packet);
  bool Set_Player_Flag(Network_Packet &packet);
  bool Music_Changed(bool playing);
  bool User_State_File(Network_Packet &packet);
  bool New_User(Network_Packet &packet);
  bool Clip_Finished(Network_Packet &packet);
  bool Camera_Path_Asked(Network_Packet &packet);
  bool Camera_Path_Finished(Network_Packet &packet);
  bool Text_Window_Button(Network_Packet &packet);
  // useUp: the request ends the showing.
  bool Was_Shown(Presented_Items::Kind kind, int32_t id, bool useUp, const char *what);
  bool Units_Doing_Same_Order(Network_Packet &packet);
  bool Worker_Group(uint8_t type);
  bool Finder_For_Interface(Network_Packet &packet);

  // Takes over the user: the player adopts it and the clients are told.
  void Give_User(Server_User *user);
  Server_Player *Other_Player(int32_t networkId) const;
  // To this player's own client, addressed to the player.
  void Reply(const Network_Packet &packet) const;
  void Reply_Ids(uint8_t type, const std::vector<Server_Side_Object *> &objects) const;

  Server_Player &player;
  Server_Side_Object *const sender;
};
