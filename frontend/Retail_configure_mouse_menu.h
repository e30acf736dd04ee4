#pragma once

#include "frontend/Retail_menu_window.h"

#include <cstdint>

class CPwSlider;
class Engine_options;
class Retail_on_off_button;
class Retail_right_justified_label;

// The six mouse options: free-look sensitivity and five switches. Nothing
// changes before OK; Cancel writes back the values the window was shown
// with.
class Retail_configure_mouse_menu : public Retail_menu_window {
 public:
  // The options as the window keeps them: sensitivity as the option's
  // value divided by 3 (0 to 1), the switches 0 or 1.
  struct Values {
    float sensitivity = 0.0f;
    int32_t freeLook = 0;
    int32_t pushScroll = 0;
    int32_t minimapSnap = 0;
    int32_t singleClickSelectsAll = 0;
    int32_t invertWheel = 0;
  };

  explicit Retail_configure_mouse_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Loads the controls from the options.
  void OnShow() override;
  // Modal: ends the loop without Cancel. Otherwise Cancel, then pop.
  // Returns 0.
  int32_t Back(CPwWidget *sender) override;
  // Writes the values shown at the last show back to the options.
  void Cancel() override;
  // Writes the controls to the options; 1 pops (not modal).
  int32_t OK() override;

  void Set_Modal(bool on) { modal = on; }

  // Null until the window is created.
  CPwSlider *Get_Sensitivity_Slider() const { return sensitivitySlider; }
  Retail_on_off_button *Get_Free_Look_Button() const { return freeLookButton; }
  Retail_on_off_button *Get_Push_Scroll_Button() const { return pushScrollButton; }
  Retail_on_off_button *Get_Minimap_Snap_Button() const { return minimapSnapButton; }
  Retail_on_off_button *Get_Single_Click_Button() const { return singleClickButton; }
  Retail_on_off_button *Get_Invert_Wheel_Button() const { return invertWheelButton; }
  const Values &Get_Saved_Values() const { return saved; }

 protected:
  ~Retail_configure_mouse_menu() override = default;

 private:
  Engine_options &Options() const;
  void Write_Options(const Values &values) const;

  CPwSlider *sensitivitySlider = nullptr;
  Retail_right_justified_label *sensitivityLabel = nullptr;
  Retail_on_off_button *freeLookButton = nullptr;
  Retail_right_justified_label *freeLookLabel = nullptr;
  Retail_on_off_button *pushScrollButton = nullptr;
  Retail_right_justified_label *pushScrollLabel = nullptr;
  Retail_on_off_button *minimapSnapButton = nullptr;
  Retail_right_justified_label *minimapSnapLabel = nullptr;
  Retail_on_off_button *singleClickButton = nullptr;
  Retail_right_justified_label *singleClickLabel = nullptr;
  Retail_on_off_button *invertWheelButton = nullptr;
  Retail_right_justified_label *invertWheelLabel = nullptr;
  Values saved;
  Values edited;
  bool modal = false;
};
