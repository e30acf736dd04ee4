#include "PelmWindows/CPwImeListBox.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwListBackground.h"
#include "PelmWindows/CPwListColumn.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Ime.h"
#include "PelmWindows/Ime_Candidate_List.h"
#include "PelmWindows/Ime_Composition.h"
#include "platform/Input_Method.h"
#include "v/Font_System/Base_font.h"
#include "v/Font_System/Font_reference.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Room kept above and below the composition shown over the candidates,
// within the header's frame.
constexpr int32_t COMPOSITION_PADDING = 2;
// A candidate row of Traditional Chinese reads "n: text"; the text starts
// after this many characters.
constexpr size_t NUMBER_PREFIX = 3;

// "n: candidate": n is the candidate's label where the input method gives
// one; else, where the input method chooses by key, the key that chooses
// it (1 to 9, then 0, from its page's start; none past the tenth), as the
// desktop's own panel numbers a table without labels; else in Chinese its
// place on the page counted from 1 with the page's last numbered 0; else
// nothing.
std::wstring Numbered(const size_t index, const Ime_Candidate_List &list, const uint32_t pageSize,
                      const bool chinese, const std::wstring &candidate) {
  const size_t place = list.pageSize != 0 ? index % list.pageSize : index;
  if (!list.labels.empty()) {
    return place < list.labels.size() ? Ime_Composition::One_Line(list.labels[place]) + L": " + candidate
                                      : candidate;
  }
  if (list.keyLabels) {
    return place < 10 ? std::to_wstring((place + 1) % 10) + L": " + candidate : candidate;
  }
  if (!chinese) {
    return candidate;
  }
  return std::to_wstring((index + 1) % pageSize) + L": " + candidate;
}

}  // namespace

CPwImeListBox::CPwImeListBox() {
  SetName("IME List Box");
  ShowScrollBar(true);
  SetScrollBarWidth(SCROLL_BAR_WIDTH);
}

bool CPwImeListBox::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwListBox::IsKindOf(idLow, idHigh);
}

void CPwImeListBox::OnCreate() {
  CPwListBox::OnCreate();
  if (editBox != nullptr) {
    Set_Font_Pointer(editBox->GetFont());
  }
  if (GetColumns().empty()) {
    AddColumn(L"Candidates", 1.0f);
  }
  SetSkin(CPwSkinManager::Instance().FindSkin(CQuellvaneSkin::ID), true);
}

int32_t CPwImeListBox::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  const int32_t result = CPwListBox::OnNotify(sender, event);
  if (event == EVENT_DESTROYED && sender == editBox && editBox != nullptr) {
    // The list belongs to its edit box: it goes with it, so that nothing
    // is left pointing at the box.
    editBox = nullptr;
    Ime_Composition::Instance().Close_Candidates();
  }
  return result;
}

void CPwImeListBox::AttachToFocus() {
  CPwWidget *const focus = CPwApplication::Instance().GetFocus();
  if (focus == nullptr || !focus->IsKindOf(CPwEditBox::ID_LOW, CPwEditBox::ID_HIGH)) {
    return;
  }
  if (editBox != nullptr) {
    editBox->Unobserve(this);
  }
  editBox = static_cast<CPwEditBox *>(focus);
  editBox->Observe(this);
  if (CPwWidget *const parent = editBox->GetParent()) {
    parent->AddChild(this);
    parent->BringChildToFront(this);
  }
}

void CPwImeListBox::SetCandidates(const Ime_Candidate_List &list) {
  const Ime &ime = Ime::Instance();
  const bool chinese = ime.IsChinese();
  const size_t count = list.candidates.size();
  const bool rebuild = chinese || static_cast<size_t>(GetRowCount()) != count;
  if (rebuild) {
    while (GetRowCount() > 0) {
      DeleteRow(GetRowCount() - 1);
    }
  }
  pageSize = list.pageSize != 0 ? list.pageSize : DEFAULT_PAGE_SIZE;
  if (pageSize > MAX_PAGE_SIZE) {
    // Rows follow the input method's own pages, whatever their size, so
    // that a row's label is the key that chooses it; a page larger than
    // the table holds only the candidates there are.
    pageSize = static_cast<uint32_t>(std::clamp<size_t>(count, 1, pageSize));
  }
  const uint32_t pageStart = pageSize * (list.selection / pageSize);
  candidateCount = pageStart < count ? static_cast<int32_t>(std::min<size_t>(count, INT32_MAX)) : 0;

  if (pageStart < count) {
    for (size_t j = 0; j < count; ++j) {
      const std::wstring candidate = Ime_Composition::One_Line(list.candidates[j].substr(0, MAX_CANDIDATE));
      Fill_Row(j, rebuild, Numbered(j, list, pageSize, chinese, candidate));
      if (ime.GetLanguage() == Ime::LANGUAGE_JAPANESE && j == list.selection) {
        SetSelection(static_cast<int32_t>(j));
      }
    }
  }
  // Whole pages only: the last one is filled up with blank rows.
  const size_t rows = static_cast<size_t>(GetRowCount());
  const size_t paddedRows = (rows + pageSize - 1) / pageSize * pageSize;
  for (size_t k = rows; k < paddedRows; ++k) {
    Fill_Row(k, true, L" ");
  }

  Set_Top_Row(static_cast<int32_t>(pageStart));
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  for (int32_t row = 0; row < GetRowCount(); ++row) {
    for (size_t column = 0; column < GetColumns().size(); ++column) {
      SetItemColour(row, static_cast<int32_t>(column), CELL_COLOUR);
    }
  }
  measuredWidth = 0.0f;
}

