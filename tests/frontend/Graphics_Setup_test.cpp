/*
 * Runs the simple quality menu and the advanced graphics window against driver settings and a
 * device that each test arranges. Presets are first worked out from a given list of display modes;
 * the windows are then opened on the front end's menu stack and used through their buttons, list
 * and slider. An accepted change asks twice, to confirm and to restart, before it reaches the
 * driver settings and the stored options. Driver settings must be arranged before a window opens,
 * because its rows are made when it shows.
 */
#include "Setup_Fixture.h"

#include "frontend/Retail_16_32_button_with_callback.h"
#include "frontend/Retail_advanced_graphics_configuration_menu.h"
#include "frontend/Retail_configure_graphics_menu.h"
#include "frontend/Retail_unavailable_button.h"

#include "PelmWindows/CPwDropDownList.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwSlider.h"
#include "platform/Recording_Device.h"

#include <string>

namespace graphics_setup_test {

namespace {

using GS = Graphics_settings;
using Advanced = Retail_advanced_graphics_configuration_menu;
// Nine bits, 0 to 8. The expected presets are this mask whole or with single options taken out.
constexpr uint32_t ALL_BITS = 0x1FF;

// Builds settings from the options and then replaces their mode list, so a test decides what the
// device offers without changing the driver's own settings.
GS With_Modes(const Engine_options &options, std::vector<Display_mode> modes) {
  GS settings(options);
  settings.modes = std::move(modes);
  return settings;
}

class Graphics_Setup : public Setup_Fixture {
 protected:
  Advanced &Advanced_Window() {
    Advanced &window = *Add(new Advanced(frontEnd));
    front_end_push_menu(*frontEnd, &window);
    return window;
  }
  // A list without a selection gives "(none)", so a comparison fails with a readable text and no
  // null pointer is followed.
  std::wstring Selected(const Advanced &window) const {
    const std::wstring *const text = window.Get_Display_Mode_List()->GetSelectedText();
    return text != nullptr ? *text : L"(none)";
  }
};

// Low depth and size cost options as well as texture size: the three cheapest presets keep only
// compression and vertical sync, and even the best lacks the high quality animations. One 1024 x
// 768 mode at 32 bits gives a single preset with every bit set.
TEST_F(Graphics_Setup, A640By480By16DeviceGivesFourPresetsCheapestFirst) {
  std::vector<GS> presets;
  Retail_configure_graphics_menu::Add_Presets(With_Modes(options, {{640, 480, 16}}), presets);
  ASSERT_EQ(presets.size(), 4u);
  const uint32_t cheap = GS::TEXTURE_COMPRESSION | GS::VSYNC;
  const struct {
    uint32_t exponent, bits;
  } expected[] = {{6, cheap}, {7, cheap}, {8, cheap}, {12, ALL_BITS & ~GS::HIGH_QUALITY_ANIMATIONS}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(presets[i].textureExponent, expected[i].exponent) << i;
    EXPECT_EQ(presets[i].optionBits, expected[i].bits) << i;
    EXPECT_EQ(presets[i].bitsPerPixel, 16u);
  }

  // Emptied first, so that the size below counts the second device's presets alone.
  presets.clear();
  Retail_configure_graphics_menu::Add_Presets(With_Modes(options, {{1024, 768, 32}}), presets);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].optionBits, ALL_BITS);
  EXPECT_EQ(presets[0].textureExponent, 12u);
}

// Static shadows at the largest textures pass 4 GB: counted in 32 bits they
// would wrap below the same size without them.
TEST_F(Graphics_Setup, PresetsSortByTheirWholeEstimate) {
  std::vector<GS> presets;
  Retail_configure_graphics_menu::Add_Presets(With_Modes(options, {{800, 600, 16}, {800, 600, 32}}), presets);
  const uint32_t plain = GS::TEXTURE_COMPRESSION | GS::VSYNC | GS::WATER_DETAIL | GS::TILE_AUGMENTATION;
  const uint32_t shadows = plain | GS::DYNAMIC_SHADOWS | GS::STATIC_SHADOWS | GS::HIGH_QUALITY_ANIMATIONS;
  // Depths alternate within each texture size, so neither the depth nor the order of the modes
  // decides the place. The 16 bit preset with all options comes after the 32 bit one without some
  // of them.
  const struct {
    uint32_t bitsPerPixel, exponent, bits;
  } expected[] = {{16, 8, plain}, {32, 8, shadows}, {16, 12, plain},
                  {32, 12, shadows}, {16, 12, ALL_BITS}, {32, 12, ALL_BITS}};
  ASSERT_EQ(presets.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(presets[i].bitsPerPixel, expected[i].bitsPerPixel) << i;
    EXPECT_EQ(presets[i].textureExponent, expected[i].exponent) << i;
    EXPECT_EQ(presets[i].optionBits, expected[i].bits) << i;
  }
}

