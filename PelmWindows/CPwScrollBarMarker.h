#pragma once

#include "PelmWindows/CPwWidget.h"

class CPwScrollBar;

// The thumb of a scroll bar. Dragging it with the left button makes the bar
// jump to the cursor; it keeps the mouse while the button is held. It never
// takes the keyboard focus.
class CPwScrollBarMarker : public CPwWidget {
 public:
  // The bar (borrowed) owns the thumb.
  explicit CPwScrollBarMarker(CPwScrollBar &bar);

  bool WantsCapture() const override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) override;

  bool IsPressed() const { return pressed; }

 protected:
  ~CPwScrollBarMarker() override = default;

 private:
  CPwScrollBar &bar;
  bool pressed = false;
};
