/*
 * Lends or ends sight from the server: one finder picks the objects to be seen, another the
 * players who shall see them, and those players are sent one packet. Both actions call Find_Both
 * and hand its lists to Send_Grant, differing only in the duration and radius they pass. Arguments
 * are read in script order, so the base constructor takes the objects first and the players come
 * last.
 */
#include "gameset/Fog_Of_War_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "gameset/Whole_Number.h"

#include <vector>

Fog_Of_War_Blueprint::Fog_Of_War_Blueprint(Text_File_Parser &parser) { Read_Own_Finder(parser); }

bool Fog_Of_War_Blueprint::Find_Both(Server_Side_Object *const context, Server_Finder_Result_List &receivers,
                                     Server_Finder_Result_List &found) const {
  receivers = Find_With(players, context);
  if (receivers.empty()) {
    return false;
  }
  found = Find(context);
  return !found.empty();
}

void Fog_Of_War_Blueprint::Send_Grant(const Server_Finder_Result_List &receivers,
                                      const Server_Finder_Result_List &found, const float duration,
                                      const int32_t radius) {
  // The packet holds the count before the ids, so the physical objects are gathered first: with 5
  // found and 2 of them not physical, the count is 3.
  std::vector<int32_t> ids;
  for (Server_Side_Object *const object : found) {
    void *part = nullptr;
    if (object->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
      ids.push_back(object->Network_Id());
    }
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  const uint8_t type = MESSAGE_SIGHT_GRANT;
  packet.Write_Bytes(&type, 1);
  packet.Write_Float(duration);
  packet.Write_Int32(radius);
  packet.Write_Int32(static_cast<int32_t>(ids.size()));
  for (const int32_t id : ids) {
    packet.Write_Int32(id);
  }
  for (Server_Side_Object *const receiver : receivers) {
    void *part = nullptr;
    if (receiver->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
      receiver->Send_Packet(packet);
    }
  }
}

Reveal_Fog_Of_War_Blueprint::Reveal_Fog_Of_War_Blueprint(Text_File_Parser &parser) : Fog_Of_War_Blueprint(parser) {
  if (!OK) {
    return;
  }
  duration = Value_Determination_Blueprint::Create_From_Parser(parser);
  // The radius is read only once the duration has succeeded, so the one null test below covers
  // both failures.
  radius = duration != nullptr ? Value_Determination_Blueprint::Create_From_Parser(parser) : nullptr;
  if (radius == nullptr) {
    OK = false;
    return;
  }
  Read_Player_Finder(parser);
}

// Defined here, where Value_Determination_Blueprint is meant to be complete, because the
// unique_ptr members delete it.
Reveal_Fog_Of_War_Blueprint::~Reveal_Fog_Of_War_Blueprint() = default;

void Reveal_Fog_Of_War_Blueprint::Execute(Server_Side_Object *const context) {
  Server_Finder_Result_List receivers;
  Server_Finder_Result_List found;
  if (!Find_Both(context, receivers, found)) {
    return;
  }
  float seconds = duration->Evaluate_Server(*context);
  // A NaN is no duration either.
  if (!(seconds >= 0.0f)) {
    return;
  }
  // A sent duration of 0 is what the reset uses to end a grant, so a script's 0 goes out as -1.
  if (seconds == 0.0f) {
    seconds = FOREVER;
  }
  const float range = radius->Evaluate_Server(*context);
  // Written as a negation so that a NaN is refused as well; 0.5 sends nothing either.
  if (!(range >= 1.0f)) {
    return;
  }
  Send_Grant(receivers, found, seconds, Whole_Number(range));
}

Reset_Fog_Of_War_Blueprint::Reset_Fog_Of_War_Blueprint(Text_File_Parser &parser) : Fog_Of_War_Blueprint(parser) {
  if (OK) {
    Read_Player_Finder(parser);
  }
}

void Reset_Fog_Of_War_Blueprint::Execute(Server_Side_Object *const context) {
  Server_Finder_Result_List receivers;
  Server_Finder_Result_List found;
  if (Find_Both(context, receivers, found)) {
    Send_Grant(receivers, found, 0.0f, 0);
  }
}
