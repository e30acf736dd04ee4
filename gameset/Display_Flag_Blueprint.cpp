/*
 * Reads a flag and then a finder, and sets the flag on each object found.
 */
#include "gameset/Display_Flag_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"

Display_Flag_Blueprint::Display_Flag_Blueprint(Text_File_Parser &parser) {
  int32_t value = 0;
  parser.Read_Int(value, CONSUME);
  // Any number but 0 counts as set, so 2 and -1 act like 1.
  flag = value != 0;
  Read_Own_Finder(parser);
}

void Set_Renderable_Blueprint::Act(Server_Side_Object &object) const {
  object.Set_Renderable(flag);
  object.Set_Selectable(flag);
}

void Set_Selectable_Blueprint::Act(Server_Side_Object &object) const { object.Set_Selectable(flag); }

void Set_Targetable_Blueprint::Act(Server_Side_Object &object) const { object.Set_Targetable(flag); }
