#pragma once

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwWindow.h"

// A window's close button: a button face with a black cross on it.
class CPwWindow::CCloseButton : public CPwButton {
 public:
  void Draw(Draw_context &context) override;

 protected:
  ~CCloseButton() override = default;
};
