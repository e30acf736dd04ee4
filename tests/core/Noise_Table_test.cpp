#include "core/Noise_Table.h"

#include <gtest/gtest.h>

#include <limits>

namespace noise_table_test {

TEST(Noise_Table, LatticeValuesComeFromTheFixedSeed) {
  const Noise_Table table;
  Lcg_Random random(123459876u);
  for (int i = 0; i < 256; ++i) {
    const float value = table[static_cast<uInt8>(i)];
    EXPECT_EQ(value, 1.0f - 2.0f * random.Next_Float()) << i;
    EXPECT_GT(value, -1.0f) << i;
    EXPECT_LE(value, 1.0f) << i;
  }
  EXPECT_EQ(table[0], 1.0f - 2.0f * (0x215233 / 8388608.0f));
}

TEST(Noise_Table, IntegerPointsGiveTheirHashedLatticeValueExactly) {
  struct Case {
    Vec3<float> point;
    uInt8 index;  // P[(P[(P[k] + j) mod 256] + i) mod 256], z hashed first
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, 218},
      {{1.0f, 2.0f, 3.0f}, 225},
      {{3.0f, 2.0f, 1.0f}, 170},
      {{-1.0f, 0.0f, 0.0f}, 239},
      {{255.0f, 0.0f, 0.0f}, 239},
      {{259.0f, 258.0f, 257.0f}, 170},
  };
  const Noise_Table table;
  for (const Case &c : cases) {
    EXPECT_EQ(Value_Noise_3D(c.point), table[c.index]) << c.point.x << ", " << c.point.y << ", " << c.point.z;
  }
}

TEST(Noise_Table, NoiseInterpolatesLinearlyBetweenLatticePoints) {
  const float left = Value_Noise_3D({-1.0f, 0.0f, 0.0f});
  const float right = Value_Noise_3D({0.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(Value_Noise_3D({-0.5f, 0.0f, 0.0f}), (left + right) / 2.0f);  // floor(-0.5) is -1
  EXPECT_FLOAT_EQ(Value_Noise_3D({-0.25f, 0.0f, 0.0f}), left + 0.75f * (right - left));

  const float below = Value_Noise_3D({2.0f, 5.0f, 7.0f});
  const float above = Value_Noise_3D({2.0f, 5.0f, 8.0f});
  EXPECT_FLOAT_EQ(Value_Noise_3D({2.0f, 5.0f, 7.5f}), (below + above) / 2.0f);
}

TEST(Noise_Table, NoiseIsDeterministicBoundedAndRepeatsEvery256) {
  const float steps[] = {0.0f, 0.25f, 0.5f, 0.75f};
  for (int i = -40; i < 40; ++i) {
    const Vec3<float> p = {static_cast<float>(i) * 1.25f + steps[i & 3], static_cast<float>(i % 7) + steps[(i + 1) & 3],
                           static_cast<float>(-i) * 0.75f};
    const float value = Value_Noise_3D(p);
    EXPECT_GT(value, -1.0f);
    EXPECT_LE(value, 1.0f);
    EXPECT_EQ(Value_Noise_3D(p), value);
    EXPECT_EQ(Value_Noise_3D({p.x + 256.0f, p.y, p.z}), value);
    EXPECT_EQ(Value_Noise_3D({p.x, p.y - 256.0f, p.z}), value);
    EXPECT_EQ(Value_Noise_3D({p.x, p.y, p.z + 512.0f}), value);
  }
}

// Winds of particle files reach the noise unchecked: a point past the
// integers, infinite or no number gives a lattice value like any other.
// 2^24 and 1e30 are whole multiples of 256, so they stand at the origin.
TEST(Noise_Table, PointsFarOutInfiniteOrNotANumberGiveALatticeValue) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  const float origin = Value_Noise_3D({0.0f, 0.0f, 0.0f});
  for (const float far : {16777216.0f, 1e30f, -1e30f, 3.4e38f, INF, -INF, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(Value_Noise_3D({far, 0.0f, 0.0f}), origin) << far;
    EXPECT_EQ(Value_Noise_3D({0.0f, far, 0.0f}), origin) << far;
    EXPECT_EQ(Value_Noise_3D({0.0f, 0.0f, far}), origin) << far;
  }
  // Past 2^24 floats are even, so the point is one a float holds.
  EXPECT_EQ(Value_Noise_3D({16777216.0f + 256.0f + 4.0f, 2.0f, 1.0f}), Value_Noise_3D({4.0f, 2.0f, 1.0f}));
}

}  // namespace noise_table_test
