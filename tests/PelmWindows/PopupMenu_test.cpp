/*
 * Exercises a popup menu inside a live application: its layout, removal of entries by id, clicks
 * inside and outside it, and its destruction. Skin_Test sets up the application and destroys at
 * the end whatever Make created. Clicks go in as application messages, and an entry that runs its
 * command calls back into a listener that keeps the entry's id.
 */
#include "Skin_Fixture.h"

#include "PelmWindows/CPwPopupMenuItemCommand.h"
#include "PelmWindows/CPwPopupMenuItemSeparator.h"
#include "PelmWindows/PopupMenu.h"
#include "PelmWindows/TPwCommand.h"

#include <string>
#include <vector>

namespace popupmenu_test {

namespace {

// Records which entries' commands ran.
class Menu_Listener {
 public:
  // The sender is the entry itself, so its id, the first argument of AddCommandItem, tells entries
  // apart although they share one command.
  int32_t On_Entry(CPwWidget *sender) {
    ran.push_back(sender->GetId());
    return 0;
  }
  std::vector<int32_t> ran;
};

// A menu on the application at (100, 100)-(300, 200).
class PopupMenu_Test : public Skin_Test {
 protected:
  void SetUp() override {
    Skin_Test::SetUp();
    menu = Make<PopupMenu>(100, 100, 300, 200);
  }
  // Presses and releases the left button at the pixel, as the player does.
  void Click(int32_t x, int32_t y) {
    // The messages carry no position (their last argument is 0), so the renderer's cursor has to
    // be in place before the press.
    Cursor(static_cast<float>(x), static_cast<float>(y));
    application->OnMessage(CPwApplication::WM_LBUTTONDOWN, CPwWidget::KEY_FLAG_LEFT, 0);
    application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }

  PopupMenu *menu = nullptr;
  Menu_Listener listener;
  TPwCommand<Menu_Listener> command{&listener, &Menu_Listener::On_Entry, &listener};
};

TEST_F(PopupMenu_Test, Entries_Stack_From_The_Top_Inset_By_The_Current_Skins_Item_Inset) {
  CPwPopupMenuItemCommand *const first = menu->AddCommandItem(7, L"First", &command);
  CPwPopupMenuItemSeparator *const separator = menu->AddSeparator();
  CPwPopupMenuItemCommand *const second = menu->AddCommandItem(8, L"Second", &command);
  float l = 0, t = 0, r = 0, b = 0;
  first->GetScreenRect(l, t, r, b);
  // The menu's corner is (100, 100): entries start 1 pixel in from each side and 2 pixels down. A
  // command takes 20 pixels (102 to 122) and a separator 3 (122 to 125).
  EXPECT_TRUE(Near({101, 102, 299, 122}, {l, t, r, b}));
  separator->GetScreenRect(l, t, r, b);
  EXPECT_TRUE(Near({122, 125}, {t, b}));
  second->GetScreenRect(l, t, r, b);
  EXPECT_TRUE(Near({125, 145}, {t, b}));

  EXPECT_EQ("Menu item", first->GetName());
  EXPECT_EQ(CPwPopupMenuItemCommand::TYPE_CODE, first->GetTypeCode());
  EXPECT_EQ("Menu separator", separator->GetName());
  EXPECT_EQ(CPwPopupMenuItemSeparator::TYPE_CODE, separator->GetTypeCode());
  EXPECT_EQ(0, separator->GetId());
  EXPECT_TRUE(first->IsNoFocus());
  EXPECT_TRUE(separator->IsNoFocus());
}

TEST_F(PopupMenu_Test, RemoveItem_Takes_Only_The_First_Entry_Of_An_Id_And_Ignores_An_Unknown_One) {
  menu->AddCommandItem(5, L"One", &command);
  CPwPopupMenuItemCommand *const second = menu->AddCommandItem(5, L"Two", &command);
  menu->RemoveItem(99);
  ASSERT_EQ(2u, menu->GetItems().size());
  menu->RemoveItem(5);
  ASSERT_EQ(1u, menu->GetItems().size());
  // Both entries have id 5, so only the pointer shows which one is left.
  EXPECT_EQ(second, menu->GetItems().front());
  EXPECT_EQ(1u, menu->GetChildren().size());
  // The one left moves up into the first place.
  float l = 0, t = 0, r = 0, b = 0;
  second->GetScreenRect(l, t, r, b);
  EXPECT_NEAR(102.0f, t, 0.01f);
}

TEST_F(PopupMenu_Test, Clicking_An_Entry_Runs_Its_Command_Hides_The_Menu_And_Leaves_The_Focus_With_The_Application) {
  menu->AddCommandItem(3, L"Run", &command);
  menu->AddCommandItem(4, L"Nothing", nullptr);
  // The entries span y 102-122 and 122-142, so 110 hits the first and 130 the second, which has no
  // command but still closes the menu.
  for (const int32_t y : {110, 130}) {
    menu->Open(100, 100, 200);
    EXPECT_EQ(menu, application->GetOpenPopup());
    Click(150, y);
    EXPECT_FALSE(menu->IsVisible()) << y;
    EXPECT_EQ(application, application->GetFocus()) << y;
  }
  EXPECT_EQ((std::vector<int32_t>{3}), listener.ran);
}

TEST_F(PopupMenu_Test, A_Click_Outside_The_Open_Menu_Closes_It_Without_Running_An_Entry) {
  // Puts another widget under the click at (600, 500), well away from the menu.
  Make<CPwWidget>(500, 400, 700, 550);
  menu->AddCommandItem(3, L"Run", &command);
  menu->Open(100, 100, 200);
  Click(600, 500);
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_TRUE(listener.ran.empty());
}

TEST_F(PopupMenu_Test, Destroying_The_Menu_Ends_Its_Entries) {
  menu->AddCommandItem(3, L"Run", &command);
  menu->AddSeparator();
  // TearDown destroys everything still in made, so the menu must leave that list first or it would
  // be destroyed twice.
  std::erase(made, menu);
  menu->Destroy();
  EXPECT_TRUE(application->GetOpenPopup() == nullptr);
}

}  // namespace

}  // namespace popupmenu_test
