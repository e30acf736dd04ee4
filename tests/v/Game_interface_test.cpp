#include "Engine_Fixture.h"

#include "platform/Recording_Device.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

namespace game_interface_test {

namespace {

using platform::Render_Result;
using platform::Surface_Format;

class Game_interface_Test : public Engine_Fixture {
 protected:
  // Makes the facade on the first call and returns the same one until a test resets it. The
  // callback is set before any display mode is, so activations misses no state the facade reports
  // from then on.
  Game_interface &Facade() {
    if (facade == nullptr) {
      facade = std::make_unique<Game_interface>(options, services, Take_System());
      facade->Set_Activation_Callback([this](const int32_t state) { activations.push_back(state); });
    }
    return *facade;
  }

  // A windowed facade with its driver at 640 x 480.
  Game_interface &Windowed() {
    // The option must be cleared before the mode is set, since it decides between a window and the
    // full screen. EXPECT is used because a fatal assertion cannot stand in a function that
    // returns a value.
    options.fullscreen.Set(0);
    EXPECT_TRUE(Facade().Set_Display_Mode(640, 480));
    return *facade;
  }

  // Null until Facade() runs. It belongs to the derived fixture, so it is destroyed before the
  // options and services of Engine_Fixture that it works on.
  std::unique_ptr<Game_interface> facade;
  // The states handed to the callback, in order. Tests compare the whole list, so a state reported
  // twice fails them as surely as one left out.
  std::vector<int32_t> activations;
};

}  // namespace

// With every mode of the adapter turned into a 16-bit one, the 32-bit request finds no match. The
// mode must still be set, and the option itself must go from 1 to 0, so that later mode changes
// ask for 16 bits from the start.
TEST_F(Game_interface_Test, Full_Screen_Falls_Back_To_16_Bits_And_Keeps_That_Choice) {
  for (platform::Display_Mode &mode : System().adapters[0].modes) {
    mode.format = Surface_Format::R5G6B5;
  }
  options.thirty_two_bit_in_fullscreen.Set(1);
  ASSERT_TRUE(Facade().Set_Display_Mode(800, 600));
  EXPECT_TRUE(facade->Is_Full_Screen());
  EXPECT_EQ(0, options.thirty_two_bit_in_fullscreen.Get());
  EXPECT_EQ(16u, facade->Driver()->Current_Graphics_Settings().bitsPerPixel);
  EXPECT_FALSE(Device().Parameters().windowed);
  EXPECT_EQ(Surface_Format::R5G6B5, Device().Parameters().backBufferFormat);
  EXPECT_EQ(platform::Present_Interval::Immediate, Device().Parameters().presentationInterval);
  EXPECT_GE(services.fullScreenPlacements, 1);
}

// One refusal is queued for each case. At 1024 by 768 both sides differ from 640 by 480, so a
// second creation at that size follows and succeeds. At 800 by 480 the height already matches, so
// the first refusal is final.
TEST_F(Game_interface_Test, Lack_Of_Video_Memory_Retries_At_640_By_480_Only_When_Both_Sides_Differ) {
  // The extra mode lets the 800 by 480 case get as far as creating a device, so that it fails for
  // want of memory and not for want of a mode.
  System().adapters[0].modes.push_back(Mode(800, 480, Surface_Format::R5G6B5));
  struct Case {
    int32_t width, height;
    bool made;
    uint32_t creations;
  } cases[] = {
      {800, 480, false, 1},  // the height is already 480
      {1024, 768, true, 2},
  };
  for (const Case &c : cases) {
    // Both cases share one facade and one log; without this the second count would include the
    // creation of the first case.
    log->Clear();
    System().createResults = {Render_Result::Out_Of_Video_Memory};
    EXPECT_EQ(c.made, Facade().Set_Display_Mode(c.width, c.height)) << c.width;
    EXPECT_EQ(c.creations, Creations().size()) << c.width;
    if (c.made) {
      EXPECT_EQ((std::vector<uint32_t>{0, 1, 640, 480}), Creations().back());
      EXPECT_EQ(640, facade->Display_Width());
    }
  }
}

// The first creation, at 1024 by 768, is refused and the retry succeeds, so the options take the
// size really in use. The window is placed once, at the final size, and never at the refused one.
TEST_F(Game_interface_Test, Mode_From_Options_Falls_Back_To_640_By_480_And_Writes_It) {
  options.fullscreen.Set(0);
  options.default_screen_width.Set(1024);
  options.default_screen_height.Set(768);
  System().createResults = {Render_Result::Not_Available};
  ASSERT_TRUE(Facade().Set_Display_Mode_From_Options());
  EXPECT_EQ(640, options.default_screen_width.Get());
  EXPECT_EQ(480, options.default_screen_height.Get());
  EXPECT_EQ((std::vector<Test_services::Size>{{640, 480}}), services.windowedPlacements);

  // No device at all: no mode, and the options stay.
  System().createResults = {Render_Result::Not_Available, Render_Result::Not_Available};
  // The height is still the 480 written by the fallback above, so this asks for 800 by 480. Two
  // refusals are queued so that a retry would fail as well, and the width must stay as asked.
  options.default_screen_width.Set(800);
  EXPECT_FALSE(facade->Set_Display_Mode_From_Options());
  EXPECT_EQ(800, options.default_screen_width.Get());
}

// Full screen at 32 bits leaves fallbacks that could be tried. Only one failure is queued, so a
// second creation would succeed and show up in the count, the error flag and the driver pointer.
TEST_F(Game_interface_Test, A_Graphics_Driver_Error_Stops_Every_Fallback) {
  options.fullscreen.Set(1);
  options.thirty_two_bit_in_fullscreen.Set(1);
  System().createResults = {Render_Result::Driver_Internal_Error};
  EXPECT_FALSE(Facade().Set_Display_Mode_From_Options());
  EXPECT_EQ(1u, Creations().size());
  EXPECT_TRUE(facade->Display()->Fatal_Device_Error());
  EXPECT_EQ(nullptr, facade->Driver());
}

// Follows one window through resizing, minimising, suspended frames and activation. The activation
// list is checked after each stage, so it also shows which messages must not report a state.
TEST_F(Game_interface_Test, Size_Messages_Resize_The_Display_And_Zero_Sizes_Minimise_Once) {
  Game_interface &game = Windowed();
  game.Handle_Window_Message(Facade_message::Size, 800, 600);
  EXPECT_EQ(800, game.Display_Width());
  EXPECT_EQ(800u, Device().Parameters().backBufferWidth);
  EXPECT_EQ(600u, game.Driver()->Screen_Height());
  EXPECT_EQ(1, game.Active_State());

  // The second zero size finds the window already minimised: the flags hold, and the list below
  // gains a single 0, not two.
  for (int repeat = 0; repeat < 2; ++repeat) {
    game.Handle_Window_Message(Facade_message::Size, 0, 0);
    EXPECT_TRUE(game.Is_Minimised());
    EXPECT_TRUE(game.Is_Suspended());
  }
  EXPECT_EQ((std::vector<int32_t>{1, 0}), activations);

  // A suspended frame only sleeps; briefly while the program serves a
  // network game, whose passes must keep their pace.
  log->Clear();
  game.Render_Frame(0);
  EXPECT_EQ(std::vector<uint32_t>{50}, services.sleeps);
  EXPECT_EQ(0u, log->Count("Begin_Scene"));
  // A suspended frame still advances the counter, although nothing is drawn.
  EXPECT_EQ(1u, game.Frame_Counter());
  game.Set_Serving(true);
  game.Render_Frame(0);
  game.Set_Serving(false);
  game.Render_Frame(0);
  EXPECT_EQ((std::vector<uint32_t>{50, 5, 50}), services.sleeps);
  EXPECT_EQ(0u, log->Count("Begin_Scene"));

  // The first argument is the active state and the second tells whether the window is minimised.
  // Activation returns 1, while the Move at the end returns 0.
  EXPECT_EQ(1, game.Handle_Window_Message(Facade_message::Activate, 1, 0));
  EXPECT_FALSE(game.Is_Suspended());
  EXPECT_FALSE(game.Is_Minimised());
  EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), activations);
  // Minimised in the activation itself.
  EXPECT_EQ(1, game.Handle_Window_Message(Facade_message::Activate, 0, 1));
  EXPECT_TRUE(game.Is_Minimised());
  EXPECT_EQ((std::vector<int32_t>{1, 0, 1, 0}), activations);
  EXPECT_EQ(0, game.Handle_Window_Message(Facade_message::Move));
}

