#pragma once

#include "PelmWindows/CPwWindow.h"

#include <cstdint>

// What the in-game windows opened from the top panel share: on a screen
// less than 600 pixels high they cover the command panel, which then shows
// no object model and is left alone while one of them is shown; when one
// hides, the keyboard goes back to the game window.
class CInGamePanelWnd : public CPwWindow {
 public:
  static constexpr int32_t SHORT_SCREEN_HEIGHT = 600;
  // Pixels about the screen's centre at which the game window places the
  // panel windows: 600 by 440.
  static constexpr int32_t HALF_WIDTH = 300;
  static constexpr int32_t HALF_HEIGHT = 220;

  void OnShow() override;
  void OnHide() override;

  // Set while a window covers the command panel of a short screen.
  static bool Window_Over_Panel() { return windowOverPanel; }
  static void Set_Window_Over_Panel(bool on) { windowOverPanel = on; }
  // On a short screen: the command panel's model is cleared and the flag
  // set. Every window that covers the panel calls it after its base show.
  static void Cover_Command_Panel();
  // The flag cleared and the keyboard focus given to the game window.
  static void Uncover_Command_Panel();

 protected:
  ~CInGamePanelWnd() override = default;

 private:
  static inline bool windowOverPanel = false;
};
