/*
 * Reads two finders and a status name at load time, then pairs the players behind the two found
 * lists when it runs. Player_Of reduces each found object to a player, so an owned object can
 * stand for its owner. The change is one-way: the second list's player takes the status toward the
 * first's, and the packet goes to that second player.
 */
#include "behaviour/Change_Diplomatic_Status_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "players/Server_Player.h"

#include <string>

namespace {

// The object itself when it is a player, else the player that owns it.
Server_Player *Player_Of(Server_Side_Object &object) {
  void *part = nullptr;
  if (object.Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    return static_cast<Server_Player *>(part);
  }
  // Ownership is followed one step only; an owner that is not itself a player gives null, and the
  // callers skip such objects.
  Server_Side_Object *const owner = object.Owner();
  if (owner != nullptr && owner->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    return static_cast<Server_Player *>(part);
  }
  return nullptr;
}

}  // namespace

Change_Diplomatic_Status_Blueprint::Change_Diplomatic_Status_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  if (OK) {
    secondFinder = Read_Finder(parser);
  }
  if (!OK) {
    return;
  }
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  status = Game_Set::Diplomatic_Statuses.Find(name, true);
  if (status < 0) {
    OK = false;
  }
}

void Change_Diplomatic_Status_Blueprint::Execute(Server_Side_Object *const context) {
  // Both lists are gathered before a status changes, so a change made here cannot alter who is
  // found.
  const Server_Finder_Result_List first = Find(context);
  const Server_Finder_Result_List second = Find_With(secondFinder, context);
  for (Server_Side_Object *const a : first) {
    Server_Player *const pa = Player_Of(*a);
    if (pa == nullptr) {
      continue;
    }
    for (Server_Side_Object *const b : second) {
      Server_Player *const pb = Player_Of(*b);
      // Pairs are not made unique: two objects of one player against three of another set the same
      // status and send the packet six times.
      if (pb == nullptr || pb == pa) {
        continue;
      }
      pb->Set_Diplomatic_Status(pa, status);
      const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
      Network_Packet &packet = *packetLease;
      packet.Write_Bytes(&MESSAGE_STATUS_CHANGED, 1);
      packet.Write_Int32(pa->Network_Id());
      packet.Write_Int32(status);
      pb->Send_Packet(packet);
    }
  }
}