void CPwImeListBox::Fill_Row(const size_t index, const bool rebuild, const std::wstring &text) {
  if (rebuild) {
    AddRow(text, nullptr);
  } else {
    SetItemText(static_cast<int32_t>(index), 0, text);
  }
}

void CPwImeListBox::SetComposition(const std::wstring &text) {
  if (!GetColumns().empty()) {
    CPwListColumn *const column = GetColumns().front();
    column->SetTitle(Ime_Composition::One_Line(text.substr(0, MAX_COMPOSITION)));
    column->Show(true);
  }
  ShowHeaders(true);
  measuredWidth = 0.0f;
}

void CPwImeListBox::PlaceAt(const float screenX) {
  const CPwWidget *const parent = GetParent();
  const float parentLeft = parent != nullptr ? parent->GetScreenLeft() : 0.0f;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  const int32_t newLeft = static_cast<int32_t>(screenX - parentLeft);
  // Keeps its width.
  SetLeft(newLeft, EDGE_FROM_NEAR);
  SetRight(newLeft + static_cast<int32_t>(right - left), EDGE_FROM_NEAR);
}

void CPwImeListBox::Draw(Draw_context &context) {
  if (measuredWidth == 0.0f) {
    Size_And_Place(context);
  }
  CPwListBox::Draw(context);
}

CPwImeListBox::Vertical_Place CPwImeListBox::Place_Vertically(const int32_t boxTop, const int32_t boxBottom,
                                                              const int64_t height, const int32_t screenHeight) {
  // The list's frame reaches a pixel past its edges: it keeps the margin
  // from the screen's top and bottom. A list taller than that room is cut
  // to it, and its scroll bar shows.
  const int32_t first = SCREEN_MARGIN;
  const int32_t last = screenHeight - SCREEN_MARGIN;
  const int32_t shown = static_cast<int32_t>(std::clamp<int64_t>(height, 0, std::max(last - first, 0)));
  const int32_t below = boxBottom + GAP_BELOW_EDIT_BOX;
  const int32_t above = boxTop - GAP_BELOW_EDIT_BOX - shown;
  if (below + shown <= last) {
    return {below, shown};
  }
  if (above >= first) {
    return {above, shown};
  }
  // It fits on neither side: on the side with more room, moved as far
  // over the box as the screen's edge asks.
  return {screenHeight - boxBottom >= boxTop ? last - shown : first, shown};
}

void CPwImeListBox::Size_And_Place(Draw_context &context) {
  Font_reference *const font = GetDrawingFont();
  const CPwWidget *const parent = GetParent();
  // Rows are measured in lines of the font: without one there is nothing
  // to size by.
  if (editBox == nullptr || parent == nullptr || font == nullptr || font->font == nullptr ||
      font->font->Line_Height() <= 0) {
    return;
  }
  const CPwApplication &application = CPwApplication::Instance();
  const float screenWidth = static_cast<float>(application.GetScreenWidth());
  const float screenHeight = static_cast<float>(application.GetScreenHeight());
  context.Set_Font(font);
  float widest = 0.0f;
  float lastHeight = 0.0f;
  const auto measure = [&](const std::wstring &text) {
    float width = 0.0f;
    context.Measure_Plain_Text(width, lastHeight, text);
    widest = std::max(widest, width);
  };
  const CPwListColumn *const column = GetColumns().empty() ? nullptr : GetColumns().front();
  if (column != nullptr) {
    measure(column->GetTitle());
  }
  for (int32_t row = 0; row < GetRowCount(); ++row) {
    if (const std::wstring *const text = GetItemText(row, 0)) {
      measure(*text);
    }
  }
  const float measured = widest * screenWidth;
  const int32_t textHeight = static_cast<int32_t>(lastHeight * screenHeight);
  const int32_t margin = GetMargin();

  float boxLeft = 0.0f, boxTop = 0.0f, boxRight = 0.0f, boxBottom = 0.0f;
  editBox->GetScreenRect(boxLeft, boxTop, boxRight, boxBottom);
  const int32_t header = column != nullptr && column->IsVisible() ? Header_Height() : 0;
  const int64_t wanted = static_cast<int64_t>(pageSize) * textHeight + 2 * margin + header;
  const Vertical_Place place =
      Place_Vertically(static_cast<int32_t>(boxTop), static_cast<int32_t>(boxBottom), wanted,
                       static_cast<int32_t>(screenHeight));
  const int32_t top = place.top - static_cast<int32_t>(parent->GetScreenTop());
  const int32_t bottom = top + place.height;
  // The scroll bar shows when the rows do not all fit the new height.
  const int32_t fitting = (bottom - top - 2 * margin - header) / font->font->Line_Height();
  float width = static_cast<float>(2 * margin) + measured;
  if (GetRowCount() > 0 && GetRowCount() > fitting) {
    width += static_cast<float>(SCROLL_BAR_WIDTH);
  }
  // Kept on the screen from wherever its left edge was placed (under the
  // part being converted, right of the box's own left edge).
  const float listLeft = std::max(boxLeft, GetScreenLeft());
  if (width + listLeft >= screenWidth) {
    width = screenWidth - static_cast<float>(SCREEN_MARGIN) - listLeft;
  }
  // The width runs from wherever the list's left edge was placed.
  const int32_t left = static_cast<int32_t>(GetScreenLeft() - parent->GetScreenLeft());
  SetTop(top, EDGE_FROM_NEAR);
  SetBottom(bottom, EDGE_FROM_NEAR);
  SetRight(left + static_cast<int32_t>(width), EDGE_FROM_NEAR);
  measuredWidth = measured;
}

