#include "gameset/Player_Menu_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"

void Player_Menu_Blueprint::Execute(Server_Side_Object *const context) {
  Server *const server = Server::Instance();
  if (server == nullptr || context == nullptr) {
    return;
  }
  // Only a player's replica reads these messages: addressed to a unit,
  // they would end the rest of that client's frame unread.
  void *part = nullptr;
  const Server_Side_Object *const player =
      context->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part) ? context : context->Owning_Player();
  if (player == nullptr) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&messageType, 1);
  server->Send_To_Player(player, player->Network_Id(), packet);
}
