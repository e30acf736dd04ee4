/*
 * Reads the script lines that switch the found players' interface or one window button. The
 * tooltip key stands before the finder, so it must be consumed first; the interface kinds read a
 * finder alone.
 */
#include "behaviour/Interface_Lock_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"

Game_Interface_Blueprint::Game_Interface_Blueprint(Text_File_Parser &parser, const uint8_t messageType)
    : Player_Message_Action_Blueprint(messageType) {
  Read_Own_Finder(parser);
}

Window_Button_Blueprint::Window_Button_Blueprint(Text_File_Parser &parser, const uint8_t messageType)
    : Player_Message_Action_Blueprint(messageType) {
  parser.Read_Word(tooltipKey, CONSUME);
  Read_Own_Finder(parser);
}

// The key as 8-bit characters and a closing zero.
bool Window_Button_Blueprint::Write_Fields(Server_Side_Object &, Network_Packet &packet) const {
  packet.Write_String(tooltipKey);
  return true;
}
