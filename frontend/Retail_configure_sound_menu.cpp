/*
 * Edits the sound settings through two volume sliders and a 3D button. OnShow turns the stored
 * volumes into fractions and keeps them twice: as saved, the state to go back to, and as current,
 * the state being edited. On_Slider and OK refresh current from the controls and pass it to Apply,
 * while Back passes saved. Apply is thus the one route from here to the sound manager and the
 * settings.
 */
#include "frontend/Retail_configure_sound_menu.h"

#include "frontend/CQvRegistryObj.h"
#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_on_off_button.h"
#include "frontend/Retail_right_justified_label.h"
#include "frontend/Setup_Window_Rows.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSlider.h"
#include "sound/Sound_Manager.h"

namespace {

// Volumes are hundredths of a decibel, -10000 (silent) to 0; the window
// shows them as 0 to 1.
constexpr float VOLUME_RANGE = 10000.0f;
// Below this a volume is as good as silent: the sound is switched off.
constexpr float SILENT_BELOW = -9400.0f;
// On_Slider multiplies positions by 0.01 to undo this scale, so the two have to change together.
constexpr int32_t SOUND_SLIDER_UNITS = 100;
constexpr uint32_t SOUND_SLIDER_MOVED = 4000;

// Rows from the window's top; labels end and controls start about the
// centre.
constexpr int32_t MUSIC_TOP = 160;
constexpr int32_t EFFECTS_TOP = 210;
constexpr int32_t THREE_D_TOP = 260;
constexpr int32_t SOUND_ROW_HEIGHT = 20;
constexpr int32_t SOUND_LABEL_RIGHT = -50;
// Labels end 50 pixels left of the centre, which leaves a gap of 20. From here the sliders are 200
// pixels wide and the button 110.
constexpr int32_t SOUND_CONTROL_LEFT = -30;
constexpr int32_t SOUND_SLIDER_RIGHT = 170;
constexpr int32_t SOUND_BUTTON_RIGHT = 80;

// Only the right edge is tied to the centre, so the label ends beside its control whatever the
// window's width.
Retail_right_justified_label *Make_Row_Label(CPwWidget &window, const char *key, const int32_t top) {
  Retail_right_justified_label *const label = Setup_Window_Rows::Make_Label(window, key);
  label->SetLeft(0, CPwWidget::EDGE_FROM_NEAR);
  label->SetTop(top, CPwWidget::EDGE_FROM_NEAR);
  label->SetRight(SOUND_LABEL_RIGHT, CPwWidget::EDGE_FROM_CENTRE);
  label->SetBottom(top + SOUND_ROW_HEIGHT, CPwWidget::EDGE_FROM_NEAR);
  return label;
}

// Sets the field along with the stored value, because OnShow reads the fields and would otherwise
// load old numbers.
void Write(CQvRegistryObj &registry, const char *name, int32_t &field, const int32_t value) {
  field = value;
  registry.WriteNumber("", name, value);
}

}  // namespace

Retail_configure_sound_menu::Retail_configure_sound_menu(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("CONFIGURE_SOUND_MENU_TITLE")),
      sliderCommand(this, &Retail_configure_sound_menu::On_Slider, this) {}

void Retail_configure_sound_menu::OnCreate() {
  // A second pass would add another set of controls and lose the pointers to the first.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  musicLabel = Make_Row_Label(*this, "CONFIGURE_SOUND_MUSIC_VOLUME_LABEL", MUSIC_TOP);
  effectsLabel = Make_Row_Label(*this, "CONFIGURE_SOUND_EFFECTS_VOLUME_LABEL", EFFECTS_TOP);
  threeDLabel = Make_Row_Label(*this, "CONFIGURE_SOUND_3D_SOUND_LABEL", THREE_D_TOP);

  musicSlider = Setup_Window_Rows::Make_Slider(*this, SOUND_SLIDER_UNITS);
  Setup_Window_Rows::Place(*musicSlider, SOUND_CONTROL_LEFT, MUSIC_TOP, SOUND_SLIDER_RIGHT,
                           MUSIC_TOP + SOUND_ROW_HEIGHT);
  // Both sliders are given the address of the same member command, so it has to live as long as
  // they do.
  musicSlider->AddCommand(SOUND_SLIDER_MOVED, &sliderCommand);
  effectsSlider = Setup_Window_Rows::Make_Slider(*this, SOUND_SLIDER_UNITS);
  Setup_Window_Rows::Place(*effectsSlider, SOUND_CONTROL_LEFT, EFFECTS_TOP, SOUND_SLIDER_RIGHT,
                           EFFECTS_TOP + SOUND_ROW_HEIGHT);
  effectsSlider->AddCommand(SOUND_SLIDER_MOVED, &sliderCommand);

  // The button gets no command: a flip takes effect at the next slider move or at OK.
  threeDButton = new Retail_on_off_button(0);
  AddChild(threeDButton);
  threeDButton->Show(true);
  threeDButton->SetSkin(Get_Game_Skin(), true);
  Setup_Window_Rows::Place(*threeDButton, SOUND_CONTROL_LEFT, THREE_D_TOP, SOUND_BUTTON_RIGHT,
                           THREE_D_TOP + SOUND_ROW_HEIGHT);
}

