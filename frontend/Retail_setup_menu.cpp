/*
 * Builds the column of setup buttons and the windows they open, and works in two ways chosen by
 * the modal flag. On the menu stack the windows are children of the front end and get pushed; over
 * a game they are children of the application and each runs in a modal loop nested in the menu's
 * own. OnCreate reads the flag to choose parent and placement, so Make_Setup_Menu_Over_Game sets
 * it before adding the menu to the application. Back undoes whichever way was used.
 */
#include "frontend/Retail_setup_menu.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_configure_graphics_menu.h"
#include "frontend/Retail_configure_mouse_menu.h"
#include "frontend/Retail_configure_sound_menu.h"
#include "frontend/Retail_front_end.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "interface/Game.h"
#include "interface/GameInterface.h"

namespace {

std::wstring Setup_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

// Over a game the mouse window is narrower than a menu window, in pixels
// about the screen's centre.
constexpr int32_t MODAL_MOUSE_HALF_WIDTH = 250;
constexpr int32_t MODAL_MOUSE_HALF_HEIGHT = 230;
// Over a game the setup menu is a narrow column, in pixels about the
// screen's centre.
constexpr int32_t OVER_GAME_HALF_WIDTH = 200;
constexpr int32_t OVER_GAME_HALF_HEIGHT = 230;
// Below this screen height the setup menu covers the command panel.
constexpr int32_t PANEL_COVERED_BELOW_HEIGHT = 600;

}  // namespace

Retail_setup_menu::Retail_setup_menu(Retail_front_end *const frontEnd, const bool showGraphics)
    : Retail_button_menu(frontEnd),
      mouseCommand(this, &Retail_setup_menu::Open_Mouse, this),
      graphicsCommand(this, &Retail_setup_menu::Open_Graphics, this),
      soundCommand(this, &Retail_setup_menu::Open_Sound, this),
      showGraphics(showGraphics) {}

void Retail_setup_menu::OnCreate() {
  // A second pass would make three more windows and lose the pointers to the first ones.
  if (IsCreated()) {
    return;
  }
  Retail_button_menu::OnCreate();
  std::vector<Retail_button_menu_item> items;
  items.push_back({Setup_Text("SETUP_CONTROLS_MENU_MOUSE_BUTTON"), &mouseCommand, true});
  if (showGraphics) {
    items.push_back({Setup_Text("SETUP_MENU_GRAPHICS_BUTTON"), &graphicsCommand, true});
  }
  items.push_back({Setup_Text("SETUP_MENU_SOUND_BUTTON"), &soundCommand, true});
  items.push_back({Setup_Text("SETUP_MENU_BACK_BUTTON"), Get_Back_Command(), true});
  Build(Setup_Text("SETUP_MENU_TITLE"), items);

  Retail_front_end *const frontEnd = Get_Front_End();
  mouseWindow = new Retail_configure_mouse_menu(frontEnd);
  // Made even when the graphics entry is left out, so the calls below and OnDestroy treat all
  // three windows alike.
  graphicsWindow = new Retail_configure_graphics_menu(frontEnd);
  soundWindow = new Retail_configure_sound_menu(frontEnd);
  // Each window learns the mode before it joins its parent.
  mouseWindow->Set_Modal(modal);
  graphicsWindow->Set_Modal(modal);
  soundWindow->Set_Modal(modal);
  // Over a game there is no menu stack: the windows sit over everything
  // and run in loops of their own.
  CPwWidget &home = modal ? static_cast<CPwWidget &>(CPwApplication::Instance()) : *frontEnd;
  for (CPwWidget *const window : {static_cast<CPwWidget *>(mouseWindow), static_cast<CPwWidget *>(graphicsWindow),
                                  static_cast<CPwWidget *>(soundWindow)}) {
    home.AddChild(window);
  }
  // Only the mouse window is placed here, 500 by 460 pixels about the centre; the other two keep
  // the placement they have.
  if (modal) {
    mouseWindow->SetLeft(-MODAL_MOUSE_HALF_WIDTH, EDGE_FROM_CENTRE);
    mouseWindow->SetTop(-MODAL_MOUSE_HALF_HEIGHT, EDGE_FROM_CENTRE);
    mouseWindow->SetRight(MODAL_MOUSE_HALF_WIDTH, EDGE_FROM_CENTRE);
    mouseWindow->SetBottom(MODAL_MOUSE_HALF_HEIGHT, EDGE_FROM_CENTRE);
  }
}

