/*
 * Feeds one caret a run of tick times in order and checks after each whether it shows, so every
 * expectation builds on the toggles before it.
 */
#include "PelmWindows/CPwCaret.h"

#include <gtest/gtest.h>

namespace cpwcaret_test {

namespace {

TEST(CPwCaret, TogglesEveryPeriodAcrossTheTickWrapAndShowsWhileAKeyIsHeld) {
  CPwCaret caret(500);
  const struct {
    uint32_t now;
    bool shown;
  } ticks[] = {{499, false}, {500, true}, {999, true}, {1000, false}, {0xFFFFFFF0u, true},
               {0x000001E3u, true},  // 499 ms after the last toggle, across the wrap
               {0x000001E4u, false}};
  for (const auto &t : ticks) {
    caret.Tick(t.now);
    EXPECT_EQ(caret.IsShown(), t.shown) << t.now;
  }
  // The last tick left the caret hidden, so holding must show it without a further tick.
  caret.SetHeld(true);
  EXPECT_TRUE(caret.IsShown());
}

}  // namespace

}  // namespace cpwcaret_test
