#pragma once

#include "PelmWindows/CPwSkin.h"

#include <cstdint>
#include <string>
#include <string_view>

// The game's own look: deep blue and translucent panels in gold three-line
// borders with ornaments at the corners, bevelled buttons whose gold
// captions brighten under the cursor, and orange insets for pressed and
// selected states. The shell registers it and gives it to its windows,
// message boxes and tooltips; everything else keeps the default skin.
//
// Every rectangle is in pixels and truncated to whole pixels first.
class CQuellvaneSkin : public CPwSkin {
 public:
  static constexpr int32_t ID = 1000;

  // The skin's colours (ARGB). The light, dark, shadow and glint lines
  // carry alpha 0, as the border artwork was drawn.
  static constexpr uint32_t WINDOW_FILL = 0xAE00009E;
  static constexpr uint32_t PANEL = 0xFF00002E;
  static constexpr uint32_t HOVER_PANEL = 0xFF0A0A42;
  static constexpr uint32_t DIM_PANEL = 0xFF00001A;
  static constexpr uint32_t DIM_TEXT = 0xFF645A01;
  static constexpr uint32_t CAPTION = 0xFFFFB901;
  static constexpr uint32_t GOLD_TEXT = 0xFFE5BD01;
  static constexpr uint32_t ORANGE = 0xFFFE8432;
  static constexpr uint32_t GOLD = 0xFFB3A75B;
  static constexpr uint32_t LIGHT = 0x00E1E4AB;
  static constexpr uint32_t DARK = 0x006B5D30;
  static constexpr uint32_t SHADOW = 0x00351D11;
  static constexpr uint32_t GLINT = 0x00FEFFFB;
  static constexpr uint32_t POPUP_TEXT = 0xFFFFEBFF;
  static constexpr uint32_t POPUP_BACKGROUND = 0xFF9E8E06;
  static constexpr uint32_t POPUP_HIGHLIGHT = 0x8CBC980A;
  static constexpr uint32_t POPUP_CLEAR = 0x00000000;
  static constexpr uint32_t POPUP_FACE = 0x8C9E8E06;
  static constexpr uint32_t POPUP_COMMAND_HIGHLIGHT = 0x8CB7A206;
  static constexpr uint32_t POPUP_LINE = 0xFF7B0B09;
  static constexpr uint32_t ARROW = 0xFF000000;
  static constexpr uint32_t TOOLTIP_TEXT = 0xFFFFFFFF;
  static constexpr uint32_t TOOLTIP_BACKGROUND = 0xFF000080;
  static constexpr uint32_t CARET = 0xFFFFFFFF;

  // A tooltip line longer than this is cut.
  static constexpr size_t MAX_TOOLTIP_LINE = 500;
  // The tooltip's box reaches this far around its text.
  static constexpr float TOOLTIP_MARGIN = 3.0f;

  // Where a tooltip's box (its text and margin) lies, in pixels, for a text
  // of this size shown with the cursor's hot spot at x, y below a cursor
  // image of cursorHeight: right of and under the cursor, moved left and up
  // as far as it takes to keep the whole box one pixel inside the screen.
  struct Tooltip_Box {
    float left, top, right, bottom;
  };
  static Tooltip_Box Place_Tooltip(float x, float y, float cursorHeight, float textWidth, float textHeight,
                                   float screenWidth, float screenHeight);

  const char *GetName() const override { return "Quellvane Skin"; }
  int32_t GetId() const override { return ID; }
  int32_t GetBorderWidth() const override { return 1; }
  int32_t GetEdgeWidth() const override { return 1; }
  int32_t GetSpareMetric1() const override { return 1; }
  int32_t GetItemInset() const override { return 1; }
  int32_t GetSpareMetric2() const override { return 19; }
  int32_t GetSpareMetric3() const override { return 1; }

