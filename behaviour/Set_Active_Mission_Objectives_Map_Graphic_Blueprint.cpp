/*
 * Proves while parsing that the image can be opened, keeps just its name, and later sends that
 * name as the message's only field.
 */
#include "behaviour/Set_Active_Mission_Objectives_Map_Graphic_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Text_File_Parser.h"

Set_Active_Mission_Objectives_Map_Graphic_Blueprint::Set_Active_Mission_Objectives_Map_Graphic_Blueprint(
    Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(135) {
  parser.Read_Quoted_String(fileName, CONSUME);
  Game_file_manager *const files = Game_file_manager::Get();
  File *const file = files != nullptr ? files->Open_Narrow(fileName, false, true, false, false, false) : nullptr;
  // A missing file manager counts as a missing image; the cleared name makes Get_File_Name return
  // an empty string for the invalid action.
  if (file == nullptr) {
    fileName.clear();
    OK = false;
    return;
  }
  // Opened only as a test, so it is released unread.
  file->Release();
  Read_Own_Finder(parser);
}

bool Set_Active_Mission_Objectives_Map_Graphic_Blueprint::Write_Fields(Server_Side_Object &,
                                                                       Network_Packet &packet) const {
  packet.Write_String(fileName);
  return true;
}
