#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Network_Packet;
class Text_File_Parser;
class Text_File_Writer;

// The windows that the server's scripts open on the player's screen: the
// game text windows and the mission objectives window. The in-game
// interface supplies the one implementation and hands it to the Client;
// the subsystems below it reach those windows through this.
class Client_Script_Windows {
 public:
  // An open text window as a saved game keeps it.
  struct Open_Text_Window {
    std::string name;
    // String-table key of the page shown.
    std::string pageKey;
  };

  // The top-panel buttons the scripts switch in a network game.
  enum Window_Button : int32_t { DIPLOMACY_BUTTON = 0, DIPLOMATIC_REPORT_BUTTON = 1, TRIBUTES_BUTTON = 2 };

  virtual ~Client_Script_Windows() = default;

  // A script switched a window's button on or off; changed says whether it
  // was the other way before. A non-empty tooltip key names its new
  // tooltip.
  virtual void Window_Button_Switched(Window_Button button, bool enabled, bool changed,
                                      const std::string &tooltipKey) = 0;

  // Opens a window of the text-window blueprint of that id, unless one is
  // open already; an id of no text window is ignored.
  virtual void Open_Game_Text_Window(int32_t blueprintId) = 0;
  // Dismisses the window of that blueprint; -1, or an id of no open
  // window's blueprint, dismisses every window.
  virtual void Close_Game_Text_Window(int32_t blueprintId) = 0;
  // A key pressed in the game: the newest window is dismissed. False when
  // none was open.
  virtual bool Dismiss_Game_Text() = 0;
  virtual std::vector<Open_Text_Window> Open_Text_Windows() const = 0;
  // The open text windows step aside (false) while another window or a
  // clip has the screen, and come back (true).
  virtual void Show_Text_Windows(bool shown) = 0;
  // A saved game's window comes back at its page; false for a name the
  // game set lacks.
  virtual bool Restore_Game_Text_Window(const std::string &name, const std::string &pageKey) = 0;

  // Messages 134 to 141, type byte read: the rest is read here. False when
  // the message does not read.
  virtual bool Objectives_Message(uint8_t type, Network_Packet &packet) = 0;
  // The objectives' part of the client state; nothing when no mission's
  // objectives are shown. Load answers false, keeping what it set, for a
  // block that does not begin with the mission or names one the game set
  // lacks.
  virtual bool Has_Objectives() const = 0;
  virtual void Save_Objectives(Text_File_Writer &writer) const = 0;
  virtual bool Load_Objectives(Text_File_Parser &parser) = 0;
};
