#pragma once

#include <cstdint>

// A bar that fills from the left as a task advances, on a rectangle given
// in fractions of the screen. Until the toolkit draws widgets it keeps its
// state for whoever shows it.
class CPwProgressBar {
 public:
  struct Rect {
    float left;
    float top;
    float right;
    float bottom;
  };

  CPwProgressBar(uint32_t argb, const Rect &rect) : colour(argb), rect(rect) {}

  void Set_Range(uint32_t newRange) { range = newRange; }
  // Kept within the range.
  void Set_Position(uint32_t newPosition) { position = newPosition < range ? newPosition : range; }
  void Step() { Set_Position(position + 1); }
  void Show(bool show) { visible = show; }

  uint32_t Range() const { return range; }
  uint32_t Position() const { return position; }
  bool Is_Visible() const { return visible; }
  uint32_t Colour() const { return colour; }
  const Rect &Screen_Rect() const { return rect; }

 private:
  uint32_t colour;
  Rect rect;
  uint32_t range = 0;
  uint32_t position = 0;
  bool visible = false;
};
