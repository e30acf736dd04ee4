#include "Skin_Fixture.h"

#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwImeListBox.h"
#include "PelmWindows/CPwListBackground.h"
#include "PelmWindows/CPwListColumn.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Ime.h"
#include "PelmWindows/Ime_Candidate_List.h"
#include "PelmWindows/Ime_Composition.h"
#include "platform/Window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cpwimelistbox_test {

namespace {

// An edit box at (150, 150)-(350, 170) on a panel over the screen, holding
// the focus, with the input method of the language the test sets.
class Ime_Test : public Skin_Test {
 protected:
  void SetUp() override {
    Skin_Test::SetUp();
    Ime_Composition::Instance().Abandon();
    panel = Make<CPwWidget>(0, 0, 800, 600);
    box = Make<CPwEditBox>(150, 150, 350, 170, panel);
    box->SetMaxLength(100);
  }
  void TearDown() override {
    Ime_Composition::Instance().Close_Candidates();
    Ime_Composition::Instance().Abandon();
    Ime::Instance().SetLanguage(Ime::LANGUAGE_OTHER);
    Skin_Test::TearDown();
  }
  void Focus(int32_t language) {
    Ime::Instance().SetLanguage(language);
    application->SetFocus(box);
  }
  static Ime_Candidate_List Candidates(size_t count, uint32_t selection, uint32_t pageSize) {
    Ime_Candidate_List list;
    for (size_t i = 0; i < count; ++i) {
      list.candidates.push_back(L"c" + std::to_wstring(i));
    }
    list.selection = selection;
    list.pageSize = pageSize;
    return list;
  }
  CPwImeListBox *List() const { return Ime_Composition::Instance().Candidate_List(); }
  std::wstring Cell(int32_t row) const {
    const std::wstring *const text = List()->GetItemText(row, 0);
    return text != nullptr ? *text : L"(none)";
  }

