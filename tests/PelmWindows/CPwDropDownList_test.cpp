/*
 * Drives a drop-down through mouse and key messages sent to the application and checks how its
 * button, text box and list work together. A click on the button opens the list, and closing the
 * list passes its selected row, if there is one, to the drop-down, which then shows and reports
 * it. Tests clear the recorder just before the step they judge, so that events from the
 * preparation are not counted.
 */
#include "Event_Recorder.h"
#include "Skin_Fixture.h"

#include "PelmWindows/CPwDropDownList.h"
#include "PelmWindows/CPwEditBox.h"

#include <string>
#include <vector>

namespace cpwdropdownlist_test {

namespace {

// A drop-down on the application at (100, 100)-(300, 120) holding "Red",
// "Green" and "Blue", with the test font (rows 8 pixels high).
class CPwDropDownList_Test : public Skin_Test {
 protected:
  void SetUp() override {
    Skin_Test::SetUp();
    dropDown = Make<CPwDropDownList>(100, 100, 300, 120);
    for (const wchar_t *const colour : {L"Red", L"Green", L"Blue"}) {
      // Each row's data is the pointer to its own text, so the data tells which row was chosen.
      dropDown->AddItem(colour, const_cast<wchar_t *>(colour));
    }
    events = std::make_unique<Event_Recorder>(*dropDown);
  }
  // The messages carry no position, so the cursor has to be placed before the press.
  void Left_Click(int32_t x, int32_t y) {
    Cursor(static_cast<float>(x), static_cast<float>(y));
    application->OnMessage(CPwApplication::WM_LBUTTONDOWN, CPwWidget::KEY_FLAG_LEFT, 0);
    application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }
  std::vector<float> Rect(const CPwWidget &widget) const {
    float l = 0, t = 0, r = 0, b = 0;
    widget.GetScreenRect(l, t, r, b);
    return {l, t, r, b};
  }
  // Draws the open list once, so that it knows how many rows it shows.
  void Draw_List() {
    Run([&](Draw_context &context) { dropDown->GetList()->Draw(context); });
  }
  // A null text becomes "(none)", so that tests can compare "nothing chosen" like any other text.
  std::wstring Selected() const {
    return dropDown->GetSelectedText() != nullptr ? *dropDown->GetSelectedText() : L"(none)";
  }

