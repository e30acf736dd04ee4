/*
 * Runs Pointer_Set beside a std::set through the same random operations and demands equal answers
 * throughout, then checks null and the empty set separately.
 */
#include "core/Pointer_Set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <set>

namespace pointer_set_test {

namespace {

struct Thing {
  int32_t value = 0;
};

TEST(Pointer_Set, Answers_As_A_Node_Set_Does_Through_Growth_Erasures_And_Clears) {
  // Enough objects that runs of neighbours form and are broken up by
  // erasures, which is where an open table goes wrong.
  std::array<Thing, 300> things{};
  Pointer_Set<Thing> set;
  std::set<const Thing *> expected;
  // A fixed seed repeats the same sequence in every run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    const Thing *const thing = &things[random() % things.size()];
    switch (random() % 7) {
      case 0:
      case 1:
      case 2:
        EXPECT_EQ(set.Insert(thing), expected.insert(thing).second);
        break;
      case 3:
      case 4:
        EXPECT_EQ(set.Erase(thing), expected.erase(thing) == 1);
        break;
      case 5:
        EXPECT_EQ(set.Contains(thing), expected.count(thing) == 1);
        break;
      default:
        // Clearing is kept rare, about six times in 20000 rounds, so that the set has time to fill
        // up in between.
        if (random() % 500 == 0) {
          set.Clear();
          expected.clear();
        }
        break;
    }
    ASSERT_EQ(set.Size(), expected.size());
  }
  // A last sweep over every object finds members lost or left behind that the random lookups
  // missed.
  for (const Thing &thing : things) {
    EXPECT_EQ(set.Contains(&thing), expected.count(&thing) == 1);
  }
}

TEST(Pointer_Set, Null_Is_Never_A_Member_And_An_Empty_Set_Holds_Nothing) {
  Pointer_Set<Thing> set;
  Thing thing;
  EXPECT_FALSE(set.Contains(&thing));
  EXPECT_FALSE(set.Erase(&thing));
  EXPECT_FALSE(set.Insert(nullptr));
  EXPECT_TRUE(set.Insert(&thing));
  EXPECT_FALSE(set.Contains(nullptr));
  EXPECT_FALSE(set.Erase(nullptr));
  // The refused null insert must not have been counted.
  EXPECT_EQ(set.Size(), 1u);
}

}  // namespace

}  // namespace pointer_set_test