  CPwWidget *panel = nullptr;
  CPwEditBox *box = nullptr;
};

TEST(Ime_Language, The_Players_Locale_Names_The_Input_Methods_Language) {
  const std::vector<std::pair<const char *, int32_t>> cases = {
      {"zh_TW.UTF-8", Ime::LANGUAGE_TRADITIONAL_CHINESE}, {"zh_HK", Ime::LANGUAGE_TRADITIONAL_CHINESE},
      {"zh_CN.UTF-8", Ime::LANGUAGE_SIMPLIFIED_CHINESE},  {"zh", Ime::LANGUAGE_SIMPLIFIED_CHINESE},
      {"ja_JP.UTF-8", Ime::LANGUAGE_JAPANESE},             {"ko_KR.UTF-8", Ime::LANGUAGE_KOREAN},
      {"en_US.UTF-8", Ime::LANGUAGE_OTHER},                {"C", Ime::LANGUAGE_OTHER},
      {"", Ime::LANGUAGE_OTHER},                           {nullptr, Ime::LANGUAGE_OTHER}};
  for (const auto &[locale, language] : cases) {
    EXPECT_EQ(language, Ime::Language_Of_Locale(locale)) << (locale != nullptr ? locale : "null");
  }
}

TEST_F(Ime_Test, Without_An_Input_Method_Language_Candidates_Open_No_List) {
  Focus(Ime::LANGUAGE_OTHER);
  EXPECT_TRUE(Ime::Instance().IsOpen());
  Ime_Composition::Instance().On_Candidates(Candidates(3, 0, 9));
  EXPECT_EQ(nullptr, List());
  // With one, the list opens, attached under the box's parent.
  Ime::Instance().SetLanguage(Ime::LANGUAGE_JAPANESE);
  Ime_Composition::Instance().On_Candidates(Candidates(3, 0, 9));
  ASSERT_NE(nullptr, List());
  EXPECT_EQ(panel, List()->GetParent());
  EXPECT_EQ(box, List()->GetEditBox());
  EXPECT_TRUE(List()->IsVisible());
}

TEST_F(Ime_Test, The_Composition_Shows_At_The_Caret_Replacing_Itself_Until_Typed_Text_Or_An_End_Removes_It) {
  Focus(Ime::LANGUAGE_JAPANESE);
  box->SetText(L"ab");
  box->SetCaretPos(1);
  Ime_Composition &composition = Ime_Composition::Instance();
  composition.On_Editing(L"xy", 1, 1);
  EXPECT_EQ(L"axyb", box->GetText());
  EXPECT_TRUE(box->IsComposing());
  EXPECT_EQ((std::vector<uint8_t>{0, 1}), box->GetCompositionAttributes());
  composition.On_Editing(L"xyz", 3, 0);
  EXPECT_EQ(L"axyzb", box->GetText());
  EXPECT_EQ(4, box->GetCaretPos());
  composition.Before_Typed_Text();
  EXPECT_EQ(L"ab", box->GetText());
  EXPECT_FALSE(box->IsComposing());
  composition.On_Editing(L"q", 0, 0);
  composition.On_Editing(L"", 0, 0);
  EXPECT_EQ(L"ab", box->GetText());
  EXPECT_EQ(1, box->GetCaretPos());
}

// A composition past the box's limit: the box says how much of it fits
// beside the rest of its text, and the result types that much, keeping
// the text after it.
TEST_F(Ime_Test, A_Result_Longer_Than_The_Room_Left_Types_What_Fits_And_Keeps_The_Text_After_It) {
  Focus(Ime::LANGUAGE_JAPANESE);
  box->SetMaxLength(5);
  box->SetText(L"ab");
  box->SetCaretPos(1);
  Ime_Composition &composition = Ime_Composition::Instance();
  composition.On_Editing(L"xyzw", 4, 0);
  EXPECT_EQ(L"axyzwb", box->GetText());
  EXPECT_EQ(3u, box->Composition_Room());
  composition.Insert_Text(L"xyzw");
  EXPECT_EQ(L"axyzb", box->GetText());
  EXPECT_EQ(4, box->GetCaretPos());
  EXPECT_EQ(0u, box->Composition_Room());
  // Exactly the room left types whole.
  box->SetText(L"ab");
  box->SetCaretPos(2);
  composition.Insert_Text(L"xyz");
  EXPECT_EQ(L"abxyz", box->GetText());
}

// The limit counts the UTF-16 units a fixed field of a file or message
// gives the text, on every way into the box: a character past U+FFFF takes
// two. A result the input method commits types what fits, as typing does,
// keeping the text after it;
// a composition kept when the input method closes keeps to the limit too
// (past it, it showed dimmed); the cut never splits a character.
TEST_F(Ime_Test, The_Limit_Counts_UTF16_Units_However_The_Text_Comes_In) {
  const std::wstring smiles = L"\U0001F600\U0001F600\U0001F600";
  struct Case {
    uint32_t limit;
    std::wstring committed, kept;
  };
  const Case cases[] = {
      {4, smiles.substr(0, 2), smiles.substr(0, 2)},
      {4, smiles, smiles.substr(0, 2)},
      {3, smiles.substr(0, 2), smiles.substr(0, 1)},
      {5, smiles.substr(0, 2) + L"a", smiles.substr(0, 2) + L"a"},
      {4, smiles.substr(0, 2) + L"a", smiles.substr(0, 2)},
      {4, L"abc\U0001F600", L"abc"},
  };
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Composition &composition = Ime_Composition::Instance();
  for (const Case &c : cases) {
    const std::string trace = std::to_string(c.limit) + " " + std::to_string(c.committed.size());
    box->SetMaxLength(c.limit);
    box->Clear();
    for (const wchar_t typed : c.committed) {
      box->OnChar(typed, 1);
    }
    EXPECT_EQ(c.kept, box->GetText()) << "typed " << trace;
    // Committed before a character of the box's own, which stays.
    box->SetMaxLength(c.limit + 1);
    box->SetText(L"!");
    box->SetCaretPos(0);
    composition.Insert_Text(c.committed);
    EXPECT_EQ(c.kept + L"!", box->GetText()) << "committed " << trace;
    box->SetMaxLength(c.limit);
    box->SetText(c.committed);
    box->ApplyMaxLength();
    EXPECT_EQ(c.kept, box->GetText()) << "cut " << trace;
  }
  box->SetMaxLength(4);
  box->Clear();
  composition.On_Editing(smiles, 3, 0);
  EXPECT_EQ(4u, box->Composition_Room());
  EXPECT_EQ(2u, box->Composition_Fitting());
  composition.Remove();
  for (const int32_t language : {Ime::LANGUAGE_JAPANESE, Ime::LANGUAGE_KOREAN}) {
    box->SetText(L"z");
    Focus(language);
    box->SetCaretPos(0);
    composition.On_Editing(smiles, 3, 0);
    Ime::Instance().Close();
    EXPECT_EQ(smiles.substr(0, 1) + L"z", box->GetText()) << language;
    EXPECT_FALSE(box->IsComposing()) << language;
    Ime::Instance().Open();
    application->SetFocus(nullptr);
  }
}

TEST_F(Ime_Test, The_Windows_Composition_Messages_Reach_The_Focused_Box_And_Typed_Text_Replaces_Them) {
  Focus(Ime::LANGUAGE_JAPANESE);
  platform::Window_Message editing;
  editing.code = platform::Window_Message_Code::Text_Editing;
  editing.text = L"ka";
  editing.x = 2;
  EXPECT_TRUE(application->Dispatch_Window_Message(editing));
  EXPECT_EQ(L"ka", box->GetText());
  EXPECT_TRUE(box->IsComposing());
  platform::Window_Message typed;
  typed.code = platform::Window_Message_Code::Char;
  typed.character = 0x304B;
  application->Dispatch_Window_Message(typed);
  EXPECT_EQ(L"\u304B", box->GetText());
  EXPECT_FALSE(box->IsComposing());
}

TEST_F(Ime_Test, The_Part_Being_Converted_Is_Marked_Within_The_Composition_Whatever_The_Platform_Says) {
  Focus(Ime::LANGUAGE_JAPANESE);
  struct Case {
    int32_t cursor, length;
    std::vector<uint8_t> attributes;
  };
  for (const Case &c : {Case{3, 0, {0, 0, 0}}, Case{2, 1, {0, 0, 1}}, Case{2, 5, {0, 0, 1}}, Case{4, 1, {0, 0, 0}},
                        Case{0, 1, {1, 0, 0}}, Case{-1, 1, {1, 0, 0}}, Case{1, -3, {0, 0, 0}}}) {
    Ime_Composition::Instance().On_Editing(L"abc", c.cursor, c.length);
    EXPECT_EQ(L"abc", box->GetText()) << c.cursor << "," << c.length;
    EXPECT_EQ(c.attributes, box->GetCompositionAttributes()) << c.cursor << "," << c.length;
  }
}

// Korean leaves its composition standing in the box, which is then no
// longer composing (else it would refuse to give up the focus).
TEST_F(Ime_Test, Closing_Completes_The_Composition_Except_In_Korean) {
  for (const int32_t language : {Ime::LANGUAGE_JAPANESE, Ime::LANGUAGE_KOREAN}) {
    box->Clear();
    Focus(language);
    Ime_Composition::Instance().On_Editing(L"k", 0, 1);
    Ime::Instance().Close();
    EXPECT_FALSE(box->IsComposing()) << language;
    EXPECT_EQ(L"k", box->GetText()) << language;
    EXPECT_FALSE(Ime_Composition::Instance().Is_Composing()) << language;
    Ime::Instance().Open();
    box->SetComposing(false);
    application->SetFocus(nullptr);
  }
}

// What the input method says of its composition is shown as it says, and
// within bounds: its own marks of the part being converted, at most
// MAX_SHOWN characters, on one line. What it commits holds no line break.
TEST_F(Ime_Test, The_Composition_Keeps_The_Input_Methods_Marks_Within_Bounds_On_One_Line) {
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Composition &composition = Ime_Composition::Instance();
  composition.On_Editing(L"abc", 3, 0, {0, 1, 4});
  EXPECT_EQ((std::vector<uint8_t>{0, 1, 4}), box->GetCompositionAttributes());
  composition.On_Editing(L"abc", 3, 0, {1});
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0}), box->GetCompositionAttributes());
  composition.On_Editing(L"abc", 0, 1, {0, 0, 1, 1});
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 1}), box->GetCompositionAttributes());
  for (const size_t length : {Ime_Composition::MAX_SHOWN, Ime_Composition::MAX_SHOWN + 1, size_t{1000000}}) {
    composition.On_Editing(std::wstring(length, L'm'), 0, 0);
    EXPECT_EQ(std::min(length, Ime_Composition::MAX_SHOWN), box->GetText().size()) << length;
    EXPECT_EQ(box->GetText().size(), box->GetCompositionAttributes().size()) << length;
  }
  composition.On_Editing(L"a\nb\rc\u2028d\x85" L"e\x7f", 0, 0);
  EXPECT_EQ(L"a b c d e ", box->GetText());
  composition.Insert_Text(L"x\ny\u2029z\x1b");
  EXPECT_EQ(L"xyz", box->GetText());
  EXPECT_FALSE(box->IsComposing());
}

