/*
 * Offers display set-ups as positions on one slider, ordered by memory estimate. OnCreate makes
 * the controls, the dialogs and the advanced window; OnShow then fills the preset list from the
 * engine's current settings and sets the slider's range and start. The slider's position is an
 * index into that list, so list order and slider must agree. OK compares the position with the one
 * recorded at show time and, if it moved, asks, warns and applies the preset. The modal flag
 * decides whether the window ends its own loop or is popped as a menu.
 */
#include "frontend/Retail_configure_graphics_menu.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Graphics_Memory_Estimate.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_advanced_graphics_configuration_menu.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Setup_Window_Rows.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwSlider.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"

#include <algorithm>

namespace {

std::wstring Graphics_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

using GRAPHICS_GS = Graphics_settings;

// What the cheapest modes can afford: above the first, water and landscape
// detail; above the second, shadows and fine animations; above the third,
// bump maps and 32-bit textures.
const uint64_t SMALL_16_BIT = 640ull * 480 * 2 * 3;
// The three limits come to 1843200, 3072000 and 4800000. They rise, so a mode above one limit is
// above those before it as well.
const uint64_t SMALL_32_BIT = 640ull * 480 * 2 * 5;
const uint64_t MEDIUM_32_BIT = 800ull * 600 * 2 * 5;

// Texture exponents: 64 to 256 pixels for small screens, 4096 for the best.
constexpr uint32_t LARGEST_EXPONENT = 12;
constexpr uint32_t SMALL_WIDTH = 640;
constexpr uint32_t MEDIUM_WIDTH = 800;

// Layout, in pixels: across from the centre, down from the top.
constexpr int32_t SLIDER_HALF_WIDTH = 150;
constexpr int32_t LABEL_TOP = 138;
constexpr int32_t SLIDER_TOP = 160;
constexpr int32_t GRAPHICS_ROW_HEIGHT = 20;
constexpr int32_t ADVANCED_HALF_WIDTH = 75;
constexpr int32_t ADVANCED_TOP = 282;
constexpr int32_t ADVANCED_BOTTOM = 317;

// Turns the given bits on or off together and leaves the other option bits as they were.
void Set_Bits(GRAPHICS_GS &settings, const uint32_t bits, const bool on) {
  settings.optionBits = on ? settings.optionBits | bits : settings.optionBits & ~bits;
}

// The preset is taken by value, so setting the exponent here does not touch the caller's record,
// which is reused for the next exponent. A record equal to one already in the list is dropped.
void Add_Unique(std::vector<GRAPHICS_GS> &presets, GRAPHICS_GS preset, const uint32_t exponent) {
  preset.textureExponent = exponent;
  const bool known =
      std::any_of(presets.begin(), presets.end(), [&](const GRAPHICS_GS &p) { return p.Equals(preset); });
  if (!known) {
    presets.push_back(preset);
  }
}

Retail_dialog *Graphics_Make_Dialog(CPwWidget &window, const int32_t kind, const char *key) {
  Retail_dialog *const dialog = new Retail_dialog(kind, Graphics_Text(key));
  window.AddChild(dialog);
  return dialog;
}

}  // namespace

Retail_configure_graphics_menu::Retail_configure_graphics_menu(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Graphics_Text("CONFIGURE_GRAPHICS_MENU_TITLE")),
      advancedCommand(this, &Retail_configure_graphics_menu::Open_Advanced, this) {}

Retail_configure_graphics_menu::~Retail_configure_graphics_menu() = default;

