// The default skin's controls: buttons, edit boxes, lists, scroll bars,
// radio buttons, labels, bitmaps and message boxes.

#include "PelmWindows/CPwSkinWindows.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwCaret.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListBackground.h"
#include "PelmWindows/CPwListColumn.h"
#include "PelmWindows/CPwMessageBox.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwScrollBarBackground.h"
#include "PelmWindows/CPwScrollBarButton.h"
#include "PelmWindows/CPwScrollBarMarker.h"
#include "platform/Tick_Count.h"
#include "v/Font_System/Line_layout.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <string_view>

namespace {

// Arrow glyphs as fractions of the button's width and height.
constexpr float WINDOWS_LEFT_ARROW[6] = {0.7f, 0.3f, 0.7f, 0.7f, 0.3f, 0.5f};
// Three x, y pairs; the tip is the second, at 0.7, 0.5. In all four tables the corners run
// clockwise on the screen.
constexpr float WINDOWS_RIGHT_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.5f, 0.3f, 0.7f};
constexpr float WINDOWS_UP_ARROW[6] = {0.5f, 0.3f, 0.7f, 0.7f, 0.3f, 0.7f};
constexpr float WINDOWS_DOWN_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.3f, 0.5f, 0.7f};

// Texts of edit boxes and column headers start this far inside.
constexpr float TEXT_INSET_X = 4.0f;
// The edit box's text and caret start this far below its top.
constexpr float EDIT_TEXT_INSET_Y = 2.0f;

// The image for the button's state, the first that applies; null when the
// button has no image for its state.
const Sprite *State_Image(const CPwButton &button) {
  // A missing image does not end the search: a disabled button without a disabled image can still
  // show its pressed, hover or normal one.
  if (!button.IsEnabled() && button.GetDisabledImage() != nullptr) {
    return button.GetDisabledImage();
  }
  if (button.IsPressed() && button.GetPressedImage() != nullptr) {
    return button.GetPressedImage();
  }
  if (button.IsHover() && button.GetHoverImage() != nullptr) {
    return button.GetHoverImage();
  }
  // The phase comes from the shared tick count, so flashing buttons change together. At tick 500
  // the quotient is 1 and the hover image shows; at tick 1000 it is 2 and the normal one is back.
  const bool flashOn = (platform::GetTickCount() / CPwSkinWindows::FLASH_PERIOD) % 2 == 1;
  if (button.IsFlashing() && flashOn && button.GetHoverImage() != nullptr) {
    return button.GetHoverImage();
  }
  // This may be null, and DrawButton then paints a plain box instead.
  return button.GetNormalImage();
}

}  // namespace

void CPwSkinWindows::DrawEditBox(Draw_context &context, CPwEditBox &editBox) {
  const Pixels rect = Of(editBox);
  if (editBox.GetBackground() != nullptr) {
    CPwApplication::PwDrawTexture(rect.l, rect.t, rect.r, rect.b, editBox.GetBackground(), context);
  } else {
    Box(context, rect, EDIT_FACE);
  }
  const std::wstring &text = editBox.GetText();
  // Cut to a whole pixel once and used for both the text and the caret, so the two cannot drift
  // apart by rounding.
  const int32_t x = static_cast<int32_t>(rect.l + TEXT_INSET_X);
  const int32_t y = static_cast<int32_t>(rect.t + EDIT_TEXT_INSET_Y);
  context.Set_Font(editBox.GetDrawingFont());
  context.Set_Text_Colour(Colour(TEXT));
  context.Print_Plain_Text(x, y, text);

  CPwApplication &application = CPwApplication::Instance();
  // Only the enabled edit box with the focus shows the caret; for others the line need not be laid
  // out.
  if (application.GetFocus() != &editBox || !editBox.IsEnabled() || application.GetCaret() == nullptr) {
    return;
  }
  // The caret stands where the shown line puts it, which for text read
  // right to left is not after the text before it.
  Line_layout layout;
  context.Lay_Out_Plain_Line(text, layout);
  // A negative position counts as 0 and one past the end takes the last stop: with 6 stops, -1
  // gives stop 0 and 9 gives stop 5. The layout must hold at least one stop even for an empty
  // text, as size() - 1 is unsigned.
  const size_t caret = std::min(static_cast<size_t>(std::max(editBox.GetCaretPos(), 0)), layout.carets.size() - 1);
  const float caretX = static_cast<float>(x + layout.carets[caret]);
  // The caret fills the box from the text's top down to the lower edge, so a box 22 pixels high
  // gets a caret of 20.
  application.GetCaret()->Draw(static_cast<int32_t>(caretX), static_cast<int32_t>(rect.t + EDIT_TEXT_INSET_Y),
                               static_cast<int32_t>(rect.b - rect.t - EDIT_TEXT_INSET_Y), context);
}

void CPwSkinWindows::DrawButton(Draw_context &context, CPwButton &button, const bool closeButton) {
  const Pixels rect = Of(button);
  // An image replaces both the face and the border; the caption is printed over either.
  if (const Sprite *const image = State_Image(button)) {
    CPwApplication::PwDrawTexture(rect.l, rect.t, rect.r, rect.b, image, context);
  } else {
    Box(context, rect, button.IsPressed() ? PRESSED_FACE : BUTTON_FACE);
  }
  if (!button.GetCaption().empty()) {
    context.Set_Font(button.GetDrawingFont());
    Centred_Text(context, rect, button.GetCaption());
  }
  if (closeButton) {
    Outline(context, rect, CLOSE_OUTLINE);
  }
}

void CPwSkinWindows::DrawDimButton(Draw_context &context, CPwButton &button, const bool closeButton) {
  // A dim button has no look of its own here. The disabled state shows only through the disabled
  // image, when the button has one.
  DrawButton(context, button, closeButton);
}

