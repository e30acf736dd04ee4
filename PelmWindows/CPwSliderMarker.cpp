/*
 * Hands mouse moves made with the left button down to the slider's MoveTo, going by the move's key
 * flags and not by the pressed flag.
 */
#include "PelmWindows/CPwSliderMarker.h"

#include "PelmWindows/CPwSlider.h"

bool CPwSliderMarker::WantsCapture() const { return true; }

void CPwSliderMarker::OnLButtonDown(int32_t, int32_t, uint32_t) { pressed = true; }

void CPwSliderMarker::OnLButtonUp(int32_t, int32_t, uint32_t) { pressed = false; }

void CPwSliderMarker::OnMouseMove(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  if ((keyFlags & KEY_FLAG_LEFT) != 0) {
    slider.MoveTo(x, y);
  }
}
