#include "core/Lcg_Random.h"

#include <gtest/gtest.h>

namespace lcg_random_test {

TEST(Lcg_Random, SequencesFollowFromTheSeed) {
  struct Case {
    uInt32 seed;
    uInt32 first;
    uInt32 second;
  };
  // Each next state is state * 1664525 + 1013904223 modulo 2^32.
  const Case cases[] = {
      {0u, 1013904223u, 1196435762u},
      {123459876u, 1763791411u, 3772477942u},
      {0xFFFFFFFFu, 1012239698u, 806866057u},
  };
  for (const Case &c : cases) {
    Lcg_Random random(c.seed);
    EXPECT_EQ(random.Next(), c.first) << c.seed;
    EXPECT_EQ(random.Next(), c.second) << c.seed;
    EXPECT_EQ(random.Set_Seed(c.seed).Next(), c.first) << c.seed;
  }
}

TEST(Lcg_Random, FloatsAreTheLow23BitsOverTwoToThe23) {
  struct Case {
    uInt32 seed;
    float value;
  };
  const Case cases[] = {
      {0u, 0x6EF35F / 8388608.0f},
      {123459876u, 0x215233 / 8388608.0f},
      {634785765u, 0.0f},                  // next state is 0
      {2306193184u, 1.0f - 1.0f / 8388608.0f},  // low 23 bits all set: the largest, below 1
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Lcg_Random(c.seed).Next_Float(), c.value) << c.seed;
  }
}

TEST(Lcg_Random, FloatsDrawnTogetherAreTheFloatsDrawnOneByOne) {
  // Counts round the groups of four the draws are made in.
  for (const uInt32 n : {0u, 1u, 3u, 4u, 5u, 8u, 11u}) {
    Lcg_Random one(123459876u);
    Lcg_Random together(123459876u);
    float drawn[11] = {};
    together.Next_Floats(drawn, n);
    for (uInt32 i = 0; i < n; ++i) {
      EXPECT_EQ(drawn[i], one.Next_Float()) << n << " " << i;
    }
    EXPECT_EQ(together.Next(), one.Next()) << n;
  }
}

TEST(Lcg_Random, TheGameRulesGeneratorStartsFromTheFixedSeed) {
  Lcg_Random fresh(GLOBAL_RANDOM_SEED);
  const Lcg_Random saved = Global_Random;
  EXPECT_EQ(Global_Random.Next(), fresh.Next());
  Global_Random = saved;  // leave the draws of other tests as they were
}

}  // namespace lcg_random_test
