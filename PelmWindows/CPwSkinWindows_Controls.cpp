// The default skin's controls: buttons, edit boxes, lists, scroll bars,
// radio buttons, labels, bitmaps and message boxes.

#include "PelmWindows/CPwSkinWindows.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwCaret.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "platform/Tick_Count.h"
#include "v/Structures/Draw_context.h"

#include <string_view>

namespace {

// Arrow glyphs as fractions of the button's width and height.
constexpr float LEFT_ARROW[6] = {0.7f, 0.3f, 0.7f, 0.7f, 0.3f, 0.5f};
constexpr float RIGHT_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.5f, 0.3f, 0.7f};
constexpr float UP_ARROW[6] = {0.5f, 0.3f, 0.7f, 0.7f, 0.3f, 0.7f};
constexpr float DOWN_ARROW[6] = {0.3f, 0.3f, 0.7f, 0.3f, 0.5f, 0.7f};

// Texts of edit boxes and column headers start this far inside.
constexpr float TEXT_INSET_X = 4.0f;
// The edit box's text and caret start this far below its top.
constexpr float EDIT_TEXT_INSET_Y = 2.0f;

}  // namespace

void CPwSkinWindows::DrawEditBox(Draw_context &context, CPwEditBox &editBox) {
  const Pixels rect = Of(editBox);
  if (editBox.GetBackground() != nullptr) {
    CPwApplication::PwDrawTexture(rect.l, rect.t, rect.r, rect.b, editBox.GetBackground(), context);
  } else {
    Box(context, rect, EDIT_FACE);
  }
  const std::wstring &text = editBox.GetText();
  const int32_t x = static_cast<int32_t>(rect.l + TEXT_INSET_X);
  const int32_t y = static_cast<int32_t>(rect.t + EDIT_TEXT_INSET_Y);
  context.Set_Font(editBox.GetDrawingFont());
  context.Set_Text_Colour(Colour(TEXT));
  context.Print_Plain_Text(x, y, text);

  CPwApplication &application = CPwApplication::Instance();
  if (application.GetFocus() != &editBox || !editBox.IsEnabled() || application.GetCaret() == nullptr) {
    return;
  }
  const size_t caret = std::min(static_cast<size_t>(std::max(editBox.GetCaretPos(), 0)), text.size());
  float whole = 0.0f;
  float afterCaret = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(whole, height, text);
  context.Measure_Plain_Text(afterCaret, height, std::wstring_view(text).substr(caret));
  const float caretX = static_cast<float>(x) + static_cast<float>(application.GetScreenWidth()) * (whole - afterCaret);
  application.GetCaret()->Draw(static_cast<int32_t>(caretX), static_cast<int32_t>(rect.t + EDIT_TEXT_INSET_Y),
                               static_cast<int32_t>(rect.b - rect.t - EDIT_TEXT_INSET_Y), context);
}
