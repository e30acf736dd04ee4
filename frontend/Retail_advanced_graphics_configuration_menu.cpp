/*
 * Runs the window that edits the engine's graphics settings. OnCreate makes the lasting widgets;
 * OnShow loads a fresh copy of the settings and builds the row buttons to suit the device, and
 * OnHide destroys those buttons again. Most controls are read back when OK is pressed, compared
 * with the engine's present settings and applied after a confirmation. Gamma is the exception: the
 * slider changes it at once, and Back restores the value found when the window was shown.
 */
#include "frontend/Retail_advanced_graphics_configuration_menu.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_16_32_button_with_callback.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_on_off_button.h"
#include "frontend/Retail_right_justified_label.h"
#include "frontend/Retail_unavailable_button.h"
#include "frontend/Setup_Window_Rows.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwDropDownList.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwSlider.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

std::wstring Advanced_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

using ADVANCED_GS = Graphics_settings;
using Menu = Retail_advanced_graphics_configuration_menu;

// One option row. Rows are matched by index, so the order of the table must agree with the ROW_
// constants of the class: Make_Row_Buttons picks the texture quality button by its index, and the
// loops read the table for rows below ROW_BIT_DEPTH.
struct Row_Kind {
  const char *labelKey;
  // The settings' option bit the row edits.
  uint32_t bit;
  // The device capability the row needs; 0: none.
  uint32_t capability;
};

// Rows 1 to 9; row 10, the colour depth, edits the bits per pixel.
constexpr Row_Kind OPTION_ROWS[] = {
    {"ADVANCED_GRAPHICS_CONFIGURATION_BUMP_MAPPING_LABEL", ADVANCED_GS::BUMP_MAPS, ADVANCED_GS::CAN_DOT3_BUMP_MAP},
    {"ADVANCED_GRAPHICS_CONFIGURATION_DYNAMIC_SHADOWS_LABEL", ADVANCED_GS::DYNAMIC_SHADOWS,
     ADVANCED_GS::CAN_BLEND_INVERSE_SOURCE_COLOUR},
    {"ADVANCED_GRAPHICS_CONFIGURATION_STATIC_SHADOWS_LABEL", ADVANCED_GS::STATIC_SHADOWS,
     ADVANCED_GS::CAN_BLEND_INVERSE_SOURCE_ALPHA},
    {"ADVANCED_GRAPHICS_CONFIGURATION_WATER_DETAIL_LABEL", ADVANCED_GS::WATER_DETAIL, 0},
    {"ADVANCED_GRAPHICS_CONFIGURATION_TEXTURE_QUALITY_LABEL", ADVANCED_GS::TEXTURES_32_BIT, 0},
    {"ADVANCED_GRAPHICS_CONFIGURATION_TEXTURE_COMPRESSION_LABEL", ADVANCED_GS::TEXTURE_COMPRESSION, 0},
    {"ADVANCED_GRAPHICS_CONFIGURATION_LANDSCAPE_AUGMENTATION_LABEL", ADVANCED_GS::TILE_AUGMENTATION, 0},
    {"ADVANCED_GRAPHICS_CONFIGURATION_VSYNC_LABEL", ADVANCED_GS::VSYNC, 0},
    {"ADVANCED_GRAPHICS_CONFIGURATION_HIGH_QUALITY_ANIMATIONS_LABEL", ADVANCED_GS::HIGH_QUALITY_ANIMATIONS, 0},
};
constexpr const char *BIT_DEPTH_LABEL = "ADVANCED_GRAPHICS_CONFIGURATION_BIT_DEPTH_LABEL";

