#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPwListBackground;
class CPwListColumn;
class CPwListRow;
class CPwScrollBar;
struct Font_reference;

// Rows of text in columns, with optional column headers, a vertical scroll
// bar, one selected row (or several in multi-select mode), a highlighted
// row under the cursor whose text is the tooltip, and a pointer of the
// owner's per row. Clicks on the rows, the navigation keys, SetSelection and
// DeleteAllRows report event 2002 with the list as sender; a typed letter
// selects without a report.
//
// Rows are measured in lines of the list's font (its own, else the
// application's): without a font, or with a font of no height, the list
// draws no rows and no click or key selects one.
class CPwListBox : public CPwWidget, public CPwCommandHandler {
 public:
  static constexpr uint32_t ID_LOW = 0xF28E4440;
  static constexpr uint32_t ID_HIGH = 0x2AA36563;

  static constexpr int32_t SCROLL_BAR_ID = 36865;
  // Height of the column headers, in pixels.
  static constexpr int32_t HEADER_HEIGHT = 17;
  static constexpr int32_t DEFAULT_SCROLL_BAR_WIDTH = 15;
  static constexpr int32_t DEFAULT_MARGIN = 10;
  // The first cell of a new row.
  static constexpr uint32_t FIRST_CELL_COLOUR = 0xFFE5BD01;
  // Narrow texts are cut to fit a conversion buffer of this many
  // characters, terminator included.
  static constexpr size_t NARROW_BUFFER = 260;

  CPwListBox();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // Parts destroyed from outside are forgotten.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  // The background and the scroll bar take the value too.
  void SetFont(const std::string &fontName, bool recursive) override;
  void SetSkin(CPwSkin *skin, bool recursive) override;
  void SetColour(uint32_t argb, bool recursive) override;
  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // Headers across the top when shown, the rows area below them.
  void Layout() override;
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
  // Selects the first row whose text starts with the character.
  void OnChar(wchar_t character, uint32_t repeat) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseLeave(int32_t x, int32_t y) override;
  // Three rows per notch; the selection stays.
  void OnMouseWheel(int32_t delta) override;

  // Scrolls the selection into view.
  virtual void EnsureVisible();
  // One row; 1 when the list cannot scroll that way, else 0.
  virtual int32_t ScrollUp();
  virtual int32_t ScrollDown();

  // Returns the new column's index.
  int32_t AddColumn(const std::wstring &title, float width);
  // The title in the ANSI code page; -1 for null.
  int32_t AddColumnNarrow(const char *title, float width);
  // A row whose first cell holds the text; -1 while the list has no column.
  int32_t AddRow(const std::wstring &text, void *userData);
  // The text in the ANSI code page; -1 for null.
  int32_t AddRowNarrow(const char *text, void *userData);
  // A row or column the list does not have changes nothing.
  void SetItemText(int32_t row, int32_t column, const std::wstring &text);
  void SetItemColour(int32_t row, int32_t column, uint32_t colour);
  // Null when the row or the cell does not exist.
  const std::wstring *GetItemText(int32_t row, int32_t column) const;
  // 0xFFFFFFFF without the row, 0 without the cell.
  uint32_t GetItemColour(int32_t row, int32_t column) const;
  void *GetItemData(int32_t row) const;
  int32_t GetRowCount() const { return static_cast<int32_t>(rows.size()); }
  // The pixels of a row the last draw showed (the top row before the first
  // draw); false for any other row or while rows cannot be measured.
  bool Row_Rect(int32_t row, float &left, float &top, float &right, float &bottom) const;
  // Clears the selection without reporting it.
  void DeleteRow(int32_t index);
  void DeleteAllRows();
  void ClearSelection();
  // A row the list has becomes the selection and is scrolled into view at
  // the next draw.
  void SetSelection(int32_t index);
  int32_t GetSelection() const { return selection; }
  // By the first cell's text, ignoring case; the selected row stays
  // selected.
  void Sort();
  void ShowHeaders(bool on);
  // Holds until the next draw, which shows the bar exactly while the rows
  // do not fit.
  void ShowScrollBar(bool on);
  // The bar's width in pixels from the list's right edge.
  void SetScrollBarWidth(int32_t pixels);
  // The row under the pixel becomes the hover row and its text the
  // tooltip; a negative position clears both.
  void TrackHover(int32_t x, int32_t y);
  // A row's own selected flag (multi-select mode); false without the row.
  bool IsRowSelected(int32_t row) const;

