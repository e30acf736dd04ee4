/*
 * Keeps the menus of the front end on a stack and draws the flag behind them. The stack borrows
 * its menus: OnCreate makes the first two as child widgets, and the push and pop functions only
 * show, hide and reorder. Showing the front end builds the flag and sets the background, hiding it
 * undoes both, and Draw renders the flag in between.
 */
#include "frontend/Retail_front_end.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailProfileSelection.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Product_Version.h"
#include "frontend/Retail_main_menu.h"

#include "Build_Version.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "players/CUserProfileManager.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Flag_effect.h"

namespace {

constexpr const char *FLAG_TEXTURE = "Interface\\FrontEnd\\front_end_flag.tga";
constexpr const char *FLAG_BACKGROUND = "interface\\frontend\\flag background.tga";
constexpr const char *VERSION_FONT = "fonts\\DROP_SHADOW_WHITE\\DROP_SHADOW_WHITE.FONT";

// The version label's edges, in pixels from the screen's right and bottom.
constexpr int32_t VERSION_LEFT = 40;
// Distances count inward from the far edges, so the top is the larger number: 30 and 10 make a
// label 20 pixels high.
constexpr int32_t VERSION_TOP = 30;
constexpr int32_t VERSION_RIGHT = 0;
constexpr int32_t VERSION_BOTTOM = 10;

}  // namespace

Retail_front_end::Retail_front_end(Game_interface *const engine, CQvRegistryObj *const settings,
                                   CUserProfileManager *const profiles)
    : engine(engine), settings(settings), profiles(profiles) {}

// Defined here because the header only declares Flag_effect, and the unique_ptr needs the full
// type to delete it.
Retail_front_end::~Retail_front_end() = default;

CQvRegistryObj &Retail_front_end::Get_Settings() const {
  return settings != nullptr ? *settings : CQvRegistryObj::Get();
}

CUserProfileManager *Retail_front_end::Get_Profiles() const {
  return profiles != nullptr ? profiles : CUserProfileManager::GetInstance();
}

void Retail_front_end::OnCreate() {
  // Creating twice would push both menus again and lose the pointers to the first ones.
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();

  mainMenu = new Retail_main_menu(this);
  AddChild(mainMenu);
  // Pushed first so that it lies beneath the profile selection; popping that one brings the main
  // menu up.
  front_end_push_menu(*this, mainMenu);
  // The player chooses who is playing before reaching the main menu.
  profileSelection = new CRetailProfileSelection(this, settings, profiles);
  AddChild(profileSelection);
  front_end_push_menu(*this, profileSelection);

  versionLabel = new CPwLabel;
  versionLabel->SetFont(VERSION_FONT, false);
  versionLabel->text = Product_Version::Label_Text(QV_VERSION_STRING);
  versionLabel->SetLeft(VERSION_LEFT, EDGE_FROM_FAR);
  versionLabel->SetTop(VERSION_TOP, EDGE_FROM_FAR);
  versionLabel->SetRight(VERSION_RIGHT, EDGE_FROM_FAR);
  versionLabel->SetBottom(VERSION_BOTTOM, EDGE_FROM_FAR);
  versionLabel->Show(true);
  AddChild(versionLabel);

  // Read from the same string as the label's text, so the two agree.
  Product_Version::Parse(QV_VERSION_STRING, Product_Version::networkMajor, Product_Version::networkMinor);
}

void Retail_front_end::OnDestroy() {
  // The stack holds plain pointers to the menus destroyed next, so it is emptied before they go.
  menuStack.clear();
  Destroy_Widget(mainMenu);
  Destroy_Widget(profileSelection);
  Destroy_Widget(versionLabel);
  // Frees the flag and clears the background even if the front end was not hidden first. A
  // repeated call finds an empty flag and does no harm.
  OnHidden();
  Retail_window::OnDestroy();
}

void Retail_front_end::Draw(Draw_context &) {
  // Without a flag or a driver there is nothing to render, and the background stands alone.
  if (flag == nullptr || engine == nullptr || engine->Driver() == nullptr) {
    return;
  }
  Rasteriser_driver &driver = *engine->Driver();
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  Screen_rect area;
  area.flags = Screen_rect::DEFAULT_FLAGS | Screen_rect::X_IN_PIXELS | Screen_rect::Y_IN_PIXELS |
               Screen_rect::WIDTH_IN_PIXELS | Screen_rect::HEIGHT_IN_PIXELS;
  area.x = left;
  area.y = top;
  // GetScreenRect gives edges while the viewport wants a size: edges 100 and 900 make a width of
  // 800.
  area.width = right - left;
  area.height = bottom - top;
  area.maxDepth = 1.0f;
  driver.Set_Viewport_Rect(area);
  flag->Render(CPwApplication::Instance().GetTime());
  // The cloth is batched: drawn now, under the menus drawn after it, and
  // while the front end's viewport is set.
  driver.flush();
  // The flag leaves its material's states behind; the widgets after it
  // expect the defaults.
  driver.default_states();
}

void Retail_front_end::OnShown() {
  // A flag that already exists is kept, so a repeated call builds no second one. The background is
  // set even when there is no engine.
  if (flag == nullptr && engine != nullptr && engine->Driver() != nullptr && engine->Display() != nullptr) {
    flag = std::make_unique<Flag_effect>(*engine->Driver(), FLAG_SIDE, FLAG_SIDE, *engine->Display(), FLAG_TEXTURE);
  }
  CPwApplication::Instance().SetBackground(FLAG_BACKGROUND);
}

void Retail_front_end::OnHidden() {
  flag.reset();
  CPwApplication::Instance().SetBackground(nullptr);
}

// The menu must not be null. It is not added as a child here; the caller sees to that.
void front_end_push_menu(Retail_front_end &frontEnd, CPwWindow *const menu) {
  if (!frontEnd.menuStack.empty()) {
    frontEnd.menuStack.back()->Show(false);
  }
  frontEnd.menuStack.push_back(menu);
  menu->Show(true);
}

void front_end_pop_menu(Retail_front_end &frontEnd) {
  if (frontEnd.menuStack.empty()) {
    return;
  }
  // Hidden while still on the stack, as the pointer is gone after the removal. Popping the last
  // menu leaves none shown.
  frontEnd.menuStack.back()->Show(false);
  frontEnd.menuStack.pop_back();
  if (!frontEnd.menuStack.empty()) {
    frontEnd.menuStack.back()->Show(true);
  }
}