// Rows, in pixels from the window's centre.
constexpr int32_t ROW_LABEL_LEFT = -290;
constexpr int32_t ROW_LABEL_RIGHT = -105;
constexpr int32_t ROW_BUTTON_LEFT = -100;
constexpr int32_t ROW_BUTTON_RIGHT = 10;
constexpr int32_t ADVANCED_FIRST_ROW_TOP = -141;
// Leaves a gap of 5 pixels between rows 20 high.
constexpr int32_t ADVANCED_ROW_PITCH = 25;
constexpr int32_t ADVANCED_ROW_HEIGHT = 20;
// The right-hand column: across from the centre, down from the top.
constexpr int32_t COLUMN_LEFT = 40;
constexpr int32_t COLUMN_RIGHT = 240;
// The three groups of the column repeat every 65 pixels, with the control 22 below its label: 83
// and 105, 148 and 170, 213 and 235.
constexpr int32_t MODES_LABEL_TOP = 83;
constexpr int32_t MODES_LIST_TOP = 105;
constexpr int32_t TEXTURE_LABEL_TOP = 148;
constexpr int32_t TEXTURE_SLIDER_TOP = 170;
constexpr int32_t GAMMA_LABEL_TOP = 213;
constexpr int32_t GAMMA_SLIDER_TOP = 235;
constexpr int32_t MODES_DROP_HEIGHT = 100;

// The texture slider runs over exponents 6 (64 pixels) to 12 (4096).
constexpr int32_t SMALLEST_TEXTURE_EXPONENT = 6;
// A slider position is the exponent less 6, so position 4 stands for 10, or 1024 pixels.
constexpr int32_t TEXTURE_STEPS = 6;
// The gamma slider is the square root of gamma's place in 0.1 .. 8, so
// that the common values near 1 get most of its length.
constexpr int32_t GAMMA_STEPS = 99;
constexpr float GAMMA_LOW = 0.1f;
// GAMMA_HIGH less GAMMA_LOW. The three must change together, or OnShow and Set_Gamma no longer
// undo each other.
constexpr float GAMMA_SPAN = 7.9f;
constexpr float GAMMA_HIGH = 8.0f;
constexpr uint32_t ADVANCED_SLIDER_MOVED = 4000;