void CPwSkinWindows::DrawPushButton(Draw_context &context, CPwPushButton &button) {
  DrawButton(context, button, false);
  if (button.IsPressed()) {
    const Pixels rect = Of(button);
    // Drawn last, so the tick lies over the button's image and caption.
    DrawCheckMark(context, rect.l, rect.t, rect.r, rect.b);
  }
}

void CPwSkinWindows::DrawListBox(Draw_context &context, CPwListBackground &background) {
  Box(context, Of(background), LIST_FACE);
}

void CPwSkinWindows::DrawListColumn(Draw_context &context, CPwListColumn &column) {
  const Pixels rect = Of(column);
  Box(context, rect, BUTTON_FACE);
  context.Set_Font(column.GetDrawingFont());
  // The text helper only centres vertically; the header's title keeps to the left at the inset.
  Text_At(context, rect, static_cast<float>(static_cast<int32_t>(rect.l + TEXT_INSET_X)), column.GetTitle());
}

void CPwSkinWindows::DrawScrollBarBackground(Draw_context &context, CPwScrollBarBackground &track) {
  Box(context, Of(track), EDIT_FACE);
}

void CPwSkinWindows::DrawScrollBarMarker(Draw_context &context, CPwScrollBarMarker &thumb) {
  const Pixels rect = Of(thumb);
  // A thumb without width or height is left out altogether, so no stray border line appears on the
  // track.
  if (rect.l < rect.r && rect.t < rect.b) {
    Box(context, rect, BUTTON_FACE);
  }
}

void CPwSkinWindows::Arrow_Button(Draw_context &context, CPwScrollBarButton &button, const float points[6]) {
  DrawButton(context, button, false);
  const Pixels rect = Of(button);
  const float w = rect.r - rect.l;
  const float h = rect.b - rect.t;
  const Colour glyph(GLYPH);
  // The fractions are scaled to the button, so the arrow grows with it. For the right arrow on a
  // button 20 by 16 at 100, 50 the corners are 106, 54.8 then 114, 58 then 106, 61.2. It comes
  // after DrawButton, which would otherwise paint over it.
  context.Draw_Triangle({rect.l + points[0] * w, rect.t + points[1] * h},
                        {rect.l + points[2] * w, rect.t + points[3] * h},
                        {rect.l + points[4] * w, rect.t + points[5] * h}, glyph, glyph, glyph);
}

void CPwSkinWindows::DrawScrollLeftButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, WINDOWS_LEFT_ARROW);
}

void CPwSkinWindows::DrawScrollRightButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, WINDOWS_RIGHT_ARROW);
}

void CPwSkinWindows::DrawScrollUpButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, WINDOWS_UP_ARROW);
}

void CPwSkinWindows::DrawScrollDownButton(Draw_context &context, CPwScrollBarButton &button) {
  Arrow_Button(context, button, WINDOWS_DOWN_ARROW);
}

void CPwSkinWindows::DrawRadioButton(Draw_context &context, CPwRadioButton &button) {
  // The radio button's own rectangle is not used: the label and the inner button are each drawn at
  // their own place, and DrawPushButton adds the tick when the inner button is pressed.
  DrawLabel(context, button.GetLabel());
  DrawPushButton(context, button.GetInnerButton());
}

void CPwSkinWindows::DrawLabel(Draw_context &context, CPwLabel &label) {
  const CPwApplication &application = CPwApplication::Instance();
  const float screenWidth = static_cast<float>(application.GetScreenWidth());
  const float screenHeight = static_cast<float>(application.GetScreenHeight());
  const Pixels rect = Of(label);
  context.Set_Font(label.GetDrawingFont());
  // The label prints for itself because Print_Middle would replace this colour with TEXT and
  // offers only vertical centring.
  context.Set_Text_Colour(Colour(label.GetColour()));
  float width = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(width, height, label.text);
  float x = 0.0f;
  // 0 puts the text at the left, 1 in the middle and 2 at the right; another value leaves x at 0,
  // the screen's left edge. Aligned right to 300 on a screen 800 pixels wide, a text of width 0.1
  // starts at 300 - 80 = 220.
  switch (label.horizontalAlignment) {
    case 0:
      x = rect.l;
      break;
    case 1:
      x = static_cast<float>(static_cast<int32_t>(rect.l + (rect.r - rect.l) * 0.5f)) - screenWidth * width * 0.5f;
      break;
    case 2:
      x = rect.r - screenWidth * width;
      break;
    default:
      break;
  }
  float y = 0.0f;
  // The same three choices from top to bottom: aligned to a lower edge of 200 on a screen 600
  // pixels high, a text of height 0.02 starts at 200 - 12 = 188.
  switch (label.verticalAlignment) {
    case 0:
      y = rect.t;
      break;
    case 1:
      y = static_cast<float>(static_cast<int32_t>(rect.t + (rect.b - rect.t) * 0.5f)) - screenHeight * height * 0.5f;
      break;
    case 2:
      y = rect.b - screenHeight * height;
      break;
    default:
      break;
  }
  context.Print_Plain_Text(static_cast<int32_t>(x), static_cast<int32_t>(y), label.text);
}

void CPwSkinWindows::DrawBitmap(Draw_context &context, CPwBitmap &bitmap) {
  const Pixels rect = Of(bitmap);
  CPwApplication::PwDrawTexture(rect.l, rect.t, rect.r, rect.b, bitmap.GetImage(), context);
}

// Painted as an ordinary window, so a message box follows the same rules for background image,
// title bar and active colours.
void CPwSkinWindows::DrawMessageBox(Draw_context &context, CPwMessageBox &box) { DrawWindow(context, box); }
