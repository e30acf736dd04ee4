/*
 * Lets the player edit the free-look sensitivity and five on/off mouse options. OnShow copies the
 * options into a saved set and loads the controls from it; OK reads the controls into an edited
 * set and writes that out. Cancel writes the saved set. Reading and writing both go through
 * Options, which picks the options object, and Write_Options compares against the saved set, so
 * OnShow has to run before either OK or Cancel.
 */
#include "frontend/Retail_configure_mouse_menu.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_on_off_button.h"
#include "frontend/Retail_right_justified_label.h"
#include "frontend/Setup_Window_Rows.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSlider.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <cmath>

namespace {

// The option's range is 0 to 3; the window keeps it as 0 to 1.
constexpr float SENSITIVITY_SCALE = 3.0f;
// Slider steps for the whole range; one step is 0.01 here and 0.03 in the option.
constexpr int32_t MOUSE_SLIDER_UNITS = 100;

// Rounds to the nearest step: an option of 2.0 is kept as about 0.667 and lands on 67. OK calls
// this again to tell whether the slider moved, so both uses must round alike.
int32_t Slider_Position(const float sensitivity) {
  return static_cast<int32_t>(std::lround(sensitivity * static_cast<float>(MOUSE_SLIDER_UNITS)));
}

// Rows from the window's top; labels end and controls start about the
// centre.
constexpr int32_t MOUSE_FIRST_ROW_TOP = 130;
// Row tops run 130, 170, 210, 250, 290 and 330, each row 20 high.
constexpr int32_t MOUSE_ROW_PITCH = 40;
constexpr int32_t MOUSE_ROW_HEIGHT = 20;
constexpr int32_t MOUSE_LABEL_RIGHT = 30;
constexpr int32_t MOUSE_CONTROL_LEFT = 50;
// Inside the narrower window shown over a game (250 about the centre) too.
constexpr int32_t MOUSE_SLIDER_RIGHT = 220;
constexpr int32_t MOUSE_MENU_BUTTON_RIGHT = 160;

// Makes a switch in its off state; OnShow sets the real one. The row must be that of the matching
// label, counted from 0, which is the slider's row.
Retail_on_off_button *Make_Switch(CPwWidget &window, int32_t row) {
  Retail_on_off_button *const button = new Retail_on_off_button(0);
  window.AddChild(button);
  button->Show(true);
  button->SetSkin(Retail_window::Get_Game_Skin(), true);
  const int32_t top = MOUSE_FIRST_ROW_TOP + row * MOUSE_ROW_PITCH;
  Setup_Window_Rows::Place(*button, MOUSE_CONTROL_LEFT, top, MOUSE_MENU_BUTTON_RIGHT, top + MOUSE_ROW_HEIGHT);
  return button;
}

}  // namespace

Retail_configure_mouse_menu::Retail_configure_mouse_menu(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("CONFIGURE_MOUSE_MENU_TITLE")) {}

void Retail_configure_mouse_menu::OnCreate() {
  // A second call would overwrite the pointers to the widgets already made.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  // Keys and label pointers are paired by position, and the position is also the row. Changing the
  // order means changing both arrays and the row numbers given to Make_Switch below; adding a row
  // also means raising the loop's count of 6.
  const char *const labelKeys[] = {"CONFIGURE_MOUSE_SENSITIVITY_LABEL",
                                   "CONFIGURE_MOUSE_FREE_LOOK_LABEL",
                                   "CONFIGURE_MOUSE_PUSH_SCROLL_LABEL",
                                   "CONFIGURE_MOUSE_MINIMAP_CAMERA_SNAP",
                                   "CONFIGURE_MOUSE_SELECT_ALL_MILITARY_UNITS_ON_SINGLE_CLICK",
                                   "CONFIGURE_MOUSE_INVERT_MOUSE_WHEEL"};
  Retail_right_justified_label **const labels[] = {&sensitivityLabel, &freeLookLabel,    &pushScrollLabel,
                                                   &minimapSnapLabel, &singleClickLabel, &invertWheelLabel};
  for (int32_t row = 0; row < 6; ++row) {
    const int32_t top = MOUSE_FIRST_ROW_TOP + row * MOUSE_ROW_PITCH;
    *labels[row] = Setup_Window_Rows::Make_Label(*this, labelKeys[row]);
    (*labels[row])->SetLeft(0, EDGE_FROM_NEAR);
    (*labels[row])->SetTop(top, EDGE_FROM_NEAR);
    (*labels[row])->SetRight(MOUSE_LABEL_RIGHT, EDGE_FROM_CENTRE);
    (*labels[row])->SetBottom(top + MOUSE_ROW_HEIGHT, EDGE_FROM_NEAR);
  }

  sensitivitySlider = Setup_Window_Rows::Make_Slider(*this, MOUSE_SLIDER_UNITS);
  Setup_Window_Rows::Place(*sensitivitySlider, MOUSE_CONTROL_LEFT, MOUSE_FIRST_ROW_TOP, MOUSE_SLIDER_RIGHT,
                           MOUSE_FIRST_ROW_TOP + MOUSE_ROW_HEIGHT);
  freeLookButton = Make_Switch(*this, 1);
  pushScrollButton = Make_Switch(*this, 2);
  minimapSnapButton = Make_Switch(*this, 3);
  singleClickButton = Make_Switch(*this, 4);
  invertWheelButton = Make_Switch(*this, 5);
}

