/*
 * Checks three clipping functions that change the rectangle or segment passed to them and return
 * whether anything is left inside. Rectangles are written as two minimum coordinates followed by
 * two maximum ones, segments as a start point and a delta.
 */
#include "core/Rect.h"

#include <gtest/gtest.h>

namespace rect_test {

TEST(Rect, Intersect) {
  const Rect clip = {0.0f, 0.0f, 10.0f, 10.0f};
  Rect overlapping = {5.0f, -5.0f, 15.0f, 5.0f};
  EXPECT_TRUE(Rect_Intersect(clip, overlapping));
  EXPECT_EQ(overlapping, (Rect{5.0f, 0.0f, 10.0f, 5.0f}));
  // Sharing only an edge leaves nothing.
  Rect beside = {10.0f, 2.0f, 20.0f, 8.0f};
  EXPECT_FALSE(Rect_Intersect(clip, beside));
  Rect apart = {20.0f, 20.0f, 30.0f, 30.0f};
  EXPECT_FALSE(Rect_Intersect(clip, apart));
}

TEST(Rect, ClipWithOffsets) {
  const Rect clip = {0.0f, 0.0f, 8.0f, 8.0f};
  Rect r = {-5.0f, 0.0f, 5.0f, 10.0f};
  Rect moved = {9.0f, 9.0f, 9.0f, 9.0f};
  EXPECT_TRUE(Rect_Clip_With_Offsets(clip, r, moved));
  EXPECT_EQ(r, (Rect{0.0f, 0.0f, 5.0f, 8.0f}));
  // Each offset is the clipped edge minus the original one: 0 - -5 = 5 on the left, 8 - 10 = -2 at
  // the bottom. The old nines are overwritten, not added to.
  EXPECT_EQ(moved, (Rect{5.0f, 0.0f, 0.0f, -2.0f}));

  Rect top = {2.0f, -4.0f, 12.0f, 6.0f};
  EXPECT_TRUE(Rect_Clip_With_Offsets(clip, top, moved));
  EXPECT_EQ(moved, (Rect{0.0f, 4.0f, -4.0f, 0.0f}));

  // Either rectangle empty: false and nothing touched.
  const Rect before = {1.0f, 1.0f, 1.0f, 5.0f};
  Rect empty = before;
  moved = {9.0f, 9.0f, 9.0f, 9.0f};
  EXPECT_FALSE(Rect_Clip_With_Offsets(clip, empty, moved));
  EXPECT_EQ(empty, before);
  EXPECT_EQ(moved, (Rect{9.0f, 9.0f, 9.0f, 9.0f}));
  Rect inside = {1.0f, 1.0f, 2.0f, 2.0f};
  EXPECT_FALSE(Rect_Clip_With_Offsets({3.0f, 3.0f, 3.0f, 3.0f}, inside, moved));
  EXPECT_EQ(inside, (Rect{1.0f, 1.0f, 2.0f, 2.0f}));

  // Clipped away entirely.
  Rect outside = {10.0f, 1.0f, 12.0f, 2.0f};
  EXPECT_FALSE(Rect_Clip_With_Offsets(clip, outside, moved));
}

TEST(Rect, ClipSegment) {
  const Rect clip = {0.0f, 0.0f, 10.0f, 10.0f};
  struct Case {
    const char *what;
    Segment_2D segment;
    bool inside;
    Segment_2D expected;
  };
  // Cut ends land 0.01 inside the edge: a run from x = -5 to 15 becomes 0.01 to 9.99, a delta of
  // 9.98. "Past the corner" reaches x = 0 at y = 11, already beyond the clip, so it misses
  // although its bounds overlap.
  const Case cases[] = {
      {"across, left to right", {-5, 5, 20, 0}, true, {0.01f, 5, 9.98f, 0}},
      {"across, right to left", {15, 5, -20, 0}, true, {9.99f, 5, -9.98f, 0}},
      {"down through top and bottom", {5, -5, 0, 20}, true, {5, 0.01f, 0, 9.98f}},
      {"wholly inside", {1, 2, 3, 4}, true, {1, 2, 3, 4}},
      {"along the edge", {0, 0, 10, 0}, true, {0, 0, 10, 0}},
      {"wholly left", {-5, 1, 2, 8}, false, {-5, 1, 2, 8}},
      {"past the corner", {-5, 6, 11, 11}, false, {}},
      {"from inside out", {5, 5, 10, 10}, true, {5, 5, 4.99f, 4.99f}},
  };
  for (const Case &c : cases) {
    Segment_2D s = c.segment;
    EXPECT_EQ(Clip_Segment_To_Rectangle(clip, s), c.inside) << c.what;
    // A rejected segment is compared only if the case states a nonzero delta_x. "Wholly left" must
    // come back unchanged, while the result of "past the corner" is left open.
    if (c.inside || c.expected.delta_x != 0.0f) {
      EXPECT_NEAR(s.start_x, c.expected.start_x, 1e-4f) << c.what;
      EXPECT_NEAR(s.start_y, c.expected.start_y, 1e-4f) << c.what;
      EXPECT_NEAR(s.delta_x, c.expected.delta_x, 1e-4f) << c.what;
      EXPECT_NEAR(s.delta_y, c.expected.delta_y, 1e-4f) << c.what;
    }
  }
}

}  // namespace rect_test
