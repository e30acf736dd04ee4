#pragma once

#include "PelmWindows/CPwButton.h"

#include <string>

// A top panel button that opens a window over the game. While that window
// shows, the button keeps its tooltip to itself: drawn below the button, it
// would lie over the window's title.
class Window_Button : public CPwButton {
 public:
  // The window the button opens; null while it has none.
  void Set_Window(const CPwWidget *opened) { window = opened; }

  const std::wstring *GetTooltipText() const override;

 protected:
  ~Window_Button() override = default;

 private:
  const CPwWidget *window = nullptr;
};
