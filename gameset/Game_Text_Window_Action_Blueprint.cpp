/*
 * Reads a script action aimed at one text window or at all of them, and writes the chosen window's
 * id into the player message's packet.
 */
#include "gameset/Game_Text_Window_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"
#include "gameset/CGameTextWindowBlueprint.h"

#include <string>

Game_Text_Window_Action_Blueprint::Game_Text_Window_Action_Blueprint(Text_File_Parser &parser,
                                                                     const uint8_t messageType, const bool named)
    : Player_Message_Action_Blueprint(messageType) {
  if (named) {
    std::string name;
    parser.Read_Quoted_String(name, CONSUME);
    window = CGameTextWindowBlueprint::Registry.Find_By_Name(name);
    if (window == nullptr) {
      OK = false;
      return;
    }
  }
  Read_Own_Finder(parser);
}

bool Game_Text_Window_Action_Blueprint::Write_Fields(Server_Side_Object &, Network_Packet &packet) const {
  // A null window, which the constructor accepts only for the unnamed form, is sent as
  // ALL_WINDOWS.
  packet.Write_Int32(window != nullptr ? window->Get_Id() : ALL_WINDOWS);
  return true;
}