void Advanced_Place_From_Centre(CPwWidget &widget, const int32_t left, const int32_t top, const int32_t right,
                                const int32_t bottom) {
  widget.SetLeft(left, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetTop(top, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetRight(right, CPwWidget::EDGE_FROM_CENTRE);
  widget.SetBottom(bottom, CPwWidget::EDGE_FROM_CENTRE);
}

// Row 0 starts at -141 and row 9 at -141 + 25 * 9 = 84.
int32_t Row_Top(const int32_t row) { return ADVANCED_FIRST_ROW_TOP + ADVANCED_ROW_PITCH * row; }

// The caller keeps the returned label in a field, through which OnDestroy later destroys it.
CPwLabel *Make_Caption(CPwWidget &window, const char *key, const int32_t top) {
  CPwLabel *const label = new CPwLabel;
  window.AddChild(label);
  label->text = Advanced_Text(key);
  label->SetFont(Retail_fonts::morpheus_20, false);
  label->SetSkin(Retail_window::Get_Game_Skin(), false);
  label->Show(true);
  Setup_Window_Rows::Place(*label, COLUMN_LEFT, top, COLUMN_RIGHT, top + ADVANCED_ROW_HEIGHT);
  return label;
}

Retail_dialog *Advanced_Make_Dialog(CPwWidget &window, const int32_t kind, const char *key) {
  Retail_dialog *const dialog = new Retail_dialog(kind, Advanced_Text(key));
  window.AddChild(dialog);
  return dialog;
}

// Other bits stay as they are: with bits 0101, switching 0100 off leaves 0001.
void Set_Bit(ADVANCED_GS &settings, const uint32_t bit, const bool on) {
  settings.optionBits = on ? settings.optionBits | bit : settings.optionBits & ~bit;
}

// "W x H" into the two numbers; false, with nothing written, unless the
// text holds both.
bool Parse_Mode(const std::wstring &text, uint32_t &width, uint32_t &height) {
  int w = 0;
  int h = 0;
  // The format mirrors the text that Fill_Display_Modes builds, such as "1024 x 768"; change both
  // together. Reading signed numbers lets a negative size be refused here instead of turning into
  // a huge unsigned one.
  if (std::swscanf(text.c_str(), L"%d x %d", &w, &h) != 2 || w <= 0 || h <= 0) {
    return false;
  }
  width = static_cast<uint32_t>(w);
  height = static_cast<uint32_t>(h);
  return true;
}

}  // namespace

Menu::Retail_advanced_graphics_configuration_menu(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Advanced_Text("ADVANCED_GRAPHICS_CONFIGURATION_MENU_TITLE")),
      gammaCommand(this, &Menu::On_Gamma, this) {}

Menu::~Retail_advanced_graphics_configuration_menu() = default;

void Menu::OnCreate() {
  // A second call would otherwise make a second set of widgets and lose the pointers to the first.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  confirmDialog = Advanced_Make_Dialog(*this, Retail_dialog::KIND_YES_NO,
                                       "ADVANCED_GRAPHICS_CONFIGURATION_MENU_ARE_YOU_SURE_DIALOG");
  restartDialog = Advanced_Make_Dialog(*this, Retail_dialog::KIND_OK,
                                       "ADVANCED_GRAPHICS_CONFIGURATION_MENU_RESTART_WARNING_DIALOG");
  failureDialog = Advanced_Make_Dialog(*this, Retail_dialog::KIND_OK,
                                       "ADVANCED_GRAPHICS_CONFIGURATION_MENU_FAILED_TO_RESTART_DIALOG");

  // Just the labels are made here. Which button a row gets depends on the device and the settings,
  // which are not read until OnShow.
  for (int32_t row = 0; row < ROW_COUNT; ++row) {
    // The colour depth row lies past the end of the table and has its label key apart.
    const char *const key = row < ROW_BIT_DEPTH ? OPTION_ROWS[row].labelKey : BIT_DEPTH_LABEL;
    rows[row].label = Setup_Window_Rows::Make_Label(*this, key);
    Advanced_Place_From_Centre(*rows[row].label, ROW_LABEL_LEFT, Row_Top(row), ROW_LABEL_RIGHT,
                               Row_Top(row) + ADVANCED_ROW_HEIGHT);
  }

  displayModeLabel = Make_Caption(*this, "ADVANCED_GRAPHICS_CONFIGURATION_DISPLAY_MODES_LABEL", MODES_LABEL_TOP);
  displayModeList = new CPwDropDownList;
  AddChild(displayModeList);
  displayModeList->SetNoFocus(true);
  displayModeList->SetDropHeight(MODES_DROP_HEIGHT);
  displayModeList->SetFont(morpheus_15, true);
  displayModeList->SetSkin(Get_Game_Skin(), true);
  displayModeList->Show(true);
  Setup_Window_Rows::Place(*displayModeList, COLUMN_LEFT, MODES_LIST_TOP, COLUMN_RIGHT,
                           MODES_LIST_TOP + ADVANCED_ROW_HEIGHT);

  textureSizeLabel = Make_Caption(*this, "ADVANCED_GRAPHICS_CONFIGURATION_TEXTURE_SIZE_LABEL", TEXTURE_LABEL_TOP);
  textureSizeSlider = Setup_Window_Rows::Make_Slider(*this, TEXTURE_STEPS);
  Setup_Window_Rows::Place(*textureSizeSlider, COLUMN_LEFT, TEXTURE_SLIDER_TOP, COLUMN_RIGHT,
                           TEXTURE_SLIDER_TOP + ADVANCED_ROW_HEIGHT);

  gammaLabel = Make_Caption(*this, "ADVANCED_GRAPHICS_CONFIGURATION_GAMMA_LABEL", GAMMA_LABEL_TOP);
  gammaSlider = Setup_Window_Rows::Make_Slider(*this, GAMMA_STEPS);
  Setup_Window_Rows::Place(*gammaSlider, COLUMN_LEFT, GAMMA_SLIDER_TOP, COLUMN_RIGHT,
                           GAMMA_SLIDER_TOP + ADVANCED_ROW_HEIGHT);
  // The other controls need no command, as OK reads them when it is pressed; gamma must follow the
  // slider while it moves.
  gammaSlider->AddCommand(ADVANCED_SLIDER_MOVED, &gammaCommand);
}

