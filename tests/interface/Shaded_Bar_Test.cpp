#include "interface/Shaded_Bar.h"

#include "tests/PelmWindows/Drawing_Fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace shaded_bar_test {

namespace {

using Shaded_Bar_Test = Drawing_Fixture;

constexpr uint32_t FILLED = 0xFF008BC6u;
constexpr uint32_t EMPTY = 0xFF004F8Au;

TEST_F(Shaded_Bar_Test, A_Bar_Fills_Its_Clamped_Fraction_And_Bevels_Only_Bars_Over_Two_Pixels_High) {
  const struct {
    float fraction;
    float bottom;
    size_t triangles;
    size_t lines;
  } cases[] = {
      // Full: the filled part with both edge lines, no empty part.
      {1.5f, 20.0f, 2, 4},
      // Empty: the empty part with its left edge line.
      {0.0f, 20.0f, 2, 4},
      {-1.0f, 20.0f, 2, 4},
      // Half: both parts, each with its outer edge only.
      {0.5f, 20.0f, 4, 6},
      // Two pixels high: filled, no bevel; three: bevelled.
      {0.5f, 12.0f, 4, 0},
      {0.5f, 13.0f, 4, 6},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fraction);
    driver->triangles.clear();
    driver->lines.clear();
    Run([&](Draw_context &context) {
      Draw_Shaded_Bar(context, {100.0f, 10.0f, 300.0f, c.bottom}, c.fraction, FILLED, EMPTY);
    });
    EXPECT_EQ(driver->triangles.size(), c.triangles);
    EXPECT_EQ(driver->lines.size(), c.lines);
  }
}

TEST_F(Shaded_Bar_Test, A_Full_Bar_Is_Lighter_At_Its_Left_End_Than_At_Its_Right) {
  Run([&](Draw_context &context) { Draw_Shaded_Bar(context, {0.0f, 0.0f, 400.0f, 20.0f}, 1.0f, FILLED, EMPTY); });
  ASSERT_FALSE(driver->triangles.empty());
  // The first triangle runs top left, top right, bottom left.
  const auto &top = driver->triangles.front();
  // 0xC6 x 1.1 = 218 at the left, x 1.05 = 208 at the right; alpha opaque.
  EXPECT_EQ(top.colourA.argb, 0xFF0099DAu);
  EXPECT_EQ(top.colourB.argb, 0xFF0092D0u);
}

TEST_F(Shaded_Bar_Test, The_Bevel_Is_Light_Above_And_On_The_Left_And_Dark_Below_And_On_The_Right) {
  Run([&](Draw_context &context) { Draw_Shaded_Bar(context, {0.0f, 0.0f, 100.0f, 20.0f}, 1.0f, FILLED, EMPTY); });
  ASSERT_EQ(driver->lines.size(), 4u);
  // 0x8B x 1.2 = 167, 0xC6 x 1.2 = 238; x 0.8: 111 and 158.
  constexpr uint32_t LIGHT = 0xFF00A7EEu;
  constexpr uint32_t DARK = 0xFF006F9Eu;
  const uint32_t expected[] = {LIGHT, DARK, LIGHT, DARK};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(driver->lines[i].fromColour.argb, expected[i]) << i;
  }
  // A channel over 255 after the factor keeps its low byte.
  driver->lines.clear();
  Run([&](Draw_context &context) {
    Draw_Shaded_Bar(context, {0.0f, 0.0f, 100.0f, 20.0f}, 1.0f, 0xFFFFFFFFu, EMPTY);
  });
  ASSERT_FALSE(driver->lines.empty());
  // 255 x 1.2 = 306, whose low byte is 50.
  EXPECT_EQ(driver->lines[0].fromColour.argb, 0xFF323232u);
}

}  // namespace

}  // namespace shaded_bar_test
