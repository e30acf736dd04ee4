#pragma once

#include "behaviour/Player_Message_Action_Blueprint.h"

#include <string>

// DISABLE_GAME_INTERFACE and ENABLE_GAME_INTERFACE finder: take the whole
// in-game interface away from the found players for a scripted scene, or
// give it back (156, 157).
class Game_Interface_Blueprint : public Player_Message_Action_Blueprint {
 protected:
  Game_Interface_Blueprint(Text_File_Parser &parser, uint8_t messageType);

 private:
  bool Write_Fields(Server_Side_Object &, Network_Packet &) const override { return true; }
};

class Disable_Game_Interface_Blueprint : public Game_Interface_Blueprint {
 public:
  explicit Disable_Game_Interface_Blueprint(Text_File_Parser &parser) : Game_Interface_Blueprint(parser, 156) {}
};

class Enable_Game_Interface_Blueprint : public Game_Interface_Blueprint {
 public:
  explicit Enable_Game_Interface_Blueprint(Text_File_Parser &parser) : Game_Interface_Blueprint(parser, 157) {}
};

// ENABLE_/DISABLE_ DIPLOMACY, DIPLOMATIC_REPORT and TRIBUTES _WINDOW
// tooltip finder (177 to 182): switch a top-panel window button of the found
// players, with the string-table key of its new tooltip. The key is the next
// word, whatever it is; only the finder can fail.
class Window_Button_Blueprint : public Player_Message_Action_Blueprint {
 public:
  const std::string &Get_Tooltip_Key() const { return tooltipKey; }

 protected:
  Window_Button_Blueprint(Text_File_Parser &parser, uint8_t messageType);

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  std::string tooltipKey;
};

class Enable_Diplomacy_Window_Blueprint : public Window_Button_Blueprint {
 public:
  explicit Enable_Diplomacy_Window_Blueprint(Text_File_Parser &parser) : Window_Button_Blueprint(parser, 177) {}
};

class Disable_Diplomacy_Window_Blueprint : public Window_Button_Blueprint {
 public:
  explicit Disable_Diplomacy_Window_Blueprint(Text_File_Parser &parser) : Window_Button_Blueprint(parser, 178) {}
};

class Enable_Diplomatic_Report_Window_Blueprint : public Window_Button_Blueprint {
 public:
  explicit Enable_Diplomatic_Report_Window_Blueprint(Text_File_Parser &parser)
      : Window_Button_Blueprint(parser, 179) {}
};

class Disable_Diplomatic_Report_Window_Blueprint : public Window_Button_Blueprint {
 public:
  explicit Disable_Diplomatic_Report_Window_Blueprint(Text_File_Parser &parser)
      : Window_Button_Blueprint(parser, 180) {}
};

class Enable_Tributes_Window_Blueprint : public Window_Button_Blueprint {
 public:
  explicit Enable_Tributes_Window_Blueprint(Text_File_Parser &parser) : Window_Button_Blueprint(parser, 181) {}
};

class Disable_Tributes_Window_Blueprint : public Window_Button_Blueprint {
 public:
  explicit Disable_Tributes_Window_Blueprint(Text_File_Parser &parser) : Window_Button_Blueprint(parser, 182) {}
};
