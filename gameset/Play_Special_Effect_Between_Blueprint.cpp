/*
 * Reads a tag, a finder and two positions, then sends one packet carrying the effect's head and
 * both places through the first object found. Nothing is sent when the finder finds nothing,
 * Reads_Effects turns down that first object, or either place cannot be computed.
 */
#include "gameset/Play_Special_Effect_Between_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "v/Structures/Spatial.h"

Play_Special_Effect_Between_Blueprint::Play_Special_Effect_Between_Blueprint(Text_File_Parser &parser) {
  if (!Read_Tag(parser)) {
    return;
  }
  Read_Own_Finder(parser);
  if (!OK) {
    return;
  }
  start = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (start == nullptr) {
    OK = false;
    return;
  }
  end = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (end == nullptr) {
    OK = false;
  }
}

Play_Special_Effect_Between_Blueprint::~Play_Special_Effect_Between_Blueprint() = default;

void Play_Special_Effect_Between_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  if (found.empty() || !Reads_Effects(*found.front())) {
    return;
  }
  Spatial from;
  Spatial to;
  // Both places are settled before a packet is taken, so a failure cannot leave a half-written
  // message.
  if (!Compute_Position(*start, *context, from) || !Compute_Position(*end, *context, to)) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  Write_Head(packet, MESSAGE_PLAY_SPECIAL_EFFECT_BETWEEN);
  // Start goes before end; the reader must take them in that order.
  Write_Position(packet, from);
  Write_Position(packet, to);
  found.front()->Send_Packet(packet);
}