void Retail_configure_graphics_menu::Add_Presets(const GRAPHICS_GS &current, std::vector<GRAPHICS_GS> &presets) {
  for (const Display_mode &mode : current.modes) {
    // Starts from the current settings, so whatever is not set below carries over into the preset.
    GRAPHICS_GS p = current;
    p.width = mode.width;
    p.height = mode.height;
    p.bitsPerPixel = mode.bitsPerPixel;
    const uint64_t e = mode.Memory_Estimate();
    Set_Bits(p, GRAPHICS_GS::TEXTURE_COMPRESSION | GRAPHICS_GS::VSYNC, true);
    // The comparison is strict: a mode whose estimate equals the limit goes without the detail.
    Set_Bits(p, GRAPHICS_GS::WATER_DETAIL | GRAPHICS_GS::TILE_AUGMENTATION, e > SMALL_16_BIT);
    Set_Bits(p, GRAPHICS_GS::DYNAMIC_SHADOWS | GRAPHICS_GS::STATIC_SHADOWS | GRAPHICS_GS::HIGH_QUALITY_ANIMATIONS,
             e > SMALL_32_BIT);
    Set_Bits(p, GRAPHICS_GS::BUMP_MAPS | GRAPHICS_GS::TEXTURES_32_BIT, e > MEDIUM_32_BIT);
    const uint32_t rich = GRAPHICS_GS::BUMP_MAPS | GRAPHICS_GS::DYNAMIC_SHADOWS | GRAPHICS_GS::STATIC_SHADOWS |
                          GRAPHICS_GS::WATER_DETAIL | GRAPHICS_GS::TEXTURES_32_BIT | GRAPHICS_GS::TILE_AUGMENTATION;
    // A small mode gives up to four presets: textures of 256, 128 and 64 pixels with the detail
    // its estimate allows, then the largest textures with the rich options forced on but without
    // the fine animations.
    if (mode.width <= SMALL_WIDTH) {
      Add_Unique(presets, p, 8);
      Add_Unique(presets, p, 7);
      Add_Unique(presets, p, 6);
      Set_Bits(p, rich, true);
      Set_Bits(p, GRAPHICS_GS::HIGH_QUALITY_ANIMATIONS, false);
      Add_Unique(presets, p, LARGEST_EXPONENT);
    } else if (mode.width <= MEDIUM_WIDTH) {
      Add_Unique(presets, p, 8);
      Add_Unique(presets, p, LARGEST_EXPONENT);
      // Forces all the detail on whatever the estimate. For a mode already above the highest limit
      // this changes nothing, and Add_Unique drops the repeat.
      Set_Bits(p, rich | GRAPHICS_GS::HIGH_QUALITY_ANIMATIONS, true);
      Add_Unique(presets, p, LARGEST_EXPONENT);
    } else {
      Add_Unique(presets, p, LARGEST_EXPONENT);
    }
  }
  // The sorted order is what the slider shows, cheapest at position 0. Stable sorting keeps
  // presets of equal estimate in the order they were added.
  std::stable_sort(presets.begin(), presets.end(), &Graphics_Memory_Estimate::Needs_Less_Memory);
}

void Retail_configure_graphics_menu::OnCreate() {
  // A second call would make the controls again and overwrite the pointers to the first set.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  confirmDialog = Graphics_Make_Dialog(*this, Retail_dialog::KIND_YES_NO,
                                       "ADVANCED_GRAPHICS_CONFIGURATION_MENU_ARE_YOU_SURE_DIALOG");
  restartDialog = Graphics_Make_Dialog(*this, Retail_dialog::KIND_OK,
                                       "ADVANCED_GRAPHICS_CONFIGURATION_MENU_RESTART_WARNING_DIALOG");
  failureDialog = Graphics_Make_Dialog(*this, Retail_dialog::KIND_OK,
                                       "ADVANCED_GRAPHICS_CONFIGURATION_MENU_FAILED_TO_RESTART_DIALOG");

  advancedButton = new Retail_button;
  advancedButton->SetText(Graphics_Text("CONFIGURE_GRAPHICS_MENU_ADVANCED_OPTIONS_BUTTON"));
  advancedButton->AddCommand(PW_EVENT_CLICK, &advancedCommand);
  AddChild(advancedButton);
  advancedButton->Show(true);
  advancedButton->SetSkin(Get_Game_Skin(), false);
  Setup_Window_Rows::Place(*advancedButton, -ADVANCED_HALF_WIDTH, ADVANCED_TOP, ADVANCED_HALF_WIDTH, ADVANCED_BOTTOM);

  // How many presets there are is not known yet; OnShow sets the range.
  qualitySlider = Setup_Window_Rows::Make_Slider(*this, 0);
  Setup_Window_Rows::Place(*qualitySlider, -SLIDER_HALF_WIDTH, SLIDER_TOP, SLIDER_HALF_WIDTH,
                           SLIDER_TOP + GRAPHICS_ROW_HEIGHT);

  qualityLabel = new CPwLabel;
  AddChild(qualityLabel);
  qualityLabel->text = Graphics_Text("CONFIGURE_GRAPHICS_MENU_QUALITY_SLIDER_LABEL");
  qualityLabel->SetFont(morpheus_20, false);
  qualityLabel->SetSkin(Get_Game_Skin(), false);
  qualityLabel->Show(true);
  Setup_Window_Rows::Place(*qualityLabel, -SLIDER_HALF_WIDTH, LABEL_TOP, SLIDER_HALF_WIDTH,
                           LABEL_TOP + GRAPHICS_ROW_HEIGHT);

  // The modal flag is handed on here once, which is why Set_Modal has to be called before
  // creation. The flag also picks the parent: the application for a modal window, the front end
  // for a menu.
  advancedWindow = new Retail_advanced_graphics_configuration_menu(Get_Front_End());
  advancedWindow->Set_Modal(modal);
  if (modal) {
    CPwApplication::Instance().AddChild(advancedWindow);
  } else {
    Get_Front_End()->AddChild(advancedWindow);
  }
}

