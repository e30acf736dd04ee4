/*
 * Drives the mouse, sound and setup windows on the fixture's front end, by simulated clicks and
 * direct calls, and checks what reaches the engine options, the live settings and the registry
 * store. The mouse window takes its values from the options when shown, so tests set an option
 * first and call Show afterwards. Sound choices pass through Apply, which changes the settings and
 * the store together. The setup menu is run both on the menu stack, where its windows are pushed
 * and popped, and modally over a game, where the test acts from the renderer's frame callback.
 */
#include "Setup_Fixture.h"

#include "frontend/Retail_button.h"
#include "frontend/Retail_configure_mouse_menu.h"
#include "frontend/Retail_configure_sound_menu.h"
#include "frontend/Retail_on_off_button.h"
#include "frontend/Retail_setup_menu.h"

#include "PelmWindows/CPwSlider.h"

#include <string>
#include <vector>

namespace setup_screens_test {

namespace {

using Setup_Screens = Setup_Fixture;

// Reads through a new CQvRegistryObj, so the answer comes from the store and not from the fields
// of the fixture's settings. No test expects -12345, so a read that leaves the start value alone
// fails the comparison.
int32_t Stored(platform::Registry &store, const char *name) {
  CQvRegistryObj reader(store);
  int32_t value = -12345;
  reader.ReadNumber("", name, value);
  return value;
}

// The modal one: the main menu keeps a setup menu of its own.
Retail_setup_menu *Find_Setup_Menu(const CPwWidget &widget) {
  // Depth first: a setup menu that is not modal is passed over, but its children are still
  // searched. Null means that no modal one exists below the widget.
  for (CPwWidget *const child : widget.GetChildren()) {
    auto *const menu = dynamic_cast<Retail_setup_menu *>(child);
    if (menu != nullptr && menu->Is_Modal()) {
      return menu;
    }
    if (Retail_setup_menu *const inside = Find_Setup_Menu(*child)) {
      return inside;
    }
  }
  return nullptr;
}

TEST_F(Setup_Screens, MouseSensitivityShowsRoundedKeepsAnUntouchedValueAndStoresWhatAMovedSliderSays) {
  Retail_configure_mouse_menu &mouse = *Add(new Retail_configure_mouse_menu(frontEnd));
  options.mouse_free_look_sensitivity.Set(0.8f);
  mouse.Show(true);
  // A slider step is worth 0.03: 0.8 / 0.03 is 26.67, shown as 27. Storing 27 steps would give
  // 0.81, so the 0.8 after OK proves that an unmoved slider is not written back.
  EXPECT_EQ(mouse.Get_Sensitivity_Slider()->GetPos(), 27);
  EXPECT_EQ(mouse.OK(), 1);
  EXPECT_FLOAT_EQ(options.mouse_free_look_sensitivity.Get(), 0.8f);

  // The option keeps at least 0.1: slider 3 is below it, 4 above.
  const struct {
    int32_t position;
    float stored;
  } cases[] = {{0, 0.1f}, {3, 0.1f}, {4, 0.12f}};
  for (const auto &c : cases) {
    mouse.Show(false);
    mouse.Show(true);
    mouse.Get_Sensitivity_Slider()->SetPos(c.position);
    mouse.OK();
    EXPECT_FLOAT_EQ(options.mouse_free_look_sensitivity.Get(), c.stored) << c.position;
  }
}

TEST_F(Setup_Screens, MouseSwitchesChangeOnlyOnOKAndCancelWritesBackTheShownValues) {
  Retail_configure_mouse_menu &mouse = *Add(new Retail_configure_mouse_menu(frontEnd));
  options.enable_mouse_free_look.Set(0);
  options.enable_push_scroll.Set(1);
  mouse.Show(true);
  EXPECT_EQ(mouse.Get_Push_Scroll_Button()->GetState(), 1);
  // The click changes the button alone; the option stays 0 until OK copies the state over.
  Click(*mouse.Get_Free_Look_Button());
  EXPECT_EQ(options.enable_mouse_free_look.Get(), 0);
  EXPECT_EQ(mouse.OK(), 1);
  EXPECT_EQ(options.enable_mouse_free_look.Get(), 1);

  // Opening again makes free look 1 a shown value, the one a later Cancel goes back to.
  mouse.Show(false);
  mouse.Show(true);
  EXPECT_EQ(mouse.Get_Free_Look_Button()->GetState(), 1);
  Click(*mouse.Get_Invert_Wheel_Button());
  mouse.OK();
  EXPECT_EQ(options.invert_mouse_wheel.Get(), 1);
  // OK has already stored the wheel option, yet Cancel returns to the values of the last Show: the
  // wheel to 0, and free look to 1, not to the 0 of the first opening.
  mouse.Cancel();
  EXPECT_EQ(options.invert_mouse_wheel.Get(), 0);
  EXPECT_EQ(options.enable_mouse_free_look.Get(), 1);
}

// Effects at 5 or below count as silent: sound and 3D sound go off.
TEST_F(Setup_Screens, EffectsAtFiveSwitchSoundOffAndAtSixOnWithThe3DButton) {
  // Volumes are hundredths of a decibel below full: (0.05 - 1) * 10000 is -9500. The last two rows
  // differ in the 3D button alone, so 3D sound needs both audible effects and the button.
  const struct {
    float effects;
    int32_t threeD;
    int32_t fx, playSounds, play3D;
  } cases[] = {
      {0.05f, 1, -9500, 0, 0},
      {0.06f, 1, -9400, 1, 1},
      {0.06f, 0, -9400, 1, 0},
  };
  for (const auto &c : cases) {
    Retail_configure_sound_menu::Apply({c.effects, 1.0f, c.threeD}, settings);
    EXPECT_EQ(settings.fxVolume, c.fx) << c.effects;
    EXPECT_EQ(settings.playSounds, c.playSounds) << c.effects;
    EXPECT_EQ(settings.play3DSound, c.play3D) << c.effects;
    EXPECT_EQ(Stored(store, "Fx_Volume"), c.fx);
    EXPECT_EQ(Stored(store, "PlaySounds"), c.playSounds);
    EXPECT_EQ(Stored(store, "Play3DSound"), c.play3D);
  }
  // Music likewise decides PlayMusic alone.
  Retail_configure_sound_menu::Apply({1.0f, 0.05f, 1}, settings);
  EXPECT_EQ(Stored(store, "Music_Volume"), -9500);
  EXPECT_EQ(Stored(store, "PlayMusic"), 0);
  EXPECT_EQ(Stored(store, "PlaySounds"), 1);
  Retail_configure_sound_menu::Apply({1.0f, 0.06f, 1}, settings);
  EXPECT_EQ(Stored(store, "PlayMusic"), 1);
}

TEST_F(Setup_Screens, SoundSlidersAreHeardAtOnceAndCancelRestoresTheShownSettings) {
  Retail_configure_sound_menu &sound = *Add(new Retail_configure_sound_menu(frontEnd));
  // Applied before the menu is pushed, because the window takes its sliders from the settings as
  // it shows: 0.5 becomes -5000 and position 50, 0.8 becomes -2000 and position 80.
  Retail_configure_sound_menu::Apply({0.5f, 0.8f, 1}, settings);
  front_end_push_menu(*frontEnd, &sound);
  EXPECT_EQ(sound.Get_Effects_Slider()->GetPos(), 50);
  EXPECT_EQ(sound.Get_Music_Slider()->GetPos(), 80);
  EXPECT_EQ(sound.Get_3D_Button()->GetState(), 1);

  // The test reports the move itself by calling On_Slider. Position 5 is 0.05, which counts as
  // silent, so 3D sound goes off although its button was on.
  sound.Get_Effects_Slider()->SetPos(5);
  sound.On_Slider(sound.Get_Effects_Slider());
  EXPECT_EQ(settings.fxVolume, -9500);
  EXPECT_EQ(settings.play3DSound, 0);

  EXPECT_EQ(sound.Back(nullptr), 0);
  EXPECT_FALSE(sound.IsVisible());
  EXPECT_EQ(settings.fxVolume, -5000);
  EXPECT_EQ(settings.musicVolume, -2000);
  EXPECT_EQ(settings.playSounds, 1);
  EXPECT_EQ(settings.play3DSound, 1);
  EXPECT_EQ(Stored(store, "Fx_Volume"), -5000);
}

TEST_F(Setup_Screens, OnTheMenuStackTheSetupMenuPushesItsWindowsAndBackPops) {
  Retail_setup_menu &setup = *Add(new Retail_setup_menu(frontEnd, true));
  front_end_push_menu(*frontEnd, &setup);
  ASSERT_EQ(setup.Get_Buttons().size(), 4u);
  EXPECT_EQ(setup.Get_Buttons()[1]->GetCaption(), L"Missing: SETUP_MENU_GRAPHICS_BUTTON");
  Click(*setup.Get_Buttons()[0]);
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), static_cast<CPwWindow *>(setup.Get_Mouse_Window()));
  Click(*setup.Get_Mouse_Window()->Get_Cancel_Button());
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), static_cast<CPwWindow *>(&setup));
  Click(*setup.Get_Buttons()[3]);
  EXPECT_NE(frontEnd->Get_Menu_Stack().back(), static_cast<CPwWindow *>(&setup));
  EXPECT_FALSE(setup.IsVisible());
}

