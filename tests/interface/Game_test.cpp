/*
 * Runs a Game window under the shared test application and checks its message lines, top panel,
 * camera input and behaviour with the interface off. SetUp makes a new window for each test, shows
 * it over the whole 1024 x 768 renderer and gives it the focus. The input tests change the cursor
 * or keys in Fake_Input, call Poll_Input with a time of their own, and read the outcome from the
 * camera's input record. The application and the renderer are shared, so TearDown destroys the
 * window and sets the renderer to 800 x 600.
 */
#include "interface/Game.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "core/CStringTable.h"
#include "interface/CGameCamera.h"
#include "platform/Tick_Count.h"
#include "tests/PelmWindows/Fake_Renderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game_test {

namespace {

constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_ESCAPE = 0x1B;

// Stands in for the mouse, keyboard and screen. Its screen size must agree with the renderer size
// set in SetUp, because cursor pixels are checked as fractions of it: 256 of 1024 is 0.25.
class Fake_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = cursorX;
    y = cursorY;
    return true;
  }
  bool Is_Key_Down(const uint32_t key) const override { return down.count(key) != 0; }
  // Only counts the calls. The cursor stays where the test put it.
  void Centre_Cursor() override { ++centred; }
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }

  int32_t cursorX = 512;
  int32_t cursorY = 384;
  std::set<uint32_t> down;
  int32_t centred = 0;
};

class Game_Test : public testing::Test {
 protected:
  void SetUp() override {
    CPwApplication &app = Test_Application();
    Test_Renderer().width = 1024;
    Test_Renderer().height = 768;
    game = new Game(nullptr, &input);
    app.AddChild(game);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    game->Show(true);
    // Without the focus Poll_Input passes no keys on to the camera, so the steering tests depend
    // on this.
    app.SetFocus(game);
  }
  void TearDown() override {
    // The window is ended through Destroy, not delete, since it was added as a child of the
    // application.
    game->Destroy();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
  }

  Fake_Input input;
  Game *game = nullptr;
};

TEST_F(Game_Test, Keeps_At_Most_15_Message_Lines_Newest_First_With_Their_Colour_And_Text_As_Given) {
  for (int i = 1; i <= 16; ++i) {
    game->Add_Message_Line(L"line " + std::to_wstring(i));
  }
  // The percent signs must come back untouched, which shows that the text is not treated as a
  // format string.
  game->Add_Message_Line_Colour(0xFF102030u, L"100% sure %s");
  ASSERT_EQ(game->Message_Lines().size(), Game::MESSAGE_LINE_LIMIT);
  EXPECT_EQ(game->Message_Lines().front().text, L"100% sure %s");
  EXPECT_EQ(game->Message_Lines().front().colour, 0xFF102030u);
  EXPECT_EQ(game->Message_Lines()[1].colour, Game::OPAQUE_WHITE);
  EXPECT_EQ(game->Message_Lines()[1].text, L"line 16");
  EXPECT_EQ(game->Message_Lines().back().text, L"line 3");
}

TEST_F(Game_Test, A_Message_Line_Lasts_15_Seconds_To_The_Millisecond) {
  game->Add_Message_Line(L"old");
  // Ages are counted from the line's own stamp, so the test does not depend on the real clock: at
  // 15000 ms the line stays, at 15001 ms it goes.
  const uint32_t added = game->Message_Lines().front().added;
  game->Drop_Old_Message_Lines(added + 15000);
  EXPECT_EQ(game->Message_Lines().size(), 1u);
  game->Drop_Old_Message_Lines(added + 15001);
  EXPECT_TRUE(game->Message_Lines().empty());
}

TEST_F(Game_Test, Single_Player_Top_Panel_Offers_Settings_Alone_At_Its_Pixels) {
  CPwButton *const settings = game->Settings_Button();
  ASSERT_NE(settings, nullptr);
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  // The pixel edges hold for the 1024 x 768 screen of the fixture only.
  settings->GetScreenRect(left, top, right, bottom);
  EXPECT_FLOAT_EQ(left, 218.0f);
  EXPECT_FLOAT_EQ(right, 274.0f);
  EXPECT_FLOAT_EQ(top, 14.0f);
  EXPECT_FLOAT_EQ(bottom, 28.0f);
  EXPECT_TRUE(settings->IsEnabled());
  // In single player the chat button still exists but is disabled, and its tooltip gives the
  // reason.
  ASSERT_NE(game->Chat_Button(), nullptr);
  EXPECT_FALSE(game->Chat_Button()->IsEnabled());
  EXPECT_EQ(*game->Chat_Button()->GetTooltipText(), Global_String_Table().Lookup(L"INGAME_CHAT_UNAVAILABLE_SINGLE"));
}

