#pragma once

#include <cstdint>

// A rectangle on the screen for viewports and 2D boxes. Each coordinate is
// in pixels or a fraction of the screen by its flag, and x and y name the
// left edge, the centre or the right edge (top, centre or bottom) by the
// anchor flags; with no anchor flag for an axis the coordinate is the far edge.
struct Screen_rect {
  static constexpr uint32_t HIDDEN = 0x1;
  static constexpr uint32_t WIDTH_IN_PIXELS = 0x2;
  static constexpr uint32_t HEIGHT_IN_PIXELS = 0x4;
  static constexpr uint32_t X_IN_PIXELS = 0x8;
  static constexpr uint32_t Y_IN_PIXELS = 0x10;
  static constexpr uint32_t X_IS_LEFT = 0x20;
  static constexpr uint32_t Y_IS_TOP = 0x40;
  static constexpr uint32_t X_IS_CENTRE = 0x100;
  static constexpr uint32_t Y_IS_CENTRE = 0x200;
  static constexpr uint32_t DEFAULT_FLAGS = X_IS_LEFT | Y_IS_TOP;

  // Fractions of the whole screen, depth 0 to 1.
  static Screen_rect Full_Screen();

  // Places the rectangle on a screen of the given size. False, with every
  // output 0, when the rectangle is hidden; false with the placed values when
  // it has no area (a width or height of zero or less counts as none, and
  // comes back as 0).
  static bool To_Pixels(const Screen_rect &rect, uint32_t screenWidth, uint32_t screenHeight, int32_t &left,
                        int32_t &top, int32_t &width, int32_t &height);

  uint32_t flags = DEFAULT_FLAGS;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  // Carried along for the caller; never read here.
  int32_t tag = 0;
  float minDepth = 0.0f;
  float maxDepth = 0.0f;
};
