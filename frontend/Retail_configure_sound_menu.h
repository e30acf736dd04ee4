#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>

class CPwSlider;
class CQvRegistryObj;
class Retail_on_off_button;
class Retail_right_justified_label;

// The music and effects volumes and the 3D-sound switch. Moving a slider is
// heard at once and stored; Cancel puts back what the window was shown
// with.
class Retail_configure_sound_menu : public Retail_menu_window {
 public:
  struct Settings {
    // 0 to 1.
    float effects = 0.0f;
    float music = 0.0f;
    // 0 or 1.
    int32_t threeD = 0;
  };

  explicit Retail_configure_sound_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Loads the controls from the current volumes and switch.
  void OnShow() override;
  // Also the Cancel button: applies the settings shown at the last show.
  // Returns 0.
  int32_t Back(CPwWidget *sender) override;
  int32_t OK() override;
  // A slider moved: applies the controls. Returns 1.
  int32_t On_Slider(CPwWidget *sender);

  void Set_Modal(bool on) { modal = on; }

  // Gives the volumes to the installed sound manager, if any, and writes
  // the volumes and the three switches to the settings, fields and store.
  static void Apply(const Settings &settings, CQvRegistryObj &registry);

  // Null until the window is created.
  CPwSlider *Get_Music_Slider() const { return musicSlider; }
  CPwSlider *Get_Effects_Slider() const { return effectsSlider; }
  Retail_on_off_button *Get_3D_Button() const { return threeDButton; }
  const Settings &Get_Saved_Settings() const { return saved; }

 protected:
  ~Retail_configure_sound_menu() override = default;

 private:
  CPwSlider *musicSlider = nullptr;
  Retail_right_justified_label *musicLabel = nullptr;
  CPwSlider *effectsSlider = nullptr;
  Retail_right_justified_label *effectsLabel = nullptr;
  Retail_on_off_button *threeDButton = nullptr;
  Retail_right_justified_label *threeDLabel = nullptr;
  TPwCommand<Retail_configure_sound_menu> sliderCommand;
  Settings saved;
  Settings current;
  bool modal = false;
};
