#pragma once

#include "PelmWindows/CPwWidget.h"

class CPwScrollBar;

// The track of a scroll bar, between its arrow buttons: a click on it makes
// the bar jump to the clicked place. It never takes the keyboard focus.
class CPwScrollBarBackground : public CPwWidget {
 public:
  // The bar (borrowed) owns the track.
  explicit CPwScrollBarBackground(CPwScrollBar &bar);

  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

 protected:
  ~CPwScrollBarBackground() override = default;

 private:
  CPwScrollBar &bar;
};