void Menu::OnDestroy() {
  // Guards against a call without a matching OnCreate. The base class is told last, once the
  // children are gone.
  if (IsCreated()) {
    // The colour depth button holds a borrowed pointer to this window, so it must not outlive it.
    Destroy_Row_Buttons();
    Destroy_Widget(confirmDialog);
    Destroy_Widget(restartDialog);
    Destroy_Widget(failureDialog);
    for (Row &row : rows) {
      Destroy_Widget(row.label);
    }
    Destroy_Widget(displayModeList);
    Destroy_Widget(displayModeLabel);
    Destroy_Widget(textureSizeSlider);
    Destroy_Widget(textureSizeLabel);
    Destroy_Widget(gammaSlider);
    Destroy_Widget(gammaLabel);
  }
  Retail_menu_window::OnDestroy();
}

void Menu::OnShow() {
  Retail_menu_window::OnShow();
  Game_interface *const engine = Get_Front_End()->Get_Engine();
  // Without an engine the settings are not loaded, so the methods that may run later check for
  // null themselves.
  if (engine == nullptr || displayModeList == nullptr) {
    return;
  }
  // Made anew at each showing, so edits from an earlier visit that was cancelled do not come back.
  settings = std::make_unique<ADVANCED_GS>(engine->Options());
  engine->Get_Graphics_Settings(*settings);
  // Needs the settings loaded above, and lists the modes of the depth now in use.
  Fill_Display_Modes(settings->bitsPerPixel);
  Make_Row_Buttons();
  textureSizeSlider->SetRange(TEXTURE_STEPS);
  // Exponent 10 gives position 4; Read_Controls adds the 6 back.
  textureSizeSlider->SetPos(static_cast<int32_t>(settings->textureExponent) - SMALLEST_TEXTURE_EXPONENT);
  const Rasteriser_driver *const driver = engine->Driver();
  // With no driver to ask, the slider shows the neutral gamma of 1.
  const float gamma = driver != nullptr ? driver->Gamma_Clamped() : 1.0f;
  // The inverse of the formula in Set_Gamma: the root of (gamma - 0.1) / 7.9. Gamma 1 gives the
  // root of 0.114, about 0.3375, which the slider shows as 33. A gamma below 0.1 would put a
  // negative number under the root.
  const float position = std::sqrt(1.0f - (GAMMA_HIGH - gamma) / GAMMA_SPAN);
  gammaSlider->SetRange(GAMMA_STEPS);
  gammaSlider->SetPos(static_cast<int32_t>(100.0f * position));
  // Kept unrounded for Back. Going by the slider's whole steps, 33 would bring back a gamma of
  // about 0.96 instead of 1.
  shownGammaPosition = position;
}

void Menu::OnHide() {
  Retail_menu_window::OnHide();
  // Make_Row_Buttons does nothing while buttons exist, so they must go here for the next showing
  // to reflect its own settings.
  Destroy_Row_Buttons();
}

int32_t Menu::On_Gamma(CPwWidget *) {
  // Slider steps are hundredths: step 50 is position 0.5.
  Set_Gamma(static_cast<float>(gammaSlider->GetPos()) * 0.01f);
  return 1;
}

