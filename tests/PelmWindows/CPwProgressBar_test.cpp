#include "Drawing_Fixture.h"
#include "PelmWindows/CPwProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cpwprogressbar_test {

namespace {

using Progress_Bar_Test = Drawing_Fixture;

// The bar is 200 pixels wide at (100, 500)-(300, 520).
TEST_F(Progress_Bar_Test, TheBarCoversItsFractionOfTheWidthOverTheBackground) {
  const struct {
    int32_t value;
    int32_t range;
    size_t triangles;
    float barWidth;
  } cases[] = {
      {50, 100, 4, 100.0f},   // half
      {0, 100, 2, 0.0f},      // background only
      {150, 100, 4, 300.0f},  // not clamped: half the width past the right edge
      {-50, 100, 4, -100.0f}, // as far left of the left edge
      {50, 0, 2, 0.0f},       // a range of 0 shows no bar
      {0, 0, 2, 0.0f},
  };
  for (const auto &c : cases) {
    CPwProgressBar *const bar = Make<CPwProgressBar>(100.0f, 500.0f, 300.0f, 520.0f);
    bar->SetPos(c.value);
    bar->SetRange(c.range);
    driver->triangles.clear();
    Run([&](Draw_context &context) { bar->Draw(context); });
    ASSERT_EQ(driver->triangles.size(), c.triangles) << c.value << "/" << c.range;
    EXPECT_TRUE(std::isfinite(bar->GetFraction()));
    EXPECT_EQ(driver->triangles[0].colourA.argb, CPwProgressBar::DEFAULT_BACKGROUND_COLOUR);
    EXPECT_EQ(driver->triangles[0].a.x, 100.0f);
    if (c.triangles == 4) {
      // The bar's top-right corner is the second point of its first triangle.
      EXPECT_EQ(driver->triangles[2].colourA.argb, CPwProgressBar::DEFAULT_BAR_COLOUR);
      EXPECT_FLOAT_EQ(driver->triangles[2].b.x, 100.0f + c.barWidth) << c.value << "/" << c.range;
    }
  }
}

TEST_F(Progress_Bar_Test, EverySetterRecomputesTheFraction) {
  CPwProgressBar *const bar = Make<CPwProgressBar>(0.0f, 0.0f, 100.0f, 10.0f);
  EXPECT_EQ(bar->GetRange(), 100);
  bar->SetPos(25);
  EXPECT_FLOAT_EQ(bar->GetFraction(), 0.25f);
  bar->SetRange(50);
  EXPECT_FLOAT_EQ(bar->GetFraction(), 0.5f);
  bar->StepBy(-5);
  EXPECT_EQ(bar->GetPos(), 20);
  EXPECT_FLOAT_EQ(bar->GetFraction(), 0.4f);
  bar->SetRange(0);
  EXPECT_EQ(bar->GetFraction(), 0.0f);
  bar->SetRange(40);
  EXPECT_FLOAT_EQ(bar->GetFraction(), 0.5f);
}

TEST_F(Progress_Bar_Test, TheBackgroundIsTheBarColourWithEveryByteHalved) {
  CPwProgressBar *const bar = Make<CPwProgressBar>(0.0f, 0.0f, 100.0f, 10.0f);
  const struct {
    uint32_t bar;
    uint32_t background;
  } cases[] = {{0xFF00BE00, 0x7F005F00}, {0xFF00B3EE, 0x7F005977}, {0x01010101, 0x00000000}, {0xFFFFFFFF, 0x7F7F7F7F}};
  for (const auto &c : cases) {
    bar->SetBarColour(c.bar);
    EXPECT_EQ(bar->GetBarColour(), c.bar);
    EXPECT_EQ(bar->GetBackgroundColour(), c.background) << std::hex << c.bar;
  }
  // The widget's own colour is the text colour and leaves the bar alone.
  bar->SetColour(0xFF123456, false);
  EXPECT_EQ(bar->GetBarColour(), 0xFFFFFFFFu);
}

}  // namespace

}  // namespace cpwprogressbar_test