void Retail_configure_sound_menu::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widget(musicSlider);
    Destroy_Widget(musicLabel);
    Destroy_Widget(effectsSlider);
    Destroy_Widget(effectsLabel);
    Destroy_Widget(threeDButton);
    Destroy_Widget(threeDLabel);
  }
  Retail_menu_window::OnDestroy();
}

void Retail_configure_sound_menu::OnShow() {
  Retail_menu_window::OnShow();
  // The settings' volumes are the ones the sound manager was given.
  const CQvRegistryObj &registry = Get_Front_End()->Get_Settings();
  // The inverse of the sum in Apply: a stored -2500 gives 1 - 0.25 = 0.75.
  saved.effects = 1.0f + static_cast<float>(registry.fxVolume) / VOLUME_RANGE;
  saved.music = 1.0f + static_cast<float>(registry.musicVolume) / VOLUME_RANGE;
  saved.threeD = registry.play3DSound;
  // Without this, OK with no slider moved would apply volumes left from an earlier showing, or the
  // initial zeros.
  current = saved;
  // The controls are created together, so one check covers the three.
  if (musicSlider == nullptr) {
    return;
  }
  musicSlider->SetPos(static_cast<int32_t>(saved.music * SOUND_SLIDER_UNITS));
  effectsSlider->SetPos(static_cast<int32_t>(saved.effects * SOUND_SLIDER_UNITS));
  threeDButton->SetState(saved.threeD);
}

// The sender is ignored and every control read again, so a 3D flip made earlier is applied too.
// Position 75 becomes 0.75.
int32_t Retail_configure_sound_menu::On_Slider(CPwWidget *) {
  current.effects = static_cast<float>(effectsSlider->GetPos()) * 0.01f;
  current.music = static_cast<float>(musicSlider->GetPos()) * 0.01f;
  current.threeD = threeDButton->GetState();
  Apply(current, Get_Front_End()->Get_Settings());
  return 1;
}

int32_t Retail_configure_sound_menu::OK() {
  // The volumes in current are already up to date from OnShow or On_Slider; only the button has to
  // be read.
  if (threeDButton != nullptr) {
    current.threeD = threeDButton->GetState();
  }
  Apply(current, Get_Front_End()->Get_Settings());
  // Outside a modal loop nothing is closed here and the caller gets 1. A modal window closes
  // itself and ends its loop.
  if (!modal) {
    return 1;
  }
  Close(this);
  CPwApplication::Instance().EndModal();
  return 0;
}

int32_t Retail_configure_sound_menu::Back(CPwWidget *) {
  // Slider moves have already reached the sound manager and the store, so leaving has to apply the
  // saved values over them.
  Apply(saved, Get_Front_End()->Get_Settings());
  if (modal) {
    Close(this);
    CPwApplication::Instance().EndModal();
  } else {
    Cancel();
    Close_Menu();
  }
  return 0;
}

void Retail_configure_sound_menu::Apply(const Settings &settings, CQvRegistryObj &registry) {
  const float effects = settings.effects * VOLUME_RANGE - VOLUME_RANGE;
  const float music = settings.music * VOLUME_RANGE - VOLUME_RANGE;
  // With no sound manager the settings are still written.
  if (Sound_Manager *const manager = Sound_Manager::Instance()) {
    manager->Set_Effects_Volume(static_cast<int32_t>(effects));
    manager->Set_Music_Volume(static_cast<int32_t>(music));
  }
  Write(registry, "Fx_Volume", registry.fxVolume, static_cast<int32_t>(effects));
  Write(registry, "Music_Volume", registry.musicVolume, static_cast<int32_t>(music));
  // The switch follows the volume: 0.05 gives -9500 and turns the sounds off, 0.07 gives -9300 and
  // leaves them on.
  const bool effectsHeard = effects >= SILENT_BELOW;
  Write(registry, "PlaySounds", registry.playSounds, effectsHeard ? 1 : 0);
  // Silent effects store 0 whatever the button shows. The button itself is untouched, so raising
  // the slider again stores its state once more.
  Write(registry, "Play3DSound", registry.play3DSound, effectsHeard ? settings.threeD : 0);
  Write(registry, "PlayMusic", registry.playMusic, music >= SILENT_BELOW ? 1 : 0);
}