  void DrawWindow(Draw_context &context, CPwWindow &window) override;
  void DrawClientWindow(Draw_context &context, CPwClientWindow &client) override;
  void DrawPopupBackground(Draw_context &context, CPwWidget &widget) override;
  void DrawPopupItem(Draw_context &context, CPwWidget &entry, const std::wstring &text, bool highlighted,
                     bool selected) override;
  void DrawPopupFrame(Draw_context &context, CPwWidget &widget) override;
  void DrawPopupCommandItem(Draw_context &context, CPwPopupMenuItemCommand &entry) override;
  void DrawPopupSubmenuItem(Draw_context &context, CPwPopupMenuItemCommand &entry) override;
  void DrawPopupSeparator(Draw_context &context, CPwPopupMenuItemSeparator &separator) override;
  void DrawPushButton(Draw_context &context, CPwPushButton &button) override;
  void DrawButton(Draw_context &context, CPwButton &button, bool closeButton) override;
  void DrawDimButton(Draw_context &context, CPwButton &button, bool flag) override;
  void DrawEditBox(Draw_context &context, CPwEditBox &editBox) override;
  void DrawListBox(Draw_context &context, CPwListBackground &background) override;
  void DrawListColumn(Draw_context &context, CPwListColumn &column) override;
  void DrawScrollBarBackground(Draw_context &context, CPwScrollBarBackground &track) override;
  void DrawScrollBarMarker(Draw_context &context, CPwScrollBarMarker &thumb) override;
  void DrawScrollLeftButton(Draw_context &context, CPwScrollBarButton &button) override;
  void DrawScrollRightButton(Draw_context &context, CPwScrollBarButton &button) override;
  void DrawScrollUpButton(Draw_context &context, CPwScrollBarButton &button) override;
  void DrawScrollDownButton(Draw_context &context, CPwScrollBarButton &button) override;
  void DrawRadioButton(Draw_context &context, CPwRadioButton &button) override;
  void DrawLabel(Draw_context &context, CPwLabel &label) override;
  void DrawCaret(Draw_context &context, int32_t x, int32_t y, int32_t height) override;
  void DrawSlider(Draw_context &context, CPwSlider &slider) override;
  void DrawSliderMarker(Draw_context &context, CPwSliderMarker &thumb) override;
  void DrawBitmap(Draw_context &context, CPwBitmap &bitmap) override;
  void DrawTooltip(Draw_context &context, int32_t x, int32_t y, const std::wstring &text) override;
  void DrawMessageBox(Draw_context &context, CPwMessageBox &box) override;
  void DrawMessageBoxClient(Draw_context &context, CPwClientWindow &client) override;
  void DrawTabCtrl(Draw_context &context, CPwTabCtrl &tabCtrl) override;
  void DrawTabButton(Draw_context &context, CPwTabButton &button, bool selected) override;

  // Decorations that other windows borrow for their own frames.
  // The three-line border with an ornament at each corner.
  void DrawBorder(Draw_context &context, float left, float top, float right, float bottom) const;
  // The three-line border with small joints where other lines meet it.
  void DrawBorder2(Draw_context &context, float left, float top, float right, float bottom) const;
  // Filled with the window fill.
  void FillRectA(Draw_context &context, float left, float top, float right, float bottom) const;
  // Filled with the panel colour.
  void FillRectB(Draw_context &context, float left, float top, float right, float bottom) const;

  // The gold face of arrow buttons, sunken while the widget is a pressed
  // button.
  void DrawButtonFace(Draw_context &context, CPwWidget &widget) const;

 private:
  // A rectangle of whole pixels.
  struct Pixels {
    float l, t, r, b;
  };
  // A text's size in pixels with the context's current font.
  struct Extent {
    float width = 0.0f;
    float height = 0.0f;
  };

  static Extent Measure(Draw_context &context, std::wstring_view text);

  static Pixels Of(const CPwWidget &widget);
  static Pixels Truncated(float left, float top, float right, float bottom);
  static Pixels Inset(const Pixels &rect, float by);
  static void Fill(Draw_context &context, const Pixels &rect, uint32_t argb);
  static void Line(Draw_context &context, float x, float y, float dx, float dy, uint32_t argb);
  static void Pixel(Draw_context &context, float x, float y, uint32_t argb);

  static void Three_Line_Edges(Draw_context &context, const Pixels &rect);
  static void Corner_Ornaments(Draw_context &context, const Pixels &rect);
  static void Top_Right_Joint(Draw_context &context, float x, float y);
  static void Bottom_Right_Joint(Draw_context &context, float x, float y);
  static void Raised_Bevel(Draw_context &context, const Pixels &rect);
  static void Sunken_Bevel(Draw_context &context, const Pixels &rect);
  static void Thick_Line(Draw_context &context, float x0, float y0, float x1, float y1);
  static void Arrow(Draw_context &context, const Pixels &rect, const float points[6]);
  void Arrow_Button(Draw_context &context, CPwScrollBarButton &button, const float points[6]) const;

  // The widget is the one the cursor is over, by the application's hit test.
  static bool Is_Hovered(const CPwWidget &widget);
  // The caption centred in the rectangle in the colour, with the widget's
  // font.
  static void Centred_Caption(Draw_context &context, const CPwWidget &widget, const std::wstring &caption,
                              const Pixels &rect, uint32_t argb);
  // The hover panel under the cursor; pressed, an orange sunken inset (on
  // the plain panel again when pressedHidesHover), else a raised bevel.
  static void Push_Face(Draw_context &context, CPwPushButton &button, bool pressedHidesHover);
  static void Edit_Text(Draw_context &context, CPwEditBox &editBox, const Pixels &grown);
};
