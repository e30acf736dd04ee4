/*
 * Checks that a game window makes its entering picture at most once between hidings, leaves it
 * alone when asked to show it again, and drops it on hiding. A real window hangs under the test
 * application, with an input source whose answers are fixed, so that nothing depends on the
 * machine's mouse, keys or screen.
 */
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "interface/Game.h"
#include "tests/PelmWindows/Fake_Renderer.h"

#include <gtest/gtest.h>

namespace game_panel_callbacks_test {

namespace {

class Panel_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = 0;
    y = 0;
    return true;
  }
  bool Is_Key_Down(uint32_t) const override { return false; }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }
};

class Game_Panel_Callbacks_Test : public testing::Test {
 protected:
  void SetUp() override {
    game = new Game(nullptr, &input);
    Test_Application().AddChild(game);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    game->Show(true);
  }
  void TearDown() override { game->Destroy(); }

  Panel_Input input;
  Game *game = nullptr;
};

TEST_F(Game_Panel_Callbacks_Test, The_Entering_Picture_Is_Made_Once_And_Goes_When_Hidden) {
  game->Show_Entering_Game_Screen();
  CPwWidget *const picture = game->Entering_Screen();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsVisible());
  picture->Show(false);
  // The picture was hidden by hand just above, so a second request that rebuilt or revealed it
  // would change the pointer or the visibility.
  game->Show_Entering_Game_Screen();
  EXPECT_EQ(game->Entering_Screen(), picture);
  EXPECT_FALSE(picture->IsVisible());
  game->Hide_Entering_Game_Screen();
  EXPECT_EQ(game->Entering_Screen(), nullptr);
  // Hiding with no picture left has to do nothing.
  game->Hide_Entering_Game_Screen();
  EXPECT_EQ(game->Entering_Screen(), nullptr);
}

}  // namespace

}  // namespace game_panel_callbacks_test
