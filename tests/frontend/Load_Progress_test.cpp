/*
 * Drives the multiplayer load window by the calls that report a load, and checks its rows, bars,
 * printed lines and redraws. Players are known by id, while texts and bars are reached by row, so
 * most tests use ids that differ from their rows. Time comes from a variable the tests set, which
 * makes the limit on redraws exact to the tick.
 */
#include "Front_End_Fixture.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailMultiplayerLoadProgress.h"
#include "frontend/Language_Strings.h"
#include "frontend/Player_Colour_ARGB.h"
#include "frontend/Player_Row_Colour.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"

#include "PelmWindows/CPwProgressBar.h"
#include "platform/Registry.h"
#include "platform/Tick_Count.h"

#include <string>
#include <vector>

namespace load_progress_test {

namespace {

// Neither SetUp nor TearDown sets this back, so a test that depends on the time must set it
// itself.
uint32_t testTicks = 0;
uint32_t Test_Ticks() { return testTicks; }

class Load_Progress : public Front_End_Fixture {
 protected:
  void SetUp() override {
    Front_End_Fixture::SetUp();
    // The source is replaced before the window exists, so that the window never sees the real
    // clock; the one it replaces is kept for TearDown.
    previousTicks = platform::Set_Tick_Source(&Test_Ticks);
    frontEnd = new Retail_front_end(nullptr, &settings);
    application->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    window = new CRetailMultiplayerLoadProgress(frontEnd);
    frontEnd->AddChild(window);
    window->Show(true);
  }
  void TearDown() override {
    // The reverse of SetUp: the window goes before the front end that holds it, and the tick
    // source comes back after both.
    window->Destroy();
    frontEnd->Destroy();
    platform::Set_Tick_Source(previousTicks);
    Front_End_Fixture::TearDown();
  }

  Retail_list_box &List() const { return *window->Get_Players_List(); }
  std::wstring Stage(const int32_t row) const {
    const std::wstring *const text = List().GetItemText(row, 1);
    return text != nullptr ? *text : L"<none>";
  }
  // The bar's top in pixels below the list's top.
  int32_t Bar_Top(const CPwProgressBar &bar) const {
    return From_Centre(bar).top - From_Centre(List()).top;
  }
  // Ids 0, 4 and 7 take rows 0, 1 and 2, so code that mistakes an id for a row shows up. Bob has
  // the colour index -1, which means no colour.
  void Add_Three() {
    window->AddPlayer(0, Player_Colour_ARGB(1), L"Hal");
    window->AddPlayer(4, Player_Colour_ARGB(2), L"Ann");
    window->AddPlayer(7, Player_Row_Colour(-1), L"Bob");
  }

