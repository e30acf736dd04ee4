/*
 * Sends a text window's id to the found players' clients and keeps the server's record of
 * presented windows in step with what was sent. The base class does the sending; Write_Fields
 * fills the packet and Sent_To updates the record for a player.
 */
#include "behaviour/Game_Text_Window_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Parser.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "players/Server_Player.h"

#include <string>

Game_Text_Window_Action_Blueprint::Game_Text_Window_Action_Blueprint(Text_File_Parser &parser,
                                                                     const uint8_t messageType, const bool named)
    : Player_Message_Action_Blueprint(messageType) {
  // Without a name the window stays null, which later stands for all windows.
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
  packet.Write_Int32(window != nullptr ? window->Get_Id() : ALL_WINDOWS);
  return true;
}

// A shown window may have one button pressed; a closed one none.
void Game_Text_Window_Action_Blueprint::Sent_To(Server_Player &player) const {
  Presented_Items &presented = player.Presented();
  // The window needs no null test here: the show action is built with a name, and a name not found
  // makes the action invalid.
  if (Get_Message_Type() == MESSAGE_SHOW) {
    presented.Add(Presented_Items::TEXT_WINDOW, window->Get_Id());
  } else if (window != nullptr) {
    presented.Remove(Presented_Items::TEXT_WINDOW, window->Get_Id());
  } else {
    presented.Remove_All(Presented_Items::TEXT_WINDOW);
  }
}
