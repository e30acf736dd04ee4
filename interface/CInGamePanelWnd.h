#pragma once

#include "PelmWindows/CPwWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwBitmap;
class CPwButton;
class CPwCommand;
class CPwLabel;
class CPwSkin;
class Client_Player;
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
  static constexpr const char *TITLE_FONT = "Fonts\\Morpheus\\30\\Morpheus - 30";
  static constexpr const char *TEXT_FONT = "Fonts\\Morpheus\\20\\Morpheus - 20";
  // The grid drawn between rows and columns: opaque blue.
  static constexpr uint32_t GRID_COLOUR = 0xFF0000FFu;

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

  // The game's own skin, which every in-game window draws with.
  static CPwSkin *Game_Skin();
  // The local player's replica; null without one.
  static Client_Player *Local_Player();
  // Whether the player gets a row: not the neutral or the local player, no
  // Baresark player and none whose object the server destroyed.
  static bool Is_Listed(const Client_Player &player, const Client_Player *local);

 protected:
  // Parts shared by the panel windows, each added to this window.
  // The title label from the key, 20 to 50 px from the top.
  CPwLabel *Add_Title(const wchar_t *key);
  // A bottom button at left to right px about the centre, 55 to 20 px
  // above the bottom.
  CPwButton *Add_Bottom_Button(const char *name, const wchar_t *key, int32_t left, int32_t right,
                               CPwCommand *command);
  // A player's flag image of the colour index over the pixel rectangle.
  CPwBitmap *Add_Flag(const Client_Player &player, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // A player's name, left aligned and vertically centred.
  CPwLabel *Add_Name(const Client_Player &player, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // A name too long for its label is cut where the label ends; the player
  // reads it whole in the label's tooltip. Drawing calls it: only there is
  // the font measured.
  static void Fit_Names(const std::vector<CPwLabel *> &labels, Draw_context &context);
  // Places a child by pixels from this window's top-left corner.
  static void Place_In_Window(CPwWidget &child, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The grid's lines in the named blue, relative to the window's top-left
  // pixel.
  void Draw_Grid_Line(Draw_context &context, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

 protected:
  ~CInGamePanelWnd() override = default;

 private:
  static inline bool windowOverPanel = false;
};
