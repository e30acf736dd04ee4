#pragma once

#include "frontend/Retail_button_menu.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class Retail_configure_graphics_menu;
class Retail_configure_mouse_menu;
class Retail_configure_sound_menu;

// The column that opens the mouse, graphics quality and sound windows. On
// the main menu's stack it pushes them; over a running game (modal) it
// hides itself, runs the chosen window in a modal loop and shows itself
// again, and offers no graphics entry.
class Retail_setup_menu : public Retail_button_menu {
 public:
  // showGraphics: offer the graphics entry.
  Retail_setup_menu(Retail_front_end *frontEnd, bool showGraphics);

  void OnCreate() override;
  void OnDestroy() override;
  // A framed background only when asked for (over a game).
  void Draw(Draw_context &context) override;
  // Over a game on a short screen the command panel's model would show
  // through: it is hidden while the menu is up.
  void OnShow() override;
  // Modal: closes and ends the loop; otherwise pops. Returns 0.
  int32_t Back(CPwWidget *sender) override;

  // Each returns 1.
  int32_t Open_Mouse(CPwWidget *sender);
  int32_t Open_Graphics(CPwWidget *sender);
  int32_t Open_Sound(CPwWidget *sender);

  // Set by callers over a game, after construction and before creation.
  void Set_Modal(bool on) { modal = on; }
  void Set_Draw_Background(bool on) { drawBackground = on; }
  bool Is_Modal() const { return modal; }
  bool Shows_Graphics() const { return showGraphics; }

  // Null until the menu is created.
  Retail_configure_mouse_menu *Get_Mouse_Window() const { return mouseWindow; }
  Retail_configure_graphics_menu *Get_Graphics_Window() const { return graphicsWindow; }
  Retail_configure_sound_menu *Get_Sound_Window() const { return soundWindow; }

 protected:
  ~Retail_setup_menu() override = default;

 private:
  // Pushes the window, or runs it modally with this menu hidden.
  void Open_Window(CPwWindow *window);

  TPwCommand<Retail_setup_menu> mouseCommand;
  TPwCommand<Retail_setup_menu> graphicsCommand;
  TPwCommand<Retail_setup_menu> soundCommand;
  Retail_configure_mouse_menu *mouseWindow = nullptr;
  Retail_configure_graphics_menu *graphicsWindow = nullptr;
  Retail_configure_sound_menu *soundWindow = nullptr;
  bool modal = false;
  bool drawBackground = false;
  bool showGraphics;
};

// The setup menu over a running game: 400 by 460 pixels in the middle of
// the screen on a framed background, without the graphics entry, run in a
// modal loop and destroyed when it ends. The game window's options key and
// the in-game menu open it.
void Run_Setup_Menu_Over_Game(Retail_front_end &frontEnd);
// The same menu made, placed and added to the application, still hidden.
Retail_setup_menu *Make_Setup_Menu_Over_Game(Retail_front_end &frontEnd);