int32_t Menu::Back(CPwWidget *) {
  // Dragging the slider has already changed the driver's gamma, so leaving without OK has to put
  // it back. The other edits were never applied and need no undoing.
  Set_Gamma(shownGammaPosition);
  // A modal window closes itself and ends the modal loop it was run in; otherwise the menu is
  // cancelled and closed in the usual way.
  if (modal) {
    Close(this);
    CPwApplication::Instance().EndModal();
  } else {
    Cancel();
    Close_Menu();
  }
  return 0;
}

int32_t Menu::OK() {
  Game_interface *const engine = Get_Front_End()->Get_Engine();
  if (engine != nullptr && settings != nullptr) {
    // The engine is asked again because Read_Controls is about to overwrite the copy loaded in
    // OnShow, which leaves nothing else to compare with.
    ADVANCED_GS current(engine->Options());
    engine->Get_Graphics_Settings(current);
    Read_Controls();
    if (settings->Differs(current)) {
      // An answer of 0 is a refusal: nothing is applied and the window is not closed, so the
      // player can go on editing.
      if (confirmDialog->DoModal() == 0) {
        return 0;
      }
      // The warning must come before the settings are applied. It offers just OK, so its answer is
      // not looked at.
      restartDialog->DoModal();
      if (!engine->Apply_Graphics_Settings(*settings)) {
        failureDialog->DoModal();
        // After a failure the window is likewise left open, with the controls as the player set
        // them.
        return 0;
      }
      // A new display mode can change the screen's size, so the widgets are placed again.
      CPwApplication::Instance().Layout();
      return 1;
    }
  }
  // Reached when nothing differs, or when there is no engine or no loaded settings. Gamma is not
  // applied from here, as the slider has already set it.
  if (!modal) {
    return 1;
  }
  Close(this);
  CPwApplication::Instance().EndModal();
  return 0;
}

void Menu::Refill_Display_Modes() {
  // Called from the button's own caption update, which may come while the row is still empty. A
  // null button, or one that can't be switched, fails the cast and the list stays as it is.
  const auto *const depth = dynamic_cast<const Retail_on_off_button *>(rows[ROW_BIT_DEPTH].button);
  if (depth != nullptr) {
    Fill_Display_Modes(depth->GetState() != 0 ? 32u : 16u);
  }
}

Retail_button *Menu::Get_Row_Button(const int32_t row) const {
  // Gives null for a row out of range, and for a valid row while its button does not exist.
  return row >= 0 && row < ROW_COUNT ? rows[row].button : nullptr;
}

void Menu::Fill_Display_Modes(const uint32_t bitsPerPixel) {
  if (displayModeList == nullptr || settings == nullptr) {
    return;
  }
  // The list is rebuilt from nothing, as a change of depth replaces its whole contents.
  displayModeList->DeleteAllItems();
  std::vector<Display_mode> listed;
  for (const Display_mode &mode : settings->modes) {
    if (mode.bitsPerPixel != bitsPerPixel) {
      continue;
    }
    // Equal modes are listed once. The search goes through the modes already taken, which is
    // enough for lists this short.
    bool known = false;
    for (const Display_mode &other : listed) {
      known = known || other.Equals(mode);
    }
    if (known) {
      continue;
    }
    displayModeList->AddItem(std::to_wstring(mode.width) + L" x " + std::to_wstring(mode.height), nullptr);
    if (mode.width == settings->width && mode.height == settings->height) {
      // The size of listed before the push is the index of the item just added: 2 for the third
      // item. The push must therefore stay after this step, and skipped modes must never reach
      // AddItem.
      displayModeList->SetSelection(static_cast<int32_t>(listed.size()));
    }
    listed.push_back(mode);
  }
}

