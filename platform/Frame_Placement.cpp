/*
 * Converts points and boxes between a frame's pixels and those of the window it shows on.
 * Stretched and Fitted work out which box of the window the frame covers; To_Frame and To_Window
 * then scale against that box, one axis at a time, in 64-bit integers with explicit rounding. A
 * frame or window with an empty side leaves coordinates unchanged, which also keeps the divisions
 * away from zero.
 */
#include "platform/Frame_Placement.h"

#include <algorithm>

namespace platform {

namespace {

// C++ division drops the fraction towards zero, so a negative quotient with a remainder is taken
// one lower: -3 / 2 gives -1, then -2. The denominator must be positive.
int64_t Floor_Divide(const int64_t numerator, const int64_t denominator) {
  const int64_t quotient = numerator / denominator;
  return numerator % denominator != 0 && numerator < 0 ? quotient - 1 : quotient;
}

int64_t Ceil_Divide(const int64_t numerator, const int64_t denominator) {
  return -Floor_Divide(-numerator, denominator);
}

// The frame's pixel a window pixel's centre falls in, along one axis.
int32_t Frame_Coordinate(const int32_t window, const int32_t shownStart, const int32_t shownLength,
                         const int32_t frameLength, const bool clamped) {
  // Twice the distance of the pixel's centre from the start, which keeps the half pixel in
  // integers. With 640 frame pixels shown on 800, window pixel 400 gives 801 * 640 / 1600, rounded
  // down to 320.
  const int64_t twiceCentre = 2 * (int64_t{window} - shownStart) + 1;
  const int64_t frame = Floor_Divide(twiceCentre * frameLength, 2 * int64_t{shownLength});
  if (clamped) {
    return static_cast<int32_t>(std::clamp<int64_t>(frame, 0, frameLength - 1));
  }
  return static_cast<int32_t>(std::clamp<int64_t>(frame, INT32_MIN, INT32_MAX));
}

}  // namespace

Frame_Placement::Frame_Placement(const int32_t frameW, const int32_t frameH, const Pixel_Box &shownBox,
                                 const bool clampedToFrame)
    : frameWidth(frameW), frameHeight(frameH), shown(shownBox), clamped(clampedToFrame) {}

Frame_Placement Frame_Placement::Stretched(const int32_t frameW, const int32_t frameH, const int32_t windowWidth,
                                           const int32_t windowHeight) {
  // Left unclamped, so that window pixel -1 still maps to a negative frame pixel.
  return Frame_Placement(frameW, frameH, Pixel_Box{0, 0, windowWidth, windowHeight}, false);
}

Frame_Placement Frame_Placement::Fitted(const int32_t frameW, const int32_t frameH, const int32_t windowWidth,
                                        const int32_t windowHeight) {
  if (frameW <= 0 || frameH <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    return Stretched(frameW, frameH, windowWidth, windowHeight);
  }
  // The side that runs out first fills the window; the other keeps the
  // frame's shape, rounded to the nearest pixel.
  int64_t width = windowWidth;
  int64_t height = windowHeight;
  // Compares the two scales by cross-multiplying. A 640x480 frame in a 1920x1080 window gives
  // 921600 against 691200, so the height limits, the width becomes 1440 and the box starts at x =
  // 240.
  if (int64_t{windowWidth} * frameH <= int64_t{windowHeight} * frameW) {
    height = (2 * int64_t{frameH} * windowWidth + frameW) / (2 * int64_t{frameW});
  } else {
    width = (2 * int64_t{frameW} * windowHeight + frameH) / (2 * int64_t{frameH});
  }
  const Pixel_Box box{static_cast<int32_t>((windowWidth - width) / 2),
                      static_cast<int32_t>((windowHeight - height) / 2), static_cast<int32_t>(width),
                      static_cast<int32_t>(height)};
  return Frame_Placement(frameW, frameH, box, true);
}

void Frame_Placement::To_Frame(int32_t &x, int32_t &y) const {
  if (frameWidth <= 0 || frameHeight <= 0 || shown.width <= 0 || shown.height <= 0) {
    return;
  }
  x = Frame_Coordinate(x, shown.x, shown.width, frameWidth, clamped);
  y = Frame_Coordinate(y, shown.y, shown.height, frameHeight, clamped);
}

Pixel_Box Frame_Placement::To_Window(const Pixel_Box &box) const {
  if (frameWidth <= 0 || frameHeight <= 0 || shown.width <= 0 || shown.height <= 0) {
    return box;
  }
  // The box's edges scaled outwards, so that it covers every window pixel
  // any of its frame pixels shows on.
  const int64_t left = Floor_Divide(int64_t{box.x} * shown.width, frameWidth);
  const int64_t top = Floor_Divide(int64_t{box.y} * shown.height, frameHeight);
  // With 640 frame pixels shown on 960, a box at x = 1 of width 1 spans 1.5 to 3, which becomes
  // window pixels 1 and 2.
  const int64_t right = Ceil_Divide((int64_t{box.x} + box.width) * shown.width, frameWidth);
  const int64_t bottom = Ceil_Divide((int64_t{box.y} + box.height) * shown.height, frameHeight);
  const auto fit = [](const int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
  return Pixel_Box{fit(shown.x + left), fit(shown.y + top), fit(right - left), fit(bottom - top)};
}

}  // namespace platform
