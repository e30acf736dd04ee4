/*
 * Lists the network ids of the found objects in one packet and gives it to the current level to
 * send; with no finds or no level, nothing goes out.
 */
#include "behaviour/Recalculate_Sight_Range_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "players/Current_Server_Level.h"
#include "players/Server_Level.h"

void Recalculate_Sight_Range_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  Server_Level *const level = Current_Server_Level();
  if (found.empty() || level == nullptr) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  const uint8_t type = MESSAGE_RECALCULATE_SIGHT;
  packet.Write_Bytes(&type, 1);
  // The count precedes the ids: three found objects give the type byte, the number 3, then three
  // ids.
  packet.Write_Int32(static_cast<int32_t>(found.size()));
  for (Server_Side_Object *const object : found) {
    packet.Write_Int32(object->Network_Id());
  }
  level->Send_Packet(packet);
}
