#include "PelmWindows/CPwCaret.h"

#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"

void CPwCaret::Tick(const uint32_t now) {
  if (now - lastToggle >= period) {
    phase = !phase;
    lastToggle = now;
  }
}

void CPwCaret::Draw(const int32_t x, const int32_t y, const int32_t height, Draw_context &context) {
  if (!IsShown()) {
    return;
  }
  if (CPwSkin *const skin = CPwSkinManager::Instance().GetCurrentSkin()) {
    skin->DrawCaret(context, x, y, height);
  }
}
