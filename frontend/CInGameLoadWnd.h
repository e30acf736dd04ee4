#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "frontend/Retail_fonts.h"

#include <cstdint>
#include <memory>
#include <string>

class CPwButton;
class CPwListBox;

// Lists the saved games of a running game and returns the one chosen; run
// modally by the in-game menu (asking before it loads) and by a game-set
// request (not asking).
class CInGameLoadWnd : public CPwWindow, public Retail_fonts {
 public:
  explicit CInGameLoadWnd(bool askBeforeLoading = true);

  void OnCreate() override;
  void OnDestroy() override;
  void OnShow() override;

  int32_t Load(CPwWidget *sender);
  int32_t Cancel(CPwWidget *sender);

  bool Was_Cancelled() const { return cancelled; }
  // The selected row's file name as listed; empty when no row is selected.
  std::wstring Get_Selected_Name() const;
  CPwListBox *List() const { return list; }

  // Runs a load window modally and, when a save was chosen, posts the start
  // of a single-player game from it. True when one was posted.
  static bool Run_And_Load(bool askBeforeLoading);

 protected:
  ~CInGameLoadWnd() override;

 private:
  CPwListBox *list = nullptr;
  CPwButton *loadButton = nullptr;
  CPwButton *cancelButton = nullptr;
  std::unique_ptr<TPwCommand<CInGameLoadWnd>> loadCommand;
  std::unique_ptr<TPwCommand<CInGameLoadWnd>> cancelCommand;
  bool cancelled = true;
  bool askBeforeLoading;
};