void Retail_setup_menu::OnDestroy() {
  // The windows come from OnCreate, so a menu that was never created has none to destroy.
  if (IsCreated()) {
    Destroy_Widget(mouseWindow);
    Destroy_Widget(graphicsWindow);
    Destroy_Widget(soundWindow);
  }
  // With a game up, the keyboard focus goes back to its window, whether or not this menu had been
  // created.
  if (Game *const game = Game::Instance()) {
    CPwApplication::Instance().SetFocus(game);
  }
  Retail_button_menu::OnDestroy();
}

void Retail_setup_menu::Draw(Draw_context &context) {
  // The base Draw is not called on either path, so without the background nothing is painted here.
  if (!drawBackground) {
    return;
  }
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  // The downcast holds because Get_Game_Skin registers a CQuellvaneSkin.
  const auto *const skin = static_cast<const CQuellvaneSkin *>(Get_Game_Skin());
  skin->FillRectA(context, left, top, right, bottom);
  skin->DrawBorder(context, left, top, right, bottom);
}

void Retail_setup_menu::OnShow() {
  Retail_button_menu::OnShow();
  Game *const game = Game::Instance();
  // A screen 599 pixels high clears the panel's model; one of 600 leaves it alone. On the main
  // menu there is no game and the step is skipped.
  if (game != nullptr && CPwApplication::Instance().GetScreenHeight() < PANEL_COVERED_BELOW_HEIGHT) {
    if (CGameInterface *const panel = game->Command_Panel()) {
      panel->Show_Object_Model(nullptr, 0);
    }
  }
}

// Cancel runs first in both modes. Over a game, EndModal is what lets the RunModal call in
// Run_Setup_Menu_Over_Game return; on the stack there is no loop to end, so the menu is only
// popped.
int32_t Retail_setup_menu::Back(CPwWidget *) {
  Cancel();
  if (modal) {
    Close(this);
    CPwApplication::Instance().EndModal();
  } else {
    Close_Menu();
  }
  return 0;
}

int32_t Retail_setup_menu::Open_Mouse(CPwWidget *) {
  Open_Window(mouseWindow);
  return 1;
}

int32_t Retail_setup_menu::Open_Graphics(CPwWidget *) {
  Open_Window(graphicsWindow);
  return 1;
}

int32_t Retail_setup_menu::Open_Sound(CPwWidget *) {
  Open_Window(soundWindow);
  return 1;
}

// RunModal does not return until the window's loop has ended, so the last line brings the column
// back only then. The window has to be shown before its loop starts, since nothing else here shows
// it.
void Retail_setup_menu::Open_Window(CPwWindow *const window) {
  if (!modal) {
    Open_Menu(window);
    return;
  }
  Show(false);
  window->Show(true);
  CPwApplication::Instance().RunModal(window, true);
  Show(true);
}

Retail_setup_menu *Make_Setup_Menu_Over_Game(Retail_front_end &frontEnd) {
  Retail_setup_menu *const setup = new Retail_setup_menu(&frontEnd, false);
  setup->Set_Modal(true);
  setup->Set_Draw_Background(true);
  CPwApplication::Instance().AddChild(setup);
  setup->SetLeft(-OVER_GAME_HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
  setup->SetTop(-OVER_GAME_HALF_HEIGHT, CPwWidget::EDGE_FROM_CENTRE);
  setup->SetRight(OVER_GAME_HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
  setup->SetBottom(OVER_GAME_HALF_HEIGHT, CPwWidget::EDGE_FROM_CENTRE);
  return setup;
}

// Blocks the caller until the menu's loop ends. The menu is destroyed only when RunModal returns
// true; on false it is not touched again here.
void Run_Setup_Menu_Over_Game(Retail_front_end &frontEnd) {
  Retail_setup_menu *const setup = Make_Setup_Menu_Over_Game(frontEnd);
  CPwApplication &application = CPwApplication::Instance();
  setup->Show(true);
  if (application.RunModal(setup, true)) {
    setup->Destroy();
  }
}
