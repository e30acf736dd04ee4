/*
 * Keeps rows of cells in step with a vector of columns, and draws, scrolls and selects them. Draw
 * measures the rows area into visibleRows; the scroll bar's range, hit testing, page keys and
 * EnsureVisible then work from that figure, so between draws they use the last one measured. The
 * rows on show run from topRow to topRow + visibleRows inclusive, one more than visibleRows says,
 * and the comparisons below depend on that inclusive end. The background, scroll bar and columns
 * are plain pointers, which OnNotify drops when those widgets are destroyed.
 */
#include "PelmWindows/CPwListBox.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwListBackground.h"
#include "PelmWindows/CPwListColumn.h"
#include "PelmWindows/CPwListRow.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "core/Text_Encoding.h"
#include "v/Font_System/Font_reference.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace {

// Rows scrolled per notch of the wheel.
constexpr int32_t WHEEL_ROWS = 3;
// The scroll bar sits one pixel below the headers.
constexpr int32_t SCROLL_BAR_TOP_UNDER_HEADERS = CPwListBox::HEADER_HEIGHT + 1;
// Highlights reach this far left of the text.
constexpr int32_t HIGHLIGHT_OUTSET = 2;

// Narrow game text cut to the conversion buffer, then widened.
std::wstring Widen_Bounded(const char *text) {
  // The text must not be null, so the callers check first. At most 259 narrow characters are
  // converted: a text of 300 loses its last 41.
  return Ansi_To_Wide(std::string_view(text).substr(0, CPwListBox::NARROW_BUFFER - 1));
}

// Case-blind order of first cells, character by character.
bool Folded_Less(const std::wstring &a, const std::wstring &b) {
  // Where one text is the start of the other, the shorter comes first: "ab" sorts before "ABC".
  // Texts that differ only in case are equal here, and Sort then keeps their order.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const wchar_t x, const wchar_t y) {
    return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
  });
}

const std::wstring &First_Text(const CPwListRow &row) {
  // Static because a reference to it is returned for a row without cells, and must outlive the
  // call.
  static const std::wstring empty;
  return row.items.empty() ? empty : row.items.front()->text;
}

}  // namespace

CPwListBox::CPwListBox()
    : scrollUpCommand(this, &CPwListBox::On_Scroll_Up, this),
      scrollDownCommand(this, &CPwListBox::On_Scroll_Down, this),
      background(new CPwListBackground(*this)),
      scrollBar(new CPwScrollBar) {
  // The scroll bar's two events reach On_Scroll_Up and On_Scroll_Down through command members of
  // the list.
  scrollBar->AddCommand(PW_EVENT_SCROLL_BACK, &scrollUpCommand);
  scrollBar->AddCommand(PW_EVENT_SCROLL_FORWARD, &scrollDownCommand);
}

CPwListBox::~CPwListBox() = default;

bool CPwListBox::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

int32_t CPwListBox::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    // The pointers become null here, which is why the other methods test background and scrollBar
    // before using them.
    if (sender == background) {
      background = nullptr;
    } else if (sender == scrollBar) {
      scrollBar = nullptr;
    } else {
      Forget_Column(sender);
    }
  }
  return CPwWidget::OnNotify(sender, event);
}

