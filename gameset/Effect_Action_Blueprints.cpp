/*
 * Turns special effect actions into packets sent through the objects that finders return. The
 * constructors read a tag, a finder and then any positions or second finder, going on only while
 * the parts before have read. Execute finds the objects, computes places from the context and
 * writes a head followed by the action's own fields. Looping effects go through each suitable
 * object found, the others through the first one only. Execute needs a blueprint that read
 * completely, since a position that failed to read is null.
 */
#include "gameset/Effect_Action_Blueprints.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Read_Declared_Name.h"
#include "v/Structures/Spatial.h"

// Returns OK rather than plain true, so a finder that marks the blueprint invalid also stops the
// caller from reading further arguments.
bool Special_Effect_Action_Blueprint::Read_Tag_And_Finder(Text_File_Parser &parser) {
  tagIndex = Read_Declared_Name(parser, Game_Set::Special_Effect_Tags);
  if (tagIndex < 0) {
    OK = false;
    return false;
  }
  Read_Own_Finder(parser);
  return OK;
}

// The result tells a caller with two positions whether to read the second one.
bool Special_Effect_Action_Blueprint::Read_Position(Text_File_Parser &parser,
                                                    std::unique_ptr<Position_Determination_Blueprint> &position) {
  position = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (position == nullptr) {
    OK = false;
  }
  return OK;
}

// One byte of message type, then the tag's index bounded by the number of declared tags. Each
// message starts this way, before any fields of its own.
void Special_Effect_Action_Blueprint::Write_Head(Network_Packet &packet, const uint8_t type) const {
  packet.Write_Bytes(&type, 1);
  packet.Write_Ranged(tagIndex, 0, Game_Set::Special_Effect_Tags.Count());
}

// Writes the three coordinates only; an action that needs heading and pitch adds them itself.
void Special_Effect_Action_Blueprint::Write_Position(Network_Packet &packet, const Spatial &place) {
  packet.Write_Float(place.position.x);
  packet.Write_Float(place.position.y);
  packet.Write_Float(place.position.z);
}

bool Special_Effect_Action_Blueprint::Compute_Position(const Position_Determination_Blueprint &position,
                                                       Server_Side_Object &context, Spatial &place) {
  // Clears what the caller had in place, so the expression starts from a default Spatial and no
  // old field survives.
  place = Spatial();
  return position.Compute(context, place);
}

// Only the answer to the query counts; the part it hands out is not used.
bool Special_Effect_Action_Blueprint::Reads_Effects(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part);
}

// Looping effects ask for the physical object interface, where the other effects ask for the
// manifestation one.
bool Special_Effect_Action_Blueprint::Runs_Looping_Effects(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part);
}

Play_Special_Effect_Blueprint::Play_Special_Effect_Blueprint(Text_File_Parser &parser) {
  if (Read_Tag_And_Finder(parser)) {
    Read_Position(parser, position);
  }
}

Play_Special_Effect_Blueprint::~Play_Special_Effect_Blueprint() = default;

void Play_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  // Only the first object found is looked at: if it does not qualify, nothing is sent, even when a
  // later one would.
  if (found.empty() || !Reads_Effects(*found.front())) {
    return;
  }
  Spatial place;
  // The place comes from the context and not from the found object, so context must not be null
  // here.
  if (!Compute_Position(*position, *context, place)) {
    return;
  }
  // Taken after the checks, so an effect that is not played uses no packet from the pool.
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  Write_Head(packet, MESSAGE_SPECIAL_EFFECT_AT);
  Write_Position(packet, place);
  // Heading and pitch follow the coordinates in this message alone.
  packet.Write_Float(place.heading);
  packet.Write_Float(place.pitch);
  found.front()->Send_Packet(packet);
}

Play_Special_Effect_Between_Blueprint::Play_Special_Effect_Between_Blueprint(Text_File_Parser &parser) {
  // The end is read only when tag, finder and start have all read, as the arguments follow each
  // other in the text.
  if (Read_Tag_And_Finder(parser) && Read_Position(parser, start)) {
    Read_Position(parser, end);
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
  // Both places must be known before anything is written; when the start fails, the end is not
  // computed.
  if (!Compute_Position(*start, *context, from) || !Compute_Position(*end, *context, to)) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  Write_Head(packet, MESSAGE_SPECIAL_EFFECT_BETWEEN);
  Write_Position(packet, from);
  Write_Position(packet, to);
  found.front()->Send_Packet(packet);
}

Attach_Special_Effect_Blueprint::Attach_Special_Effect_Blueprint(Text_File_Parser &parser) {
  if (Read_Tag_And_Finder(parser)) {
    targetFinder = Read_Finder(parser);
  }
}

// The first holder found sends one message for each target, so three targets give three packets
// through the same object. Without targets nothing is sent.
void Attach_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List holders = Find(context);
  if (holders.empty() || !Reads_Effects(*holders.front())) {
    return;
  }
  Server_Side_Object &holder = *holders.front();
  const Server_Finder_Result_List targets = Find_With(targetFinder, context);
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  for (Server_Side_Object *const target : targets) {
    // The one leased packet serves all targets; without the reset, each message would be added
    // behind the one before.
    packet.Reset();
    Write_Head(packet, MESSAGE_SPECIAL_EFFECT_ON);
    // The target is named by its network id, since a server pointer means nothing outside this
    // process.
    packet.Write_Int32(target->Network_Id());
    holder.Send_Packet(packet);
  }
}

Attach_Looping_Special_Effect_Blueprint::Attach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser) {
  if (Read_Tag_And_Finder(parser)) {
    Read_Position(parser, position);
  }
}

Attach_Looping_Special_Effect_Blueprint::~Attach_Looping_Special_Effect_Blueprint() = default;

// The place is the context's, computed again for every object found, as an
// expression may give a different place each time it is asked.
void Attach_Looping_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  // One packet is leased for the whole loop, before it is known whether anything is found.
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  for (Server_Side_Object *const object : Find(context)) {
    Spatial place;
    // The place is computed before the object is checked, so the expression is asked once for each
    // object found, suitable or not. A failure skips only this object.
    if (!Compute_Position(*position, *context, place) || !Runs_Looping_Effects(*object)) {
      continue;
    }
    packet.Reset();
    Write_Head(packet, MESSAGE_LOOPING_EFFECT_ATTACHED);
    Write_Position(packet, place);
    object->Send_Packet(packet);
  }
}

Detach_Looping_Special_Effect_Blueprint::Detach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser) {
  Read_Tag_And_Finder(parser);
}

void Detach_Looping_Special_Effect_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  if (found.empty()) {
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  // Holds no place or target, so one writing serves all objects and no reset is needed between
  // sends.
  Write_Head(packet, MESSAGE_LOOPING_EFFECT_DETACHED);
  for (Server_Side_Object *const object : found) {
    // Objects that are not physical are passed over, and the rest still get the message.
    if (Runs_Looping_Effects(*object)) {
      object->Send_Packet(packet);
    }
  }
}
