#pragma once

#include "clientserver/Client_Script_Windows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGameTextWindow;
class CGameTextWindowBlueprint;
class CPwWidget;
class Mission_Objectives_Window;

// The game screen's windows of the server's scripts: the open text windows,
// newest last, and the mission objectives window the game window made.
// Text windows are top-level children of parent (the application's root).
class Game_Script_Windows : public Client_Script_Windows {
 public:
  // objectives (borrowed, may be null) is the game window's.
  Game_Script_Windows(CPwWidget &parent, Mission_Objectives_Window *objectives);
  ~Game_Script_Windows() override;
  Game_Script_Windows(const Game_Script_Windows &) = delete;
  Game_Script_Windows &operator=(const Game_Script_Windows &) = delete;

  // New windows stay hidden while the game interface is.
  void Set_Interface_Hidden(bool hidden) { interfaceHidden = hidden; }
  // The objectives window was given a mission (134, or a saved game's):
  // the objectives button becomes usable.
  void Set_On_Objectives_Set(std::function<void()> handler) { onObjectivesSet = std::move(handler); }

  using Button_Handler = std::function<void(Window_Button, bool enabled, bool changed, const std::string &)>;
  void Set_On_Window_Button(Button_Handler handler) { onWindowButton = std::move(handler); }

  void Window_Button_Switched(Window_Button button, bool enabled, bool changed,
                              const std::string &tooltipKey) override;
  void Open_Game_Text_Window(int32_t blueprintId) override;
  void Close_Game_Text_Window(int32_t blueprintId) override;
  bool Dismiss_Game_Text() override;
  std::vector<Open_Text_Window> Open_Text_Windows() const override;
  void Show_Text_Windows(bool shown) override;
  bool Restore_Game_Text_Window(const std::string &name, const std::string &pageKey) override;
  bool Objectives_Message(uint8_t type, Network_Packet &packet) override;
  bool Has_Objectives() const override;
  void Save_Objectives(Text_File_Writer &writer) const override;
  bool Load_Objectives(Text_File_Parser &parser) override;

  const std::vector<CGameTextWindow *> &Text_Windows() const { return textWindows; }
  Mission_Objectives_Window *Objectives() const { return objectives; }

 protected:
  // The window for the blueprint, not yet created (tests make their own).
  virtual CGameTextWindow *Make_Window(const CGameTextWindowBlueprint &blueprint);

 private:
  CGameTextWindow *Open(const CGameTextWindowBlueprint &blueprint);
  CGameTextWindow *Find(const CGameTextWindowBlueprint &blueprint) const;
  void Forget(CGameTextWindow &window);

  CPwWidget &parent;
  Mission_Objectives_Window *objectives;
  std::vector<CGameTextWindow *> textWindows;
  bool interfaceHidden = false;
  // Show_Text_Windows(false) was the last word: the windows stand aside.
  bool steppedAside = false;
  std::function<void()> onObjectivesSet;
  Button_Handler onWindowButton;
};
