#pragma once

#include "frontend/Retail_fonts.h"

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>

class CPwButton;
class CPwLabel;

// What a player started to join one address sees while the browser looks
// for the game there: the address and Cancel, which ends the program.
class CRetailLookingForServerWnd : public CPwWindow, public Retail_fonts {
 public:
  explicit CRetailLookingForServerWnd(const std::wstring &serverAddress);

  void OnCreate() override;
  void OnDestroy() override;

  // Leaves the joining session and ends the program. Returns 1.
  int32_t On_Cancel(CPwWidget *sender);

  CPwLabel *Get_Label() const { return label; }
  // Null until the window is created.
  CPwButton *Get_Cancel_Button() const { return cancelButton; }

 protected:
  ~CRetailLookingForServerWnd() override = default;

 private:
  CPwLabel *label;
  CPwButton *cancelButton = nullptr;
  TPwCommand<CRetailLookingForServerWnd> cancelCommand;
};