// The same behaviour reached through platform::Window_Message, whose code selects the facade's
// message and whose x and y carry the new size.
TEST_F(Game_interface_Test, Window_Messages_Of_The_Platform_Become_The_Facade_s) {
  Game_interface &game = Windowed();
  platform::Window_Message message;
  message.code = platform::Window_Message_Code::Activate;
  EXPECT_EQ(1, game.Handle_Window_Message(message));
  EXPECT_EQ(1, game.Active_State());
  message.code = platform::Window_Message_Code::Minimise;
  game.Handle_Window_Message(message);
  EXPECT_TRUE(game.Is_Minimised());
  // No activation message comes first: a size other than zero is enough to end the minimised
  // state.
  message.code = platform::Window_Message_Code::Size;
  message.x = 720;
  message.y = 540;
  game.Handle_Window_Message(message);
  EXPECT_FALSE(game.Is_Minimised());
  EXPECT_EQ(720, game.Display_Width());
  message.code = platform::Window_Message_Code::Deactivate;
  EXPECT_EQ(1, game.Handle_Window_Message(message));
  EXPECT_EQ(0, game.Active_State());
  EXPECT_FALSE(game.Is_Suspended()) << "a window only loses the focus";
  message.code = platform::Window_Message_Code::Key_Down;
  EXPECT_EQ(0, game.Handle_Window_Message(message));
  // Minimising gives the first 0, the size that restores the window the second 1, and losing the
  // focus the last 0. The key adds nothing.
  EXPECT_EQ((std::vector<int32_t>{1, 0, 1, 0}), activations);
}

