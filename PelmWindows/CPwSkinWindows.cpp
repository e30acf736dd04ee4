/*
 * Paints windows, popup entries, tooltips, the caret and check marks in flat colours through a
 * Draw_context. A widget's screen rectangle in pixels is filled or outlined first, and text goes
 * on top of it. Text is measured in fractions of the screen, so the helpers multiply by the screen
 * size to get pixels. The skin stores nothing between calls: the active window, screen size and
 * fonts are read afresh from CPwApplication or the widget. The font has to be selected before a
 * text helper runs, because measuring uses the context's current font.
 */
#include "PelmWindows/CPwSkinWindows.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwPopupMenuItemCommand.h"
#include "PelmWindows/CPwPopupMenuItemSeparator.h"
#include "PelmWindows/CPwWindow.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>

namespace {

// Title texts start this far inside the title bar.
constexpr float TITLE_TEXT_INSET = 4.0f;
// The tooltip's box reaches this far around its text.
constexpr float WINDOWS_TOOLTIP_MARGIN = 3.0f;
// The caret's width in pixels.
constexpr float CARET_WIDTH = 2.0f;
// Popup entries print their text this far inside their left edge.
constexpr float WINDOWS_POPUP_TEXT_INSET = 10.0f;

}  // namespace

CPwSkinWindows::Pixels CPwSkinWindows::Of(const CPwWidget &widget) {
  Pixels rect{};
  widget.GetScreenRect(rect.l, rect.t, rect.r, rect.b);
  return rect;
}

void CPwSkinWindows::Fill(Draw_context &context, const Pixels &rect, const uint32_t argb) {
  const Colour colour(argb);
  context.Fill_Rect(rect.l, rect.t, rect.r, rect.b, colour, colour, colour, colour);
}

void CPwSkinWindows::Outline(Draw_context &context, const Pixels &rect, const uint32_t argb) {
  context.Frame_Rect_Corners(rect.l, rect.t, rect.r, rect.b, Colour(argb));
}

void CPwSkinWindows::Box(Draw_context &context, const Pixels &rect, const uint32_t face) {
  Fill(context, rect, face);
  Outline(context, rect, BORDER_GREY);
}

void CPwSkinWindows::Centred_Text(Draw_context &context, const Pixels &rect, const std::wstring_view text) {
  float width = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(width, height, text);
  // The middle is cut to a whole pixel before half the text's width is taken off. In a rectangle
  // from 100 to 201 on a screen 800 pixels wide, a text of width 0.1 starts at 150 - 40 = 110. A
  // text wider than the rectangle sticks out equally on both sides.
  const float x = static_cast<float>(static_cast<int32_t>(rect.l + (rect.r - rect.l) * 0.5f)) -
                  static_cast<float>(CPwApplication::Instance().GetScreenWidth()) * width * 0.5f;
  Print_Middle(context, rect, x, height, text);
}

void CPwSkinWindows::Text_At(Draw_context &context, const Pixels &rect, const float x, const std::wstring_view text) {
  float width = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(width, height, text);
  Print_Middle(context, rect, x, height, text);
}

void CPwSkinWindows::Print_Middle(Draw_context &context, const Pixels &rect, const float x, const float height,
                                  const std::wstring_view text) {
  // The same sum as for x, with the screen's height: between 20 and 51 on a screen 600 pixels
  // high, a text of height 0.02 starts at 35 - 6 = 29.
  const float y = static_cast<float>(static_cast<int32_t>(rect.t + (rect.b - rect.t) * 0.5f)) -
                  static_cast<float>(CPwApplication::Instance().GetScreenHeight()) * height * 0.5f;
  context.Set_Text_Colour(Colour(TEXT));
  context.Print_Plain_Text(static_cast<int32_t>(x), static_cast<int32_t>(y), text);
}

