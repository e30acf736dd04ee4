#pragma once

#include <cstdint>
#include <string>

class CPwBitmap;
class CPwButton;
class CPwClientWindow;
class CPwEditBox;
class CPwLabel;
class CPwListBackground;
class CPwListColumn;
class CPwMessageBox;
class CPwPopupMenuItemCommand;
class CPwPopupMenuItemSeparator;
class CPwPushButton;
class CPwRadioButton;
class CPwScrollBarBackground;
class CPwScrollBarButton;
class CPwScrollBarMarker;
class CPwSlider;
class CPwSliderMarker;
class CPwTabButton;
class CPwTabCtrl;
class CPwWidget;
class CPwWindow;
class Draw_context;

// How every kind of widget looks. Widgets never draw themselves: their Draw
// hands them to a skin, which reads their state at drawing time and draws
// in pixels from their GetScreenRect. A skin holds no per-widget state.
//
// Texts are printed literally (Print_Plain_Text) after Set_Font (the
// widget's font, else the application's) and Set_Text_Colour; the last text
// colour an operation sets stays in the context for the widget's own
// drawing that follows. Each skin may add a drawing step of its own beside
// these, called only by itself.
class CPwSkin {
 public:
  virtual ~CPwSkin() = default;

  virtual const char *GetName() const = 0;
  virtual int32_t GetId() const = 0;
  // Metrics in pixels; the window frame is laid out from the first two.
  virtual int32_t GetBorderWidth() const = 0;
  virtual int32_t GetEdgeWidth() const = 0;
  virtual int32_t GetSpareMetric1() const = 0;
  // Left and right inset of popup menu entries.
  virtual int32_t GetItemInset() const = 0;
  virtual int32_t GetSpareMetric2() const = 0;
  virtual int32_t GetSpareMetric3() const = 0;

  virtual void DrawWindow(Draw_context &context, CPwWindow &window) = 0;
  virtual void DrawClientWindow(Draw_context &context, CPwClientWindow &client) = 0;
  virtual void DrawPopupBackground(Draw_context &context, CPwWidget &widget) = 0;
  // An entry of a text and two highlight flags, over the widget's rectangle.
  virtual void DrawPopupItem(Draw_context &context, CPwWidget &entry, const std::wstring &text, bool highlighted,
                             bool selected) = 0;
  virtual void DrawPopupFrame(Draw_context &context, CPwWidget &widget) = 0;
  virtual void DrawPopupCommandItem(Draw_context &context, CPwPopupMenuItemCommand &entry) = 0;
  virtual void DrawPopupSubmenuItem(Draw_context &context, CPwPopupMenuItemCommand &entry) = 0;
  virtual void DrawPopupSeparator(Draw_context &context, CPwPopupMenuItemSeparator &separator) = 0;
  virtual void DrawPushButton(Draw_context &context, CPwPushButton &button) = 0;
  // closeButton: the button is its parent window's close button.
  virtual void DrawButton(Draw_context &context, CPwButton &button, bool closeButton) = 0;
  virtual void DrawDimButton(Draw_context &context, CPwButton &button, bool flag) = 0;
  virtual void DrawEditBox(Draw_context &context, CPwEditBox &editBox) = 0;
  virtual void DrawListBox(Draw_context &context, CPwListBackground &background) = 0;
  virtual void DrawListColumn(Draw_context &context, CPwListColumn &column) = 0;
  virtual void DrawScrollBarBackground(Draw_context &context, CPwScrollBarBackground &track) = 0;
  virtual void DrawScrollBarMarker(Draw_context &context, CPwScrollBarMarker &thumb) = 0;
  virtual void DrawScrollLeftButton(Draw_context &context, CPwScrollBarButton &button) = 0;
  virtual void DrawScrollRightButton(Draw_context &context, CPwScrollBarButton &button) = 0;
  virtual void DrawScrollUpButton(Draw_context &context, CPwScrollBarButton &button) = 0;
  virtual void DrawScrollDownButton(Draw_context &context, CPwScrollBarButton &button) = 0;
  virtual void DrawRadioButton(Draw_context &context, CPwRadioButton &button) = 0;
  virtual void DrawLabel(Draw_context &context, CPwLabel &label) = 0;
  virtual void DrawCaret(Draw_context &context, int32_t x, int32_t y, int32_t height) = 0;
  virtual void DrawSlider(Draw_context &context, CPwSlider &slider) = 0;
  virtual void DrawSliderMarker(Draw_context &context, CPwSliderMarker &thumb) = 0;
  virtual void DrawBitmap(Draw_context &context, CPwBitmap &bitmap) = 0;
  // x, y: where the cursor entered the hovered widget, in pixels.
  virtual void DrawTooltip(Draw_context &context, int32_t x, int32_t y, const std::wstring &text) = 0;
  virtual void DrawMessageBox(Draw_context &context, CPwMessageBox &box) = 0;
  virtual void DrawMessageBoxClient(Draw_context &context, CPwClientWindow &client) = 0;
  virtual void DrawTabCtrl(Draw_context &context, CPwTabCtrl &tabCtrl) = 0;
  virtual void DrawTabButton(Draw_context &context, CPwTabButton &button, bool selected) = 0;
};