TEST_F(Graphics_Setup, TheQualityMenuStartsAtTheNearestPresetAndASecondShowAddsNone) {
  Retail_configure_graphics_menu &menu = *Add(new Retail_configure_graphics_menu(frontEnd));
  front_end_push_menu(*frontEnd, &menu);
  const size_t count = menu.Get_Presets().size();
  ASSERT_GT(count, 1u);
  // Slider positions are preset indexes from 0, so four presets would give a maximum of 3.
  EXPECT_EQ(menu.Get_Quality_Slider()->GetMaximum(), static_cast<int32_t>(count - 1));
  menu.Show(false);
  menu.Show(true);
  EXPECT_EQ(menu.Get_Presets().size(), count);

  // OK at the shown position closes without a question.
  Answer_Dialogs({menu.Get_Confirm_Dialog()});
  EXPECT_EQ(menu.OK(), 1);
  EXPECT_TRUE(shownDialogs.empty());
}

TEST_F(Graphics_Setup, AnUnavailableRowKeepsItsBitAndAnOfferedOneTakesTheButton) {
  // Both bits start set but bump mapping is not among the capabilities. A click on each row then
  // tells them apart: the inert row leaves its bit set, the working one clears its own.
  Driver_Settings().capabilities = GS::CAN_BLEND_INVERSE_SOURCE_COLOUR;
  Driver_Settings().optionBits |= GS::BUMP_MAPS | GS::DYNAMIC_SHADOWS;
  Advanced &window = Advanced_Window();
  Retail_button *const bump = window.Get_Row_Button(Advanced::ROW_BUMP_MAPPING);
  EXPECT_NE(dynamic_cast<Retail_unavailable_button *>(bump), nullptr);
  EXPECT_EQ(bump->GetCaption(), L"Missing: UNAVAILABLE_BUTTON");
  Click(*bump);
  Click(*window.Get_Row_Button(Advanced::ROW_DYNAMIC_SHADOWS));

  Answer_Dialogs({window.Get_Confirm_Dialog(), window.Get_Restart_Dialog()});
  EXPECT_EQ(window.OK(), 1);
  EXPECT_EQ(shownDialogs.size(), 2u);
  EXPECT_NE(Driver_Settings().optionBits & GS::BUMP_MAPS, 0u);
  EXPECT_EQ(Driver_Settings().optionBits & GS::DYNAMIC_SHADOWS, 0u);
  EXPECT_EQ(options.enable_dynamic_shadows.Get(), 0);
}

TEST_F(Graphics_Setup, ADeviceWithOnly16BitModesShowsAnInertDepthAndLists16BitModes) {
  // Two rows come of four modes: the repeated 800 x 600 is listed once and the 15 bit mode is left
  // out.
  Driver_Settings().modes = {{640, 480, 16}, {800, 600, 16}, {800, 600, 16}, {1024, 768, 15}};
  Advanced &window = Advanced_Window();
  Retail_button *const depth = window.Get_Row_Button(Advanced::ROW_BIT_DEPTH);
  EXPECT_NE(dynamic_cast<Retail_unavailable_button *>(depth), nullptr);
  EXPECT_EQ(depth->GetCaption(), L"Missing: TOGGLE_BUTTON_16BIT");
  EXPECT_EQ(window.Get_Display_Mode_List()->GetList()->GetRowCount(), 2);
  EXPECT_EQ(Selected(window), L"640 x 480");
}

TEST_F(Graphics_Setup, SwitchingTheDepthRefillsTheListKeepingTheSize) {
  // One mode has 16 bits and two have 32, so the row count goes from 1 to 2 with the depth. 640 x
  // 480 exists at both and stays selected.
  Driver_Settings().modes = {{640, 480, 16}, {640, 480, 32}, {800, 600, 32}};
  Advanced &window = Advanced_Window();
  auto *const depth =
      dynamic_cast<Retail_16_32_button_with_callback *>(window.Get_Row_Button(Advanced::ROW_BIT_DEPTH));
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->GetState(), 0);
  EXPECT_EQ(window.Get_Display_Mode_List()->GetList()->GetRowCount(), 1);
  Click(*depth);
  EXPECT_EQ(depth->GetState(), 1);
  EXPECT_EQ(window.Get_Display_Mode_List()->GetList()->GetRowCount(), 2);
  EXPECT_EQ(Selected(window), L"640 x 480");
}