// The input method's labels number its rows in any language; a page
// taller than the list can show holds only its candidates; a candidate's
// line breaks do not break its row.
TEST_F(Ime_Test, Rows_Carry_The_Input_Methods_Labels_On_Bounded_Pages_Each_On_One_Line) {
  struct Case {
    const char *name;
    int32_t language;
    size_t count;
    uint32_t pageSize;
    std::vector<std::wstring> labels;
    bool keyLabels;
    uint32_t shownPage;
    std::vector<std::wstring> rows;
  };
  const std::wstring _ = L" ";
  const Case cases[] = {
      {"labels", Ime::LANGUAGE_JAPANESE, 7, 5, {L"a", L"b", L"c", L"d", L"e"}, true, 5,
       {L"a: c0", L"b: c1", L"c: c2", L"d: c3", L"e: c4", L"a: c5", L"b: c6", _, _, _}},
      {"fewer labels than places", Ime::LANGUAGE_SIMPLIFIED_CHINESE, 3, 3, {L"x."}, true, 3,
       {L"x.: c0", L"c1", L"c2"}},
      {"a page of twelve", Ime::LANGUAGE_SIMPLIFIED_CHINESE, 12, 12, {}, true, 12,
       {L"1: c0", L"2: c1", L"3: c2", L"4: c3", L"5: c4", L"6: c5", L"7: c6", L"8: c7", L"9: c8", L"0: c9", L"c10",
        L"c11"}},
      {"the tallest page", Ime::LANGUAGE_JAPANESE, 3, CPwImeListBox::MAX_PAGE_SIZE, {}, true,
       CPwImeListBox::MAX_PAGE_SIZE, {L"1: c0", L"2: c1", L"3: c2", _, _, _, _, _, _, _, _, _, _, _, _, _}},
      {"one row taller", Ime::LANGUAGE_JAPANESE, 3, CPwImeListBox::MAX_PAGE_SIZE + 1, {}, true, 3,
       {L"1: c0", L"2: c1", L"3: c2"}},
      {"2^31-1 rows", Ime::LANGUAGE_SIMPLIFIED_CHINESE, 3, 0x7FFFFFFF, {}, true, 3, {L"1: c0", L"2: c1", L"3: c2"}},
      {"2^32-1 rows", Ime::LANGUAGE_JAPANESE, 20, 0xFFFFFFFF, {}, false, 20, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Focus(c.language);
    Ime_Candidate_List list = Candidates(c.count, 0, c.pageSize);
    list.labels = c.labels;
    list.keyLabels = c.keyLabels;
    Ime_Composition::Instance().On_Candidates(list);
    ASSERT_NE(nullptr, List());
    EXPECT_EQ(c.shownPage, List()->GetPageSize());
    if (!c.rows.empty()) {
      ASSERT_EQ(static_cast<int32_t>(c.rows.size()), List()->GetRowCount());
      for (size_t row = 0; row < c.rows.size(); ++row) {
        EXPECT_EQ(c.rows[row], Cell(static_cast<int32_t>(row))) << row;
      }
    } else {
      EXPECT_EQ(20, List()->GetRowCount());
      EXPECT_EQ(L"c19", Cell(19));
    }
    Ime_Composition::Instance().Close_Candidates();
  }
  Focus(Ime::LANGUAGE_SIMPLIFIED_CHINESE);
  Ime_Candidate_List broken = Candidates(2, 0, 2);
  broken.candidates = {L"a\nb", L"c\u2028d\r"};
  broken.labels = {L"1\n", L"2"};
  Ime_Composition::Instance().On_Candidates(broken);
  Ime_Composition::Instance().On_Editing(L"x\ny", 0, 0);
  ASSERT_NE(nullptr, List());
  EXPECT_EQ(L"1 : a b", Cell(0));
  EXPECT_EQ(L"2: c d ", Cell(1));
  EXPECT_EQ(L"x y", List()->GetColumns().front()->GetTitle());
}

TEST_F(Ime_Test, Chinese_Candidates_Fill_Numbered_Whole_Pages_From_The_Selections_Page) {
  Focus(Ime::LANGUAGE_SIMPLIFIED_CHINESE);
  Ime_Composition::Instance().On_Candidates(Candidates(12, 10, 9));
  ASSERT_NE(nullptr, List());
  EXPECT_EQ(18, List()->GetRowCount());
  EXPECT_EQ(9, List()->GetTopRow());
  EXPECT_EQ(L"1: c0", Cell(0));
  EXPECT_EQ(L"0: c8", Cell(8));
  EXPECT_EQ(L"1: c9", Cell(9));
  EXPECT_EQ(L"3: c11", Cell(11));
  for (int32_t row = 12; row < 18; ++row) {
    EXPECT_EQ(L" ", Cell(row)) << row;
  }
  EXPECT_EQ(CPwImeListBox::CELL_COLOUR, List()->GetItemColour(11, 0));
  EXPECT_EQ(-1, List()->GetSelection());
  // Paging down from the last page starts again at the first; up stops there.
  Run([&](Draw_context &context) { List()->Draw(context); });
  List()->ScrollDown();
  EXPECT_EQ(0, List()->GetTopRow());
  List()->ScrollDown();
  EXPECT_EQ(9, List()->GetTopRow());
  List()->ScrollUp();
  List()->ScrollUp();
  EXPECT_EQ(0, List()->GetTopRow());
}

// Candidates chosen by key are numbered by the keys: 1 to 9, then 0.
TEST_F(Ime_Test, Chinese_Candidates_Chosen_By_Key_Carry_The_Keys_Numbers) {
  Focus(Ime::LANGUAGE_SIMPLIFIED_CHINESE);
  Ime_Candidate_List list = Candidates(7, 0, 5);
  list.keyLabels = true;
  Ime_Composition::Instance().On_Candidates(list);
  ASSERT_NE(nullptr, List());
  EXPECT_EQ(L"1: c0", Cell(0));
  EXPECT_EQ(L"5: c4", Cell(4));
  EXPECT_EQ(L"1: c5", Cell(5));
}

// A page of 17 rows labelled a to q, the cursor on its second page: the
// rows are that page's, so the row reading "q" is the candidate the key q
// chooses (the engine's page start, 17, plus q's place, 16). An engine's
// table without labels is numbered by the keys that choose it whatever its
// language.
TEST_F(Ime_Test, Rows_Follow_The_Input_Methods_Own_Page_So_Each_Label_Shown_Is_The_Key_That_Chooses_It) {
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Candidate_List list = Candidates(40, 17, 17);
  list.keyLabels = true;
  for (wchar_t label = L'a'; label <= L'q'; ++label) {
    list.labels.push_back(std::wstring(1, label));
  }
  Ime_Composition::Instance().On_Candidates(list);
  ASSERT_NE(nullptr, List());
  EXPECT_EQ(17u, List()->GetPageSize());
  EXPECT_EQ(17, List()->GetTopRow());
  EXPECT_EQ(L"a: c17", Cell(17));
  EXPECT_EQ(L"q: c33", Cell(33));
  EXPECT_EQ(51, List()->GetRowCount());
  Run([&](Draw_context &context) { List()->Draw(context); });
  EXPECT_EQ(17, List()->GetVisibleRows());

  list.labels.clear();
  Ime_Composition::Instance().On_Candidates(list);
  EXPECT_EQ(L"1: c17", Cell(17));
  EXPECT_EQ(L"0: c26", Cell(26));
  EXPECT_EQ(L"c27", Cell(27));
}

// A composition in a font taller than the list's usual header shows
// whole above the candidates: the header is a line of the font and two
// pixels either side tall, the rows start below it, and the list is that
// much taller; the composition's letters end inside the header.
TEST_F(Ime_Test, The_Composition_Above_The_Candidates_Shows_Whole_In_A_Tall_Font) {
  constexpr int32_t TALL = 24;
  std::vector<int> runs;
  for (char c = '!'; c <= 'z'; ++c) {
    runs.push_back(-1);
    runs.push_back(10);
  }
  runs.push_back(-1);
  Write_Band_Sheet("tall.tga", runs, TALL);
  files.Write("TALL.FONT", "height 24 glyph_gap 0 space_size 10 source_file tall.tga first_glyph 33");
  Font_reference *const tall = fonts.Load("TALL.FONT");
  ASSERT_NE(nullptr, tall);
  renderer.fonts["TALL.FONT"] = tall;
  box->SetFont("TALL.FONT", false);
  Focus(Ime::LANGUAGE_SIMPLIFIED_CHINESE);
  Ime_Composition::Instance().On_Candidates(Candidates(3, 0, 3));
  Ime_Composition::Instance().On_Editing(L"ni", 2, 0);
  ASSERT_NE(nullptr, List());
  Run([&](Draw_context &context) { List()->Draw(context); });
  float l = 0, t = 0, r = 0, b = 0;
  List()->GetColumns().front()->GetScreenRect(l, t, r, b);
  EXPECT_NEAR(static_cast<float>(TALL + 4), b - t, 0.01f);
  float rowsTop = 0, unused = 0;
  List()->GetBackground()->GetScreenRect(unused, rowsTop, unused, unused);
  EXPECT_NEAR(b, rowsTop, 0.01f);
  float listTop = 0, listBottom = 0;
  List()->GetScreenRect(unused, listTop, unused, listBottom);
  EXPECT_NEAR(static_cast<float>(3 * TALL + 2 * List()->GetMargin() + TALL + 4), listBottom - listTop, 0.01f);
  CQuellvaneSkin skin;
  Run([&](Draw_context &context) { skin.DrawListColumn(context, *List()->GetColumns().front()); });
  const std::vector<Recorded_Fill> letters = Glyphs_Of(CQuellvaneSkin::LIGHT);
  ASSERT_EQ(2u, letters.size());
  for (const Recorded_Fill &letter : letters) {
    EXPECT_GE(letter.t, t);
    EXPECT_LE(letter.b, b);
  }
}

TEST_F(Ime_Test, Japanese_Candidates_Are_Listed_Plainly_With_The_Input_Methods_Choice_Selected) {
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Composition::Instance().On_Candidates(Candidates(5, 3, 0));
  ASSERT_NE(nullptr, List());
  EXPECT_EQ(CPwImeListBox::DEFAULT_PAGE_SIZE, List()->GetPageSize());
  EXPECT_EQ(L"c3", Cell(3));
  EXPECT_EQ(3, List()->GetSelection());
  // The same count again rewrites the rows in place.
  Ime_Candidate_List again = Candidates(9, 1, 0);
  again.candidates[1] = L"new";
  Ime_Composition::Instance().On_Candidates(again);
  EXPECT_EQ(L"new", Cell(1));
  EXPECT_EQ(1, List()->GetSelection());
}

TEST_F(Ime_Test, A_Traditional_Chinese_Click_Types_A_Candidate_But_Not_A_Filler_Row) {
  Focus(Ime::LANGUAGE_TRADITIONAL_CHINESE);
  Ime_Composition::Instance().On_Editing(L"p", 1, 0);
  Ime_Composition::Instance().On_Candidates(Candidates(2, 0, 3));
  ASSERT_NE(nullptr, List());
  Run([&](Draw_context &context) { List()->Draw(context); });
  float l = 0, t = 0, r = 0, b = 0;
  List()->GetBackground()->GetScreenRect(l, t, r, b);
  // Rows 8 pixels high, a margin of 10 above them: the filler row is the third.
  const int32_t firstRow = static_cast<int32_t>(t) + 10 + 4;
  List()->OnLButtonDown(static_cast<int32_t>(l) + 5, firstRow + 16, 0);
  EXPECT_EQ(L"p", box->GetText());
  List()->OnLButtonDown(static_cast<int32_t>(l) + 5, firstRow + 8, 0);
  EXPECT_EQ(L"c1", box->GetText());
  EXPECT_FALSE(box->IsComposing());
  EXPECT_FALSE(List()->IsVisible());
}

TEST_F(Ime_Test, The_List_Never_Keeps_The_Focus_And_Goes_With_Its_Edit_Box) {
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Composition::Instance().On_Candidates(Candidates(3, 0, 9));
  ASSERT_NE(nullptr, List());
  application->SetFocus(List());
  EXPECT_EQ(box, application->GetFocus());
  std::erase(made, box);
  box->Destroy();
  EXPECT_EQ(nullptr, List());
  EXPECT_EQ(nullptr, Ime::Instance().GetCandidateList());
}

TEST_F(Ime_Test, The_List_Opens_Ten_Pixels_Below_The_Box_Unless_No_Font_Gives_Its_Rows_A_Height) {
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Composition::Instance().On_Candidates(Candidates(3, 0, 9));
  ASSERT_NE(nullptr, List());
  Run([&](Draw_context &context) { List()->Draw(context); });
  float l = 0, t = 0, r = 0, b = 0;
  List()->GetScreenRect(l, t, r, b);
  EXPECT_NEAR(180.0f, t, 0.01f);
  // Nine rows of 8 pixels and two margins of 10.
  EXPECT_NEAR(180.0f + 72.0f + 20.0f, b, 0.01f);
  // The widest text, "Candidates" (100 pixels), and two margins.
  EXPECT_NEAR(120.0f, r - l, 0.01f);
  EXPECT_EQ(100.0f, List()->GetMeasuredWidth());

  Ime_Composition::Instance().On_Candidates(Candidates(4, 0, 9));
  application->SetFont("NO SUCH FONT", false);
  Run([&](Draw_context &context) { List()->Draw(context); });
  EXPECT_EQ(0.0f, List()->GetMeasuredWidth());
  float l2 = 0, t2 = 0, r2 = 0, b2 = 0;
  List()->GetScreenRect(l2, t2, r2, b2);
  EXPECT_EQ((std::vector<float>{l, t, r, b}), (std::vector<float>{l2, t2, r2, b2}));
}

// The list's place on a 640 x 480 screen, 10 pixels from a box 20 high,
// 5 pixels from the screen's top and bottom: below while it fits there,
// above while it fits there, else on the side with more room as far over
// the box as the screen asks; never taller than the screen's room. Each
// bound is tried on both sides.
TEST(Ime_List_Place, The_List_Opens_Below_The_Box_Else_Above_And_Always_On_The_Screen) {
  struct Case {
    int32_t boxTop;
    int64_t height;
    int32_t top, shown;
  };
  const Case cases[] = {
      {200, 245, 230, 245},   // below: 230 + 245 = 475
      {300, 145, 330, 145},   // below: 330 + 145 = 475, though it fits above too
      {200, 246, 229, 246},   // neither: more room below (260 against 200), moved up to end at 475
      {300, 251, 39, 251},    // above: 300 - 10 - 251
      {300, 285, 5, 285},     // above: starts at 5
      {300, 286, 5, 286},     // neither: more room above (300 against 160)
      {150, 306, 169, 306},   // neither: more room below (310 against 150)
      {150, 470, 5, 470},     // the whole room
      {150, 471, 5, 470},     // taller than the room
      {100, 0x7FFFFFFFFFFF, 5, 470},
  };
  for (const Case &c : cases) {
    const CPwImeListBox::Vertical_Place place = CPwImeListBox::Place_Vertically(c.boxTop, c.boxTop + 20, c.height, 480);
    EXPECT_EQ(c.shown, place.height) << c.boxTop << " " << c.height;
    EXPECT_EQ(c.top, place.top) << c.boxTop << " " << c.height;
  }
}

// A box near the screen's foot opens its list above it.
TEST_F(Ime_Test, A_List_That_Does_Not_Fit_Below_The_Box_Opens_Above_It) {
  box->SetRectValues(150 / 800.0f, 500 / 600.0f, 350 / 800.0f, 520 / 600.0f);
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Composition::Instance().On_Candidates(Candidates(17, 0, 17));
  ASSERT_NE(nullptr, List());
  Run([&](Draw_context &context) { List()->Draw(context); });
  float l = 0, t = 0, r = 0, b = 0;
  List()->GetScreenRect(l, t, r, b);
  // Seventeen rows of 8 pixels and two margins of 10.
  EXPECT_NEAR(490.0f, b, 0.01f);
  EXPECT_NEAR(490.0f - 136.0f - 20.0f, t, 0.01f);
}

// A candidate wider than the screen ends the list 5 pixels short of the
// screen's right edge, also when the list starts right of the box.
TEST_F(Ime_Test, A_Candidate_Wider_Than_The_Screen_Keeps_The_List_On_It) {
  Focus(Ime::LANGUAGE_JAPANESE);
  Ime_Candidate_List list;
  list.candidates = {std::wstring(300, L'o')};
  Ime_Composition::Instance().On_Candidates(list);
  ASSERT_NE(nullptr, List());
  const float screenWidth = static_cast<float>(application->GetScreenWidth());
  for (const float placed : {150.0f, 260.0f}) {
    List()->PlaceAt(placed);
    List()->SetCandidates(list);
    Run([&](Draw_context &context) { List()->Draw(context); });
    float l = 0, t = 0, r = 0, b = 0;
    List()->GetScreenRect(l, t, r, b);
    EXPECT_NEAR(placed, l, 0.01f);
    EXPECT_NEAR(screenWidth - 5.0f, r, 1.0f) << placed;
  }
}

}  // namespace

}  // namespace cpwimelistbox_test
