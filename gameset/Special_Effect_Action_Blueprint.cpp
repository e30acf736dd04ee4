/*
 * Holds what the special-effect actions share: reading the declared tag, writing the parts of
 * their messages, computing a place and asking which messages an object's replica can read.
 * Read_Tag has to succeed before Write_Head, which writes the index it stored.
 */
#include "gameset/Special_Effect_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Read_Declared_Name.h"
#include "v/Structures/Spatial.h"

bool Special_Effect_Action_Blueprint::Read_Tag(Text_File_Parser &parser) {
  tagIndex = Read_Declared_Name(parser, Game_Set::Special_Effect_Tags);
  if (tagIndex < 0) {
    OK = false;
  }
  // Returns OK and not just the tag test, so an action that was already invalid also gives false.
  return OK;
}

void Special_Effect_Action_Blueprint::Write_Head(Network_Packet &packet, const uint8_t type) const {
  packet.Write_Bytes(&type, 1);
  packet.Write_Ranged(tagIndex, 0, Game_Set::Special_Effect_Tags.Count());
}

void Special_Effect_Action_Blueprint::Write_Position(Network_Packet &packet, const Spatial &place) {
  packet.Write_Float(place.position.x);
  packet.Write_Float(place.position.y);
  packet.Write_Float(place.position.z);
}

bool Special_Effect_Action_Blueprint::Compute_Position(const Position_Determination_Blueprint &position,
                                                       Server_Side_Object &context, Spatial &place) {
  // Resets whatever the caller's place held before the expression fills it in.
  place = Spatial();
  return position.Compute(context, place);
}

bool Special_Effect_Action_Blueprint::Reads_Effects(Server_Side_Object &object) {
  void *part = nullptr;
  // Only the answer counts; the interface pointer is dropped.
  return object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part);
}

bool Special_Effect_Action_Blueprint::Runs_Looping_Effects(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part);
}