void Menu::Make_Row_Buttons() {
  // Row 0 stands for the whole set, since the buttons are made and destroyed together.
  if (rows[0].button != nullptr) {
    return;
  }
  for (int32_t row = 0; row < ROW_BIT_DEPTH; ++row) {
    const Row_Kind &kind = OPTION_ROWS[row];
    const int32_t state = (settings->optionBits & kind.bit) != 0 ? 1 : 0;
    // A row whose capability is 0 needs nothing from the device and can always be switched.
    if (kind.capability != 0 && (settings->capabilities & kind.capability) == 0) {
      rows[row].button = new Retail_unavailable_button;
    } else if (row == ROW_TEXTURE_QUALITY) {
      // This option is a choice between 16 and 32 bits, so its button shows the depths instead of
      // on and off.
      rows[row].button = new Retail_16_32_button(state);
    } else {
      rows[row].button = new Retail_on_off_button(state);
    }
  }
  const bool has16 = settings->Has_16_Bit_Mode();
  const bool has32 = settings->Has_32_Bit_Mode();
  const char *fixedCaption = nullptr;
  if (has16 && has32) {
    // A choice makes sense only when both depths have modes. This button gets the window as its
    // owner so that switching it lists the modes of the other depth.
    rows[ROW_BIT_DEPTH].button = new Retail_16_32_button_with_callback(settings->bitsPerPixel > 16 ? 1 : 0, this);
  } else {
    rows[ROW_BIT_DEPTH].button = new Retail_unavailable_button;
    // With a single depth the button can't be switched but still names that depth; with neither it
    // keeps its own caption.
    fixedCaption = has16 ? "TOGGLE_BUTTON_16BIT" : has32 ? "TOGGLE_BUTTON_32BIT" : nullptr;
  }
  // By now each row has a button of some kind, so none needs a null check.
  for (int32_t row = 0; row < ROW_COUNT; ++row) {
    Retail_button *const button = rows[row].button;
    AddChild(button);
    button->Show(true);
    button->SetSkin(Get_Game_Skin(), true);
    Advanced_Place_From_Centre(*button, ROW_BUTTON_LEFT, Row_Top(row), ROW_BUTTON_RIGHT,
                               Row_Top(row) + ADVANCED_ROW_HEIGHT);
  }
  if (fixedCaption != nullptr) {
    rows[ROW_BIT_DEPTH].button->SetText(Advanced_Text(fixedCaption));
  }
}

void Menu::Destroy_Row_Buttons() {
  // The pointers must be null afterwards, as Make_Row_Buttons and Get_Row_Button go by them.
  for (Row &row : rows) {
    Destroy_Widget(row.button);
  }
}

void Menu::Read_Controls() {
  for (int32_t row = 0; row < ROW_BIT_DEPTH; ++row) {
    // An unavailable row keeps the bit as it was loaded.
    if (const auto *const button = dynamic_cast<const Retail_on_off_button *>(rows[row].button)) {
      Set_Bit(*settings, OPTION_ROWS[row].bit, button->GetState() != 0);
    }
  }
  // With one depth on offer the button is of another type, the cast fails and the loaded depth
  // stays.
  if (const auto *const depth = dynamic_cast<const Retail_16_32_button *>(rows[ROW_BIT_DEPTH].button)) {
    settings->bitsPerPixel = depth->GetState() != 0 ? 32u : 16u;
  }
  // With no mode selected, or a text that doesn't parse, the loaded width and height stay. This
  // can happen after a change of depth when the new list lacks the present size.
  if (const std::wstring *const mode = displayModeList->GetSelectedText()) {
    Parse_Mode(*mode, settings->width, settings->height);
  }
  settings->textureExponent = static_cast<uint32_t>(textureSizeSlider->GetPos() + SMALLEST_TEXTURE_EXPONENT);
}

void Menu::Set_Gamma(const float position) const {
  Game_interface *const engine = Get_Front_End()->Get_Engine();
  if (Rasteriser_driver *const driver = engine != nullptr ? engine->Driver() : nullptr) {
    // Position 0 gives 0.1, 0.5 gives 0.25 * 7.9 + 0.1 = 2.075 and 1 gives 8. Squaring makes the
    // steps finer at the low end.
    driver->set_gamma(position * position * GAMMA_SPAN + GAMMA_LOW);
  }
}
