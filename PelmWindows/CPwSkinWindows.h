#pragma once

#include "PelmWindows/CPwSkin.h"

#include <cstdint>
#include <string>
#include <string_view>

class CPwWidget;

// The toolkit's built-in look: flat grey faces, blue title bars and
// highlights, dark arrow glyphs and white text. The skin manager makes it
// the current skin, so it draws every widget that has no skin of its own.
// Sliders and tab controls have no look in it.
class CPwSkinWindows : public CPwSkin {
 public:
  static constexpr int32_t ID = 1;

  // The skin's colours (ARGB), all opaque.
  static constexpr uint32_t FACE = 0xFFD4D0C8;
  static constexpr uint32_t WINDOW_OUTLINE = 0xFFAAAAAA;
  static constexpr uint32_t HIGHLIGHT = 0xFF1414AA;
  static constexpr uint32_t BUTTON_FACE = 0xFFBEBEBE;
  static constexpr uint32_t PRESSED_FACE = 0xFFD2D2D2;
  static constexpr uint32_t EDIT_FACE = 0xFFA5A5A5;
  static constexpr uint32_t LIST_FACE = 0xFF000000;
  static constexpr uint32_t BORDER_GREY = 0xFF8C8C8C;
  static constexpr uint32_t GLYPH = 0xFF000000;
  static constexpr uint32_t TEXT = 0xFFFFFFFF;
  static constexpr uint32_t ACTIVE_TITLE_LEFT = 0xFF0046AA;
  static constexpr uint32_t ACTIVE_TITLE_RIGHT = 0xFFE1E1E1;
  static constexpr uint32_t INACTIVE_TITLE_LEFT = 0xFF00288C;
  static constexpr uint32_t INACTIVE_TITLE_RIGHT = 0xFFC3C3C3;
  static constexpr uint32_t TOOLTIP_BACKGROUND = 0xFF000080;
  // The close button's second outline: the shared black, whose alpha is 0.
  static constexpr uint32_t CLOSE_OUTLINE = 0x00000000;

  // A flashing button shows its hover image in every other period of this
  // many milliseconds.
  static constexpr uint32_t FLASH_PERIOD = 450;
  // The title bar's height in pixels.
  static constexpr float TITLE_HEIGHT = 18.0f;

  const char *GetName() const override { return "Windows 2000"; }
  int32_t GetId() const override { return ID; }
  int32_t GetBorderWidth() const override { return 2; }
  int32_t GetEdgeWidth() const override { return 2; }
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
  void DrawDimButton(Draw_context &context, CPwButton &button, bool closeButton) override;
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

  // A tick in the rectangle, in pixels: the pressed mark of push buttons.
  void DrawCheckMark(Draw_context &context, float left, float top, float right, float bottom) const;

 private:
  struct Pixels {
    float l, t, r, b;
  };

  static Pixels Of(const CPwWidget &widget);
  static void Fill(Draw_context &context, const Pixels &rect, uint32_t argb);
  static void Outline(Draw_context &context, const Pixels &rect, uint32_t argb);
  // Filled and outlined in border grey.
  static void Box(Draw_context &context, const Pixels &rect, uint32_t face);
  // Printed centred in the rectangle in white; the font must be selected.
  static void Centred_Text(Draw_context &context, const Pixels &rect, std::wstring_view text);
  // Printed at x, centred vertically; the font must be selected.
  static void Text_At(Draw_context &context, const Pixels &rect, float x, std::wstring_view text);
  // Printed in white at x, centred vertically for a text of that height
  // (a fraction of the screen height).
  static void Print_Middle(Draw_context &context, const Pixels &rect, float x, float height,
                           std::wstring_view text);
  void Arrow_Button(Draw_context &context, CPwScrollBarButton &button, const float points[6]);
};
