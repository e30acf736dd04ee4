#pragma once

#include "PelmWindows/CPwWidget.h"

class CPwSlider;

// The thumb of a slider. Dragging it with the left button moves the slider
// to the cursor; it keeps the mouse while the button is held.
class CPwSliderMarker : public CPwWidget {
 public:
  // The slider (borrowed) owns the thumb.
  explicit CPwSliderMarker(CPwSlider &slider) : slider(slider) {}

  bool WantsCapture() const override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) override;

  bool IsPressed() const { return pressed; }

 protected:
  ~CPwSliderMarker() override = default;

 private:
  CPwSlider &slider;
  bool pressed = false;
};