void CPwSkinWindows::DrawWindow(Draw_context &context, CPwWindow &window) {
  const Pixels rect = Of(window);
  if (window.GetBackground() != nullptr) {
    // A background image stands for the whole window: the face, the outline, the title bar and the
    // title text are all skipped.
    CPwApplication::PwDrawTexture(rect.l, rect.t, rect.r, rect.b, window.GetBackground(), context);
    return;
  }
  Fill(context, rect, FACE);
  Outline(context, rect, WINDOW_OUTLINE);
  if (!window.HasTitleBar()) {
    return;
  }
  const float inset = static_cast<float>(GetBorderWidth() + GetEdgeWidth());
  // The title bar lies inside the border and the edge, 2 + 2 = 4 pixels in. A window with its left
  // top corner at 100, 50 and its right edge at 400 gets a bar from 104, 54 to 396, 72.
  const Pixels title = {rect.l + inset, rect.t + inset, rect.r - inset, rect.t + inset + TITLE_HEIGHT};
  // Compared by address, so at most one window at a time has the active colours.
  const bool active = CPwApplication::Instance().GetActiveWindow() == &window;
  const Colour left(active ? ACTIVE_TITLE_LEFT : INACTIVE_TITLE_LEFT);
  const Colour right(active ? ACTIVE_TITLE_RIGHT : INACTIVE_TITLE_RIGHT);
  // The colours alternate over the four corners, which shades the bar from left to right; Fill
  // passes one colour four times to get a flat face.
  context.Fill_Rect(title.l, title.t, title.r, title.b, left, right, left, right);
  context.Set_Font(window.GetDrawingFont());
  Text_At(context, title, static_cast<float>(static_cast<int32_t>(title.l + TITLE_TEXT_INSET)), window.GetTitle());
}

// Paints nothing, so whatever was drawn there before stays visible. Message box clients end up
// here too, through DrawMessageBoxClient.
void CPwSkinWindows::DrawClientWindow(Draw_context &, CPwClientWindow &) {}

void CPwSkinWindows::DrawPopupBackground(Draw_context &context, CPwWidget &widget) {
  Fill(context, Of(widget), FACE);
}

// This fills as well as outlines, so it has to come before the entries inside it or it would cover
// them.
void CPwSkinWindows::DrawPopupFrame(Draw_context &context, CPwWidget &widget) { Box(context, Of(widget), FACE); }

void CPwSkinWindows::DrawCaret(Draw_context &context, const int32_t x, const int32_t y, const int32_t height) {
  const float left = static_cast<float>(x);
  const float top = static_cast<float>(y);
  Fill(context, {left, top, left + CARET_WIDTH, top + static_cast<float>(height)}, TEXT);
}

void CPwSkinWindows::DrawSlider(Draw_context &, CPwSlider &) {}

void CPwSkinWindows::DrawSliderMarker(Draw_context &, CPwSliderMarker &) {}

void CPwSkinWindows::DrawTooltip(Draw_context &context, int32_t x, int32_t y, const std::wstring &text) {
  const CPwApplication &application = CPwApplication::Instance();
  const float screenWidth = static_cast<float>(application.GetScreenWidth());
  const float screenHeight = static_cast<float>(application.GetScreenHeight());
  // No widget is passed in, so the application's font serves; it must be set before the text is
  // measured.
  context.Set_Font(application.GetFont());
  context.Set_Text_Colour(Colour(TEXT));
  float width = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(width, height, text);
  const float textWidth = width * screenWidth;
  const float textHeight = height * screenHeight;
  // Above the point, moved back onto the screen at the right and bottom.
  float left = static_cast<float>(x);
  // The text's lower edge rests on the point: with y = 300 and a text 14.4 pixels high, top is
  // 285.
  float top = static_cast<float>(static_cast<int32_t>(static_cast<float>(y) - textHeight));
  // On a screen 800 pixels wide, a text of 120 pixels at x = 700 would end at 820, so it moves
  // back to 680.
  if (left + textWidth > screenWidth) {
    left = static_cast<float>(static_cast<int32_t>(screenWidth - textWidth));
  }
  if (top + textHeight > screenHeight) {
    top = static_cast<float>(static_cast<int32_t>(screenHeight - textHeight));
  }
  // Done after the bottom check, so a text near the top edge, or one taller than the screen,
  // starts at row 0 and shows its beginning.
  top = std::max(top, 0.0f);
  Fill(context,
       {left - WINDOWS_TOOLTIP_MARGIN, top - WINDOWS_TOOLTIP_MARGIN, left + textWidth + WINDOWS_TOOLTIP_MARGIN,
        top + textHeight + WINDOWS_TOOLTIP_MARGIN},
       TOOLTIP_BACKGROUND);
  context.Print_Plain_Text(static_cast<int32_t>(left), static_cast<int32_t>(top), text);
}

