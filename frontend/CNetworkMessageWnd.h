#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"

#include <string>

class CPwButton;
class CPwLabel;

// The wait while the client connects: a line of text and Cancel, which
// closes the window; the client takes a closed window as the player giving
// up.
class CNetworkMessageWnd : public CPwWindow {
 public:
  CNetworkMessageWnd();

  void OnCreate() override;
  void OnDestroy() override;

  void SetText(const std::wstring &text);

  CPwButton *Get_Cancel_Button() const { return cancelButton; }
  CPwLabel *Get_Label() const { return label; }

 protected:
  ~CNetworkMessageWnd() override = default;

 private:
  CPwButton *cancelButton = nullptr;
  CPwLabel *label;
  TPwCommand<CPwWindow> closeCommand;
};
