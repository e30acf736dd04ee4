/*
 * Sends one message to many players: the subclass's Write_Fields fills a pooled packet after the
 * type byte, then the same packet goes to each found player, followed by Sent_To.
 */
#include "behaviour/Player_Message_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "players/Server_Player.h"

void Player_Message_Action_Blueprint::Execute(Server_Side_Object *const context) {
  Server *const server = Server::Instance();
  const Server_Finder_Result_List found = Find(context);
  if (server == nullptr || found.empty()) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&messageType, 1);
  // Runs before the first send, so a refusal means no player gets a half-written message and
  // Sent_To is never called.
  if (!Write_Fields(*context, packet)) {
    return;
  }
  for (Server_Side_Object *const object : found) {
    void *part = nullptr;
    if (object->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
      server->Send_To_Player(object, object->Network_Id(), packet);
      Sent_To(*static_cast<Server_Player *>(part));
    }
  }
}