  void SetMargin(int32_t pixels) { margin = pixels; }
  void SetMultiSelect(bool on) { multiSelect = on; }
  // Off: each cell's text is drawn without its last extension.
  void SetShowExtensions(bool on) { showExtensions = on; }
  // A cell's text as the list draws it: without its last extension when
  // extensions are off.
  std::wstring Shown_Text(const std::wstring &cell) const;
  // Drawn where the first row would be while the list has no rows, so that
  // an empty list says why; empty draws nothing.
  void SetEmptyText(const std::wstring &text) { emptyText = text; }
  const std::wstring &GetEmptyText() const { return emptyText; }
  void SetRowTooltips(bool on) { rowTooltips = on; }
  void SetSelectionColour(uint32_t argb) { selectionColour = argb; }
  void SetMultiSelectionColour(uint32_t argb) { multiSelectionColour = argb; }
  void SetHoverColour(uint32_t argb) { hoverColour = argb; }

  int32_t GetMargin() const { return margin; }
  bool IsMultiSelect() const { return multiSelect; }
  bool IsShowingExtensions() const { return showExtensions; }
  bool HasRowTooltips() const { return rowTooltips; }
  bool AreHeadersShown() const { return headersShown; }
  bool IsScrollBarWanted() const { return scrollBarWanted; }
  uint32_t GetSelectionColour() const { return selectionColour; }
  uint32_t GetMultiSelectionColour() const { return multiSelectionColour; }
  uint32_t GetHoverColour() const { return hoverColour; }
  int32_t GetVisibleRows() const { return visibleRows; }
  int32_t GetHoverRow() const { return hoverRow; }
  int32_t GetTopRow() const { return topRow; }
  const std::vector<CPwListColumn *> &GetColumns() const { return columns; }
  CPwListBackground *GetBackground() const { return background; }
  CPwScrollBar *GetScrollBar() const { return scrollBar; }

 protected:
  ~CPwListBox() override;

  // For lists that page through their rows: the first row shown, and the
  // scroll bar at it.
  void Set_Top_Row(int32_t row);
  // The row under the pixel, or -1 when there is none.
  int32_t Row_Under(int32_t x, int32_t y) const { return Row_At(x, y); }

 private:
  int32_t On_Scroll_Up(CPwWidget *sender);
  int32_t On_Scroll_Down(CPwWidget *sender);
  // The line height of the list's font; 0 when rows cannot be measured.
  int32_t Line_Height() const;
  // The row under the pixel, or -1 when there is none.
  int32_t Row_At(int32_t x, int32_t y) const;
  void Highlight(Draw_context &context, int32_t row, uint32_t argb, int32_t lineHeight) const;
  void Draw_Rows(Draw_context &context, int32_t lineHeight);
  void Draw_Row(Draw_context &context, const CPwListRow &row, int32_t x, int32_t y) const;
  void Draw_Empty_Text(Draw_context &context) const;
  void Show_Scroll_Bar_By_Range(Draw_context &context);
  void Jump_Key(uint32_t virtualKey);
  void Step_Key(bool forward);
  void Follow_Top_Row();
  void Refresh_Hover();
  void Forget_Column(const CPwWidgetObserver *column);
  CPwListRow *Row(int32_t index) const;

  std::vector<CPwListColumn *> columns;
  std::vector<std::unique_ptr<CPwListRow>> rows;
  TPwCommand<CPwListBox> scrollUpCommand;
  TPwCommand<CPwListBox> scrollDownCommand;
  CPwListBackground *background;
  CPwScrollBar *scrollBar;
  int32_t visibleRows = 0;
  int32_t hoverRow = -1;
  int32_t topRow = 0;
  int32_t selection = -1;
  int32_t margin = DEFAULT_MARGIN;
  bool multiSelect = false;
  bool headersShown = false;
  bool ensureVisibleRequest = false;
  bool scrollBarWanted = true;
  bool showExtensions = true;
  uint32_t selectionColour = 0xFF0028A0;
  uint32_t multiSelectionColour = 0xFF000096;
  uint32_t hoverColour = 0xFF323232;
  bool rowTooltips = false;
  std::wstring emptyText;
};
