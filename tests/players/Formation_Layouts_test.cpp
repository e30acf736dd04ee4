#include "players/Formation_Layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace formation_layouts_test {

namespace {

using Generator = void (*)(std::vector<Formation_Slot> &, int32_t, float, float);

// Consecutive slots of one y make a rank; its flags as a string of 0 and 1.
std::vector<std::string> Ranks_Of(const std::vector<Formation_Slot> &slots) {
  std::vector<std::string> ranks;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i == 0 || slots[i].y != slots[i - 1].y) {
      ranks.emplace_back();
    }
    ranks.back() += slots[i].frontRank != 0 ? '1' : '0';
  }
  return ranks;
}

TEST(Formation_Layouts, RankedLayoutsFillCentredRanksFromTheFrontBackwards) {
  struct Case {
    const char *name;
    Generator generator;
    int32_t n;
    std::vector<std::string> ranks;
  };
  const std::string line10 = "0000000000";
  const Case cases[] = {
      {"line of 8", Layout_Ranks_Of_Twelve, 8, {"1111", "0000"}},
      {"line of 12 keeps two ranks", Layout_Ranks_Of_Twelve, 12, {"111111", "000000"}},
      {"line of 13", Layout_Ranks_Of_Twelve, 13, {"1111111", "000000"}},
      {"line of 24", Layout_Ranks_Of_Twelve, 24, {"111111111111", "000000000000"}},
      {"line of 25", Layout_Ranks_Of_Twelve, 25, {"111111111", "000000000", "0000000"}},
      {"line of 30", Layout_Ranks_Of_Twelve, 30, {"1111111111", line10, line10}},
      {"line of 1", Layout_Ranks_Of_Twelve, 1, {"1"}},
      {"line of 0", Layout_Ranks_Of_Twelve, 0, {}},
      {"column of 8", Layout_Column, 8, {"11", "00", "00", "00"}},
      {"column of 9 ends on one centred slot", Layout_Column, 9, {"11", "00", "00", "00", "0"}},
      {"column of 30", Layout_Column, 30, {"111", "000", "000", "000", "000", "000", "000", "000", "000", "000"}},
      {"column of 1", Layout_Column, 1, {"1"}},
      {"column of 0", Layout_Column, 0, {}},
      {"wedge of 10", Layout_Wedge, 10, {"1", "11", "101", "0000"}},
      {"wedge of 7: too few left to flag the third rank", Layout_Wedge, 7, {"1", "11", "000", "0"}},
      {"wedge of 1", Layout_Wedge, 1, {"0"}},
      {"wedge of 0", Layout_Wedge, 0, {}},
  };
  const float spacing = 2.5f;
  const float gap = 3.0f;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Formation_Slot> slots(3);  // whatever was there goes
    c.generator(slots, c.n, spacing, gap);
    ASSERT_EQ(Ranks_Of(slots), c.ranks);
    size_t next = 0;
    for (size_t rank = 0; rank < c.ranks.size(); ++rank) {
      const size_t k = c.ranks[rank].size();
      for (size_t i = 0; i < k; ++i, ++next) {
        EXPECT_FLOAT_EQ(slots[next].x, spacing * (static_cast<float>(i) - static_cast<float>(k - 1) * 0.5f));
        EXPECT_FLOAT_EQ(slots[next].y, -gap * static_cast<float>(rank));
      }
    }
  }
}

TEST(Formation_Layouts, RingsStandAtTheSpacingWithTheOuterFrontAtZero) {
  struct Case {
    const char *name;
    int32_t n;
    float spacing;
    float gap;
    float outerRadius;
    std::vector<int32_t> rings;
  };
  const Case cases[] = {
      // The first ring shrinks from 12 to where 8 stand at the spacing.
      {"8 at spacing 2", 8, 2.0f, 2.0f, 2.0f * 8 * 0.15915494f, {8}},
      {"30 at spacing 3, gap 3", 30, 3.0f, 3.0f, 12.0f, {25, 5}},
      // Attempts grow the outer radius from 12 until the rings hold all.
      {"200 at spacing 3, gap 3", 200, 3.0f, 3.0f, 24.0f, {50, 43, 37, 31, 25, 14}},
      // Rounding leaves the eighth member on no ring at any radius: all
      // eight stand on one ring.
      {"8 at spacing 3 falls back to one ring", 8, 3.0f, 3.0f, 3.0f * 8 * 0.15915494f, {8}},
      // The same with no gap between rings: the empty inner ring ends the
      // attempt rather than repeating for ever.
      {"8 at spacing 3, gap 0", 8, 3.0f, 0.0f, 3.0f * 8 * 0.15915494f, {8}},
      {"one member", 1, 2.0f, 2.0f, 2.0f * 0.15915494f, {1}},
      {"no spacing puts everybody in the middle", 8, 0.0f, 2.0f, 0.0f, {8}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Formation_Slot> slots(3);
    Layout_Rings(slots, c.n, c.spacing, c.gap);
    ASSERT_EQ(slots.size(), static_cast<size_t>(c.n));
    EXPECT_NEAR(slots[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(slots[0].y, 0.0f, 1e-4f);
    // Rings are consecutive slots at one distance from the centre, which
    // stands the outer radius behind the front.
    std::vector<int32_t> rings;
    float radius = -1.0f;
    for (const Formation_Slot &slot : slots) {
      const float distance = std::hypot(slot.x, slot.y + c.outerRadius);
      if (rings.empty() || std::fabs(distance - radius) > 1e-3f) {
        rings.push_back(0);
        radius = distance;
      }
      ++rings.back();
      EXPECT_EQ(slot.frontRank, rings.size() == 1 ? 1 : 0);
    }
    EXPECT_EQ(rings, c.rings);
  }
  std::vector<Formation_Slot> slots(3);
  Layout_Rings(slots, 0, 2.0f, 2.0f);
  EXPECT_TRUE(slots.empty());
}

}  // namespace

}  // namespace formation_layouts_test
