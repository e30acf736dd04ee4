/*
 * Reads and sends the actions on one line of the mission objectives. The base constructor takes
 * the key first, and each kind reads the rest only while OK holds. When sending, the key again
 * comes first and a kind adds its own values after it; a false result from Write_Fields means
 * there is nothing to send.
 */
#include "behaviour/Mission_Objectives_Entry_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Side_Object.h"
#include "core/CStringTable.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "v/Structures/Spatial.h"

Mission_Objectives_Entry_Blueprint::Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser,
                                                                       const uint8_t messageType)
    : Player_Message_Action_Blueprint(messageType), key(Global_String_Table().ReadIndex(parser)) {
  // A negative index is the table's sign for an unknown key; the kinds' constructors see OK
  // cleared and stop.
  if (key < 0) {
    OK = false;
  }
}

bool Mission_Objectives_Entry_Blueprint::Write_Fields(Server_Side_Object &, Network_Packet &packet) const {
  packet.Write_Int32(key);
  return true;
}

Plain_Objectives_Entry_Blueprint::Plain_Objectives_Entry_Blueprint(Text_File_Parser &parser,
                                                                   const uint8_t messageType)
    : Mission_Objectives_Entry_Blueprint(parser, messageType) {
  if (OK) {
    Read_Own_Finder(parser);
  }
}

Indicate_Position_Of_Mission_Objectives_Entry_Blueprint::Indicate_Position_Of_Mission_Objectives_Entry_Blueprint(
    Text_File_Parser &parser)
    : Mission_Objectives_Entry_Blueprint(parser, 139) {
  if (!OK) {
    return;
  }
  position = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (position == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

Indicate_Position_Of_Mission_Objectives_Entry_Blueprint::~Indicate_Position_Of_Mission_Objectives_Entry_Blueprint() =
    default;

bool Indicate_Position_Of_Mission_Objectives_Entry_Blueprint::Write_Fields(Server_Side_Object &context,
                                                                           Network_Packet &packet) const {
  Spatial place;
  // The place is worked out before anything is written, so a failure leaves no half-filled fields
  // in the packet.
  if (!position->Compute(context, place)) {
    return false;
  }
  Mission_Objectives_Entry_Blueprint::Write_Fields(context, packet);
  // The height is left out: a point on the map needs x and z alone.
  packet.Write_Float(place.position.x);
  packet.Write_Float(place.position.z);
  return true;
}

Track_Object_Position_From_Mission_Objectives_Entry_Blueprint::
    Track_Object_Position_From_Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser)
    : Mission_Objectives_Entry_Blueprint(parser, 141) {
  if (!OK) {
    return;
  }
  // The objects to follow come before the players in the line, so this finder must be read first.
  objects = Read_Finder(parser);
  if (OK) {
    Read_Own_Finder(parser);
  }
}

bool Track_Object_Position_From_Mission_Objectives_Entry_Blueprint::Write_Fields(Server_Side_Object &context,
                                                                                 Network_Packet &packet) const {
  const Server_Finder_Result_List found = Find_With(objects, &context);
  if (found.empty()) {
    return false;
  }
  Mission_Objectives_Entry_Blueprint::Write_Fields(context, packet);
  // The count goes ahead of the ids so that the reader knows where they end: objects 7, 9 and 12
  // are sent as key, 3, 7, 9, 12.
  packet.Write_Int32(static_cast<int32_t>(found.size()));
  for (Server_Side_Object *const object : found) {
    packet.Write_Int32(object->Network_Id());
  }
  return true;
}