void Retail_configure_graphics_menu::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widget(confirmDialog);
    Destroy_Widget(restartDialog);
    Destroy_Widget(failureDialog);
    Destroy_Widget(advancedButton);
    Destroy_Widget(advancedWindow);
    Destroy_Widget(qualitySlider);
    Destroy_Widget(qualityLabel);
  }
  Retail_menu_window::OnDestroy();
}

void Retail_configure_graphics_menu::OnShow() {
  if (Game_interface *const engine = Get_Front_End()->Get_Engine(); engine != nullptr && qualitySlider != nullptr) {
    GRAPHICS_GS current(engine->Options());
    engine->Get_Graphics_Settings(current);
    // The list is not emptied between shows; records already in it are skipped.
    Add_Presets(current, presets);
    // Positions run from 0 to the count less one, so five presets give 0 to 4. With one preset or
    // none there is nothing to choose and the range is left alone.
    if (presets.size() > 1) {
      qualitySlider->SetRange(static_cast<int32_t>(presets.size() - 1));
    }
    // Looks for the smallest difference from the current settings. The comparison is strict, so
    // the earlier, cheaper preset wins a tie.
    size_t nearest = 0;
    for (size_t i = 1; i < presets.size(); ++i) {
      if (Graphics_Memory_Estimate::Difference(presets[i], current) <
          Graphics_Memory_Estimate::Difference(presets[nearest], current)) {
        nearest = i;
      }
    }
    qualitySlider->SetPos(static_cast<int32_t>(nearest));
    // Read back from the slider rather than taken from the index, so OK compares against the
    // position the slider really holds.
    shownPosition = qualitySlider->GetPos();
  }
  Retail_menu_window::OnShow();
}

int32_t Retail_configure_graphics_menu::Open_Advanced(CPwWidget *) {
  if (!modal) {
    Open_Menu(advancedWindow);
    return 1;
  }
  // Modal: this window hides while the advanced one runs its own loop, and comes back when
  // RunModal returns.
  Show(false);
  advancedWindow->Show(true);
  CPwApplication::Instance().RunModal(advancedWindow, true);
  Show(true);
  return 1;
}

// Nothing is applied before OK, so there is no setting to restore; as a plain menu this does
// nothing.
void Retail_configure_graphics_menu::Cancel() {
  if (modal) {
    Close(this);
    CPwApplication::Instance().EndModal();
  }
}

int32_t Retail_configure_graphics_menu::Back(CPwWidget *) {
  if (modal) {
    Close(this);
    CPwApplication::Instance().EndModal();
  } else {
    Cancel();
    Close_Menu();
  }
  return 0;
}

int32_t Retail_configure_graphics_menu::OK() {
  const int32_t position = qualitySlider != nullptr ? qualitySlider->GetPos() : 0;
  // An unmoved slider means no change, so neither the dialogs nor the display restart are needed.
  if (position == shownPosition) {
    if (!modal) {
      return 1;
    }
    Close(this);
    CPwApplication::Instance().EndModal();
    return 0;
  }
  // A zero answer declines: the settings stay as they are and the window stays open.
  if (confirmDialog->DoModal() == 0) {
    return 0;
  }
  restartDialog->DoModal();
  Game_interface *const engine = Get_Front_End()->Get_Engine();
  const size_t index = static_cast<size_t>(position);
  // The tests run left to right: the engine must exist and the index must be in the list before
  // the preset is read. A negative position would turn into a huge index and fail the second test.
  // Whichever test fails, the failure dialog is shown.
  if (engine != nullptr && index < presets.size() && engine->Apply_Graphics_Settings(presets[index])) {
    // The preset may have changed the screen's size, so the widgets are laid out again.
    CPwApplication::Instance().Layout();
    return 1;
  }
  failureDialog->DoModal();
  return 0;
}