void CPwSkinWindows::DrawMessageBoxClient(Draw_context &context, CPwClientWindow &client) {
  DrawClientWindow(context, client);
}

void CPwSkinWindows::DrawTabCtrl(Draw_context &, CPwTabCtrl &) {}

void CPwSkinWindows::DrawTabButton(Draw_context &, CPwTabButton &, bool) {}

void CPwSkinWindows::DrawCheckMark(Draw_context &context, const float left, const float top, const float right,
                                   const float bottom) const {
  const float w = right - left;
  const float h = bottom - top;
  const Colour glyph(GLYPH);
  // The third and fourth numbers are lengths, not an end point. In a 20 by 20 rectangle at 0, 0
  // the short stroke runs from 2, 12 to 6, 16, and the long one goes on from there up to 16, 2.
  context.Draw_Line(left + 0.1f * w, top + 0.6f * h, 0.2f * w, 0.2f * h, glyph);
  context.Draw_Line(left + 0.3f * w, top + 0.8f * h, 0.5f * w, -0.7f * h, glyph);
}

void CPwSkinWindows::DrawPopupItem(Draw_context &context, CPwWidget &entry, const std::wstring &text,
                                   const bool highlighted, const bool selected) {
  const Pixels rect = Of(entry);
  // Highlighted and selected entries look the same; either state is enough for the highlight
  // colour.
  Fill(context, rect, highlighted || selected ? HIGHLIGHT : FACE);
  if (!text.empty()) {
    context.Set_Font(entry.GetDrawingFont());
    Centred_Text(context, rect, text);
  }
}

void CPwSkinWindows::DrawPopupCommandItem(Draw_context &context, CPwPopupMenuItemCommand &entry) {
  const Pixels rect = Of(entry);
  Fill(context, rect, entry.IsHighlighted() ? HIGHLIGHT : FACE);
  if (!entry.GetText().empty()) {
    context.Set_Font(entry.GetDrawingFont());
    // Command entries start their text at a fixed inset, unlike DrawPopupItem, which centres it.
    Text_At(context, rect, static_cast<float>(static_cast<int32_t>(rect.l + WINDOWS_POPUP_TEXT_INSET)),
            entry.GetText());
  }
}

void CPwSkinWindows::DrawPopupSubmenuItem(Draw_context &context, CPwPopupMenuItemCommand &entry) {
  // The plain entry goes first because its fill would cover the arrow.
  DrawPopupCommandItem(context, entry);
  const Pixels rect = Of(entry);
  const Colour grey(BORDER_GREY);
  // The arrow points right and keeps 5 pixels from the right, top and bottom edges. For an entry
  // with its right edge at 200, from 40 to 60 in height, the corners are 188, 45 then 195, 50 then
  // 188, 55. Its height follows the entry's, so an entry needs more than 10 pixels for the arrow
  // to have one.
  context.Draw_Triangle({rect.r - 12.0f, rect.t + 5.0f}, {rect.r - 5.0f, rect.t + (rect.b - rect.t) * 0.5f},
                        {rect.r - 12.0f, rect.b - 5.0f}, grey, grey, grey);
}

void CPwSkinWindows::DrawPopupSeparator(Draw_context &context, CPwPopupMenuItemSeparator &separator) {
  // The whole rectangle is filled, so the line is as thick as the separator widget is high.
  Fill(context, Of(separator), BORDER_GREY);
}
