/*
 * Checks how a rectangle given in pixels or in fractions of its target becomes whole-pixel bounds.
 * A table drives To_Pixels through combinations of flags on a 640 by 480 target and compares the
 * returned result and the four outputs. Two further tests fix the default and full-screen
 * rectangles and the clamping of huge values.
 */
#include "v/Rasteriser/DirectX_8/Screen_rect.h"

#include <gtest/gtest.h>

namespace screen_rect_test {

namespace {

constexpr uint32_t PIXELS = Screen_rect::X_IN_PIXELS | Screen_rect::Y_IN_PIXELS | Screen_rect::WIDTH_IN_PIXELS |
                            Screen_rect::HEIGHT_IN_PIXELS;
constexpr uint32_t LEFT_TOP = Screen_rect::X_IS_LEFT | Screen_rect::Y_IS_TOP;
constexpr uint32_t CENTRE = Screen_rect::X_IS_CENTRE | Screen_rect::Y_IS_CENTRE;
// Right and bottom have no flags of their own: an axis means them when neither its left or top
// flag nor its centre flag is set.
constexpr uint32_t RIGHT_BOTTOM = 0;

struct Placement_Case {
  const char *what;
  uint32_t flags;
  float x, y, width, height;
  bool placed;
  int32_t left, top, pixelWidth, pixelHeight;
};

}  // namespace

TEST(Screen_rect, To_Pixels_Places_Every_Anchor_In_Pixels_And_In_Fractions) {
  // Centring subtracts half the size after an integer division: 320 - 101 / 2 = 270 and 240 - 51 /
  // 2 = 215. The fraction size 0.001 comes to 0.64 and 0.48 pixels and still gives 1, while sizes
  // in pixels lose their fraction.
  const Placement_Case cases[] = {
      {"pixels, left and top", PIXELS | LEFT_TOP, 10, 20, 100, 50, true, 10, 20, 100, 50},
      {"pixels, centred; odd sizes halve as integers", PIXELS | CENTRE, 320, 240, 101, 51, true, 270, 215, 101, 51},
      {"pixels, right and bottom", PIXELS | RIGHT_BOTTOM, 640, 480, 100, 50, true, 540, 430, 100, 50},
      {"fractions, left and top", LEFT_TOP, 0.25f, 0.5f, 0.5f, 0.25f, true, 160, 240, 320, 120},
      {"fractions, centred", CENTRE, 0.5f, 0.5f, 0.5f, 0.5f, true, 160, 120, 320, 240},
      {"fractions, right and bottom", RIGHT_BOTTOM, 1.0f, 1.0f, 0.25f, 0.25f, true, 480, 360, 160, 120},
      {"fraction sizes round up", LEFT_TOP, 0, 0, 0.001f, 0.001f, true, 0, 0, 1, 1},
      {"pixel size is truncated", PIXELS | LEFT_TOP, 0, 0, 99.9f, 10.5f, true, 0, 0, 99, 10},
      {"mixed: pixel x centred, fraction y at the bottom",
       Screen_rect::X_IN_PIXELS | Screen_rect::WIDTH_IN_PIXELS | Screen_rect::X_IS_CENTRE, 100, 0.5f, 40, 0.5f,
       true, 80, 0, 40, 240},
      {"off screen is still placed", PIXELS | LEFT_TOP, -10, 700, 100, 50, true, -10, 700, 100, 50},
      {"no width", PIXELS | LEFT_TOP, 10, 10, 0, 50, false, 10, 10, 0, 50},
      {"negative width counts as none", PIXELS | LEFT_TOP, 10, 10, -5, 50, false, 10, 10, 0, 50},
      {"hidden", PIXELS | LEFT_TOP | Screen_rect::HIDDEN, 10, 20, 100, 50, false, 0, 0, 0, 0},
  };
  for (const Placement_Case &c : cases) {
    Screen_rect rect;
    rect.flags = c.flags;
    rect.x = c.x;
    rect.y = c.y;
    rect.width = c.width;
    rect.height = c.height;
    // The outputs start at -1, so the cases that return false also prove that To_Pixels wrote
    // them: real bounds with a zero width for the empty ones, four zeros for the hidden one.
    int32_t left = -1, top = -1, width = -1, height = -1;
    EXPECT_EQ(c.placed, Screen_rect::To_Pixels(rect, 640, 480, left, top, width, height)) << c.what;
    EXPECT_EQ(c.left, left) << c.what;
    EXPECT_EQ(c.top, top) << c.what;
    EXPECT_EQ(c.pixelWidth, width) << c.what;
    EXPECT_EQ(c.pixelHeight, height) << c.what;
  }
}

TEST(Screen_rect, New_And_Full_Screen_Rectangles) {
  const Screen_rect fresh;
  EXPECT_EQ(0x60u, fresh.flags);

  const Screen_rect full = Screen_rect::Full_Screen();
  EXPECT_EQ(0x60u, full.flags);
  EXPECT_EQ(0.0f, full.minDepth);
  EXPECT_EQ(1.0f, full.maxDepth);
  int32_t left = -1, top = -1, width = 0, height = 0;
  ASSERT_TRUE(Screen_rect::To_Pixels(full, 1024, 768, left, top, width, height));
  EXPECT_EQ(0, left);
  EXPECT_EQ(0, top);
  EXPECT_EQ(1024, width);
  EXPECT_EQ(768, height);
}

TEST(Screen_rect, To_Pixels_Saturates_Absurd_Values_Instead_Of_Overflowing) {
  Screen_rect rect;
  rect.flags = PIXELS | LEFT_TOP;
  // 1e20 is far beyond int32_t, where a plain conversion from float is undefined in C++, so the
  // bounds must be clamped to the limits.
  rect.x = -1e20f;
  rect.y = 1e20f;
  rect.width = 1e20f;
  rect.height = 10.0f;
  int32_t left = 0, top = 0, width = 0, height = 0;
  EXPECT_TRUE(Screen_rect::To_Pixels(rect, 640, 480, left, top, width, height));
  EXPECT_EQ(INT32_MIN, left);
  EXPECT_EQ(INT32_MAX, top);
  EXPECT_EQ(INT32_MAX, width);
}

}  // namespace screen_rect_test
