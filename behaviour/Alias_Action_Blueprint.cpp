/*
 * Execute runs the finder once and hands each result to the subclass's Change, which adds it to
 * the alias or removes it. Unless the alias is server only, the same loop collects the network ids
 * into one packet, sent after the last change. No result or no current level means no change and
 * no message.
 */
#include "behaviour/Alias_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "core/Text_File_Parser.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Read_Declared_Name.h"
#include "players/Current_Server_Level.h"
#include "players/Server_Level.h"

Alias_Action_Blueprint::Alias_Action_Blueprint(Text_File_Parser &parser, const uint8_t messageType)
    : alias(Read_Declared_Name(parser, Alias_Registry::Names())), messageType(messageType) {
  if (alias < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Alias_Action_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  Server_Level *const level = Current_Server_Level();
  if (found.empty() || level == nullptr) {
    return;
  }
  if (Alias_Registry::Is_Server_Only(alias)) {
    for (Server_Side_Object *const object : found) {
      Change(*level, *object);
    }
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  packet.Write_Bytes(&messageType, 1);
  packet.Write_Int32(alias);
  // The count goes out ahead of the ids, so the loop must write exactly one id per found object:
  // three objects give 3, then three ids.
  packet.Write_Int32(static_cast<int32_t>(found.size()));
  for (Server_Side_Object *const object : found) {
    Change(*level, *object);
    packet.Write_Int32(object->Network_Id());
  }
  level->Send_Packet(packet);
}

void Assign_Alias_Blueprint::Change(Server_Level &level, Server_Side_Object &object) const {
  level.Add_To_Alias(alias, &object);
}

void Unassign_Alias_Blueprint::Change(Server_Level &level, Server_Side_Object &object) const {
  level.Remove_From_Alias(alias, &object);
}