// Over a game: no graphics entry, a narrower mouse window that leaves by
// ending its loop, and the setup menu back when it does; Back ends it.
TEST_F(Setup_Screens, OverAGameTheSetupMenuOffersNoGraphicsAndComesBackAfterItsWindow) {
  Retail_setup_menu *setup = nullptr;
  std::vector<std::wstring> captions;
  std::vector<long> mouseEdges;
  std::vector<long> setupEdges;
  bool setupHiddenMeanwhile = false;
  bool setupBack = false;
  // Run_Setup_Menu_Over_Game returns after the menu has ended, so the clicks must come from here.
  // Clicking the first button runs the mouse window's own loop inside that click, which enters
  // this callback again with setup already set. Once OK ends the inner loop, the outer call goes
  // on to read setupBack and click Back.
  renderer->onFrame = [&](uint32_t) {
    if (setup == nullptr) {
      setup = Find_Setup_Menu(*application);
      ASSERT_NE(setup, nullptr);
      for (const Retail_button *const button : setup->Get_Buttons()) {
        captions.push_back(button->GetCaption());
      }
      // Measured now, while the menu shows; it no longer exists when the expectations below run.
      setupEdges = From_Centre(*setup);
      Click(*setup->Get_Buttons()[0]);
      setupBack = setup->IsVisible();
      Click(*setup->Get_Buttons().back());
      return;
    }
    Retail_configure_mouse_menu &mouse = *setup->Get_Mouse_Window();
    // Frames drawn while the mouse window is hidden do nothing.
    if (mouse.IsVisible()) {
      mouseEdges = From_Centre(mouse);
      setupHiddenMeanwhile = !setup->IsVisible();
      Click(*mouse.Get_Free_Look_Button());
      Click(*mouse.Get_OK_Button());
    }
  };
  options.enable_mouse_free_look.Set(0);
  Run_Setup_Menu_Over_Game(*frontEnd);
  EXPECT_EQ(captions, (std::vector<std::wstring>{L"Missing: SETUP_CONTROLS_MENU_MOUSE_BUTTON",
                                                 L"Missing: SETUP_MENU_SOUND_BUTTON",
                                                 L"Missing: SETUP_MENU_BACK_BUTTON"}));
  // On the 800 x 600 screen this is 400 x 460 pixels about the centre; the mouse window below is
  // 500 x 460.
  EXPECT_EQ(setupEdges, (std::vector<long>{-200, -230, 200, 230}));
  EXPECT_EQ(mouseEdges, (std::vector<long>{-250, -230, 250, 230}));
  EXPECT_TRUE(setupHiddenMeanwhile);
  EXPECT_TRUE(setupBack);
  EXPECT_EQ(options.enable_mouse_free_look.Get(), 1);
  EXPECT_EQ(Find_Setup_Menu(*application), nullptr) << "destroyed when it ends";
}

}  // namespace

}  // namespace setup_screens_test
