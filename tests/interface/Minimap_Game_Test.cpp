// The minimap under a running game window: its clicks reach the camera and
// the window's command selection.

#include "interface/CGameCamera.h"
#include "interface/Minimap.h"
#include "tests/interface/Game_Selection_Fixture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

namespace minimap_game_test {

namespace {

// Words of an order command (message 3).
constexpr size_t DESTINATION_X = 8;
constexpr size_t DESTINATION_Z = 9;

class Minimap_Game_Test : public Game_Selection_Test {
 protected:
  void SetUp() override {
    Game_Selection_Test::SetUp();
    // The client keeps the minimap, as in a game.
    client->Set_Minimap(Minimap::Create_For_Game(nullptr, game));
    minimap = dynamic_cast<Minimap *>(client->Minimap());
    ASSERT_NE(minimap, nullptr);
    minimap->Build(40, 40, "", "");
    minimap->Show();
    minimap->Place(1024, 768);
    const Minimap::Pixel_Rect &view = minimap->View_Pixels();
    x = static_cast<int32_t>(view.left + view.width * 0.75f);
    y = static_cast<int32_t>(view.top + view.height * 0.25f);
    ASSERT_TRUE(minimap->World_Point(static_cast<float>(x), static_cast<float>(y), worldX, worldZ));
    widget = game->HitTestChildren(CPwWidget::KIND_RIGHT_UP, x, y);
    ASSERT_NE(widget, nullptr);
  }
  void TearDown() override {
    client->Set_Minimap(nullptr);
    Game_Selection_Test::TearDown();
  }

  Minimap *minimap = nullptr;
  CPwWidget *widget = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  float worldX = 0.0f;
  float worldZ = 0.0f;
};

TEST_F(Minimap_Game_Test, ARightClickGivesTheArmedCommandAtThePointOnTheMap) {
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  client->Current_Selection().Add_Member(&peasant);
  // Without a command offered or armed the click gives nothing.
  widget->OnRButtonUp(x, y, 0);
  EXPECT_TRUE(Sent().empty());

  game->Set_Pending_Command(Well_Known_Blueprints::Move_Command);
  widget->OnRButtonUp(x, y, 0);
  const std::vector<Queued_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent.front().type, 3);
  EXPECT_FLOAT_EQ(sent.front().Float(DESTINATION_X), worldX);
  EXPECT_FLOAT_EQ(sent.front().Float(DESTINATION_Z), worldZ);
  EXPECT_NEAR(worldX, 150.0f, 2.0f);
  EXPECT_NEAR(worldZ, 150.0f, 2.0f);
}

// Over the minimap the window chooses the cursor's command as over the
// world, so that a right click there moves the selection without a command
// armed first.
TEST_F(Minimap_Game_Test, ARightClickGivesTheCommandTheCursorOffersOverTheMap) {
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  client->Current_Selection().Add_Member(&peasant);
  game->Add_Cursor_Command(Well_Known_Blueprints::Move_Command);
  Test_Renderer().cursorX = static_cast<float>(x);
  Test_Renderer().cursorY = static_cast<float>(y);
  input.cursorX = x;
  input.cursorY = y;
  Test_Application().OnIdle();
  ASSERT_EQ(CPwApplication::Instance().GetHovered(), widget);
  widget->OnMouseMove(x, y, 0);
  Frame();
  EXPECT_EQ(game->Hovered_Command(), Well_Known_Blueprints::Move_Command);
  widget->OnRButtonUp(x, y, 0);
  const std::vector<Queued_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent.front().type, 3);
  EXPECT_FLOAT_EQ(sent.front().Float(DESTINATION_X), worldX);
  EXPECT_FLOAT_EQ(sent.front().Float(DESTINATION_Z), worldZ);
}

TEST_F(Minimap_Game_Test, PointingAtAnObjectMakesItTheFocusAndALeftClickThatBeganThereFliesTheCamera) {
  Client_Character &peasant = Make("Peasant", worldX, worldZ);
  peasant.Update_Tile();
  widget->OnMouseMove(x, y, 0);
  EXPECT_EQ(game->Focus_Object(), &peasant);

  Engine_options &options = Engine_options::Instance();
  const int32_t snapping = options.minimap_camera_snapping.Get();
  options.minimap_camera_snapping.Set(0);
  // A release whose press was over the world is the world's.
  widget->OnLButtonUp(x, y, 0);
  EXPECT_FALSE(game->Camera()->In_Target_Mode());
  widget->OnLButtonDown(x, y, 0);
  widget->OnLButtonUp(x, y, 0);
  EXPECT_TRUE(game->Camera()->In_Target_Mode());
  options.minimap_camera_snapping.Set(snapping);
}

}  // namespace

}  // namespace minimap_game_test
