// What the game window's information panel and overlay numbers look at, and
// when they give way.

#include "interface/CInGamePanelWnd.h"
#include "interface/Shown_Object.h"
#include "tests/interface/Game_Selection_Fixture.h"

namespace game_info_panel_test {

namespace {

using Game_Info_Panel_Test = Game_Selection_Test;

// Hovering picks the object, and Shown_Object turns it into a sort and a name. Whether its numbers
// are drawn is a separate question, tested below with the same object still under the cursor.
TEST_F(Game_Info_Panel_Test, The_Object_Under_The_Cursor_Is_Shown_As_Its_Sort_Until_A_Window_Covers_The_Panel) {
  EXPECT_EQ(game->Looked_At_Object(), nullptr);
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  Hover(peasant);
  ASSERT_EQ(game->Looked_At_Object(), &peasant);
  const Shown_Object shown = Shown_Object::Of(game->Looked_At_Object());
  EXPECT_TRUE(shown.Is(Shown_Object::CHARACTER));
  EXPECT_EQ(shown.name, "Peasant");
  // Null is a valid input and gives the sort NONE, so a caller need not test for it first.
  EXPECT_TRUE(Shown_Object::Of(nullptr).Is(Shown_Object::NONE));

  EXPECT_TRUE(game->Object_Numbers_Shown());
  CInGamePanelWnd::Set_Window_Over_Panel(true);
  EXPECT_FALSE(game->Object_Numbers_Shown());
  // The flag is set on the class, not on a window, so it is cleared here; otherwise the next check
  // would be false because of it and not because of the disabled interface.
  CInGamePanelWnd::Set_Window_Over_Panel(false);
  client->Disable_Game_Interface(true);
  EXPECT_FALSE(game->Object_Numbers_Shown());
  client->Enable_Game_Interface(true);
  EXPECT_TRUE(game->Object_Numbers_Shown());
}

}  // namespace

}  // namespace game_info_panel_test
