/*
 * Reads a tag, a holder finder and a target finder, then sends the first holder one message for
 * each target, naming the target by network id.
 */
#include "gameset/Attach_Special_Effect_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_Side_Object.h"

Attach_Special_Effect_Blueprint::Attach_Special_Effect_Blueprint(Text_File_Parser &parser) {
  if (!Read_Tag(parser)) {
    return;
  }
  Read_Own_Finder(parser);
  if (!OK) {
    return;
  }
  targetFinder = Read_Finder(parser);
}

void Attach_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List holders = Find(context);
  // Only the front holder is tested: if it does not read effects, nothing is sent, even when a
  // later one would.
  if (holders.empty() || !Reads_Effects(*holders.front())) {
    return;
  }
  Server_Side_Object &holder = *holders.front();
  const Server_Finder_Result_List targets = Find_With(targetFinder, context);
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  for (Server_Side_Object *const target : targets) {
    // The packet is shared by all targets, so it is emptied before each head is written.
    packet.Reset();
    Write_Head(packet, MESSAGE_ATTACH_SPECIAL_EFFECT);
    packet.Write_Int32(target->Network_Id());
    holder.Send_Packet(packet);
  }
}