TEST_F(Graphics_Setup, GammaIsHeardAtOnceAndCancelPutsItBack) {
  options.gamma.Set(1.0f);
  Advanced &window = Advanced_Window();
  // Gamma is (position / 100) squared * 7.9 + 0.1. For 1.0 the position is 33.75, cut to 33.
  EXPECT_EQ(window.Get_Gamma_Slider()->GetPos(), 33);
  window.Get_Gamma_Slider()->SetPos(99);
  window.On_Gamma(window.Get_Gamma_Slider());
  EXPECT_NEAR(options.gamma.Get(), 0.99f * 0.99f * 7.9f + 0.1f, 1e-5f);
  window.Back(nullptr);
  // Position 33 would give only about 0.96, so the old gamma has to be remembered and cannot be
  // worked back from the slider.
  EXPECT_NEAR(options.gamma.Get(), 1.0f, 1e-5f);
}

TEST_F(Graphics_Setup, OKWithoutAChangeClosesWithoutAQuestion) {
  Advanced &window = Advanced_Window();
  Answer_Dialogs({window.Get_Confirm_Dialog()});
  EXPECT_EQ(window.OK(), 1);
  EXPECT_TRUE(shownDialogs.empty());
}

TEST_F(Graphics_Setup, ShowHideShowLeavesOneButtonPerRow) {
  Advanced &window = Advanced_Window();
  // Hiding takes the row buttons away and showing makes new ones. An equal child count proves that
  // no old button stays behind under a new one.
  const size_t children = window.GetChildren().size();
  window.Show(false);
  EXPECT_EQ(window.Get_Row_Button(0), nullptr);
  window.Show(true);
  EXPECT_EQ(window.GetChildren().size(), children);
  for (int32_t row = 0; row < Advanced::ROW_COUNT; ++row) {
    EXPECT_NE(window.Get_Row_Button(row), nullptr) << row;
  }
}

// Width and height come from the chosen row only when its text reads as
// two numbers.
TEST_F(Graphics_Setup, AModeTextThatDoesNotParseKeepsTheSize) {
  Advanced &window = Advanced_Window();
  CPwDropDownList &list = *window.Get_Display_Mode_List();
  list.AddItem(L"800 by 600", nullptr);
  list.AddItem(L"800 x 600", nullptr);
  const int32_t rows = list.GetList()->GetRowCount();
  Answer_Dialogs({window.Get_Confirm_Dialog(), window.Get_Restart_Dialog()});

  // The two added rows are the last ones, the unreadable text before the readable one. The first
  // leaves the settings unchanged, so OK has nothing to ask; the second changes the width from 640
  // to 800 and asks both questions.
  list.SetSelection(rows - 2);
  EXPECT_EQ(window.OK(), 1);
  EXPECT_TRUE(shownDialogs.empty());
  EXPECT_EQ(window.Get_Settings()->width, 640u);

  list.SetSelection(rows - 1);
  EXPECT_EQ(window.OK(), 1);
  EXPECT_EQ(shownDialogs.size(), 2u);
  EXPECT_EQ(Driver_Settings().width, 800u);
  EXPECT_EQ(options.default_screen_width.Get(), 800);
}

// The refused settings reach neither the driver nor the stored options.
TEST_F(Graphics_Setup, ARefusedRestartKeepsThePreviousSettingsEverywhere) {
  Advanced &window = Advanced_Window();
  const int32_t water = options.water_detail_level.Get();
  Click(*window.Get_Row_Button(Advanced::ROW_WATER_DETAIL));
  // The device's reset fails for want of video memory, after both questions were answered. OK then
  // shows the failure dialog and returns 0.
  Device().Settings().resetResults = {platform::Render_Result::Out_Of_Video_Memory};
  Answer_Dialogs({window.Get_Confirm_Dialog(), window.Get_Restart_Dialog(), window.Get_Failure_Dialog()});
  EXPECT_EQ(window.OK(), 0);
  EXPECT_EQ(shownDialogs.size(), 3u);
  EXPECT_EQ(shownDialogs.back(), window.Get_Failure_Dialog());
  EXPECT_EQ(options.water_detail_level.Get(), water);
  // The driver's bit has to agree with the stored level, whichever way the water stood before the
  // click.
  EXPECT_EQ((Driver_Settings().optionBits & GS::WATER_DETAIL) != 0, water != 0);
}

}  // namespace

}  // namespace graphics_setup_test
