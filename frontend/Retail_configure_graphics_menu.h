#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <vector>

class CPwLabel;
class CPwSlider;
class Graphics_settings;
class Retail_advanced_graphics_configuration_menu;
class Retail_button;
class Retail_dialog;

// One slider from the cheapest to the most demanding display set-up the
// device offers, and the way to the advanced window. OK restarts the
// display with the chosen preset once the player confirms.
class Retail_configure_graphics_menu : public Retail_menu_window {
 public:
  explicit Retail_configure_graphics_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Adds the presets the current settings offer and starts the slider at
  // the one nearest to them.
  void OnShow() override;
  // Modal: closes and ends the loop. Otherwise pops. Returns 0.
  int32_t Back(CPwWidget *sender) override;
  void Cancel() override;
  int32_t OK() override;
  // Returns 1.
  int32_t Open_Advanced(CPwWidget *sender);

  // Also reaches the advanced window (set before creation).
  void Set_Modal(bool on) { modal = on; }

  // Appends to presets the records the current settings offer, one or more
  // per display mode, that are not there yet, then sorts them by their
  // memory estimate, stably.
  static void Add_Presets(const Graphics_settings &current, std::vector<Graphics_settings> &presets);

  const std::vector<Graphics_settings> &Get_Presets() const { return presets; }
  // Null until the window is created.
  CPwSlider *Get_Quality_Slider() const { return qualitySlider; }
  Retail_button *Get_Advanced_Button() const { return advancedButton; }
  Retail_advanced_graphics_configuration_menu *Get_Advanced_Window() const { return advancedWindow; }
  Retail_dialog *Get_Confirm_Dialog() const { return confirmDialog; }
  Retail_dialog *Get_Restart_Dialog() const { return restartDialog; }
  Retail_dialog *Get_Failure_Dialog() const { return failureDialog; }

 protected:
  ~Retail_configure_graphics_menu() override;

 private:
  Retail_dialog *confirmDialog = nullptr;
  Retail_dialog *restartDialog = nullptr;
  Retail_dialog *failureDialog = nullptr;
  int32_t shownPosition = 0;
  TPwCommand<Retail_configure_graphics_menu> advancedCommand;
  Retail_button *advancedButton = nullptr;
  Retail_advanced_graphics_configuration_menu *advancedWindow = nullptr;
  CPwSlider *qualitySlider = nullptr;
  CPwLabel *qualityLabel = nullptr;
  bool modal = false;
  std::vector<Graphics_settings> presets;
};
