#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/TPwCommand.h"

#include <array>
#include <cstdint>
#include <memory>

class CPwDropDownList;
class CPwLabel;
class CPwSlider;
class Graphics_settings;
class Retail_button;
class Retail_dialog;
class Retail_right_justified_label;

// Every display and detail option by hand: mode and colour depth, the
// largest texture, gamma and the detail switches. The record is copied
// from the driver on each show; OK restarts the display with it once the
// player confirms. Gamma is heard at once and put back by Cancel.
class Retail_advanced_graphics_configuration_menu : public Retail_menu_window {
 public:
  static constexpr int32_t ROW_COUNT = 10;
  // Rows by their place in the window, top to bottom.
  static constexpr int32_t ROW_BUMP_MAPPING = 0;
  static constexpr int32_t ROW_DYNAMIC_SHADOWS = 1;
  static constexpr int32_t ROW_STATIC_SHADOWS = 2;
  static constexpr int32_t ROW_WATER_DETAIL = 3;
  static constexpr int32_t ROW_TEXTURE_QUALITY = 4;
  static constexpr int32_t ROW_TEXTURE_COMPRESSION = 5;
  static constexpr int32_t ROW_LANDSCAPE_AUGMENTATION = 6;
  static constexpr int32_t ROW_VSYNC = 7;
  static constexpr int32_t ROW_HIGH_QUALITY_ANIMATIONS = 8;
  static constexpr int32_t ROW_BIT_DEPTH = 9;

  explicit Retail_advanced_graphics_configuration_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Loads the record, fills the mode list and makes the row buttons.
  void OnShow() override;
  // Destroys the row buttons: the next show makes them afresh.
  void OnHide() override;
  // Also the Cancel button: puts the shown gamma back. Returns 0.
  int32_t Back(CPwWidget *sender) override;
  int32_t OK() override;
  // The gamma slider moved. Returns 1.
  int32_t On_Gamma(CPwWidget *sender);
  // Lists the modes of the depth the bit-depth button now shows.
  void Refill_Display_Modes();

  void Set_Modal(bool on) { modal = on; }

  // Null before the first show.
  const Graphics_settings *Get_Settings() const { return settings.get(); }
  // Null while hidden.
  Retail_button *Get_Row_Button(int32_t row) const;
  // Null until the window is created.
  CPwDropDownList *Get_Display_Mode_List() const { return displayModeList; }
  CPwSlider *Get_Texture_Size_Slider() const { return textureSizeSlider; }
  CPwSlider *Get_Gamma_Slider() const { return gammaSlider; }
  Retail_dialog *Get_Confirm_Dialog() const { return confirmDialog; }
  Retail_dialog *Get_Restart_Dialog() const { return restartDialog; }
  Retail_dialog *Get_Failure_Dialog() const { return failureDialog; }

 protected:
  ~Retail_advanced_graphics_configuration_menu() override;

 private:
  struct Row {
    Retail_button *button = nullptr;
    Retail_right_justified_label *label = nullptr;
  };

  void Fill_Display_Modes(uint32_t bitsPerPixel);
  void Make_Row_Buttons();
  void Destroy_Row_Buttons();
  void Read_Controls();
  void Set_Gamma(float position) const;

  std::unique_ptr<Graphics_settings> settings;
  float shownGammaPosition = 0.0f;
  Retail_dialog *confirmDialog = nullptr;
  Retail_dialog *restartDialog = nullptr;
  Retail_dialog *failureDialog = nullptr;
  std::array<Row, ROW_COUNT> rows{};
  CPwDropDownList *displayModeList = nullptr;
  CPwLabel *displayModeLabel = nullptr;
  CPwSlider *textureSizeSlider = nullptr;
  CPwLabel *textureSizeLabel = nullptr;
  CPwSlider *gammaSlider = nullptr;
  CPwLabel *gammaLabel = nullptr;
  TPwCommand<Retail_advanced_graphics_configuration_menu> gammaCommand;
  bool modal = false;
};