void CPwListBox::Forget_Column(const CPwWidgetObserver *const column) {
  const auto found = std::find_if(columns.begin(), columns.end(), [column](const CPwListColumn *const mine) {
    // Both sides are compared as observer pointers, so only addresses matter and nothing is read
    // from the widget that is going.
    return static_cast<const CPwWidgetObserver *>(mine) == column;
  });
  if (found == columns.end()) {
    return;
  }
  const size_t index = static_cast<size_t>(found - columns.begin());
  columns.erase(found);
  for (const auto &row : rows) {
    if (index < row->items.size()) {
      // Cells are matched to columns by index, so each row gives up the cell at the same place.
      // With columns A, B, C, losing B moves C's cells from index 2 to 1, as it does C itself.
      row->items.erase(row->items.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
}

void CPwListBox::SetFont(const std::string &fontName, const bool recursive) {
  // The parts are told directly, whatever the recursive flag says, and also before OnCreate has
  // added them as children. SetSkin and SetColour work the same way.
  if (background != nullptr) {
    background->SetFont(fontName, recursive);
  }
  if (scrollBar != nullptr) {
    scrollBar->SetFont(fontName, recursive);
  }
  CPwWidget::SetFont(fontName, recursive);
}

void CPwListBox::SetSkin(CPwSkin *const newSkin, const bool recursive) {
  if (background != nullptr) {
    background->SetSkin(newSkin, recursive);
  }
  if (scrollBar != nullptr) {
    scrollBar->SetSkin(newSkin, recursive);
  }
  CPwWidget::SetSkin(newSkin, recursive);
}

void CPwListBox::SetColour(const uint32_t argb, const bool recursive) {
  if (background != nullptr) {
    background->SetColour(argb, recursive);
  }
  if (scrollBar != nullptr) {
    scrollBar->SetColour(argb, recursive);
  }
  CPwWidget::SetColour(argb, recursive);
}

void CPwListBox::OnCreate() {
  if (background != nullptr) {
    background->SetName("list box background");
    background->SetRight(0, EDGE_FROM_FAR);
    background->Show(true);
    AddChild(background);
  }
  if (scrollBar != nullptr) {
    scrollBar->SetId(SCROLL_BAR_ID);
    scrollBar->SetName("list box vert scroll");
    // Both side edges count from the list's right edge, so the left one, 15, is the bar's width,
    // and SetScrollBarWidth needs to change only that edge.
    scrollBar->SetLeft(DEFAULT_SCROLL_BAR_WIDTH, EDGE_FROM_FAR);
    scrollBar->SetRight(0, EDGE_FROM_FAR);
    scrollBar->SetNoFocus(true);
    scrollBar->SetOrientation(CPwScrollBar::VERTICAL);
    AddChild(scrollBar);
    // Uses the wish kept by ShowScrollBar, which may have been called before the list was created.
    scrollBar->Show(scrollBarWanted);
    scrollBar->SetRange(0);
  }
}

void CPwListBox::OnDestroy() {
  // Clearing the rows first leaves Forget_Column no cells to erase while the columns go.
  rows.clear();
  // Each Destroy takes its column out of the list through OnNotify.
  const std::vector<CPwListColumn *> ending = columns;
  for (CPwListColumn *const column : ending) {
    column->Destroy();
  }
  if (background != nullptr) {
    background->Destroy();
  }
  if (scrollBar != nullptr) {
    scrollBar->Destroy();
  }
  CPwWidget::OnDestroy();
}

// Callers take 0 to mean that rows cannot be measured and stop there, which also keeps them from
// dividing by it.
int32_t CPwListBox::Line_Height() const {
  const Font_reference *const font = GetDrawingFont();
  if (font == nullptr || font->font == nullptr) {
    return 0;
  }
  return std::max(0, font->font->Line_Height());
}

void CPwListBox::Layout() {
  // The base layout runs before the background is measured, because the column edges are worked
  // out from its width, and once more at the end, after the edges have been changed.
  CPwWidget::Layout();
  if (background == nullptr) {
    return;
  }
  if (headersShown) {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    background->GetScreenRect(left, top, right, bottom);
    const float width = right - left;
    float before = 0.0f;
    for (CPwListColumn *const column : columns) {
      // Column widths are fractions of the background's width. At 200 pixels, widths 0.25 and 0.75
      // give edges 0 to 50 and 50 to 200; each right edge is computed like the next left edge, so
      // rounding opens no gap.
      column->SetLeft(static_cast<int32_t>(width * before), EDGE_FROM_NEAR);
      column->SetRight(static_cast<int32_t>((before + column->GetWidth()) * width), EDGE_FROM_NEAR);
      column->SetTop(0, EDGE_FROM_NEAR);
      column->SetBottom(HEADER_HEIGHT, EDGE_FROM_NEAR);
      before += column->GetWidth();
    }
    background->SetTop(HEADER_HEIGHT, EDGE_FROM_NEAR);
    if (scrollBar != nullptr) {
      scrollBar->SetTop(SCROLL_BAR_TOP_UNDER_HEADERS, EDGE_FROM_NEAR);
    }
  } else {
    background->SetTop(0, EDGE_FROM_NEAR);
    if (scrollBar != nullptr) {
      scrollBar->SetTop(0, EDGE_FROM_NEAR);
    }
  }
  CPwWidget::Layout();
  EnsureVisible();
}

void CPwListBox::Draw(Draw_context &context) {
  CPwSkin *const skin = GetDrawingSkin();
  if (skin != nullptr && background != nullptr) {
    skin->DrawListBox(context, *background);
  }
  const int32_t lineHeight = Line_Height();
  if (lineHeight > 0 && background != nullptr) {
    context.Set_Font(GetDrawingFont());
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    background->GetScreenRect(left, top, right, bottom);
    // Room for whole lines once the margins (about a line each) are off;
    // a list too small for one shows none.
    visibleRows = std::max(0, (static_cast<int32_t>(bottom - top) - 2 * lineHeight) / lineHeight);
    if (scrollBar != nullptr) {
      // The range is the highest useful top row: with 30 rows and visibleRows 10 it is 19, which
      // shows rows 19 to 29.
      scrollBar->SetRange(GetRowCount() - visibleRows - 1);
    }
    // The highlights go down before the rows so that the text stays on top, and the selection
    // after the hover row so that its colour wins where both are the same row.
    if (hoverRow >= 0) {
      Highlight(context, hoverRow, hoverColour, lineHeight);
    }
    if (selection >= 0) {
      Highlight(context, selection, selectionColour, lineHeight);
    }
    // SetSelection leaves its scrolling to this point because visibleRows is only now measured;
    // after DeleteAllRows it is 0, and EnsureVisible would do nothing.
    if (ensureVisibleRequest) {
      EnsureVisible();
      ensureVisibleRequest = false;
    }
    Draw_Rows(context, lineHeight);
    if (rows.empty() && !emptyText.empty()) {
      Draw_Empty_Text(context);
    }
  }
  Show_Scroll_Bar_By_Range(context);
}

void CPwListBox::Draw_Empty_Text(Draw_context &context) const {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  background->GetScreenRect(left, top, right, bottom);
  // Cut to MAX_FIT_TEXT before fitting, as the cells are in Draw_Row. The caller has made sure of
  // the background and set the font.
  std::wstring text = emptyText.substr(0, MAX_FIT_TEXT);
  FitTextToWidth(text, right - left - 2.0f * static_cast<float>(margin), context);
  context.Set_Text_Colour(Colour(FIRST_CELL_COLOUR));
  context.Print_Plain_Text(static_cast<int32_t>(left) + margin, static_cast<int32_t>(top) + margin, text);
}

std::wstring CPwListBox::Shown_Text(const std::wstring &cell) const {
  if (showExtensions) {
    return cell;
  }
  // Only the last dot counts: "a.b.txt" is shown as "a.b", and ".cfg" as an empty text. A text
  // without a dot is unchanged.
  const size_t dot = cell.rfind(L'.');
  return dot == std::wstring::npos ? cell : cell.substr(0, dot);
}

void CPwListBox::Draw_Rows(Draw_context &context, const int32_t lineHeight) {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  background->GetScreenRect(left, top, right, bottom);
  const int32_t x = static_cast<int32_t>(left + static_cast<float>(margin));
  int32_t y = static_cast<int32_t>(top + static_cast<float>(margin));
  const int32_t first = std::max(0, topRow);
  // One row more than visibleRows, stopping at the last row: from top row 5 with visibleRows 10
  // and 30 rows, the loop runs over 5 to 15.
  const int32_t end = std::min(GetRowCount(), first + visibleRows + 1);
  for (int32_t index = first; index < end; ++index) {
    const CPwListRow &row = *rows[static_cast<size_t>(index)];
    if (multiSelect && row.selected) {
      // Drawn just before the row's text, so it lies under the letters but covers the hover and
      // selection bars Draw has already painted.
      Highlight(context, index, multiSelectionColour, lineHeight);
    }
    Draw_Row(context, row, x, y);
    y += lineHeight;
  }
}

void CPwListBox::Draw_Row(Draw_context &context, const CPwListRow &row, const int32_t x, const int32_t y) const {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  background->GetScreenRect(left, top, right, bottom);
  const float rowsWidth = right - left;
  // Each cell starts in its own column, as the headers are laid out: a
  // margin inside the column's left edge, fitted between its two margins.
  float before = 0.0f;
  // Takes the smaller count, so neither vector is read past its end.
  const size_t cells = std::min(row.items.size(), columns.size());
  for (size_t k = 0; k < cells; ++k) {
    const CPwListItem &item = *row.items[k];
    context.Set_Text_Colour(Colour(item.colour));
    std::wstring text = Shown_Text(item.text.substr(0, MAX_FIT_TEXT));
    // With 400 pixels, two columns of 0.5 and a margin of 10, each cell gets 200 - 20 = 180
    // pixels, and the second starts 200 right of the first.
    const float cellWidth = columns[k]->GetWidth() * rowsWidth - 2.0f * static_cast<float>(margin);
    FitTextToWidth(text, cellWidth, context);
    context.Print_Plain_Text(x + static_cast<int32_t>(before * rowsWidth), y, text);
    before += columns[k]->GetWidth();
  }
}

void CPwListBox::Highlight(Draw_context &context, const int32_t row, const uint32_t argb,
                           const int32_t lineHeight) const {
  const int32_t shown = row - topRow;
  // A row exactly visibleRows below the top is still drawn, so only larger distances are skipped.
  if (shown < 0 || shown > visibleRows) {
    return;
  }
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  background->GetScreenRect(left, top, right, bottom);
  float barWidth = 0.0f;
  // The background reaches the list's right edge, beneath the scroll bar, so the highlight is
  // shortened by the bar's width while the bar is visible.
  if (scrollBar != nullptr && scrollBar->IsVisible()) {
    float barLeft = 0.0f, barTop = 0.0f, barRight = 0.0f, barBottom = 0.0f;
    scrollBar->GetScreenRect(barLeft, barTop, barRight, barBottom);
    barWidth = barRight - barLeft;
  }
  // The row's own line, where its text is printed: the fonts draw their
  // letters in the lower part of a line, under its leading, so a bar
  // raised above the line would leave the letters' feet out.
  const float fillLeft = static_cast<float>(margin) + left - HIGHLIGHT_OUTSET;
  // The same sum as in Draw_Rows: with margin 10 and 16-pixel lines, the third row below the top
  // one starts at 10 + 48 = 58 pixels under the background's top.
  const float fillTop = static_cast<float>(margin + shown * lineHeight) + top;
  const float fillRight = right - static_cast<float>(margin) - barWidth;
  const Colour colour(argb);
  context.Fill_Rect(fillLeft, fillTop, fillRight, fillTop + static_cast<float>(lineHeight), colour, colour, colour,
                    colour);
}

void CPwListBox::Show_Scroll_Bar_By_Range(Draw_context &context) {
  if (scrollBar == nullptr) {
    return;
  }
  // Overrides whatever ShowScrollBar set. With visibleRows 10, 11 rows give range 0 and no bar,
  // while 12 rows give range 1 and show it.
  const bool wanted = GetRowCount() >= 1 && scrollBar->GetRange() > 0;
  if (scrollBar->IsVisible() != wanted) {
    scrollBar->Show(wanted);
  }
  if (wanted) {
    scrollBar->SetSkin(GetSkin(), false);
    scrollBar->Draw(context);
  }
}

// Only the height decides; the horizontal position is ignored.
int32_t CPwListBox::Row_At(int32_t, const int32_t y) const {
  const int32_t lineHeight = Line_Height();
  if (lineHeight == 0 || background == nullptr) {
    return -1;
  }
  const float fromTop = static_cast<float>(y - margin) - background->GetScreenTop();
  const int32_t row = static_cast<int32_t>(fromTop) / lineHeight + topRow;
  // Negative rows fail the unsigned comparison.
  if (static_cast<uint32_t>(row) < rows.size() && row - topRow <= visibleRows) {
    return row;
  }
  return -1;
}

bool CPwListBox::Row_Rect(const int32_t row, float &left, float &top, float &right, float &bottom) const {
  const int32_t lineHeight = Line_Height();
  // The rows Draw_Rows shows, which are those Row_At finds.
  if (lineHeight == 0 || background == nullptr || row < std::max(0, topRow) || row >= GetRowCount() ||
      row - topRow > visibleRows) {
    return false;
  }
  // The four outputs are written only from here on, so a false result leaves the caller's values
  // as they were.
  background->GetScreenRect(left, top, right, bottom);
  top += static_cast<float>(margin + (row - topRow) * lineHeight);
  bottom = top + static_cast<float>(lineHeight);
  return true;
}

void CPwListBox::OnLButtonUp(const int32_t x, const int32_t y, uint32_t) {
  if (Line_Height() == 0) {
    return;
  }
  const int32_t row = Row_At(x, y);
  if (row >= 0) {
    selection = row;
  }
  // Reported before the row's own flag is toggled, so a handler asking IsRowSelected during the
  // report sees the state before the click. The row is looked up afterwards, in case the rows have
  // changed by then.
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  if (multiSelect) {
    if (CPwListRow *const selected = Row(selection)) {
      selected->selected = !selected->selected;
    }
  }
  CPwApplication::Instance().SetFocus(this);
}

void CPwListBox::OnMouseLeave(int32_t, int32_t) { hoverRow = -1; }

void CPwListBox::TrackHover(const int32_t x, const int32_t y) {
  const int32_t row = x < 0 || y < 0 ? -1 : Row_At(x, y);
  hoverRow = row;
  // Column 0 supplies the tooltip; without a row or that cell the text becomes empty.
  const std::wstring *const text = row >= 0 ? GetItemText(row, 0) : nullptr;
  SetTooltipText(text != nullptr ? *text : std::wstring());
}

// Scrolling moves rows under a resting cursor without a mouse move, so the hover row is found
// again from the cursor's position. The hit test leaves it alone when another widget lies under
// the cursor.
void CPwListBox::Refresh_Hover() {
  CPwApplication &application = CPwApplication::Instance();
  int32_t x = 0;
  int32_t y = 0;
  application.GetCursorPos(x, y);
  if (background != nullptr && application.HitTest(KIND_MOUSE_MOVE, x, y) == background) {
    TrackHover(x, y);
  }
}

void CPwListBox::Follow_Top_Row() {
  if (scrollBar != nullptr) {
    scrollBar->SetPos(topRow);
  }
}

void CPwListBox::OnMouseWheel(const int32_t delta) {
  if (delta == 0) {
    return;
  }
  // Only the sign of delta counts. The steps go through the virtual scroll methods, so a derived
  // list decides how far each one moves; in this class, steps past an end do nothing.
  for (int32_t step = 0; step < WHEEL_ROWS; ++step) {
    if (delta > 0) {
      ScrollUp();
    } else {
      ScrollDown();
    }
  }
  Follow_Top_Row();
  Refresh_Hover();
}

int32_t CPwListBox::On_Scroll_Up(CPwWidget *) { return ScrollUp(); }

int32_t CPwListBox::On_Scroll_Down(CPwWidget *) { return ScrollDown(); }

// The row is not checked against the range here, so the caller must pass one that suits the rows
// it has.
void CPwListBox::Set_Top_Row(const int32_t row) {
  topRow = row;
  if (scrollBar != nullptr) {
    scrollBar->SetPos(row);
  }
}

int32_t CPwListBox::ScrollUp() {
  if (topRow - 1 < 0) {
    return 1;
  }
  --topRow;
  return 0;
}

int32_t CPwListBox::ScrollDown() {
  // Stops once the last row is on show: with 30 rows and visibleRows 10, the top row ends at 19,
  // since 10 + 19 + 1 reaches 30.
  if (visibleRows + topRow + 1 >= GetRowCount()) {
    return 1;
  }
  ++topRow;
  return 0;
}

void CPwListBox::EnsureVisible() {
  const int32_t count = GetRowCount();
  // Nothing to do before the rows have been measured, when they all fit, without a selection, or
  // when the selected row is already on show.
  if (visibleRows == 0 || visibleRows >= count || selection < 0 ||
      (topRow <= selection && selection <= topRow + visibleRows)) {
    return;
  }
  // The selected row goes to the top unless it is too near the end. With 30 rows and visibleRows
  // 10, row 15 becomes the top row, while row 25 gives top row 19.
  topRow = selection > count - visibleRows ? count - visibleRows - 1 : selection;
  Follow_Top_Row();
}

void CPwListBox::OnKeyDown(const uint32_t virtualKey, uint32_t) {
  switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME: Jump_Key(virtualKey); break;
    case VK_RIGHT:
    case VK_DOWN: Step_Key(true); break;
    case VK_LEFT:
    case VK_UP: Step_Key(false); break;
    default: break;
  }
}

void CPwListBox::Jump_Key(const uint32_t virtualKey) {
  const int32_t count = GetRowCount();
  switch (virtualKey) {
    case VK_PRIOR:
      // A page is visibleRows + 1 rows: with visibleRows 10, row 25 goes to 14, and rows up to 10
      // go to 0.
      selection = selection <= visibleRows ? 0 : selection - visibleRows - 1;
      topRow = std::min(topRow, selection);
      break;
    case VK_NEXT:
      selection = std::min(selection + visibleRows + 1, count - 1);
      if (selection > topRow + visibleRows) {
        // Reached only when the selection lies beyond the rows on show, so the list is longer than
        // a page and the limit cannot be negative.
        topRow = std::min(selection, count - visibleRows - 1);
      }
      break;
    case VK_END:
      selection = count - 1;
      topRow = std::max(0, count - (visibleRows + 1));
      break;
    // OnKeyDown sends only four keys here, so this case is VK_HOME.
    default:
      selection = 0;
      topRow = 0;
      break;
  }
  // An empty list has no row to select, whichever key was pressed.
  if (count == 0) {
    selection = -1;
    topRow = 0;
  }
  Follow_Top_Row();
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  Refresh_Hover();
}

void CPwListBox::Step_Key(const bool forward) {
  bool scrolled = false;
  if (forward) {
    // With no selection, at -1, stepping forward selects row 0. At either end the key changes
    // nothing and reports nothing.
    if (selection + 1 >= GetRowCount()) {
      return;
    }
    ++selection;
    // The scroll is tried only when the selection has left the rows on show, and a result of 0
    // means that the view moved, so the bar and hover row need refreshing.
    scrolled = selection > topRow + visibleRows && ScrollDown() == 0;
  } else {
    if (selection < 1) {
      return;
    }
    --selection;
    scrolled = selection < topRow && ScrollUp() == 0;
  }
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  if (scrolled) {
    Follow_Top_Row();
    Refresh_Hover();
  }
}

void CPwListBox::OnChar(const wchar_t character, uint32_t) {
  if (!std::iswprint(static_cast<wint_t>(character))) {
    return;
  }
  const wint_t wanted = std::towlower(static_cast<wint_t>(character));
  // The search starts at the top each time, so typing the same letter again finds the same row.
  for (size_t index = 0; index < rows.size(); ++index) {
    const std::wstring &text = First_Text(*rows[index]);
    if (!text.empty() && std::towlower(static_cast<wint_t>(text.front())) == wanted) {
      selection = static_cast<int32_t>(index);
      EnsureVisible();
      return;
    }
  }
}

int32_t CPwListBox::AddColumn(const std::wstring &title, const float width) {
  CPwListColumn *const column = new CPwListColumn(title, width);
  columns.push_back(column);
  if (headersShown) {
    column->Show(true);
  }
  AddChild(column);
  for (const auto &row : rows) {
    // Every existing row gets an empty cell for the new column, keeping cell and column indices
    // equal.
    row->items.push_back(std::make_unique<CPwListItem>(column));
  }
  // Without headers the column needs no place yet; ShowHeaders lays the columns out when they are
  // turned on.
  if (headersShown) {
    Layout();
  }
  return static_cast<int32_t>(columns.size()) - 1;
}

int32_t CPwListBox::AddColumnNarrow(const char *const title, const float width) {
  return title != nullptr ? AddColumn(Widen_Bounded(title), width) : -1;
}

int32_t CPwListBox::AddRow(const std::wstring &text, void *const userData) {
  if (columns.empty()) {
    return -1;
  }
  auto row = std::make_unique<CPwListRow>();
  for (CPwListColumn *const column : columns) {
    row->items.push_back(std::make_unique<CPwListItem>(column));
  }
  // The pointer is only stored and handed back by GetItemData; the list does not free it.
  row->userData = userData;
  row->items.front()->text = text;
  row->items.front()->colour = FIRST_CELL_COLOUR;
  rows.push_back(std::move(row));
  return GetRowCount() - 1;
}

int32_t CPwListBox::AddRowNarrow(const char *const text, void *const userData) {
  return text != nullptr ? AddRow(Widen_Bounded(text), userData) : -1;
}

// The bounds check the item accessors rely on: an index outside the list gives null.
CPwListRow *CPwListBox::Row(const int32_t index) const {
  return index >= 0 && index < GetRowCount() ? rows[static_cast<size_t>(index)].get() : nullptr;
}

void CPwListBox::SetItemText(const int32_t row, const int32_t column, const std::wstring &text) {
  CPwListRow *const found = Row(row);
  if (found != nullptr && column >= 0 && static_cast<size_t>(column) < found->items.size()) {
    found->items[static_cast<size_t>(column)]->text = text;
  }
}

void CPwListBox::SetItemColour(const int32_t row, const int32_t column, const uint32_t colour) {
  CPwListRow *const found = Row(row);
  if (found != nullptr && column >= 0 && static_cast<size_t>(column) < found->items.size()) {
    found->items[static_cast<size_t>(column)]->colour = colour;
  }
}

const std::wstring *CPwListBox::GetItemText(const int32_t row, const int32_t column) const {
  const CPwListRow *const found = Row(row);
  if (found == nullptr || column < 0 || static_cast<size_t>(column) >= found->items.size()) {
    return nullptr;
  }
  // Points into the row itself, so it must not be kept once the row or its column is removed.
  return &found->items[static_cast<size_t>(column)]->text;
}

uint32_t CPwListBox::GetItemColour(const int32_t row, const int32_t column) const {
  const CPwListRow *const found = Row(row);
  if (found == nullptr) {
    return CPwListItem::DEFAULT_COLOUR;
  }
  if (column < 0 || static_cast<size_t>(column) >= found->items.size()) {
    return 0;
  }
  return found->items[static_cast<size_t>(column)]->colour;
}

void *CPwListBox::GetItemData(const int32_t row) const {
  const CPwListRow *const found = Row(row);
  return found != nullptr ? found->userData : nullptr;
}

bool CPwListBox::IsRowSelected(const int32_t row) const {
  const CPwListRow *const found = Row(row);
  return found != nullptr && found->selected;
}

void CPwListBox::DeleteRow(const int32_t index) {
  if (Row(index) == nullptr) {
    return;
  }
  rows.erase(rows.begin() + index);
  // Later rows have moved up by one, so the old index could now name a different row.
  selection = -1;
}

void CPwListBox::DeleteAllRows() {
  rows.clear();
  visibleRows = 0;
  selection = -1;
  topRow = 0;
  if (scrollBar != nullptr) {
    scrollBar->SetPos(0);
  }
  // Reported last, so that a handler finds the list already empty with no selection.
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
}

void CPwListBox::ClearSelection() {
  selection = -1;
  if (multiSelect) {
    for (const auto &row : rows) {
      row->selected = false;
    }
  }
}

void CPwListBox::SetSelection(const int32_t index) {
  // An index outside the list, -1 included, is ignored, so ClearSelection is the way to select
  // nothing.
  if (Row(index) == nullptr) {
    return;
  }
  selection = index;
  Dispatch(PW_EVENT_SELECTION_CHANGED, this);
  ensureVisibleRequest = true;
}

void CPwListBox::Sort() {
  // The row is remembered by address, since sorting moves the owning pointers and not the rows,
  // and its new index is looked up afterwards. In multi-select mode the flags travel with their
  // rows, and the selection index is left alone.
  const CPwListRow *const selected = multiSelect ? nullptr : Row(selection);
  std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
    return Folded_Less(First_Text(*a), First_Text(*b));
  });
  if (selected == nullptr) {
    return;
  }
  for (size_t index = 0; index < rows.size(); ++index) {
    if (rows[index].get() == selected) {
      selection = static_cast<int32_t>(index);
    }
  }
}

void CPwListBox::ShowHeaders(const bool on) {
  for (CPwListColumn *const column : columns) {
    column->Show(on);
  }
  // Set before Layout, which reads it to place the background below the headers or at the top.
  headersShown = on;
  Layout();
}

void CPwListBox::ShowScrollBar(const bool on) {
  if (scrollBar != nullptr) {
    scrollBar->Show(on);
  }
  scrollBarWanted = on;
}

void CPwListBox::SetScrollBarWidth(const int32_t pixels) {
  if (scrollBar != nullptr) {
    scrollBar->SetLeft(pixels, EDGE_FROM_FAR);
  }
}
