/*
 * Draws the skin's windows, popup surfaces, caret and tooltips, and holds the text measuring and
 * hover test that the control drawing also uses. Widget drawing turns the widget's screen
 * rectangle into whole pixels and passes it to the shared fill and border helpers. A tooltip is
 * split into lines, measured, placed and then printed, in that order, because its box depends on
 * the measured text and its lines are printed relative to the placed box. Font and text colour are
 * state of the draw context, so the font has to be set before anything is measured.
 */
#include "PelmWindows/CQuellvaneSkin.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/CPwWindow.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Sprite.h"

#include <algorithm>
#include <vector>

namespace {

// The tooltip sits right of the cursor by this much, below its image.
constexpr float TOOLTIP_CURSOR_OFFSET = 30.0f;

// The tooltip's lines: split at each backslash followed by the letter n,
// the pair dropped, each line cut to the longest the tooltip shows.
std::vector<std::wstring> Tooltip_Lines(const std::wstring &text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (true) {
    // The search is for two characters, a backslash and an n, not for a real line break. For
    // ab\ncd the pair is found at 2, giving "ab", and the next search starts at 4, giving "cd". A
    // pair at the very end yields one more, empty line.
    const size_t end = text.find(L"\\n", start);
    const size_t length = (end == std::wstring::npos ? text.size() : end) - start;
    lines.push_back(text.substr(start, std::min(length, CQuellvaneSkin::MAX_TOOLTIP_LINE)));
    if (end == std::wstring::npos) {
      return lines;
    }
    start = end + 2;
  }
}

// Pixels of the cursor image under which the tooltip goes; none without one.
float Cursor_Height() {
  const CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  // Zero for a missing renderer, sprite or image places the tooltip as if the cursor had no
  // height, starting at the hot spot.
  const Sprite *const cursor = renderer != nullptr ? renderer->Get_Cursor_Sprite() : nullptr;
  if (cursor == nullptr || cursor->image == nullptr) {
    return 0.0f;
  }
  return static_cast<float>(cursor->image->height);
}

}  // namespace

CQuellvaneSkin::Extent CQuellvaneSkin::Measure(Draw_context &context, const std::wstring_view text) {
  const CPwApplication &application = CPwApplication::Instance();
  float width = 0.0f;
  float height = 0.0f;
  // The measured size is a fraction of the screen, so a width of 0.1 on a screen 800 pixels wide
  // becomes 80 pixels.
  context.Measure_Plain_Text(width, height, text);
  return {width * static_cast<float>(application.GetScreenWidth()),
          height * static_cast<float>(application.GetScreenHeight())};
}

bool CQuellvaneSkin::Is_Hovered(const CPwWidget &widget) {
  CPwApplication &application = CPwApplication::Instance();
  int32_t x = 0;
  int32_t y = 0;
  application.GetCursorPos(x, y);
  // The hit widget always holds the cursor: most widgets are drawn with the
  // cursor elsewhere, and are answered without searching the tree.
  return widget.Contains_Pixel(x, y) && application.HitTest(CPwWidget::KIND_MOUSE_MOVE, x, y) == &widget;
}

void CQuellvaneSkin::DrawWindow(Draw_context &context, CPwWindow &window) {
  const Pixels rect = Of(window);
  FillRectA(context, rect.l, rect.t, rect.r, rect.b);
  DrawBorder(context, rect.l, rect.t, rect.r, rect.b);
}

// Nothing is painted here, so what was drawn beneath the client area stays as it is.
void CQuellvaneSkin::DrawClientWindow(Draw_context &, CPwClientWindow &) {}

void CQuellvaneSkin::DrawPopupBackground(Draw_context &context, CPwWidget &widget) {
  Fill(context, Of(widget), POPUP_BACKGROUND);
}

void CQuellvaneSkin::DrawPopupFrame(Draw_context &context, CPwWidget &widget) {
  const Pixels rect = Of(widget);
  Fill(context, rect, POPUP_FACE);
  context.Frame_Rect_Corners(rect.l, rect.t, rect.r, rect.b, Colour(POPUP_LINE));
}

void CQuellvaneSkin::DrawCaret(Draw_context &context, const int32_t x, const int32_t y, const int32_t height) {
  const float left = static_cast<float>(x);
  const float top = static_cast<float>(y);
  // The caret is two pixels wide and grows to the right of x: at 100, 50 with height 12 it covers
  // 100 to 102 and 50 to 62.
  Fill(context, {left, top, left + 2.0f, top + static_cast<float>(height)}, CARET);
}

void CQuellvaneSkin::DrawMessageBoxClient(Draw_context &, CPwClientWindow &) {}

CQuellvaneSkin::Tooltip_Box CQuellvaneSkin::Place_Tooltip(const float x, const float y, const float cursorHeight,
                                                          const float textWidth, const float textHeight,
                                                          const float screenWidth, const float screenHeight) {
  const float width = textWidth + 2.0f * TOOLTIP_MARGIN;
  const float height = textHeight + 2.0f * TOOLTIP_MARGIN;
  float left = x + TOOLTIP_CURSOR_OFFSET - TOOLTIP_MARGIN;
  float top = y + cursorHeight - TOOLTIP_MARGIN;
  // On an 800 by 600 screen, a text of 100 by 20 at 780, 590 under a cursor 32 high gives a box of
  // 106 by 26 wanted at 807, 619. It is moved to 693, 573 and so ends at 799, 599.
  left = std::min(left, screenWidth - 1.0f - width);
  top = std::min(top, screenHeight - 1.0f - height);
  // A box wider or taller than the screen keeps its start in view.
  left = std::max(left, 0.0f);
  top = std::max(top, 0.0f);
  return {left, top, left + width, top + height};
}

void CQuellvaneSkin::DrawTooltip(Draw_context &context, int32_t x, int32_t y, const std::wstring &text) {
  if (text.empty()) {
    return;
  }
  context.Set_Font(CPwApplication::Instance().GetTooltipFont());
  context.Set_Text_Colour(Colour(TOOLTIP_TEXT));
  const std::vector<std::wstring> lines = Tooltip_Lines(text);
  float textWidth = 0.0f;
  for (const std::wstring &line : lines) {
    textWidth = std::max(textWidth, Measure(context, line).width);
  }
  // One height serves every line, so an empty line takes as much room as a full one.
  const float lineHeight = Measure(context, L"T").height;
  const float textHeight = lineHeight * static_cast<float>(lines.size());

  const CPwApplication &application = CPwApplication::Instance();
  const Tooltip_Box placed = Place_Tooltip(
      static_cast<float>(x), static_cast<float>(y), Cursor_Height(), textWidth, textHeight,
      static_cast<float>(application.GetScreenWidth()), static_cast<float>(application.GetScreenHeight()));
  const Pixels box = {placed.left, placed.top, placed.right, placed.bottom};
  // Taken from the placed box rather than the cursor, so the text moves along when the box is
  // pushed back into the screen.
  const float left = box.l + TOOLTIP_MARGIN;
  const float top = box.t + TOOLTIP_MARGIN;
  Fill(context, box, TOOLTIP_BACKGROUND);
  context.Frame_Rect_Corners(box.l, box.t, box.r, box.b, Colour(GOLD));
  for (size_t i = 0; i < lines.size(); ++i) {
    context.Print_Plain_Text(static_cast<int32_t>(left),
                             static_cast<int32_t>(top + lineHeight * static_cast<float>(i)), lines[i]);
  }
}
