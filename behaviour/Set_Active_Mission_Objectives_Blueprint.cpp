#include "behaviour/Set_Active_Mission_Objectives_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"
#include "gameset/Mission_Objectives_Blueprint.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "v/Structures/Spatial.h"

#include <string>

Set_Active_Mission_Objectives_Blueprint::Set_Active_Mission_Objectives_Blueprint(Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(MESSAGE_SET_ACTIVE) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  objectives = Mission_Objectives_Blueprint::Registry.Find_By_Name(name);
  if (objectives == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

// One place per marker line, in the lines' order: the client pairs them
// with the lines' pictures by that order, so a place that cannot be worked
// out still takes its slot.
bool Set_Active_Mission_Objectives_Blueprint::Write_Fields(Server_Side_Object &context,
                                                           Network_Packet &packet) const {
  packet.Write_Int32(objectives->Get_Id());
  packet.Write_Int32(static_cast<int32_t>(objectives->Marker_Lines().size()));
  for (const Mission_Objectives_Blueprint::Marker_Line &line : objectives->Marker_Lines()) {
    Spatial place;
    const bool placed = line.position->Compute(context, place);
    packet.Write_Float(placed ? place.position.x : -1.0f);
    packet.Write_Float(placed ? place.position.y : -1.0f);
    packet.Write_Float(placed ? place.position.z : -1.0f);
  }
  return true;
}
