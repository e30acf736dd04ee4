#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>

// A bar that fills from the left in proportion to a value within a range,
// over a background of its own. The value is not clamped: a value past the
// range draws the bar past the right edge.
class CPwProgressBar : public CPwWidget {
 public:
  static constexpr uint32_t DEFAULT_BACKGROUND_COLOUR = 0xFF008200;
  static constexpr uint32_t DEFAULT_BAR_COLOUR = 0xFF00BE00;

  CPwProgressBar() = default;

  void Draw(Draw_context &context) override;

  void SetPos(int32_t newValue);
  void SetRange(int32_t newRange);
  void StepBy(int32_t delta);
  // The bar's colour; the background becomes the same colour with every
  // byte halved, alpha included. Not the widget's text colour.
  void SetBarColour(uint32_t argb);

  int32_t GetPos() const { return value; }
  int32_t GetRange() const { return range; }
  // value / range; 0 for a range of 0, which shows no bar.
  float GetFraction() const { return fraction; }
  uint32_t GetBarColour() const { return barColour; }
  uint32_t GetBackgroundColour() const { return backgroundColour; }

 protected:
  ~CPwProgressBar() override = default;

 private:
  void Update_Fraction();

  uint32_t backgroundColour = DEFAULT_BACKGROUND_COLOUR;
  uint32_t barColour = DEFAULT_BAR_COLOUR;
  float fraction = 0.0f;
  int32_t value = 0;
  int32_t range = 100;
};
