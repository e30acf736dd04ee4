#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "frontend/Retail_fonts.h"

#include <cstdint>
#include <vector>

class Retail_button;
class Retail_dialog;

// The in-game menu, run modally by the game window on Esc: it saves,
// loads, ends the game to the front end, quits the program, restarts the
// level or returns to the game. Whatever ends or replaces the game is posted to the application,
// which does it in its next step.
class CInGameWnd : public CPwWindow, public Retail_fonts {
 public:
  enum Button_Id : int32_t {
    SAVE_AS = 0,
    LOAD_GAME = 1,
    RESTART = 2,
    OPTIONS = 3,
    EXIT_TO_MAIN_MENU = 4,
    EXIT_APPLICATION = 5,
    RETURN_TO_GAME = 6,
  };

  // network: the menu of a network game, without save, load and restart.
  explicit CInGameWnd(bool network = false);

  void OnCreate() override;
  void OnDestroy() override;
  void OnHide() override;

  const std::vector<Retail_button *> &Buttons() const { return buttons; }
  Retail_button *Button(int32_t id) const;
  Retail_dialog *Exit_Confirmation() const { return exitConfirmation; }
  // Null in a network game's menu.
  Retail_dialog *Restart_Confirmation() const { return restartConfirmation; }
  // What a button does, as a click on it would.
  int32_t OnButton(CPwWidget *sender);

 protected:
  ~CInGameWnd() override = default;

 private:
  void Close_Menu();
  void Run_Save_Dialog();

  bool network;
  std::vector<Retail_button *> buttons;
  TPwCommand<CInGameWnd> menuCommand;
  Retail_dialog *exitConfirmation = nullptr;
  Retail_dialog *restartConfirmation = nullptr;
};
