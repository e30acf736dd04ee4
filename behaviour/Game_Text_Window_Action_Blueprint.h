#pragma once

#include "behaviour/Player_Message_Action_Blueprint.h"

#include <cstdint>

class CGameTextWindowBlueprint;

// The scripts' text-window actions: open a window on the clients of the
// found players, or close one there. Each sends the window's id, or -1 for
// every window a client has open.
class Game_Text_Window_Action_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_SHOW = 126;
  static constexpr uint8_t MESSAGE_HIDE = 168;
  // Every window the client has open.
  static constexpr int32_t ALL_WINDOWS = -1;

  // Null for the action that closes every window.
  const CGameTextWindowBlueprint *Get_Window() const { return window; }

 protected:
  // named: the window's name comes first on the line, then the finder; a
  // name no text window has makes the action invalid.
  Game_Text_Window_Action_Blueprint(Text_File_Parser &parser, uint8_t messageType, bool named);

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;
  void Sent_To(Server_Player &player) const override;

  const CGameTextWindowBlueprint *window = nullptr;
};

// DISPLAY_GAME_TEXT_WINDOW name finder (126).
class CDisplayGameTextWindow : public Game_Text_Window_Action_Blueprint {
 public:
  explicit CDisplayGameTextWindow(Text_File_Parser &parser)
      : Game_Text_Window_Action_Blueprint(parser, MESSAGE_SHOW, true) {}
};

// HIDE_GAME_TEXT_WINDOW name finder (168).
class Hide_Game_Text_Window_Blueprint : public Game_Text_Window_Action_Blueprint {
 public:
  explicit Hide_Game_Text_Window_Blueprint(Text_File_Parser &parser)
      : Game_Text_Window_Action_Blueprint(parser, MESSAGE_HIDE, true) {}
};

// HIDE_CURRENT_GAME_TEXT_WINDOW finder (168 with -1).
class Hide_Current_Game_Text_Window_Blueprint : public Game_Text_Window_Action_Blueprint {
 public:
  explicit Hide_Current_Game_Text_Window_Blueprint(Text_File_Parser &parser)
      : Game_Text_Window_Action_Blueprint(parser, MESSAGE_HIDE, false) {}
};
