#pragma once

#include <cstdint>

namespace platform {

// A rectangle of pixels: its top-left corner and its size.
struct Pixel_Box {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const Pixel_Box &) const = default;
};

// Where the game's frame (the back buffer everything is drawn into) shows
// on the window, and how points pass between the window's pixels and the
// frame's. Every widget works in the frame's pixels; only the window and
// the presentation see the window's.
class Frame_Placement {
 public:
  // The frame stretched over the whole window, as a window of its own
  // shows it: the same pixels when the sizes agree. A point outside the
  // window stays outside the frame.
  static Frame_Placement Stretched(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth,
                                   int32_t windowHeight);
  // The frame as large as the window allows keeping its shape, centred,
  // with bars on the sides or top and bottom, as full screen shows it. A
  // point on a bar, or beyond the window, is taken as the frame's nearest
  // pixel, so the screen's edges are the frame's.
  static Frame_Placement Fitted(int32_t frameWidth, int32_t frameHeight, int32_t windowWidth,
                                int32_t windowHeight);

  // The window's pixels the frame covers.
  const Pixel_Box &Shown() const { return shown; }
  // The frame's pixel under a pixel of the window.
  void To_Frame(int32_t &x, int32_t &y) const;
  // The window's pixels a box of the frame's pixels covers.
  Pixel_Box To_Window(const Pixel_Box &box) const;

 private:
  // An empty frame or window (not yet sized, minimised) passes points as
  // they are.
  Frame_Placement(int32_t frameWidth, int32_t frameHeight, const Pixel_Box &shown, bool clamped);

  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  Pixel_Box shown;
  bool clamped = false;
};

}  // namespace platform
