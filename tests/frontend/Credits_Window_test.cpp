/*
 * Opens the credits window inside a front end and checks how names are laid out, scrolled and
 * paged. The fixture builds the front end for each test, and a test then opens the window with its
 * own list of people. Names run down columns of eight, 20 pixels a row and 200 a column, from a
 * first place at 30, 60 in the page. The scroll tests compare the visibility and position of
 * chosen labels before and after a step.
 */
#include "Front_End_Fixture.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailCreditsWindow.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"

#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "PelmWindows/CPwTabButton.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabCtrlPage.h"
#include "PelmWindows/CPwTabPageContent.h"
#include "platform/Registry.h"

#include <cmath>

namespace credits_window_test {

namespace {

class Credits_Window : public Front_End_Fixture {
 protected:
  void SetUp() override {
    Front_End_Fixture::SetUp();
    frontEnd = new Retail_front_end(nullptr, &settings);
    application->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
  }
  // The window goes before the front end it was opened in. A test that stops before opening one
  // leaves opened null, hence the check.
  void TearDown() override {
    if (opened != nullptr) {
      opened->Destroy();
    }
    frontEnd->Destroy();
    Front_End_Fixture::TearDown();
  }
  // Call it once in a test: opened remembers a single window for TearDown to destroy.
  CRetailCreditsWindow &Open(const CRetailCreditsWindow::People &people) {
    opened = new CRetailCreditsWindow(frontEnd, people);
    frontEnd->AddChild(opened);
    front_end_push_menu(*frontEnd, opened);
    return *opened;
  }
  static void Press(CPwTabButton &tab) { tab.Dispatch(PW_EVENT_CLICK, &tab); }
  // Pixels of the label's top-left corner inside its page.
  static std::pair<long, long> In_Page(const CPwWidget &label) {
    // Positions are floats, so each difference is rounded to the nearest pixel before the tests
    // compare it exactly.
    float l = 0, t = 0, r = 0, b = 0;
    float pl = 0, pt = 0, pr = 0, pb = 0;
    label.GetScreenRect(l, t, r, b);
    label.GetParent()->GetScreenRect(pl, pt, pr, pb);
    return {std::lround(l - pl), std::lround(t - pt)};
  }

  // Must stay above settings, which is built from it: members are initialised in the order they
  // are declared.
  platform::Registry store;
  CQvRegistryObj settings{store};
  Retail_front_end *frontEnd = nullptr;
  CRetailCreditsWindow *opened = nullptr;
};

TEST_F(Credits_Window, NineNamesFillAColumnOfEightAndStartTheNext) {
  CRetailCreditsWindow::People people;
  for (int i = 1; i <= 9; ++i) {
    people.developerNames.push_back(L"Name " + std::to_wstring(i));
  }
  // An empty name ends the list, so eleven entries give nine labels and the last name gets none.
  people.developerNames.push_back(L"");
  people.developerNames.push_back(L"After the end");
  CRetailCreditsWindow &window = Open(people);
  const std::vector<CPwLabel *> &names = window.Get_Name_Labels();
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(In_Page(*names[0]), std::make_pair(30L, 60L));
  // The eighth row is at 60 + 7 * 20 = 200; the ninth name goes back up to 60, one column of 200
  // pixels further right.
  EXPECT_EQ(In_Page(*names[7]), std::make_pair(30L, 200L));
  EXPECT_EQ(In_Page(*names[8]), std::make_pair(230L, 60L));
  EXPECT_FALSE(window.Get_Name_Scroll_Bar()->IsVisible());
}

CRetailCreditsWindow::People Developers(const int count) {
  CRetailCreditsWindow::People people;
  for (int i = 1; i <= count; ++i) {
    people.developerNames.push_back(L"Name " + std::to_wstring(i));
  }
  return people;
}

// Before the names are measured three columns of eight are in view; a 25th
// name needs a fourth, which the bar under the names brings in one column
// at a time.
TEST_F(Credits_Window, TwentyFourNamesFitWithoutABar) {
  CRetailCreditsWindow &window = Open(Developers(24));
  EXPECT_FALSE(window.Get_Name_Scroll_Bar()->IsVisible());
  EXPECT_TRUE(window.Get_Name_Labels().back()->IsVisible());
}

TEST_F(Credits_Window, NamesBeyondThreeColumnsScrollInAColumnAtATime) {
  CRetailCreditsWindow &window = Open(Developers(25));
  CPwScrollBar *const bar = window.Get_Name_Scroll_Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  // 25 names need four columns and three are in view, which leaves one step.
  EXPECT_EQ(bar->GetRange(), 1);
  const std::vector<CPwLabel *> &names = window.Get_Name_Labels();
  ASSERT_EQ(names.size(), 25u);
  EXPECT_TRUE(names[23]->IsVisible());
  EXPECT_FALSE(names[24]->IsVisible());

  // Expects 1 at the first column, where there is no step back to take; the later call that does
  // go back expects 0. Scroll_Forward answers 1 in the same way at the last column.
  EXPECT_EQ(window.Scroll_Back(bar), 1);
  // The bar's forward arrow, as a click on it steps.
  bar->OnKeyDown(VK_RIGHT, 0);
  EXPECT_EQ(bar->GetPos(), 1);
  // One step drops the first eight names, moves the ninth to the left column and brings the 25th
  // in at 30 + 2 * 200 = 430.
  EXPECT_FALSE(names[7]->IsVisible());
  EXPECT_TRUE(names[8]->IsVisible());
  EXPECT_EQ(In_Page(*names[8]), std::make_pair(30L, 60L));
  EXPECT_TRUE(names[24]->IsVisible());
  EXPECT_EQ(In_Page(*names[24]), std::make_pair(430L, 60L));
  EXPECT_EQ(window.Scroll_Forward(bar), 1);

  EXPECT_EQ(window.Scroll_Back(bar), 0);
  EXPECT_TRUE(names[0]->IsVisible());
  EXPECT_FALSE(names[24]->IsVisible());
}

TEST_F(Credits_Window, OnlyACentredOKAndItLeaves) {
  CRetailCreditsWindow &window = Open(CRetailCreditsWindow::Default_People());
  EXPECT_FALSE(window.Get_Cancel_Button()->IsVisible());
  EXPECT_EQ(From_Centre(*window.Get_OK_Button()).left, -80);
  EXPECT_EQ(From_Centre(*window.Get_OK_Button()).right, 80);
  Click(*window.Get_OK_Button());
  EXPECT_FALSE(window.IsVisible());
}

TEST_F(Credits_Window, EachTabShowsOnlyItsOwnPage) {
  CRetailCreditsWindow &window = Open(CRetailCreditsWindow::Default_People());
  CPwTabPageContent &developer = *window.Get_Developer_Page();
  CPwTabPageContent &publisher = *window.Get_Publisher_Page();
  EXPECT_EQ(developer.GetName(), "Pelm page");
  EXPECT_TRUE(developer.IsVisible());
  EXPECT_FALSE(publisher.IsVisible());
  const auto &pages = window.Get_Tab_Control()->GetPages();
  // The order of the pages matters below: front is the developer's tab and back the publisher's.
  ASSERT_EQ(pages.size(), 2u);
  // A tab's click, as the control hears it: the tabs are placed only when
  // the skin draws them.
  Press(*pages.back()->tabButton);
  EXPECT_FALSE(developer.IsVisible());
  EXPECT_TRUE(publisher.IsVisible());
  Press(*pages.front()->tabButton);
  EXPECT_TRUE(developer.IsVisible());
  EXPECT_FALSE(publisher.IsVisible());
}

}  // namespace

}  // namespace credits_window_test