  // Must stay declared before settings, which is built from it: members are initialised in the
  // order of their declaration.
  platform::Registry store;
  CQvRegistryObj settings{store};
  Retail_front_end *frontEnd = nullptr;
  CRetailMultiplayerLoadProgress *window = nullptr;
  platform::Tick_Source previousTicks = nullptr;
};

TEST_F(Load_Progress, TheWindowHasNoButtonsAListOfPlayersAndNineHiddenBarsOneRowApart) {
  EXPECT_FALSE(window->Get_OK_Button()->IsVisible());
  EXPECT_FALSE(window->Get_Cancel_Button()->IsVisible());
  EXPECT_EQ(List().GetName(), "Players list");
  EXPECT_EQ(From_Centre(List()), (Edges{-290, -150, 290, 190}));
  ASSERT_EQ(window->Get_Bars().size(), 9u);
  for (size_t k = 0; k < 9; ++k) {
    const CPwProgressBar &bar = *window->Get_Bars()[k];
    EXPECT_FALSE(bar.IsVisible()) << k;
    EXPECT_EQ(bar.GetParent(), &List()) << k;
    // Bar 0 starts 12 pixels below the list's top and bar 8 at 12 + 22 * 8 = 188.
    EXPECT_EQ(Bar_Top(bar), 12 + 22 * static_cast<int32_t>(k)) << k;
    EXPECT_EQ(bar.GetRange(), 100);
    EXPECT_EQ(bar.GetBarColour(), 0xFF00B3EEu);
  }
  // The list's right edge is at 290, so the bar runs from 190 to 285: 95 pixels wide with 5 left
  // free.
  EXPECT_EQ(From_Centre(*window->Get_Bars()[0]).left, 290 - 100);
  EXPECT_EQ(From_Centre(*window->Get_Bars()[0]).right, 290 - 5);
}

TEST_F(Load_Progress, PlayersAreListedInTheirColoursAndOneWithoutAColourInWhite) {
  Add_Three();
  ASSERT_EQ(List().GetRowCount(), 3);
  EXPECT_EQ(*List().GetItemText(2, 0), L"Bob");
  EXPECT_EQ(List().GetItemColour(0, 0), Player_Colour_ARGB(1));
  EXPECT_EQ(List().GetItemColour(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(window->Find_Row(7), 2);
  EXPECT_TRUE(window->Get_Bars()[2]->IsVisible());
  EXPECT_FALSE(window->Get_Bars()[3]->IsVisible());
}

// Only -1 means no colour. The case of -2 shows that other negative indices are passed on to
// Player_Name_ARGB like the rest.
TEST(Player_Row_Colour, NoColourIsWhiteAndEveryIndexElseIsTheNameColour) {
  const struct {
    int32_t index;
    uint32_t argb;
  } cases[] = {{-2, Player_Name_ARGB(-2)}, {-1, 0xFFFFFFFF}, {0, Player_Name_ARGB(0)}, {1, Player_Name_ARGB(1)}};
  for (const auto &c : cases) {
    EXPECT_EQ(Player_Row_Colour(c.index), c.argb) << c.index;
  }
}

TEST_F(Load_Progress, StageOneShowsItsValueAndReadyReplacesItWithOneReportEach) {
  Add_Three();
  testing::internal::CaptureStdout();
  window->OnLoadProgress(4, 1, 30);
  EXPECT_EQ(Stage(1), L"1/7");
  EXPECT_EQ(window->Get_Bars()[1]->GetPos(), 30);
  // The second call must print nothing: the expected output below holds a single ready line. The
  // bar goes from 30 to its full 100 although no report said so.
  window->OnPlayerLoaded(4);
  window->OnPlayerLoaded(4);
  EXPECT_EQ(Stage(1), Language_Strings().LookupNarrow("NETWORK_READY"));
  EXPECT_EQ(window->Get_Bars()[1]->GetPos(), 100);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "net load 4 1/7\nnet load 4 ready\n");
  // Hal has reported nothing, so Ann's reports have not touched his row.
  EXPECT_EQ(Stage(0), L"");
}

TEST_F(Load_Progress, ABarStaysWithinItsEndsWhateverValueAPeerSends) {
  Add_Three();
  const struct {
    int32_t value;
    int32_t shown;
  } cases[] = {{-1, 0}, {0, 0}, {100, 100}, {101, 100}, {INT32_MAX, 100}};
  // The cases take both ends, one step beyond each, and the largest value, since the value comes
  // from another machine and may be anything.
  for (const auto &c : cases) {
    window->OnLoadProgress(0, 3, c.value);
    EXPECT_EQ(window->Get_Bars()[0]->GetPos(), c.shown) << c.value;
  }
}

TEST_F(Load_Progress, AnUnknownIdChangesNothingButProgressStillRedrawsAtMostEveryFourSeconds) {
  Add_Three();
  testing::internal::CaptureStdout();
  // Far enough from zero that the first report is due a redraw; the next ones are timed from it.
  const uint32_t base = 1000000;
  const uint32_t before = renderer->frames;
  testTicks = base;
  window->OnLoadProgress(0, 2, 10);
  EXPECT_EQ(renderer->frames, before + 1);
  // Exactly 4000 ticks after the last redraw is still too soon. The row is updated and its line
  // printed, but no frame is drawn.
  testTicks = base + 4000;
  window->OnLoadProgress(0, 3, 20);
  EXPECT_EQ(renderer->frames, before + 1);
  // One tick more than 4000 allows the redraw, even though no row belongs to player 99.
  testTicks = base + 4001;
  window->OnLoadProgress(99, 5, 50);
  EXPECT_EQ(renderer->frames, before + 2);
  // Loaded redraws at once, whatever the time.
  window->OnPlayerLoaded(99);
  EXPECT_EQ(renderer->frames, before + 3);
  window->OnPlayerRemoved(99);
  // Nothing is printed for player 99, neither for the progress nor for the load's end.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "net load 0 2/7\nnet load 0 3/7\n");
  ASSERT_EQ(List().GetRowCount(), 3);
  // Row 0 is left out because player 0 did report; the other two must be as they were added.
  for (int32_t row = 1; row < 3; ++row) {
    EXPECT_EQ(Stage(row), L"") << row;
    EXPECT_EQ(window->Get_Bars()[static_cast<size_t>(row)]->GetPos(), 0) << row;
  }
}

TEST_F(Load_Progress, ARemovedPlayerTakesHisBarAwayAndTheBarsBelowMoveUpWithTheirRows) {
  Add_Three();
  // A copy, not a reference, so that the order from before the removal is still there to compare
  // with.
  const std::vector<CPwProgressBar *> before = window->Get_Bars();
  window->OnPlayerRemoved(4);
  ASSERT_EQ(List().GetRowCount(), 2);
  EXPECT_EQ(*List().GetItemText(1, 0), L"Bob");
  const std::vector<CPwProgressBar *> &after = window->Get_Bars();
  ASSERT_EQ(after.size(), 8u);
  EXPECT_EQ(after[0], before[0]);
  // Bob's own bar moves from index 2 to 1, and its top from 12 + 22 * 2 = 56 to 34. Bars are moved
  // along with their players, not refilled with the values of the next row.
  EXPECT_EQ(after[1], before[2]);
  EXPECT_EQ(Bar_Top(*after[0]), 12);
  EXPECT_EQ(Bar_Top(*after[1]), 12 + 22 * 1);
  EXPECT_EQ(Bar_Top(*after[7]), 12 + 22 * 7);
  // Bob's progress still reaches his own bar.
  window->OnLoadProgress(7, 4, 60);
  EXPECT_EQ(after[1]->GetPos(), 60);
  // Counts the list's child widgets, since a bar dropped only from the window's vector would still
  // be a child of the list.
  int32_t barsInList = 0;
  for (CPwWidget *const child : List().GetChildren()) {
    barsInList += dynamic_cast<CPwProgressBar *>(child) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(barsInList, 8);
}

// There are nine bars, so row 8 has the last one and row 9 has none. Reports for row 9 must still
// change its text without reaching past the end of the bars.
TEST_F(Load_Progress, ATenthPlayerIsListedWithoutABar) {
  for (int32_t id = 0; id < 10; ++id) {
    window->AddPlayer(id, Player_Colour_ARGB(1), L"P" + std::to_wstring(id));
  }
  ASSERT_EQ(List().GetRowCount(), 10);
  EXPECT_TRUE(window->Get_Bars()[8]->IsVisible());
  window->OnLoadProgress(9, 2, 40);
  window->OnPlayerLoaded(9);
  EXPECT_EQ(Stage(9), Language_Strings().LookupNarrow("NETWORK_READY"));
  // Had the tenth player's 40, or the 100 of a finished load, gone to another player's bar, that
  // bar would no longer stand at 0.
  for (const CPwProgressBar *const bar : window->Get_Bars()) {
    EXPECT_EQ(bar->GetPos(), 0);
  }
}

}  // namespace

}  // namespace load_progress_test
