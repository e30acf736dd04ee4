/*
 * Turns a drag of the thumb into repeated calls of the bar's JumpTo, one for each mouse move with
 * the left button down.
 */
#include "PelmWindows/CPwScrollBarMarker.h"

#include "PelmWindows/CPwScrollBar.h"

CPwScrollBarMarker::CPwScrollBarMarker(CPwScrollBar &bar) : bar(bar) { SetNoFocus(true); }

bool CPwScrollBarMarker::WantsCapture() const { return true; }

void CPwScrollBarMarker::OnLButtonDown(int32_t, int32_t, uint32_t) { pressed = true; }

void CPwScrollBarMarker::OnLButtonUp(int32_t, int32_t, uint32_t) { pressed = false; }

void CPwScrollBarMarker::OnMouseMove(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  // The move's own flags decide, not the pressed field.
  if ((keyFlags & KEY_FLAG_LEFT) != 0) {
    bar.JumpTo(x, y);
  }
}
