#include "PelmWindows/Ime_Composition.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwImeListBox.h"
#include "PelmWindows/Ime.h"
#include "PelmWindows/Ime_Candidate_List.h"
#include "core/Diagnostic_Trace.h"

#include <algorithm>

namespace {

// Attributes of composed characters: the part the input method is
// converting, and the rest typed so far.
constexpr uint8_t ATTRIBUTE_INPUT = 0;
constexpr uint8_t ATTRIBUTE_TARGET = 1;

// Characters that would break a row or a line, or that typing never puts
// in a box: the controls, and the line and paragraph separators.
bool Is_Line_Breaking(const wchar_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

Ime_Composition &Ime_Composition::Instance() {
  static Ime_Composition composition;
  return composition;
}

CPwEditBox *Ime_Composition::Focused_Edit_Box() const {
  CPwWidget *const focus = CPwApplication::Instance().GetFocus();
  if (focus == nullptr || !focus->IsKindOf(CPwEditBox::ID_LOW, CPwEditBox::ID_HIGH)) {
    return nullptr;
  }
  return static_cast<CPwEditBox *>(focus);
}

CPwImeListBox *Ime_Composition::Candidate_List() const {
  return static_cast<CPwImeListBox *>(Ime::Instance().GetCandidateList());
}

std::wstring Ime_Composition::One_Line(const std::wstring_view text) {
  std::wstring line(text);
  for (wchar_t &c : line) {
    if (Is_Line_Breaking(c)) {
      c = L' ';
    }
  }
  return line;
}

void Ime_Composition::On_Editing(const std::wstring &text, const int32_t cursor, const int32_t selectionLength,
                                 const std::vector<uint8_t> &attributes) {
  CPwEditBox *const editBox = Focused_Edit_Box();
  if (editBox == nullptr) {
    Abandon();
    return;
  }
  if (text.empty()) {
    if (composing) {
      End(*editBox, false);
    }
    return;
  }
  if (!composing) {
    Begin(*editBox);
  }
  const std::wstring shown = One_Line(std::wstring_view(text).substr(0, MAX_SHOWN));
  std::vector<uint8_t> marks;
  if (!attributes.empty()) {
    marks.assign(attributes.begin(), attributes.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min(attributes.size(), shown.size())));
    marks.resize(shown.size(), ATTRIBUTE_INPUT);
  } else {
    marks.assign(shown.size(), ATTRIBUTE_INPUT);
    const size_t targetStart = std::min(static_cast<size_t>(std::max(cursor, 0)), shown.size());
    const size_t targetEnd =
        std::min(targetStart + static_cast<size_t>(std::max(selectionLength, 0)), shown.size());
    std::fill(marks.begin() + static_cast<std::ptrdiff_t>(targetStart),
              marks.begin() + static_cast<std::ptrdiff_t>(targetEnd), ATTRIBUTE_TARGET);
  }
  Show(*editBox, shown, std::move(marks), false);
  if (CPwImeListBox *const list = Candidate_List()) {
    list->SetComposition(shown);
  }
}

void Ime_Composition::Before_Typed_Text() { Remove(); }

void Ime_Composition::Remove() {
  CPwEditBox *const editBox = Focused_Edit_Box();
  if (composing && editBox != nullptr) {
    End(*editBox, false);
  } else {
    Abandon();
  }
}

void Ime_Composition::Complete() {
  CPwEditBox *const editBox = Focused_Edit_Box();
  if (composing && editBox != nullptr) {
    End(*editBox, true);
  } else {
    // The box it was shown in is gone or no longer focused.
    Abandon();
  }
}

void Ime_Composition::Abandon() {
  if (CPwEditBox *const editBox = Focused_Edit_Box(); composing && editBox != nullptr) {
    Keep_Shown(*editBox);
    editBox->SetComposing(false);
  }
  composing = false;
  shownLength = 0;
}

void Ime_Composition::Insert_Text(const std::wstring &text) {
  CPwEditBox *const editBox = Focused_Edit_Box();
  if (editBox == nullptr) {
    return;
  }
  if (!composing) {
    Begin(*editBox);
  }
  // A picked candidate is a result: kept, without the characters typing
  // never puts in a box, as far as the box's length limit leaves room (the
  // text after it stays); the box showed where the limit fell.
  std::wstring typed;
  for (const wchar_t c : text) {
    if (!Is_Line_Breaking(c) && typed.size() < MAX_SHOWN) {
      typed.push_back(c);
    }
  }
  Keep_Within_Room(*editBox, typed);
  Show(*editBox, typed, std::vector<uint8_t>(typed.size(), ATTRIBUTE_INPUT), true);
  composing = false;
  shownLength = 0;
  editBox->SetComposing(false);
}

void Ime_Composition::Keep_Within_Room(const CPwEditBox &editBox, std::wstring &typed) {
  // The room is counted in the UTF-16 units of the fixed fields the text
  // goes into, as typing counts it.
  if (const size_t fitting = CPwEditBox::Characters_Within(typed, editBox.Composition_Room());
      fitting < typed.size()) {
    Diagnostic_Trace("input method: %zu characters past the box's limit of %u are not typed\n",
                     typed.size() - fitting, editBox.GetMaxLength());
    typed.resize(fitting);
  }
}

void Ime_Composition::On_Candidates(const Ime_Candidate_List &candidates) {
  const Ime &ime = Ime::Instance();
  if (!ime.IsOpen() || !ime.Shows_Candidates() || candidates.candidates.empty() || Focused_Edit_Box() == nullptr) {
    return;
  }
  CPwImeListBox *list = Candidate_List();
  if (list == nullptr) {
    list = new CPwImeListBox;
    Ime::Instance().SetCandidateList(list);
    list->AttachToFocus();
  }
  list->SetCandidates(candidates);
  list->Show(true);
}

void Ime_Composition::Close_Candidates() {
  CPwImeListBox *const list = Candidate_List();
  if (list == nullptr) {
    return;
  }
  Ime::Instance().SetCandidateList(nullptr);
  list->Destroy();
}

void Ime_Composition::Begin(CPwEditBox &editBox) {
  // A list left hidden by a pick belongs to the composition before.
  if (const CPwImeListBox *const list = Candidate_List(); list != nullptr && !list->IsVisible()) {
    Close_Candidates();
  }
  composing = true;
  shownLength = 0;
  editBox.SetComposing(true);
}

void Ime_Composition::End(CPwEditBox &editBox, const bool keepText) {
  if (keepText) {
    Keep_Shown(editBox);
  } else {
    Show(editBox, std::wstring(), {}, false);
  }
  composing = false;
  shownLength = 0;
  editBox.SetComposing(false);
  Close_Candidates();
}

void Ime_Composition::Keep_Shown(CPwEditBox &editBox) {
  const std::wstring &old = editBox.GetText();
  const size_t start = std::min(static_cast<size_t>(std::max(editBox.GetCompositionStart(), 0)), old.size());
  std::wstring kept = old.substr(start, std::min(shownLength, old.size() - start));
  Keep_Within_Room(editBox, kept);
  Show(editBox, kept, std::vector<uint8_t>(kept.size(), ATTRIBUTE_INPUT), false);
}

void Ime_Composition::Show(CPwEditBox &editBox, const std::wstring &text, std::vector<uint8_t> attributes,
                           const bool limit) {
  // The box's text may have changed under the composition: the part
  // replaced never reaches past its end.
  const std::wstring &old = editBox.GetText();
  const size_t start = std::min(static_cast<size_t>(std::max(editBox.GetCompositionStart(), 0)), old.size());
  const size_t replaced = std::min(shownLength, old.size() - start);
  editBox.SetText(old.substr(0, start) + text + old.substr(start + replaced));
  if (limit) {
    editBox.ApplyMaxLength();
  }
  editBox.SetCompositionAttributes(std::move(attributes));
  shownLength = text.size();
  editBox.SetCaretPos(static_cast<int32_t>(start + text.size()));
}
