/*
 * Checks CPwListBox from three sides: direct calls, the mouse and key handlers of the list and its
 * background, and messages sent through the application. Tests on the List_Box fixture start with
 * a list that has one column, usually fill it, and draw it before giving input, because a draw is
 * what brings a new selection into view and updates the scroll bar. They then compare the
 * selection, top row, printed lines and recorded events. Much of the arithmetic rests on one
 * layout: five visible rows plus one more printed line, each 16 high, so a list of 20 rows can
 * have row 14 at most at the top.
 */
#include "List_Fixture.h"
#include "PelmWindows/CPwListBackground.h"
#include "PelmWindows/CPwListColumn.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwScrollBarBackground.h"
#include "PelmWindows/CPwScrollBarButton.h"
#include "platform/Tick_Count.h"

#include <string>

namespace cpwlistbox_test {

namespace {

using List_Box = List_Fixture;

// These are the Windows virtual-key codes, which both OnKeyDown and the application's WM_KEYDOWN
// message take as their key argument.
constexpr uint32_t PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

TEST_F(List_Box, SelectingARowBelowTheViewScrollsItIntoViewAtTheNextDraw) {
  Fill(20);
  Draw();
  EXPECT_EQ(5, list->GetVisibleRows());
  // SetSelection reports the event at once but leaves the top row alone until the next Draw. Row
  // 18 is below the rows printed from top row 0, and the new top row is held to 20 - 5 - 1 = 14,
  // so that rows 14 to 19 fill the six lines.
  list->SetSelection(18);
  EXPECT_EQ(0, list->GetTopRow());
  Draw();
  EXPECT_EQ(14, list->GetTopRow()) << "row count - visible rows - 1";
  EXPECT_EQ(14, list->GetScrollBar()->GetPos());
  EXPECT_EQ((std::vector<int32_t>{2002}), recorder.events);
  // The first Draw printed lines too, so a count of six means that the record holds the latest
  // draw alone.
  ASSERT_EQ(6u, font().printed.size()) << "visible rows + 1 lines";
  EXPECT_EQ(L"row 14", font().printed.front().text);
  EXPECT_EQ(110, font().printed.front().x);
  EXPECT_EQ(110 + 5 * 16, font().printed.back().y);

  // With 20 rows the valid indexes are 0 to 19. Both calls are ignored: row 18 stays selected and
  // no second event is recorded. Passing -1 therefore does not deselect; ClearSelection does that.
  list->SetSelection(20);
  list->SetSelection(-1);
  EXPECT_EQ(18, list->GetSelection());
  EXPECT_EQ(1u, recorder.events.size());
}

TEST_F(List_Box, AReleaseOnARowSelectsItReportsAndTakesTheFocus) {
  Fill(3);
  Draw();
  // The release alone makes the selection, with no press before it.
  list->GetBackground()->OnLButtonUp(200, Row_Y(2), 0);
  EXPECT_EQ(2, list->GetSelection());
  EXPECT_EQ(list, application.GetFocus());
  // A release in the empty space under the three rows keeps row 2 selected, yet it still sends a
  // second 2002 event. A receiver cannot take the event as proof that the selection changed.
  list->GetBackground()->OnLButtonUp(200, Row_Y(4), 0);
  EXPECT_EQ(2, list->GetSelection()) << "below the last row";
  EXPECT_EQ((std::vector<int32_t>{2002, 2002}), recorder.events);
}

TEST_F(List_Box, WithoutAFontOrWithAFontOfNoHeightNothingIsDrawnOrSelected) {
  Fill(3);
  Font_reference flat{1, std::make_unique<Line_Font>(display, 0)};
  // The first pass has no font at all and the second a font whose lines are 0 high. In both there
  // is no line height to turn a y position into a row, so a release and a mouse move must find
  // none, and no event may be sent.
  for (Font_reference *const font : {static_cast<Font_reference *>(nullptr), &flat}) {
    list->Use_Font(font);
    Draw();
    EXPECT_TRUE(static_cast<Line_Font &>(*flat.font).printed.empty());
    list->GetBackground()->OnLButtonUp(200, Row_Y(1), 0);
    list->GetBackground()->OnMouseMove(200, Row_Y(1), 0);
    EXPECT_EQ(-1, list->GetSelection());
    EXPECT_EQ(-1, list->GetHoverRow());
    EXPECT_TRUE(recorder.events.empty());
  }
}

TEST_F(List_Box, NavigationKeysMoveTheSelectionAndTheTopRow) {
  struct Case {
    int32_t selection;
    uint32_t key;
    int32_t expectedSelection;
    int32_t expectedTop;
    size_t events;
  };
  // The starting selection is scrolled into view first: rows up to 5 keep
  // the top row at 0, rows 6 to 15 become the top row, later ones give 14.
  const Case cases[] = {
      {10, HOME, 0, 0, 1},      {10, END, 19, 14, 1},  {0, PAGE_DOWN, 6, 6, 1}, {17, PAGE_DOWN, 19, 14, 1},
      {12, PAGE_UP, 6, 6, 1},   {3, PAGE_UP, 0, 0, 1}, {5, DOWN, 6, 1, 1},      {10, UP, 9, 9, 1},
      {19, DOWN, 19, 14, 0},    {0, UP, 0, 0, 0},      {2, RIGHT, 3, 0, 1},     {2, LEFT, 1, 0, 1},
  };
  Fill(20);
  Draw();
  for (const Case &c : cases) {
    // The Draw has to come before the key, since it scrolls the starting row into view. The events
    // are cleared after it because SetSelection records one of its own, and only those of the key
    // are to be counted.
    list->SetSelection(c.selection);
    Draw();
    recorder.events.clear();
    list->OnKeyDown(c.key, 1);
    EXPECT_EQ(c.expectedSelection, list->GetSelection()) << "key " << c.key << " from " << c.selection;
    EXPECT_EQ(c.expectedTop, list->GetTopRow()) << "key " << c.key << " from " << c.selection;
    EXPECT_EQ(c.events, recorder.events.size()) << "key " << c.key << " from " << c.selection;
    // Leave the top row where the next case expects it.
    list->OnKeyDown(HOME, 1);
  }
}

TEST_F(List_Box, JumpKeysWithoutASelectionOrWithoutRows) {
  Fill(20);
  Draw();
  // No selection is -1, so going up a page gives a negative row, which ends at row 0 rather than
  // leaving the list without a selection.
  list->OnKeyDown(PAGE_UP, 1);
  EXPECT_EQ(0, list->GetSelection()) << "Page Up with no selection selects row 0";
  // Deleting the rows also drops the selection, and with no rows left none of the jump keys may
  // produce an index, not even 0.
  list->DeleteAllRows();
  for (const uint32_t key : {END, HOME, PAGE_UP, PAGE_DOWN}) {
    list->OnKeyDown(key, 1);
    EXPECT_EQ(-1, list->GetSelection()) << key;
    EXPECT_EQ(0, list->GetTopRow()) << key;
  }
}

TEST_F(List_Box, TheWheelScrollsThreeRowsPerNotchAndLeavesTheSelection) {
  Fill(20);
  Draw();
  list->SetSelection(1);
  // A negative delta scrolls down. One notch of -120 moves the top row from 0 to 3, and the two
  // notches back would give -3 but stop at 0.
  list->GetBackground()->OnMouseWheel(-120);
  EXPECT_EQ(3, list->GetTopRow());
  EXPECT_EQ(3, list->GetScrollBar()->GetPos());
  list->GetBackground()->OnMouseWheel(120);
  list->GetBackground()->OnMouseWheel(120);
  EXPECT_EQ(0, list->GetTopRow());
  // Ten notches ask for 30 rows. The top row goes 3, 6, 9, 12 and then stops at 14. Here the
  // list's own handler is called instead of the background's, and the result follows the same
  // limits.
  for (int notch = 0; notch < 10; ++notch) {
    list->OnMouseWheel(-120);
  }
  EXPECT_EQ(14, list->GetTopRow()) << "the last rows fill the view";
  EXPECT_EQ(1, list->GetSelection());
}

TEST_F(List_Box, TypingSelectsTheFirstRowStartingWithTheLetterWithoutAnEvent) {
  for (const wchar_t *text : {L"apple", L"Banana", L"berry", L"cherry"}) {
    list->AddRow(text, nullptr);
  }
  // Case is ignored both ways: 'b' finds "Banana" at row 1 ahead of "berry" at row 2, and 'C'
  // finds "cherry".
  list->OnChar(L'b', 1);
  EXPECT_EQ(1, list->GetSelection());
  list->OnChar(L'C', 1);
  EXPECT_EQ(3, list->GetSelection());
  // A letter that starts no row and a control character both leave the previous selection in
  // place.
  list->OnChar(L'z', 1);
  list->OnChar(L'\x7', 1);
  EXPECT_EQ(3, list->GetSelection());
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(List_Box, SortingOrdersByTheFirstCellIgnoringCaseAndKeepsTheSelection) {
  int data[4];
  const wchar_t *texts[] = {L"delta", L"Alpha", L"charlie", L"bravo"};
  for (int i = 0; i < 4; ++i) {
    list->AddRow(texts[i], &data[i]);
  }
  // Row 2 is "charlie", which is also third in sorted order, so its index is 2 before and after.
  // Comparing the item data as well shows that each row's data pointer travels with its text.
  list->SetSelection(2);
  list->Sort();
  EXPECT_EQ(L"Alpha", *list->GetItemText(0, 0));
  EXPECT_EQ(L"delta", *list->GetItemText(3, 0));
  EXPECT_EQ(2, list->GetSelection());
  EXPECT_EQ(&data[2], list->GetItemData(list->GetSelection()));
  list->SetSelection(0);
  // After a row is deleted and the rest sorted, no row is selected, even though the deleted row 3
  // was not the selected row 0.
  list->DeleteRow(3);
  list->Sort();
  EXPECT_EQ(-1, list->GetSelection());
}

TEST_F(List_Box, WithoutExtensionsCellsAreDrawnUpToTheirLastDot) {
  list->SetShowExtensions(false);
  for (const wchar_t *text : {L"map.qvm", L"a.b.c", L"plain"}) {
    list->AddRow(text, nullptr);
  }
  Draw();
  ASSERT_EQ(3u, font().printed.size());
  EXPECT_EQ(L"map", font().printed[0].text);
  EXPECT_EQ(L"a.b", font().printed[1].text);
  EXPECT_EQ(L"plain", font().printed[2].text);
}

TEST_F(List_Box, AnEmptyListDrawsItsEmptyTextWhereTheFirstRowWouldBe) {
  list->SetEmptyText(L"No saved games");
  Draw();
  ASSERT_EQ(1u, font().printed.size());
  EXPECT_EQ(L"No saved games", font().printed[0].text);
  EXPECT_EQ(110, font().printed[0].x);
  EXPECT_EQ(110, font().printed[0].y);
  Fill(1);
  Draw();
  ASSERT_EQ(1u, font().printed.size());
  EXPECT_EQ(L"row 0", font().printed[0].text);
}

TEST_F(List_Box, TheScrollBarShowsOnlyWhileRowsDoNotFit) {
  Fill(6);
  // The range is the row count less six, so it is 0 for six rows and 1 for seven. The bar's
  // visibility is checked after a Draw each time the rows change.
  Draw();
  EXPECT_FALSE(list->GetScrollBar()->IsVisible()) << "range 0: six rows fit five visible and one partly";
  list->AddRow(L"seventh", nullptr);
  Draw();
  EXPECT_TRUE(list->GetScrollBar()->IsVisible());
  EXPECT_EQ(1, list->GetScrollBar()->GetRange());
  list->DeleteAllRows();
  Draw();
  EXPECT_FALSE(list->GetScrollBar()->IsVisible());
}

TEST_F(List_Box, HoverTracksTheRowUnderTheCursorAndItsTextIsTheTooltip) {
  Fill(3);
  Draw();
  list->GetBackground()->OnMouseMove(200, Row_Y(1), 0);
  EXPECT_EQ(1, list->GetHoverRow());
  ASSERT_NE(nullptr, list->GetTooltipText());
  EXPECT_EQ(L"row 1", *list->GetTooltipText());
  // The list itself has the hovered row's text at any time, but the background hands out a tooltip
  // only once row tooltips are switched on.
  EXPECT_EQ(nullptr, list->GetBackground()->GetTooltipText()) << "row tooltips are off";
  list->SetRowTooltips(true);
  EXPECT_NE(nullptr, list->GetBackground()->GetTooltipText());
  list->GetBackground()->OnMouseLeave(0, 0);
  EXPECT_EQ(-1, list->GetHoverRow());
  EXPECT_EQ(nullptr, list->GetTooltipText());
}

TEST_F(List_Box, MultiSelectTogglesTheClickedRowOnly) {
  list->SetMultiSelect(true);
  Fill(3);
  Draw();
  // Row_Y(4) is below the three rows, so this release meets no row and there is no selection to
  // toggle either.
  list->GetBackground()->OnLButtonUp(200, Row_Y(4), 0);
  EXPECT_FALSE(list->IsRowSelected(0)) << "no row selected: nothing toggles";
  list->GetBackground()->OnLButtonUp(200, Row_Y(1), 0);
  EXPECT_TRUE(list->IsRowSelected(1));
  list->GetBackground()->OnLButtonUp(200, Row_Y(1), 0);
  EXPECT_FALSE(list->IsRowSelected(1));
  list->GetBackground()->OnLButtonUp(200, Row_Y(2), 0);
  // Clearing has to remove the mark on row 2 as well as the selection index.
  list->ClearSelection();
  EXPECT_FALSE(list->IsRowSelected(2));
  EXPECT_EQ(-1, list->GetSelection());
}

TEST_F(List_Box, CellsOutsideTheListAreIgnoredAndNarrowTextsAreCut) {
  // The fixture's column is number 0, so the new one gets index 1 and column 2 does not exist.
  EXPECT_EQ(1, list->AddColumn(L"Size", 0.5f));
  list->AddRow(L"first", &recorder);
  list->SetItemText(0, 1, L"12");
  list->SetItemText(0, 2, L"x");
  list->SetItemText(1, 0, L"x");
  list->SetItemColour(0, 1, 0xFF00FF00);
  list->SetItemColour(0, 5, 0xFF0000FF);
  EXPECT_EQ(L"12", *list->GetItemText(0, 1));
  EXPECT_EQ(nullptr, list->GetItemText(0, 2));
  EXPECT_EQ(nullptr, list->GetItemText(-1, 0));
  // The three fallbacks differ: a first cell starts with FIRST_CELL_COLOUR, a missing column in an
  // existing row gives 0, and a missing row gives 0xFFFFFFFF.
  EXPECT_EQ(CPwListBox::FIRST_CELL_COLOUR, list->GetItemColour(0, 0));
  EXPECT_EQ(0xFF00FF00u, list->GetItemColour(0, 1));
  EXPECT_EQ(0u, list->GetItemColour(0, 2));
  EXPECT_EQ(0xFFFFFFFFu, list->GetItemColour(1, 0));
  EXPECT_EQ(&recorder, list->GetItemData(0));
  EXPECT_EQ(nullptr, list->GetItemData(1));

  // A null text is refused with -1 and adds nothing, which is why the next row gets index 1.
  EXPECT_EQ(-1, list->AddRowNarrow(nullptr, nullptr));
  EXPECT_EQ(-1, list->AddColumnNarrow(nullptr, 0.1f));
  const std::string longest(259, 'n');
  EXPECT_EQ(1, list->AddRowNarrow(longest.c_str(), nullptr));
  EXPECT_EQ(259u, list->GetItemText(1, 0)->size());
  // Narrow texts are kept up to 259 characters. The eight characters of "overflow" are dropped and
  // the row is still added.
  EXPECT_EQ(2, list->AddRowNarrow((longest + "overflow").c_str(), nullptr));
  EXPECT_EQ(std::wstring(259, L'n'), *list->GetItemText(2, 0));
}

TEST_F(List_Box, ThePlayerSelectsWithTheMouseAndThenTheKeysThroughTheApplication) {
  Fill(20);
  Draw();
  // The messages below carry no position, so the click lands wherever the renderer's cursor is.
  Test_Renderer().cursorX = 200.0f;
  Test_Renderer().cursorY = static_cast<float>(Row_Y(1));
  application.OnMessage(CPwApplication::WM_LBUTTONDOWN, CPwWidget::KEY_FLAG_LEFT, 0);
  application.OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(1, list->GetSelection());
  EXPECT_EQ(list, application.GetFocus());
  application.OnMessage(CPwApplication::WM_KEYDOWN, DOWN, 1);
  EXPECT_EQ(2, list->GetSelection());
  // The wheel delta travels in the upper 16 bits: -120 becomes 0xFF880000. The cursor stays on the
  // second line, so with the top row at 3 the hovered row becomes 3 + 1 = 4.
  application.OnMessage(CPwApplication::WM_MOUSEWHEEL, static_cast<uint32_t>(-120) << 16, 0);
  EXPECT_EQ(3, list->GetTopRow());
  EXPECT_EQ(4, list->GetHoverRow()) << "the row under the cursor after scrolling";
}

TEST_F(List_Box, HeadersTakeTheTopOfTheListSideBySide) {
  list->AddColumn(L"Size", 0.25f);
  list->ShowHeaders(true);
  float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
  list->GetBackground()->GetScreenRect(l, t, r, b);
  // The background gives up its top 17 pixels, from 100 to 117, to the headers, and gets them back
  // when they are hidden.
  EXPECT_FLOAT_EQ(117.0f, t);
  const std::vector<CPwListColumn *> &columns = list->GetColumns();
  ASSERT_EQ(2u, columns.size());
  columns[1]->GetScreenRect(l, t, r, b);
  EXPECT_FLOAT_EQ(100.0f + 300.0f, l) << "the second column starts after the first's whole width";
  columns[0]->GetScreenRect(l, t, r, b);
  EXPECT_FLOAT_EQ(100.0f, l);
  EXPECT_FLOAT_EQ(400.0f, r);
  EXPECT_FLOAT_EQ(117.0f, b);
  EXPECT_TRUE(columns[0]->IsVisible());
  EXPECT_FALSE(columns[0]->Accepts(CPwWidget::KIND_TAKE_FOCUS));
  EXPECT_FALSE(columns[0]->Accepts(CPwWidget::KIND_MOUSE_MOVE));
  EXPECT_TRUE(columns[0]->Accepts(CPwWidget::KIND_LEFT_DOWN));
  list->ShowHeaders(false);
  list->GetBackground()->GetScreenRect(l, t, r, b);
  EXPECT_FLOAT_EQ(100.0f, t);
  EXPECT_FALSE(columns[0]->IsVisible());
}

// Columns of 60, 20 and 20 in a hundred, as a list of games with their
// players and latencies: each cell starts a margin inside its own header.
TEST_F(List_Box, EachCellIsPrintedUnderItsOwnHeader) {
  Test_List *const table = new Test_List;
  application.AddChild(table);
  table->SetRectValues(100.0f / 800.0f, 100.0f / 600.0f, 500.0f / 800.0f, 220.0f / 600.0f);
  table->Show(true);
  table->SetSkin(&skin, true);
  table->ShowHeaders(true);
  table->AddColumn(L"Game", 0.6f);
  table->AddColumn(L"Players", 0.2f);
  table->AddColumn(L"Ping", 0.2f);
  table->Use_Font(&fontReference);
  table->AddRow(L"Near Game", nullptr);
  table->SetItemText(0, 1, L"1/3");
  table->SetItemText(0, 2, L"12");
  // This test draws through a context of its own, so it must empty the record itself before
  // counting the three cells.
  font().printed.clear();
  Draw_context context([](Draw_context &c, void *self) { static_cast<CPwListBox *>(self)->Draw(c); }, table);
  Draw_state state;
  context.Run(1, view, state, display);

  ASSERT_EQ(3u, font().printed.size());
  for (size_t k = 0; k < 3; ++k) {
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    table->GetColumns()[k]->GetScreenRect(l, t, r, b);
    // The header's edge goes through fractions of the screen and back.
    EXPECT_NEAR(l + static_cast<float>(table->GetMargin()), static_cast<float>(font().printed[k].x), 1.0f) << k;
  }
  EXPECT_EQ(L"1/3", font().printed[1].text);
  // The table is 400 pixels wide, so the 0.6 column takes 240. The second header starts at 340 and
  // its text, a margin of 10 further in, at 350.
  EXPECT_EQ(110 + 240, font().printed[1].x);
  table->Destroy();
}

uint32_t listClock = 0;
uint32_t List_Clock() { return listClock; }

TEST_F(List_Box, ItsScrollBarScrollsTheRowsAndStopsAtTheLastPage) {
  // The tick source is shared by the whole process, so the previous one is put back at the end.
  // The clock must be reachable from a plain function, hence its place outside the test.
  const platform::Tick_Source previous = platform::Set_Tick_Source(List_Clock);
  Fill(20);
  Draw();
  CPwButton *const down = list->GetScrollBar()->GetForwardButton();
  down->OnLButtonDown(395, 210, CPwWidget::KEY_FLAG_LEFT);
  // The button stays pressed while the clock advances by 100 before each of twenty draws, and the
  // held press repeats until row 14, the last possible top row.
  for (listClock = 100; listClock <= 2000; listClock += 100) {
    Draw();
  }
  EXPECT_EQ(14, list->GetTopRow());
  EXPECT_EQ(14, list->GetScrollBar()->GetPos()) << "the bar stops where the list cannot scroll";
  down->OnLButtonUp(395, 210, 0);
  list->GetScrollBar()->GetTrack()->OnLButtonUp(395, 120, 0);
  EXPECT_EQ(list->GetScrollBar()->GetPos(), list->GetTopRow()) << "a jump scrolls the list step by step";
  EXPECT_LT(list->GetTopRow(), 14);
  platform::Set_Tick_Source(previous);
}

TEST(List_Box_Without_Columns, RefusesRows) {
  // This test has no fixture, so the application is set up here before the list is created.
  Test_Application();
  CPwListBox *const list = new CPwListBox;
  EXPECT_EQ(-1, list->AddRow(L"orphan", nullptr));
  EXPECT_EQ(0, list->GetRowCount());
  list->Destroy();
}

}  // namespace

}  // namespace cpwlistbox_test
