/*
 * Reads a tag, a finder and a position, then sends the computed place and its direction in one
 * packet through the first object found. An empty search, an object refused by Reads_Effects or a
 * place that cannot be computed sends nothing.
 */
#include "gameset/Play_Special_Effect_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "v/Structures/Spatial.h"

Play_Special_Effect_Blueprint::Play_Special_Effect_Blueprint(Text_File_Parser &parser) {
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

Play_Special_Effect_Blueprint::~Play_Special_Effect_Blueprint() = default;

void Play_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  if (found.empty() || !Reads_Effects(*found.front())) {
    return;
  }
  Spatial place;
  if (!Compute_Position(*position, *context, place)) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  Write_Head(packet, MESSAGE_PLAY_SPECIAL_EFFECT);
  Write_Position(packet, place);
  // Heading goes before pitch here, the reverse of the pitch-first angle arrays used for
  // teleporting.
  packet.Write_Float(place.heading);
  packet.Write_Float(place.pitch);
  found.front()->Send_Packet(packet);
}
