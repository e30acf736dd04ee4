/*
 * Finds the objects and sends one detach message for the tag through those that run looping
 * effects. The tag stands before the finder in the text, so the finder is read only once the tag
 * has been.
 */
#include "gameset/Detach_Looping_Special_Effect_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_Side_Object.h"

Detach_Looping_Special_Effect_Blueprint::Detach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser) {
  if (Read_Tag(parser)) {
    Read_Own_Finder(parser);
  }
}

void Detach_Looping_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  if (found.empty()) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  // Written once before the loop, as the message is the same for each object.
  Write_Head(packet, MESSAGE_DETACH_LOOPING_SPECIAL_EFFECT);
  for (Server_Side_Object *const object : found) {
    if (Runs_Looping_Effects(*object)) {
      object->Send_Packet(packet);
    }
  }
}
