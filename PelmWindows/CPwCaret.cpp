#include "PelmWindows/CPwCaret.h"

#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/Ime.h"

void CPwCaret::Tick(const uint32_t now) {
  if (now - lastToggle >= period) {
    phase = !phase;
    lastToggle = now;
  }
}

void CPwCaret::Draw(const int32_t x, const int32_t y, const int32_t height, Draw_context &context) {
  // The input method's panel follows the caret, blinking or not (the
  // input method hears of it only when it moves).
  Ime::Instance().Set_Caret_Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                                 static_cast<float>(y + height));
  if (!IsShown()) {
    return;
  }
  if (CPwSkin *const skin = CPwSkinManager::Instance().GetCurrentSkin()) {
    skin->DrawCaret(context, x, y, height);
  }
}
