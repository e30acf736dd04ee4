/*
 * Tests one edit box, mostly by calling its key and character handlers directly and comparing the
 * text and the caret afterwards; the focus and click tests go through the application instead.
 * Each test gets a new box, but the application, the input method and SDL's modifier state are
 * shared by the whole process. The fixture therefore clears the focus before and after each test
 * and puts the rest back when a test ends.
 */
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/Ime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace cpweditbox_test {

namespace {

constexpr uint32_t BACKSPACE = 8, END = 35, HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, DEL = 46;

// A widget that counts the left presses it is given.
class Press_Counter : public CPwWidget {
 public:
  // It overrides the handler without passing the press on, so the count is its only effect.
  void OnLButtonDown(int32_t, int32_t, uint32_t) override { ++presses; }
  int presses = 0;
};

class Edit_Box_Test : public testing::Test {
 protected:
  void SetUp() override {
    application.SetFocus(nullptr);
    application.AddChild(box);
    box->SetRectValues(0.1f, 0.1f, 0.4f, 0.15f);
    box->Show(true);
  }
  void TearDown() override {
    // These settings outlive the box; a Control key or a language left behind would change the
    // results of later tests.
    SDL_SetModState(KMOD_NONE);
    Ime::Instance().SetCandidateList(nullptr);
    Ime::Instance().SetLanguage(Ime::LANGUAGE_OTHER);
    // A test that destroys the box itself sets the pointer to null, so that it is not destroyed
    // twice.
    if (box != nullptr) {
      box->Destroy();
    }
    application.SetFocus(nullptr);
  }
  // This bypasses the application, so the box needs no focus to receive the characters.
  void Type(const std::wstring &characters) {
    for (const wchar_t c : characters) {
      box->OnChar(c, 1);
    }
  }
  // The text with the caret at the index.
  void Start(const std::wstring &text, int32_t caret) {
    // The text goes first because the caret is bounded by the length of the current text: with
    // "ab" still in the box, an index of 4 would end up as 2.
    box->SetText(text);
    box->SetCaretPos(caret);
  }

  CPwApplication &application = Test_Application();
  CPwEditBox *box = new CPwEditBox;
};

TEST_F(Edit_Box_Test, KeysEditAndMoveTheCaret) {
  struct Case {
    const wchar_t *text;
    int32_t caret;
    uint32_t key;
    bool control;
    const wchar_t *expectedText;
    int32_t expectedCaret;
  };
  // Both ends are tried, where a key has nothing to delete or nowhere to go. Up and Down act as
  // Left and Right, Control makes Left and Right jump to the ends, and a letter's key (65) does
  // nothing because text arrives through OnChar.
  const Case cases[] = {
      {L"abcd", 2, BACKSPACE, false, L"acd", 1}, {L"abcd", 0, BACKSPACE, false, L"abcd", 0},
      {L"abcd", 2, DEL, false, L"abd", 2},       {L"abcd", 4, DEL, false, L"abcd", 4},
      {L"abcd", 2, HOME, false, L"abcd", 0},     {L"abcd", 2, END, false, L"abcd", 4},
      {L"abcd", 2, LEFT, false, L"abcd", 1},     {L"abcd", 2, UP, false, L"abcd", 1},
      {L"abcd", 0, LEFT, false, L"abcd", 0},     {L"abcd", 2, RIGHT, false, L"abcd", 3},
      {L"abcd", 2, DOWN, false, L"abcd", 3},     {L"abcd", 4, RIGHT, false, L"abcd", 4},
      {L"abcd", 2, LEFT, true, L"abcd", 0},      {L"abcd", 2, RIGHT, true, L"abcd", 4},
      {L"abcd", 2, 65, false, L"abcd", 2},
  };
  for (const Case &c : cases) {
    Start(c.text, c.caret);
    // OnKeyDown is not told about Control, so the modifier state has to be set before the key is
    // pressed.
    SDL_SetModState(c.control ? KMOD_LCTRL : KMOD_NONE);
    box->OnKeyDown(c.key, 1);
    EXPECT_EQ(c.expectedText, box->GetText()) << c.key << " at " << c.caret;
    EXPECT_EQ(c.expectedCaret, box->GetCaretPos()) << c.key << " at " << c.caret << " ctrl " << c.control;
  }
}

TEST_F(Edit_Box_Test, TypedCharactersGoInAtTheCaretAndControlCharactersAreDropped) {
  Start(L"ad", 1);
  // Only b and c go in, which moves the caret from 1 to 3; the three control characters neither
  // appear nor move it.
  Type(L"bc\x1F\r\t");
  EXPECT_EQ(L"abcd", box->GetText());
  EXPECT_EQ(3, box->GetCaretPos());
  // The space (0x20) comes right after the highest control character dropped above (0x1F), so it
  // marks the edge of what is accepted.
  box->OnChar(L' ', 1);
  EXPECT_EQ(L"abc d", box->GetText());
}

// A character past U+FFFF is one character; what no name may hold is
// dropped as the controls are, whatever the filter.
TEST_F(Edit_Box_Test, CharactersPastTheBasicPlaneStayWholeAndWhatNoNameHoldsIsDropped) {
  Start(L"", 0);
  // Surrogate halves typed one by one are dropped too; they are not joined into a character.
  Type(L"x\U0001F600y\U00020000\xD83D\xDE00\xFFFE\xFFFF\x2028\x2029\x202E\x2066\x200F\x9B");
  EXPECT_EQ(L"x\U0001F600y\U00020000", box->GetText());
  // The four kept characters count one place each, whatever their code.
  EXPECT_EQ(4, box->GetCaretPos());
  // Two steps left bring the caret from 4 to 2, just after the first emoji, which Backspace then
  // removes.
  box->OnKeyDown(LEFT, 1);
  box->OnKeyDown(LEFT, 1);
  box->OnKeyDown(BACKSPACE, 1);
  EXPECT_EQ(L"xy\U00020000", box->GetText()) << "one key removes the whole character";
}

TEST_F(Edit_Box_Test, FiltersRefuseWhatPathsAndFileNamesCannotHold) {
  struct Case {
    int32_t mode;
    const wchar_t *before;
    wchar_t typed;
    bool accepted;
  };
  // A leading dot is refused in a file name but accepted in a path, which may also hold the
  // separators and the colon. Mode 3 is none of the named filters and refuses even a plain letter.
  const Case cases[] = {
      {CPwEditBox::FILTER_ANY, L"", L'*', true},          {CPwEditBox::FILTER_PATH, L"", L'.', true},
      {CPwEditBox::FILTER_PATH, L"a", L'/', true},        {CPwEditBox::FILTER_PATH, L"a", L':', true},
      {CPwEditBox::FILTER_PATH, L"a", L'\\', true},       {CPwEditBox::FILTER_PATH, L"a", L'"', false},
      {CPwEditBox::FILTER_PATH, L"a", L'*', false},       {CPwEditBox::FILTER_PATH, L"a", L'<', false},
      {CPwEditBox::FILTER_PATH, L"a", L'>', false},       {CPwEditBox::FILTER_PATH, L"a", L'?', false},
      {CPwEditBox::FILTER_PATH, L"a", L'|', false},       {CPwEditBox::FILTER_FILE_NAME, L"", L'.', false},
      {CPwEditBox::FILTER_FILE_NAME, L"a", L'.', true},   {CPwEditBox::FILTER_FILE_NAME, L"a", L'/', false},
      {CPwEditBox::FILTER_FILE_NAME, L"a", L':', false},  {CPwEditBox::FILTER_FILE_NAME, L"a", L'\\', false},
      {CPwEditBox::FILTER_FILE_NAME, L"a", L'"', false},  {CPwEditBox::FILTER_FILE_NAME, L"a", L'|', false},
      {CPwEditBox::FILTER_FILE_NAME, L"a", L'b', true},   {3, L"a", L'b', false},
  };
  for (const Case &c : cases) {
    box->SetFilterMode(c.mode);
    Start(c.before, static_cast<int32_t>(std::wstring(c.before).size()));
    box->OnChar(c.typed, 1);
    // Acceptance is judged by whether the text grew, so one check serves every filter.
    EXPECT_EQ(c.accepted, box->GetText().size() > std::wstring(c.before).size())
        << "mode " << c.mode << " '" << static_cast<char>(c.typed) << "' after " << std::wstring(c.before).size();
  }
}

TEST_F(Edit_Box_Test, AFullBoxRefusesTypingButBackspaceStillWorks) {
  box->SetMaxLength(3);
  Type(L"abcd");
  EXPECT_EQ(L"abc", box->GetText());
  // Deleting makes room again: "abc" becomes "ab", and the x then fits.
  box->OnKeyDown(BACKSPACE, 1);
  box->OnChar(L'x', 1);
  EXPECT_EQ(L"abx", box->GetText());
  // The limit counts the UTF-16 units a file or message gives the text: a
  // character past U+FFFF takes two.
  box->SetText(L"a");
  // The a takes one unit and the first emoji two, which fills the limit of 3; the second emoji
  // would need 5.
  Type(L"\U0001F600\U0001F600");
  EXPECT_EQ(L"a\U0001F600", box->GetText());
  // One unit is still free, but the emoji needs two, so it is refused whole and not split.
  box->SetText(L"ab");
  Type(L"\U0001F600");
  EXPECT_EQ(L"ab", box->GetText());
}

TEST_F(Edit_Box_Test, ADisabledBoxIgnoresEveryKeyAndCharacter) {
  Start(L"abc", 1);
  box->Enable(false);
  box->OnChar(L'x', 1);
  // From the middle of "abc" each of these keys would change the text or the caret of an enabled
  // box.
  for (const uint32_t key : {BACKSPACE, DEL, HOME, END, LEFT, RIGHT}) {
    box->OnKeyDown(key, 1);
  }
  EXPECT_EQ(L"abc", box->GetText());
  EXPECT_EQ(1, box->GetCaretPos());
}

TEST_F(Edit_Box_Test, EveryTextChangeKeepsTheCaretInsideTheText) {
  Start(L"abcdef", 6);
  box->SetText(L"xy");
  EXPECT_EQ(2, box->GetCaretPos()) << "a caret at the end follows the end";
  box->SetText(L"wxyz");
  EXPECT_EQ(4, box->GetCaretPos());

  Start(L"abcdef", 4);
  box->SetText(L"abcdefgh");
  EXPECT_EQ(4, box->GetCaretPos()) << "a caret inside keeps its index";
  box->SetText(L"ab");
  EXPECT_EQ(2, box->GetCaretPos()) << "a caret beyond the new end comes back to it";
  // Backspace right after the text shrank shows that the corrected caret is a usable index.
  box->OnKeyDown(BACKSPACE, 1);
  EXPECT_EQ(L"a", box->GetText());

  Start(L"abcdef", 5);
  box->SetMaxLength(3);
  box->ApplyMaxLength();
  EXPECT_EQ(L"abc", box->GetText());
  EXPECT_EQ(3, box->GetCaretPos());

  box->SetTextFormat(L"%ls-%u", L"n", 7u);
  EXPECT_EQ(L"n-7", box->GetText());
  // Positions outside the text are brought to the nearest end: -5 to 0, and 99 to 3, the length of
  // "n-7".
  box->SetCaretPos(-5);
  EXPECT_EQ(0, box->GetCaretPos());
  box->SetCaretPos(99);
  EXPECT_EQ(3, box->GetCaretPos());
}

TEST_F(Edit_Box_Test, TextSettersConvertAndBoundTheirInput) {
  // The largest 32-bit unsigned value would come out as -1 if it were formatted as signed.
  box->SetNumber(4294967295u);
  EXPECT_EQ(L"4294967295", box->GetText());
  box->SetTextAnsi("caf\xE9");
  EXPECT_EQ(L"caf\u00E9", box->GetText());
  // Null leaves the earlier text as it was; it does not clear the box.
  box->SetTextAnsi(nullptr);
  EXPECT_EQ(L"caf\u00E9", box->GetText());
  const std::wstring longText(600, L'q');
  // The 600 characters are cut at MAX_FORMATTED_TEXT, while the 511 below go in whole.
  box->SetTextFormat(L"%ls", longText.c_str());
  EXPECT_EQ(CPwEditBox::MAX_FORMATTED_TEXT, box->GetText().size());
  box->SetTextFormat(L"%ls", std::wstring(511, L'r').c_str());
  EXPECT_EQ(511u, box->GetText().size());
  box->SetComposing(true);
  // Clearing also ends a composition, which would otherwise go on refusing to give up the focus.
  box->Clear();
  EXPECT_EQ(L"", box->GetText());
  EXPECT_FALSE(box->IsComposing());
  EXPECT_EQ(0, box->GetCaretPos());
}

TEST_F(Edit_Box_Test, TheFocusMovesTheCaretAndOpensTheInputMethodWhileHeld) {
  // The caret starts at 1, so that both the move to the end on gaining the focus and the move to 0
  // on losing it can be seen.
  Start(L"abc", 1);
  application.SetFocus(box);
  EXPECT_EQ(3, box->GetCaretPos());
  EXPECT_TRUE(Ime::Instance().IsOpen());
  application.SetFocus(nullptr);
  EXPECT_EQ(0, box->GetCaretPos());
  EXPECT_FALSE(Ime::Instance().IsOpen());
}

TEST_F(Edit_Box_Test, DestroyingABoxWithoutTheFocusLeavesTheInputMethodOpen) {
  CPwEditBox *const other = new CPwEditBox;
  application.AddChild(other);
  application.SetFocus(box);
  // The boxes share one input method, so only the box holding the focus may close it when it is
  // destroyed.
  other->Destroy();
  EXPECT_TRUE(Ime::Instance().IsOpen());
  box->Destroy();
  box = nullptr;
  EXPECT_FALSE(Ime::Instance().IsOpen());
}

TEST_F(Edit_Box_Test, AComposingBoxRefusingTheFocusSwallowsTheClick) {
  Press_Counter *const other = new Press_Counter;
  application.AddChild(other);
  other->SetRectValues(0.5f, 0.5f, 0.6f, 0.6f);
  other->Show(true);
  // The cursor stays over the other widget for both clicks; only the state of the composing box
  // decides whether a press gets there.
  Test_Renderer().cursorX = 440.0f;
  Test_Renderer().cursorY = 330.0f;
  application.SetFocus(box);
  box->SetComposing(true);

  application.OnMessage(CPwApplication::WM_LBUTTONDOWN, CPwWidget::KEY_FLAG_LEFT, 0);
  application.OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  // The press is lost altogether: it neither moves the focus nor reaches the widget under the
  // cursor.
  EXPECT_EQ(0, other->presses);
  EXPECT_EQ(box, application.GetFocus());

  // Toward its candidate list the focus may go; a Chinese input method
  // never holds it.
  Ime::Instance().SetCandidateList(other);
  EXPECT_TRUE(box->Accepts(CPwWidget::KIND_LOSE_FOCUS));
  Ime::Instance().SetCandidateList(nullptr);
  // The box is still composing and the candidate list is gone again, so only the language lets
  // this click through.
  Ime::Instance().SetLanguage(Ime::LANGUAGE_SIMPLIFIED_CHINESE);
  application.OnMessage(CPwApplication::WM_LBUTTONDOWN, CPwWidget::KEY_FLAG_LEFT, 0);
  application.OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(1, other->presses);

  box->SetComposing(false);
  EXPECT_TRUE(box->Accepts(CPwWidget::KIND_LOSE_FOCUS));
  other->Destroy();
}

}  // namespace

}  // namespace cpweditbox_test