TEST_F(Game_Test, The_Keys_Steer_The_Camera_Arrows_Or_WASD_Page_Up_And_Down_Zoom_By_15) {
  struct Case {
    std::set<uint32_t> keys;
    int32_t forward;
    int32_t left;
    int32_t zoom;
    int32_t fast;
  };
  // Zooming keys add up, so Page Up and Page Down held together give 15 - 15 = 0. Shift changes
  // only the fast mark, not the direction.
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{'W'}, 1, 0, 0, 0},
      {{VK_UP}, 1, 0, 0, 0},
      {{'A', VK_SHIFT}, 0, 1, 0, 1},
      {{VK_PRIOR}, 0, 0, 15, 0},
      {{VK_PRIOR, VK_NEXT}, 0, 0, 0, 0},
  };
  uint32_t now = 1000;
  for (const Case &c : cases) {
    input.down = c.keys;
    // Clears what the previous case left in the record, so the values checked come from this poll
    // alone.
    game->Camera()->Reset_Input();
    game->Poll_Input(now += 16);
    const Cinematographer::Input &record = game->Camera()->Get_Input();
    EXPECT_EQ(record.forward, c.forward);
    EXPECT_EQ(record.left, c.left);
    EXPECT_EQ(record.wheelSteps, c.zoom);
    EXPECT_EQ(record.fast, c.fast);
  }
}

TEST_F(Game_Test, The_Cursor_Reaches_The_Camera_As_Screen_Fractions_And_Moves_Only_Between_Close_Polls) {
  input.cursorX = 256;
  input.cursorY = 192;
  // The first poll starts the devices, which already counts as one remake. 256 / 1024 and 192 /
  // 768 both give 0.25.
  game->Poll_Input(1000);
  EXPECT_FLOAT_EQ(game->Camera()->Get_Input().mouseX, 0.25f);
  EXPECT_FLOAT_EQ(game->Camera()->Get_Input().mouseY, 0.25f);
  EXPECT_EQ(game->Device_Remakes(), 1);

  struct Step {
    uint32_t at;
    int32_t remakes;
    float dx;
  };
  // The devices are started afresh after a gap of more than 800 ms: no
  // movement is read across it.
  const Step steps[] = {{1800, 1, 10.0f}, {2601, 2, 0.0f}, {2602, 2, 10.0f}};
  // From 1000 to 1800 is exactly 800 ms, so the 10 pixels are read. From 1800 to 2601 is 801 ms:
  // the devices restart and the 10 pixels are lost. One millisecond later movement is read again,
  // counted from the position at the restart.
  for (const Step &step : steps) {
    input.cursorX += 10;
    game->Camera()->Reset_Input();
    game->Poll_Input(step.at);
    EXPECT_EQ(game->Device_Remakes(), step.remakes) << step.at;
    EXPECT_FLOAT_EQ(game->Camera()->Get_Input().mouseDx, step.dx) << step.at;
  }
}

TEST_F(Game_Test, Without_The_Focus_The_Camera_Reads_Nothing) {
  // The same key gives a forward of 1 when the window has the focus, so the focus alone makes the
  // difference here.
  Test_Application().SetFocus(nullptr);
  input.down = {'W'};
  game->Poll_Input(1000);
  EXPECT_EQ(game->Camera()->Get_Input().forward, 0);
}

TEST_F(Game_Test, Reset_Targeting_Drops_A_Pending_View_Rectangle) {
  const float box[4] = {0.1f, 0.1f, 0.5f, 0.5f};
  game->Camera()->Set_View_Rectangle(box, CGameCamera::SELECTION_BOX);
  game->Reset_Targeting();
  float out[4];
  // A result of 0 means that no rectangle was waiting, so out is not looked at.
  EXPECT_EQ(game->Camera()->Take_View_Rectangle(out), 0);
}

TEST_F(Game_Test, Loading_The_Cursors_Centres_The_Cursor_Once_Per_Window) {
  game->Load_Cursors();
  game->Load_Cursors();
  EXPECT_EQ(input.centred, 1);
}

TEST_F(Game_Test, With_The_Interface_Off_Escape_Opens_No_Menu) {
  game->Switch_Interface_Off();
  game->OnKeyDown(VK_ESCAPE, 1);
  EXPECT_TRUE(game->Is_Interface_Off());
  // A menu would appear in the application's modal list, so an empty list shows that Escape opened
  // none.
  EXPECT_EQ(Test_Application().GetModalList().size(), 0u);
}

}  // namespace

}  // namespace game_test