// Between Enter_Size_Move and Exit_Size_Move a size is only remembered. The device is reset once,
// to the last size, when the loop ends.
TEST_F(Game_interface_Test, A_Size_Loop_Resizes_Only_When_It_Ends) {
  Game_interface &game = Windowed();
  game.Handle_Window_Message(Facade_message::Enter_Size_Move);
  game.Handle_Window_Message(Facade_message::Size, 700, 500);
  EXPECT_EQ(640, game.Display_Width());
  // Cleared here so that the zero and the one below count the resets of the frame inside the loop
  // and of its end alone.
  log->Clear();
  game.Render_Frame(0);
  EXPECT_TRUE(services.sleeps.empty()) << "a frame in a size loop neither draws nor sleeps";
  EXPECT_EQ(0u, log->Count("Begin_Scene"));
  EXPECT_EQ(0u, log->Count("Reset"));
  game.Handle_Window_Message(Facade_message::Exit_Size_Move);
  EXPECT_EQ(700, game.Display_Width());
  EXPECT_EQ(500, game.Display_Height());
  EXPECT_EQ(1u, log->Count("Reset"));
  EXPECT_EQ(700u, Device().Parameters().backBufferWidth);
}

// Each of the four limits is raised on its own, the maxima too: 319, 199, 2000, 199 becomes 320,
// 200, 2000, 200. The limits are changed through the pointer, and the message still returns 0.
TEST_F(Game_interface_Test, Tracking_Limits_Are_At_Least_320_By_200) {
  Game_interface &game = Windowed();
  struct Case {
    Min_max_info in, out;
  } cases[] = {
      {{0, 0, 100, 100}, {320, 200, 320, 200}},
      {{319, 199, 2000, 199}, {320, 200, 2000, 200}},
      {{400, 300, 1000, 800}, {400, 300, 1000, 800}},
  };
  for (const Case &c : cases) {
    Min_max_info limits = c.in;
    EXPECT_EQ(0, game.Handle_Window_Message(Facade_message::Get_Min_Max_Info, 0, 0, &limits));
    EXPECT_EQ(c.out.minWidth, limits.minWidth);
    EXPECT_EQ(c.out.minHeight, limits.minHeight);
    EXPECT_EQ(c.out.maxWidth, limits.maxWidth);
    EXPECT_EQ(c.out.maxHeight, limits.maxHeight);
  }
}

// The client area is 640 by 480, so 639, 479 is the last point inside, and 640 or 480 is already
// outside. A position the services cannot tell counts as outside, even where the coordinates would
// fit, as in the last step.
TEST_F(Game_interface_Test, The_System_Cursor_Is_Hidden_Inside_And_Shown_Outside_One_Step_At_A_Time) {
  Game_interface &game = Windowed();
  services.clientWidth = 640;
  services.clientHeight = 480;
  struct Step {
    int32_t x, y;
    bool known;
    bool inside;
  } steps[] = {
      {10, 10, true, true},    {639, 479, true, true}, {640, 10, true, false}, {10, 480, true, false},
      {-1, 10, true, false},   {0, 0, true, true},     {5, 5, false, false},
  };
  // Models the wanted steps: one is due only when the cursor crosses the edge. The seven positions
  // give hide, show, hide, show, that is false, true, false, true.
  std::vector<bool> expectedSteps;
  bool shown = true;
  for (const Step &step : steps) {
    services.cursorX = step.x;
    services.cursorY = step.y;
    services.cursorKnown = step.known;
    game.Render_Frame(0);
    float x = -1;
    float y = -1;
    EXPECT_EQ(step.inside, game.Get_Cursor_Position(x, y)) << step.x << "," << step.y;
    if (step.inside) {
      EXPECT_EQ(static_cast<float>(step.x), x);
    }
    if (shown == step.inside) {
      expectedSteps.push_back(!step.inside);
      shown = !step.inside;
    }
  }
  EXPECT_EQ(expectedSteps, services.cursorSteps);
  // Inside when the facade goes, so the cursor is shown again.
  services.cursorKnown = true;
  // The last step left the cursor at 5, 5. Now that the position is known it is inside, and this
  // frame hides it, which gives the destructor one step to take back.
  game.Render_Frame(0);
  const size_t before = services.cursorSteps.size();
  facade.reset();
  ASSERT_EQ(before + 1, services.cursorSteps.size());
  EXPECT_TRUE(services.cursorSteps.back());
}