  CPwDropDownList *dropDown = nullptr;
  std::unique_ptr<Event_Recorder> events;
};

TEST_F(CPwDropDownList_Test, The_Arrow_Opens_The_List_Right_Below_As_Wide_And_Eighty_Pixels_High) {
  // A square button at the right end, the text box left of it.
  EXPECT_EQ((std::vector<float>{280, 100, 300, 120}), Rect(*dropDown->GetButton()));
  EXPECT_EQ((std::vector<float>{100, 100, 280, 120}), Rect(*dropDown->GetTextBox()));
  EXPECT_FALSE(dropDown->GetTextBox()->IsEnabled());
  EXPECT_FALSE(dropDown->GetList()->IsVisible());

  // (290, 110) is the middle of the button, which spans 280-300 by 100-120.
  Left_Click(290, 110);
  EXPECT_TRUE(dropDown->GetList()->IsVisible());
  const std::vector<float> list = Rect(*dropDown->GetList());
  EXPECT_NEAR(100.0f, list[0], 0.01f);
  EXPECT_NEAR(120.0f, list[1], 0.01f);
  EXPECT_NEAR(300.0f, list[2], 0.01f);
  EXPECT_NEAR(200.0f, list[3], 0.01f);
  EXPECT_EQ(dropDown->GetList(), application->GetFocus());
  // Opening the list alone chooses no row.
  EXPECT_EQ(nullptr, dropDown->GetSelectedText());
}

TEST_F(CPwDropDownList_Test, Clicking_A_Row_Closes_The_List_And_Shows_And_Reports_The_Row) {
  Left_Click(290, 110);
  Draw_List();
  events->events.clear();
  // Rows start a margin (10) below the list's top: the second row at 138-146.
  Left_Click(150, 140);
  EXPECT_FALSE(dropDown->GetList()->IsVisible());
  EXPECT_EQ(L"Green", Selected());
  EXPECT_EQ(L"Green", dropDown->GetTextBox()->GetText());
  EXPECT_EQ(static_cast<void *>(const_cast<wchar_t *>(L"Green")), dropDown->GetSelectedData());
  // This is a lower bound: one click gives at least two reports, and further ones would pass.
  EXPECT_GE(events->Count(PW_EVENT_SELECTION_CHANGED), 2u);
}

TEST_F(CPwDropDownList_Test, A_Click_Elsewhere_Closes_The_List_Choosing_Its_Selected_Row_If_Any) {
  CPwWidget *const elsewhere = Make<CPwWidget>(500, 400, 600, 500);
  // The case without a row must come first: once "Blue" has been chosen, the drop-down no longer
  // starts from an empty choice.
  for (const bool rowSelected : {false, true}) {
    Left_Click(290, 110);
    if (rowSelected) {
      // The selection is set on the list, not on the drop-down, so only the closing click can
      // carry it over.
      dropDown->GetList()->SetSelection(2);
    }
    Left_Click(550, 450);
    EXPECT_FALSE(dropDown->GetList()->IsVisible()) << rowSelected;
    EXPECT_EQ(rowSelected ? L"Blue" : L"(none)", Selected()) << rowSelected;
  }
  // The click that closes the list still reaches the widget under it, which takes the focus.
  EXPECT_EQ(elsewhere, application->GetFocus());
}

TEST_F(CPwDropDownList_Test, SetSelection_Outside_The_Rows_Changes_And_Reports_Nothing) {
  dropDown->SetSelection(1);
  events->events.clear();
  // With three rows the valid indices are 0 to 2, so these are the nearest ones outside.
  for (const int32_t index : {-1, 3}) {
    dropDown->SetSelection(index);
    EXPECT_EQ(L"Green", Selected()) << index;
  }
  EXPECT_TRUE(events->events.empty());
  // The edges themselves: the first and the last row are chosen.
  for (const auto &[index, text] : {std::pair{0, L"Red"}, std::pair{2, L"Blue"}}) {
    dropDown->SetSelection(index);
    EXPECT_EQ(text, Selected());
    EXPECT_EQ(text, dropDown->GetTextBox()->GetText());
  }
}

TEST_F(CPwDropDownList_Test, The_Chosen_Text_Outlives_Changes_To_Its_Row_And_Goes_With_The_Rows) {
  dropDown->SetSelection(0);
  // Renaming the row after it was chosen must leave "Red" in place, so the chosen text cannot be
  // read from the row each time.
  dropDown->GetList()->SetItemText(0, 0, L"Crimson");
  EXPECT_EQ(L"Red", Selected());
  dropDown->DeleteAllItems();
  EXPECT_EQ(nullptr, dropDown->GetSelectedText());
  EXPECT_EQ(nullptr, dropDown->GetSelectedData());
  EXPECT_EQ(0, dropDown->GetList()->GetRowCount());
}

TEST_F(CPwDropDownList_Test, Typing_Into_The_Box_Does_Nothing) {
  dropDown->SetSelection(0);
  // The point lies in the text box (100-280), so the keys that follow would go there if it took
  // them.
  Left_Click(150, 110);
  application->OnMessage(CPwApplication::WM_CHAR, 'x', 1);
  // Key 8 is Backspace: the disabled box must refuse deleting as well as inserting.
  application->OnMessage(CPwApplication::WM_KEYDOWN, 8, 1);
  EXPECT_EQ(L"Red", dropDown->GetTextBox()->GetText());
}

}  // namespace

}  // namespace cpwdropdownlist_test
