/*
 * Reads a tag, a finder and a position, then sends each suitable object found a message to run the
 * looping effect at that place. One leased packet is refilled for each object.
 */
#include "gameset/Attach_Looping_Special_Effect_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "v/Structures/Spatial.h"

Attach_Looping_Special_Effect_Blueprint::Attach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser) {
  if (!Read_Tag(parser)) {
    return;
  }
  Read_Own_Finder(parser);
  if (!OK) {
    return;
  }
  position = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (position == nullptr) {
    OK = false;
  }
}

// Defaulted here, where the position's full type is included, because unique_ptr needs it to
// delete the object.
Attach_Looping_Special_Effect_Blueprint::~Attach_Looping_Special_Effect_Blueprint() = default;

// The place is the context's, computed again for every object found, as an
// expression may give a different place each time it is asked.
void Attach_Looping_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  for (Server_Side_Object *const object : Find(context)) {
    Spatial place;
    // An object is passed over when no place can be computed or it does not run looping effects;
    // the rest still get theirs.
    if (!Compute_Position(*position, *context, place) || !Runs_Looping_Effects(*object)) {
      continue;
    }
    // Without the reset, each message would still carry the ones before it.
    packet.Reset();
    Write_Head(packet, MESSAGE_ATTACH_LOOPING_SPECIAL_EFFECT);
    Write_Position(packet, place);
    object->Send_Packet(packet);
  }
}
