/*
 * Exercises a tab control whose pages and tab buttons are created together, so that clicking a
 * button decides which page is visible. The fixture adds pages through the control and sends mouse
 * events straight to a page's button; the tests then read visibility, the current page, fonts and
 * screen rectangles. Button positions can be checked only after a draw, because adding a page
 * leaves the layout pending.
 */
#include "Skin_Fixture.h"

#include "PelmWindows/CPwTabButton.h"
#include "PelmWindows/CPwTabCtrl.h"
#include "PelmWindows/CPwTabCtrlPage.h"
#include "PelmWindows/CPwTabPageContent.h"

#include <string>
#include <vector>

namespace cpwtabctrl_test {

namespace {

// A tab control on the application at (100, 100)-(500, 300).
class CPwTabCtrl_Test : public Skin_Test {
 protected:
  void SetUp() override {
    Skin_Test::SetUp();
    tabs = Make<CPwTabCtrl>(100, 100, 500, 300);
  }
  // Each page is also recorded in the fixture's list of widgets, so a test that destroys one
  // itself first erases it from there.
  CPwTabPageContent *Page(const std::wstring &title) {
    CPwTabPageContent *const page = new CPwTabPageContent;
    made.push_back(page);
    tabs->AddPage(page, title);
    return page;
  }
  // The index counts the entries the control holds now and must be below their number, since the
  // iterator is advanced without a check.
  CPwTabButton *Tab(size_t index) const {
    auto entry = tabs->GetPages().begin();
    std::advance(entry, index);
    return (*entry)->tabButton;
  }
  // Calling the handlers directly bypasses hit testing, so the 0, 0 coordinates need not lie on
  // the tab and no draw is needed first.
  void Click_Tab(size_t index) {
    CPwTabButton *const tab = Tab(index);
    tab->OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT);
    tab->OnLButtonUp(0, 0, 0);
  }
  // One flag per page, in the order given, lets a single comparison prove both that the right page
  // shows and that the others do not.
  std::vector<bool> Shown(const std::vector<CPwWidget *> &pages) const {
    std::vector<bool> shown;
    for (const CPwWidget *const page : pages) {
      shown.push_back(page->IsVisible());
    }
    return shown;
  }

  CPwTabCtrl *tabs = nullptr;
};

TEST_F(CPwTabCtrl_Test, The_First_Page_Shows_And_Each_Tab_Click_Shows_Exactly_Its_Own_Page) {
  CPwTabPageContent *const alpha = Page(L"Alpha");
  CPwTabPageContent *const beta = Page(L"Beta");
  CPwTabPageContent *const gamma = Page(L"Gamma");
  const std::vector<CPwWidget *> pages{alpha, beta, gamma};
  EXPECT_EQ((std::vector<bool>{true, false, false}), Shown(pages));
  Click_Tab(2);
  EXPECT_EQ((std::vector<bool>{false, false, true}), Shown(pages));
  Click_Tab(1);
  EXPECT_EQ((std::vector<bool>{false, true, false}), Shown(pages));
  // A repeated click on the current tab must leave its page showing rather than toggle it off.
  Click_Tab(1);
  EXPECT_EQ((std::vector<bool>{false, true, false}), Shown(pages));
  EXPECT_EQ(beta, tabs->GetCurrentPage()->page);

  // Pages sit 35 pixels below the control's top, 5 in from its other edges.
  float l = 0, t = 0, r = 0, b = 0;
  beta->GetScreenRect(l, t, r, b);
  EXPECT_TRUE(Near({105, 135, 495, 295}, {l, t, r, b}));
  EXPECT_EQ("Tab ctrl button", Tab(0)->GetName());
  EXPECT_EQ(L"Gamma", Tab(2)->GetCaption());
}

TEST_F(CPwTabCtrl_Test, Destroying_The_Current_Page_Makes_The_First_Left_Current_But_Hidden) {
  CPwTabPageContent *const alpha = Page(L"Alpha");
  CPwTabPageContent *const beta = Page(L"Beta");
  CPwTabPageContent *const gamma = Page(L"Gamma");
  Click_Tab(1);
  // Fetched before the page goes: afterwards its entry has left the list and Tab can no longer
  // find this button.
  CPwTabButton *const orphanTab = Tab(1);
  std::erase(made, beta);
  beta->Destroy();
  ASSERT_EQ(2u, tabs->GetPages().size());
  EXPECT_EQ(alpha, tabs->GetCurrentPage()->page);
  EXPECT_FALSE(alpha->IsVisible());
  // Its tab stays, and clicking it changes nothing.
  orphanTab->OnLButtonUp(0, 0, 0);
  EXPECT_EQ(alpha, tabs->GetCurrentPage()->page);
  EXPECT_FALSE(gamma->IsVisible());
}

TEST_F(CPwTabCtrl_Test, A_Font_Set_Before_The_Pages_Reaches_Their_Tabs_And_A_Missing_One_Does_Not) {
  tabs->SetFont("NO SUCH FONT", true);
  Page(L"Alpha");
  EXPECT_EQ(nullptr, Tab(0)->GetFont());
  tabs->SetFont("TEST.FONT", true);
  Page(L"Beta");
  // This tab was added while no usable font was set, yet it has the font by now.
  EXPECT_EQ(font, Tab(0)->GetFont());
  EXPECT_EQ(font, Tab(1)->GetFont());
}

TEST_F(CPwTabCtrl_Test, Tabs_Are_Sixty_Pixels_Wider_And_Ten_Taller_Than_Their_Captions_Side_By_Side) {
  // Captions of 40 and 80 pixels.
  Page(L"ABCD");
  Page(L"ABCDEFGH");
  EXPECT_TRUE(tabs->IsLayoutPending());
  Run([&](Draw_context &context) { tabs->Draw(context); });
  EXPECT_FALSE(tabs->IsLayoutPending());
  float l = 0, t = 0, r = 0, b = 0;
  Tab(0)->GetScreenRect(l, t, r, b);
  EXPECT_TRUE(Near({100, 100, 200, 118}, {l, t, r, b}));
  Tab(1)->GetScreenRect(l, t, r, b);
  // The second tab starts where the first ends and is 80 + 60 = 140 wide, hence 200 to 340.
  EXPECT_TRUE(Near({200, 100, 340, 118}, {l, t, r, b}));
}

TEST_F(CPwTabCtrl_Test, A_Null_Page_Adds_Nothing_And_Destroying_The_Control_Leaves_The_Pages) {
  tabs->AddPage(nullptr, L"None");
  EXPECT_TRUE(tabs->GetPages().empty());
  CPwTabPageContent *const alpha = Page(L"Alpha");
  std::erase(made, tabs);
  tabs->Destroy();
  EXPECT_EQ(nullptr, alpha->GetParent());
  EXPECT_TRUE(alpha->IsVisible());
}

}  // namespace

}  // namespace cpwtabctrl_test