int32_t CPwImeListBox::Header_Height() const {
  const Font_reference *const font = GetDrawingFont();
  const int32_t line = font != nullptr && font->font != nullptr ? font->font->Line_Height() : 0;
  return std::max(HEADER_HEIGHT, line + 2 * COMPOSITION_PADDING);
}

void CPwImeListBox::Layout() {
  CPwListBox::Layout();
  const int32_t header = Header_Height();
  if (!AreHeadersShown() || GetBackground() == nullptr || header == HEADER_HEIGHT) {
    return;
  }
  for (CPwListColumn *const column : GetColumns()) {
    column->SetBottom(header, EDGE_FROM_NEAR);
  }
  GetBackground()->SetTop(header, EDGE_FROM_NEAR);
  if (GetScrollBar() != nullptr) {
    GetScrollBar()->SetTop(header + 1, EDGE_FROM_NEAR);
  }
}

void CPwImeListBox::OnSetFocus(CPwWidget *const previous) { CPwApplication::Instance().SetFocus(previous); }

void CPwImeListBox::OnLButtonDown(const int32_t x, const int32_t y, uint32_t) {
  platform::Input_Method &inputMethod = platform::Input_Method::Instance();
  if (inputMethod.Is_Taking_Keys()) {
    // The desktop's input method chooses the row's candidate (a row is
    // its candidate's index); filler rows choose nothing. Its Chinese
    // engines confirm the candidate under their cursor with Space, the
    // others with Return.
    const int32_t row = Row_Under(x, y);
    if (row >= 0 && row < candidateCount) {
      inputMethod.Choose(static_cast<uint32_t>(row), Ime::Instance().IsChinese()
                                                        ? platform::Input_Method::KEYSYM_SPACE
                                                        : platform::Input_Method::KEYSYM_RETURN);
    }
    return;
  }
  if (Ime::Instance().GetLanguage() != Ime::LANGUAGE_TRADITIONAL_CHINESE) {
    return;
  }
  const std::wstring *const cell = GetItemText(Row_Under(x, y), 0);
  // Filler rows, and numbers without a candidate.
  if (cell == nullptr || cell->size() <= NUMBER_PREFIX || cell->front() == L' ') {
    return;
  }
  const std::wstring picked = cell->substr(NUMBER_PREFIX);
  Ime_Composition::Instance().Insert_Text(picked);
  // The input method closes its candidates once the pick is typed; the
  // list is ended at the next composition, not inside its own click.
  Show(false);
}

int32_t CPwImeListBox::ScrollUp() {
  if (platform::Input_Method::Instance().Is_Taking_Keys()) {
    // The input method pages and sends the new page.
    platform::Input_Method::Instance().Page(false);
    return 0;
  }
  if (!Ime::Instance().IsChinese()) {
    return CPwListBox::ScrollUp();
  }
  const int32_t top = std::max(0, GetTopRow() - static_cast<int32_t>(pageSize));
  Set_Top_Row(top);
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  return 0;
}

int32_t CPwImeListBox::ScrollDown() {
  if (platform::Input_Method::Instance().Is_Taking_Keys()) {
    platform::Input_Method::Instance().Page(true);
    return 0;
  }
  if (!Ime::Instance().IsChinese()) {
    return CPwListBox::ScrollDown();
  }
  int32_t top = GetTopRow() + static_cast<int32_t>(pageSize);
  // Past the last page the candidates start again from the first.
  if (top >= GetRowCount() || top + GetVisibleRows() > GetRowCount()) {
    top = 0;
  }
  Set_Top_Row(top);
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  return 0;
}