TEST_F(Game_interface_Test, Frames_That_Cannot_Begin_Sleep_50_Milliseconds) {
  // No mode set yet: nothing to draw with.
  Facade().Render_Frame(0);
  EXPECT_EQ(std::vector<uint32_t>{50}, services.sleeps);
  // Gives the existing facade its driver. The sleep of the first frame is then cleared, so the
  // checks below concern only frames that had a device.
  Windowed();
  services.sleeps.clear();
  facade->Render_Frame(0);
  EXPECT_TRUE(services.sleeps.empty());
  // With 1, a single attempt to reset is refused. Of the next three frames only the second sleeps;
  // the third has its device back.
  Device().Simulate_Device_Loss(1);
  facade->Render_Frame(0);  // lost at present
  facade->Render_Frame(0);  // reset refused
  EXPECT_EQ(std::vector<uint32_t>{50}, services.sleeps);
  facade->Render_Frame(0);
  EXPECT_EQ(std::vector<uint32_t>{50}, services.sleeps);
  // All five frames count, including the one without a driver and the one whose reset was refused.
  EXPECT_EQ(5u, facade->Frame_Counter());
}

// The name is the prefix, an underscore and a number of five digits. Rendering a frame while
// screenshots are on moves the number; asking for the name does not.
TEST_F(Game_interface_Test, Screenshot_Names_Count_Up_From_The_Option_Prefix) {
  Game_interface &game = Windowed();
  EXPECT_EQ("ScreenGrabs\\Frame_00000", game.Next_Screenshot_Name());
  game.Render_Frame(0);
  EXPECT_EQ("ScreenGrabs\\Frame_00000", game.Next_Screenshot_Name()) << "only while screenshots are on";
  game.Set_Screenshots(true);
  game.Render_Frame(0);
  game.Render_Frame(0);
  EXPECT_EQ("ScreenGrabs\\Frame_00002", game.Next_Screenshot_Name());
  // A long prefix is kept whole.
  options.screen_shot_filename.Set(std::string(300, 'x'));
  EXPECT_EQ(std::string(300, 'x') + "_00002", game.Next_Screenshot_Name());
}

// The generators start from a fixed state and not from a clock, and generators 0 and 1 of one
// facade begin with the same value.
TEST_F(Game_interface_Test, Random_Generators_Start_Alike_On_Every_Run) {
  const uint32_t first = Facade().Random_Generator(0).Next();
  facade.reset();
  // The first facade took the system with it, so the next one needs a new one.
  system = std::make_unique<platform::Recording_System>();
  EXPECT_EQ(first, Facade().Random_Generator(0).Next());
  EXPECT_EQ(first, facade->Random_Generator(1).Next());
}

// Applies a size that works, then one whose reset is refused. The facade must go back to the last
// accepted size.
TEST_F(Game_interface_Test, Settings_The_Device_Refuses_Are_Taken_Back) {
  Game_interface &game = Windowed();
  Graphics_settings settings(options);
  game.Get_Graphics_Settings(settings);
  EXPECT_EQ(640u, settings.width);
  Graphics_settings bigger = settings;
  bigger.width = 800;
  bigger.height = 600;
  ASSERT_TRUE(game.Apply_Graphics_Settings(bigger));
  EXPECT_EQ(800, game.Display_Width());
  EXPECT_EQ(800u, Device().Parameters().backBufferWidth);

  Graphics_settings refused = settings;
  refused.width = 1024;
  refused.height = 768;
  Device().Settings().resetResults = {Render_Result::Out_Of_Video_Memory};
  EXPECT_FALSE(game.Apply_Graphics_Settings(refused));
  // 800, and not the 640 the refused settings were copied from, shows that the way back leads to
  // the settings in force just before the call. The option must not keep the refused 1024 either.
  EXPECT_EQ(800u, game.Driver()->Current_Graphics_Settings().width);
  EXPECT_EQ(800, options.default_screen_width.Get());
}

}  // namespace game_interface_test
