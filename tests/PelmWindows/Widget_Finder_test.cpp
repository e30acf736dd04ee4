#include "List_Fixture.h"
#include "Test_Application.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/Widget_Finder.h"

namespace widget_finder_test {

namespace {

using Widget_Finder_Screen = Application_Test;

TEST_F(Widget_Finder_Screen, FindsShownCaptionsAndNamesIgnoringCaseInnermostModalFirst) {
  CPwButton *const onScreen = Make<CPwButton>(0, 0, 100, 50);
  onScreen->SetText(L"OK");
  CPwWidget *const outer = Make(200, 200, 600, 400);
  // Children fill their parents.
  CPwButton *const outerButton = Make<CPwButton>(0, 0, 800, 600, outer);
  outerButton->SetText(L"OK");
  CPwWidget *const inner = Make(300, 250, 500, 350);
  CPwButton *const innerButton = Make<CPwButton>(0, 0, 800, 600, inner);
  innerButton->SetText(L"Ok");
  CPwLabel *const label = Make<CPwLabel>(0, 100, 100, 120);
  label->text = L"Player name";
  CPwWidget *const hiddenParent = Make(0, 500, 100, 600);
  CPwButton *const hiddenButton = Make<CPwButton>(0, 0, 800, 600, hiddenParent);
  hiddenButton->SetText(L"Cancel");
  hiddenParent->Show(false);
  // The modal loops show their windows.
  outer->Show(false);
  inner->Show(false);
  Make(700, 0, 800, 50)->SetName("Dedicated Server Button");

  const Widget_Finder finder(*application);
  const auto found = [&finder](const wchar_t *text) {
    Widget_Finder::Place place;
    return finder.Find(text, place) ? place.widget : nullptr;
  };
  std::vector<CPwWidget *> seen;
  renderer.onFrame = [&](uint32_t frame) {
    if (frame == 1) {
      seen.push_back(found(L"ok"));
      application->RunModal(outer, false);
    } else if (frame == 2) {
      seen.push_back(found(L"ok"));
      application->RunModal(inner, false);
    } else if (frame == 3) {
      seen.push_back(found(L"OK"));
      Widget_Finder::Place place;
      ASSERT_TRUE(finder.Find(L"OK", place));
      EXPECT_EQ(place.row, -1);
      EXPECT_FLOAT_EQ(place.left, 300.0f);
      EXPECT_FLOAT_EQ(place.top, 250.0f);
      EXPECT_FLOAT_EQ(place.right, 500.0f);
      EXPECT_FLOAT_EQ(place.bottom, 350.0f);
      // Outside the modal windows the screen is still searched.
      EXPECT_EQ(found(L"PLAYER NAME"), label);
      application->Quit();
    }
  };
  application->Run(false);
  EXPECT_EQ(seen, (std::vector<CPwWidget *>{onScreen, outerButton, innerButton}));
  EXPECT_EQ(found(L"dedicated server button"), made.back());
  EXPECT_EQ(found(L"Cancel"), nullptr);
  EXPECT_EQ(found(L"O"), nullptr);
  EXPECT_EQ(found(L""), nullptr);
  hiddenParent->Show(true);
  EXPECT_EQ(found(L"Cancel"), hiddenButton);
}

TEST_F(Widget_Finder_Screen, AsksItsReadersForTheLinesOfShownWidgetsOnly) {
  CPwWidget *const chat = Make(0, 0, 400, 100);
  chat->SetName("chat");
  // A chat list of another folder: one line, found by its text.
  const Widget_Finder::Row_Reader reader = [chat](CPwWidget &widget, std::wstring_view text,
                                                  Widget_Finder::Place &place) {
    if (&widget != chat || !Widget_Finder::Same_Text(text, L"Hello there")) {
      return false;
    }
    place.widget = chat;
    place.row = 0;
    return true;
  };
  const Widget_Finder finder(*application, {reader});
  Widget_Finder::Place place;
  EXPECT_TRUE(finder.Find(L"HELLO THERE", place));
  EXPECT_EQ(place.widget, chat);
  EXPECT_FALSE(Widget_Finder(*application).Find(L"Hello there", place));
  chat->Show(false);
  EXPECT_FALSE(finder.Find(L"Hello there", place));
}

using Widget_Finder_Rows = List_Fixture;

TEST_F(Widget_Finder_Rows, FindsTheRowsTheListShowsAndNoOthers) {
  Fill(8);
  list->SetItemText(2, 0, L"Ann");
  const Widget_Finder finder(application);
  Widget_Finder::Place place;
  // Before the first draw only the top row counts as shown.
  EXPECT_TRUE(finder.Find(L"row 0", place));
  EXPECT_FALSE(finder.Find(L"ann", place));
  Draw();
  ASSERT_TRUE(finder.Find(L"ann", place));
  EXPECT_EQ(place.widget, list);
  EXPECT_EQ(place.row, 2);
  // The rows of 16 pixels under the list's margin, where a click picks
  // them.
  EXPECT_FLOAT_EQ(place.bottom - place.top, 16.0f);
  EXPECT_LE(place.top, static_cast<float>(Row_Y(2)));
  EXPECT_GT(place.top + 16.0f, static_cast<float>(Row_Y(2)));
  EXPECT_FLOAT_EQ(place.left, 100.0f);
  // Five rows fit and a sixth is drawn partly; the seventh is not drawn.
  EXPECT_TRUE(finder.Find(L"row 5", place));
  EXPECT_FALSE(finder.Find(L"row 6", place));
  list->Show(false);
  EXPECT_FALSE(finder.Find(L"ann", place));
}

// A list that hides extensions is read as drawn as well as by its cells;
// an empty one by the text it shows in their place.
TEST_F(Widget_Finder_Rows, FindsRowsAsDrawnAndAnEmptyListByItsEmptyText) {
  Fill(2);
  list->SetItemText(1, 0, L"Mine.sav");
  list->SetEmptyText(L"No saved games");
  Draw();
  const Widget_Finder finder(application);
  Widget_Finder::Place place;
  EXPECT_TRUE(finder.Find(L"Mine.sav", place));
  EXPECT_FALSE(finder.Find(L"Mine", place));
  EXPECT_FALSE(finder.Find(L"No saved games", place));
  list->SetShowExtensions(false);
  ASSERT_TRUE(finder.Find(L"Mine", place));
  EXPECT_EQ(place.row, 1);
  EXPECT_TRUE(finder.Find(L"Mine.sav", place));

  list->DeleteAllRows();
  ASSERT_TRUE(finder.Find(L"no saved games", place));
  EXPECT_EQ(place.widget, list);
  EXPECT_EQ(place.row, -1);
}

}  // namespace

}  // namespace widget_finder_test