void Retail_configure_mouse_menu::OnDestroy() {
  // The widgets exist only once the window has been created; the base class is called either way.
  if (IsCreated()) {
    Destroy_Widget(sensitivitySlider);
    Destroy_Widget(sensitivityLabel);
    Destroy_Widget(freeLookButton);
    Destroy_Widget(freeLookLabel);
    Destroy_Widget(pushScrollButton);
    Destroy_Widget(pushScrollLabel);
    Destroy_Widget(minimapSnapButton);
    Destroy_Widget(minimapSnapLabel);
    Destroy_Widget(singleClickButton);
    Destroy_Widget(singleClickLabel);
    Destroy_Widget(invertWheelButton);
    Destroy_Widget(invertWheelLabel);
  }
  Retail_menu_window::OnDestroy();
}

void Retail_configure_mouse_menu::OnShow() {
  Retail_menu_window::OnShow();
  const Engine_options &options = Options();
  // Brings the option's 0 to 3 down to 0 to 1: 1.5 becomes 0.5.
  saved.sensitivity = options.mouse_free_look_sensitivity.Get() / SENSITIVITY_SCALE;
  saved.freeLook = options.enable_mouse_free_look.Get();
  saved.pushScroll = options.enable_push_scroll.Get();
  saved.minimapSnap = options.minimap_camera_snapping.Get();
  saved.singleClickSelectsAll = options.single_click_selects_all_military_units.Get();
  saved.invertWheel = options.invert_mouse_wheel.Get();
  // Both sets start equal, so an OK without controls writes back what was read.
  edited = saved;
  // The saved values are taken before this test, so Cancel has them even when there are no
  // controls. The slider stands for all six controls, which OnCreate makes together.
  if (sensitivitySlider == nullptr) {
    return;
  }
  sensitivitySlider->SetPos(Slider_Position(saved.sensitivity));
  freeLookButton->SetState(saved.freeLook);
  pushScrollButton->SetState(saved.pushScroll);
  minimapSnapButton->SetState(saved.minimapSnap);
  singleClickButton->SetState(saved.singleClickSelectsAll);
  invertWheelButton->SetState(saved.invertWheel);
}

int32_t Retail_configure_mouse_menu::Back(CPwWidget *) {
  if (modal) {
    CPwApplication::Instance().EndModal();
    Close(this);
  } else {
    // Cancel must come before Close_Menu, so the options are written back while the window is
    // still the open menu.
    Cancel();
    Close_Menu();
  }
  return 0;
}

void Retail_configure_mouse_menu::Cancel() {
  edited = saved;
  Write_Options(saved);
}

int32_t Retail_configure_mouse_menu::OK() {
  if (sensitivitySlider != nullptr) {
    // The slider holds a hundredth of the range: a position the player did
    // not move keeps the option's own value, not its nearest hundredth.
    const int32_t position = sensitivitySlider->GetPos();
    // An option of 1.0 is saved as about 0.333 and shown at 33. Left at 33 it stays 0.333, where
    // 33 hundredths would have turned the option into 0.99. Moved to 50 it becomes 0.5, written as
    // 1.5.
    edited.sensitivity = position == Slider_Position(saved.sensitivity)
                             ? saved.sensitivity
                             : static_cast<float>(position) / static_cast<float>(MOUSE_SLIDER_UNITS);
    // A switch state other than 0 counts as on and is stored as 1.
    edited.freeLook = freeLookButton->GetState() != 0 ? 1 : 0;
    edited.pushScroll = pushScrollButton->GetState() != 0 ? 1 : 0;
    edited.minimapSnap = minimapSnapButton->GetState() != 0 ? 1 : 0;
    edited.singleClickSelectsAll = singleClickButton->GetState() != 0 ? 1 : 0;
    edited.invertWheel = invertWheelButton->GetState() != 0 ? 1 : 0;
  }
  Write_Options(edited);
  if (!modal) {
    return 1;
  }
  // A modal window closes itself and ends its loop, so it returns 0 to keep the caller from
  // popping a menu as well.
  Close(this);
  CPwApplication::Instance().EndModal();
  return 0;
}

// Prefers the running engine's options and falls back to the shared instance when there is no
// engine. It is looked up on each call, so no reference is kept across the engine's coming or
// going.
Engine_options &Retail_configure_mouse_menu::Options() const {
  if (Game_interface *const engine = Get_Front_End()->Get_Engine()) {
    return engine->Options();
  }
  return Engine_options::Instance();
}

void Retail_configure_mouse_menu::Write_Options(const Values &values) const {
  Engine_options &options = Options();
  // Dividing by the scale and multiplying back need not give the stored
  // value again: an unchanged value leaves the option as it is.
  if (values.sensitivity != saved.sensitivity) {
    options.mouse_free_look_sensitivity.Set(values.sensitivity * SENSITIVITY_SCALE);
  }
  // The switches are whole numbers that come back exactly as read, so they are written without a
  // comparison.
  options.enable_mouse_free_look.Set(values.freeLook);
  options.enable_push_scroll.Set(values.pushScroll);
  options.minimap_camera_snapping.Set(values.minimapSnap);
  options.single_click_selects_all_military_units.Set(values.singleClickSelectsAll);
  options.invert_mouse_wheel.Set(values.invertWheel);
}
