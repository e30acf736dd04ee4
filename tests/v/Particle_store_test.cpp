/*
 * Checks how a particle store fills, ages, kills and replaces its particles, and how forces,
 * colours and scales follow them. The tests build small stores, put particles in with Add, step
 * them with Integrate or Kill, and then read the store's parallel arrays by index. An index is a
 * place and not an identity, since a removed particle's slot is taken by the last one. The random
 * generators are shared by the stores, so a test that compares two stores resets them before
 * filling each.
 */
#include "Particle_Store_Fixtures.h"

#include "platform/Registry.h"
#include "v/Particle_system/Colour_gradient.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace particle_store_test {

namespace {

using namespace Particle_system;

class Particle_store_Test : public Particle_Model_Fixture {
 protected:
  // Places the particle at x on the axis; with no velocity that x stays put and tells later which
  // particle sits in which slot.
  void Add(Particles &store, const float x, const Vec3<float> &velocity = Vec3<float>::Zero,
           const float offset = 0.0f) {
    store.Add(context, {x, 0.0f, 0.0f}, velocity, offset);
  }
};

// A store asked to hold 3 particles has room for 5, so five births fill it and the sixth has to
// push one out.
TEST_F(Particle_store_Test, A_Full_Store_Gives_Up_The_Particle_Its_Replacement_Sequence_Picks) {
  auto store = Make_store(3, 10);
  ASSERT_EQ(store->Capacity(), 5u);
  for (int i = 0; i < 5; ++i) {
    Add(*store, static_cast<float>(i));
  }
  // A second generator started from the same seed foretells the pick: the store takes the next
  // number modulo its five particles.
  Lcg_Random replacement(Random_generators::SEED);
  const uint32_t victim = replacement.Next() % 5;
  Add(*store, 5.0f);
  EXPECT_EQ(store->Count(), 5u);
  // The last particle filled the victim's place and the new one came last.
  std::vector<float> expected = {0, 1, 2, 3, 4};
  // The order of these two lines matters. For victim 1 the result is 0, 4, 2, 3, 5; for victim 4
  // the first line changes nothing and the second puts the new particle there.
  expected[victim] = 4.0f;
  expected[4] = 5.0f;
  EXPECT_EQ(std::vector<float>(store->positionX.Data(), store->positionX.Data() + 5), expected);
}

// Adding births as a list must draw the random numbers in the same order as single calls do, also
// across the replacements, or the rates and phases would differ.
TEST_F(Particle_store_Test, Births_Added_Together_Fill_The_Store_As_Births_Added_One_By_One) {
  const Colour_gradient gradient({{Constant_colour(Colour(0x00000000u)), 0.0f},
                                  {Constant_colour(Colour(0xC8C8C8C8u)), 2.0f}});
  const std::vector<std::unique_ptr<Force>> none;
  const auto make = [&] {
    return Counted_reference<Test_two_axis_store>::Adopt(
        new Test_two_axis_store(0, 10, std::make_unique<Age_modified_colour>(gradient), none, 5, nullptr,
                                Scale_gradient({{1.0f, 0.0f}}), 0.5f, 1.0f));
  };
  // Eight births into a store of five: the last three replace particles.
  std::vector<Particles::Birth> births;
  for (int i = 0; i < 8; ++i) {
    const auto f = static_cast<float>(i);
    // Each birth differs in place, velocity and starting age, from 0 to 0.875 s, so a mixed-up
    // slot shows in the arrays. The age gradient makes the colours differ as well.
    births.push_back({{f, 2.0f * f, 0.0f}, {0.0f, f, 1.0f}, 0.125f * f});
  }
  Random.Reset();
  auto oneByOne = make();
  for (const Particles::Birth &birth : births) {
    oneByOne->Add(context, birth.position, birth.velocity, birth.timeOffset);
  }
  Random.Reset();
  auto together = make();
  together->Add(context, births);

  ASSERT_EQ(together->Count(), oneByOne->Count());
  const auto same = [&](const auto &a, const auto &b) {
    for (uint32_t i = 0; i < oneByOne->Count(); ++i) {
      EXPECT_EQ(a[i], b[i]) << i;
    }
  };
  same(together->positionX, oneByOne->positionX);
  same(together->positionY, oneByOne->positionY);
  same(together->velocityY, oneByOne->velocityY);
  same(together->age, oneByOne->age);
  same(together->colour, oneByOne->colour);
  same(together->rate, oneByOne->rate);
  same(together->secondRate, oneByOne->secondRate);
  same(together->phase, oneByOne->phase);
}

TEST_F(Particle_store_Test, A_Particle_Dies_Only_Once_Its_Age_Exceeds_The_Maximum) {
  auto store = Make_store(10, 2);
  Add(*store, 0.0f, {1.0f, 0.0f, 0.0f}, 1.75f);
  EXPECT_EQ(store->positionX[0], 1.75f);
  EXPECT_EQ(store->age[0], 1.75f);
  store->Integrate(context, 0.25f);
  ASSERT_EQ(store->Count(), 1u);
  EXPECT_EQ(store->age[0], 2.0f);
  EXPECT_EQ(store->positionX[0], 2.0f);
  store->Integrate(context, 0.125f);
  EXPECT_EQ(store->Count(), 0u);
}

TEST_F(Particle_store_Test, A_Kill_Moves_The_Last_Particle_Into_Every_Array_Of_The_Store) {
  const std::vector<std::unique_ptr<Force>> none;
  auto store = Counted_reference<Test_two_axis_store>::Adopt(new Test_two_axis_store(
      0, 10, White_colour(), none, 10, nullptr, Scale_gradient({{1.0f, 0.0f}, {3.0f, 10.0f}}), 0.5f, 1.0f));
  for (int i = 0; i < 4; ++i) {
    Add(*store, static_cast<float>(i), {0.0f, static_cast<float>(i), 0.0f}, 0.5f * static_cast<float>(i));
  }
  // A step of no time works out the scales without moving or aging the particles.
  store->Integrate(context, 0.0f);
  const float rate = store->rate[3];
  const float secondRate = store->secondRate[3];
  const float phase = store->phase[3];
  const float scale = store->scale[3];
  // If the last two particles had the same rate, the check after the kill could not tell whether
  // the rate had moved.
  EXPECT_NE(rate, store->rate[2]);

  // Slot 2 gets what slot 3 held, with age 3 * 0.5 = 1.5. Its scale lies 1.5 tenths of the way
  // from 1 to 3, which is 1.3.
  store->Kill(2);
  ASSERT_EQ(store->Count(), 3u);
  EXPECT_EQ(store->positionX[2], 3.0f);
  EXPECT_EQ(store->velocityY[2], 3.0f);
  EXPECT_EQ(store->age[2], 1.5f);
  EXPECT_EQ(store->rate[2], rate);
  EXPECT_EQ(store->secondRate[2], secondRate);
  EXPECT_EQ(store->phase[2], phase);
  EXPECT_EQ(store->scale[2], scale);
  EXPECT_FLOAT_EQ(scale, 1.3f);
  // Rates keep to their range.
  for (uint32_t i = 0; i < 3; ++i) {
    // The store was made with a least rate of 0.5 and a spread of 1.0, so rates run from 0.5 up to
    // but not including 1.5.
    EXPECT_GE(store->rate[i], 0.5f);
    EXPECT_LT(store->rate[i], 1.5f);
    EXPECT_GE(store->phase[i], 0.0f);
    EXPECT_LT(store->phase[i], 1000.0f);
  }
}

TEST_F(Particle_store_Test, Gravity_From_The_Default_Option_Lowers_Velocities_By_Strength_Times_Seconds) {
  std::vector<std::unique_ptr<Force>> forces;
  forces.push_back(std::make_unique<Gravity>(1.0f * options.gravity.Get()));
  auto store = Counted_reference<Test_store>::Adopt(new Test_store(0, 10, White_colour(), forces, 10, nullptr));
  Add(*store, 0.0f, {0.0f, 1.0f, 0.0f});
  Add(*store, 1.0f, {0.0f, -2.0f, 0.0f});
  store->Integrate(context, 0.5f);
  // Half a second at the default gravity of 9.81 takes 4.905 off each velocity, whatever its sign:
  // 1 becomes -3.905 and -2 becomes -6.905.
  EXPECT_FLOAT_EQ(store->velocityY[0], 1.0f - 4.905f);
  EXPECT_FLOAT_EQ(store->velocityY[1], -2.0f - 4.905f);
  // The new velocity moves the particle from the next frame on.
  EXPECT_EQ(store->positionY[0], 0.5f);
}

TEST_F(Particle_store_Test, Wind_Replaces_The_Horizontal_Velocity_And_Leaves_The_Vertical) {
  std::vector<std::unique_ptr<Force>> forces;
  forces.push_back(std::make_unique<Wind>(1.0f));
  auto store = Counted_reference<Test_store>::Adopt(new Test_store(0, 10, White_colour(), forces, 10, nullptr));
  Add(*store, 0.0f, {100.0f, 3.0f, -100.0f});
  context.time = 2000;
  const Force &wind = *store->Forces()[0];
  // Applied directly and not through Integrate, which would move the particle, and the second call
  // must meet it at the same place.
  wind.Apply(*store, 0.5f, context);
  const float x = store->velocityX[0];
  const float z = store->velocityZ[0];
  EXPECT_NE(x, 100.0f);
  EXPECT_NE(z, -100.0f);
  // Applied again over the same spot and time: replaced, not added to.
  wind.Apply(*store, 0.5f, context);
  EXPECT_EQ(store->velocityX[0], x);
  EXPECT_EQ(store->velocityZ[0], z);
  EXPECT_EQ(store->velocityY[0], 3.0f);
  EXPECT_EQ(wind.Value({}), 0.0f);
}

TEST_F(Particle_store_Test, A_Colour_Gradient_Blends_Between_Keys_And_Holds_Its_Ends) {
  const Colour first(0xFE0000C8u);
  const Colour last(0x0064FE00u);
  const Colour_gradient gradient({{Constant_colour(first), 0.0f}, {Constant_colour(last), 2.0f}});
  struct Case {
    float key;
    Colour expected;
  };
  // Key 1 is halfway, and each channel is blended by itself: FE and 00 give 7F, 00 and 64 give 32,
  // C8 and 00 give 64. Keys before the first or after the last take the end colour.
  const Case cases[] = {
      {-1.0f, first}, {0.0f, first}, {1.0f, Colour(0x7F327F64u)}, {2.0f, last}, {5.0f, last},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(gradient.At(c.key), c.expected);
  }
}

TEST_F(Particle_store_Test, A_Store_Full_Of_Ages_Takes_Each_Scale_As_The_Gradient_Gives_It_For_One) {
  // Keys as read, in file order: rising, out of order, repeated.
  const std::vector<Scale_gradient> gradients = {
      Scale_gradient({{2.0f, 1.0f}}),
      Scale_gradient({{1.0f, 0.0f}, {3.0f, 2.0f}, {0.5f, 4.0f}}),
      Scale_gradient({{1.0f, 2.0f}, {5.0f, 0.5f}, {2.0f, 3.0f}}),
      Scale_gradient({{1.0f, 0.0f}, {4.0f, 1.0f}, {6.0f, 1.0f}, {2.0f, 3.0f}}),
  };
  // The ages fall before the first key, on keys, between them and past the last. The check is that
  // both ways of asking agree to the bit, not which scale is right for keys out of order. A NaN
  // from the zero-wide span between repeated keys would fail too, as it never equals itself.
  const std::vector<float> ages = {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 9.0f};
  for (size_t g = 0; g < gradients.size(); ++g) {
    std::vector<float> scales(ages.size());
    gradients[g].At_Each(ages.data(), scales.data(), static_cast<uint32_t>(ages.size()));
    for (size_t i = 0; i < ages.size(); ++i) {
      EXPECT_EQ(scales[i], gradients[g].At(ages[i])) << "gradient " << g << ", age " << ages[i];
    }
  }
}

// The gradient climbs from 0 to 200 per channel over a key of 2, so a key of 0.5 gives 50 (0x32)
// and 1.0 gives 100 (0x64). A speed of 1.25 gives 125 (0x7D); the true length of about 1.22 would
// give a lower value, so the approximation is what is tested.
TEST_F(Particle_store_Test, Age_And_Speed_Colours_Follow_Each_Particle) {
  const Colour_gradient gradient({{Constant_colour(Colour(0x00000000u)), 0.0f},
                                  {Constant_colour(Colour(0xC8C8C8C8u)), 2.0f}});
  const std::vector<std::unique_ptr<Force>> none;
  auto byAge = Counted_reference<Test_store>::Adopt(
      new Test_store(0, 10, std::make_unique<Age_modified_colour>(gradient), none, 10, nullptr));
  Add(*byAge, 0.0f, Vec3<float>::Zero, 0.5f);
  // Born at its starting age.
  EXPECT_EQ(byAge->colour[0], Colour(0x32323232u));
  byAge->Integrate(context, 0.5f);
  EXPECT_EQ(byAge->colour[0], Colour(0x64646464u));

  auto bySpeed = Counted_reference<Test_store>::Adopt(
      new Test_store(0, 10, std::make_unique<Speed_modified_colour>(gradient), none, 10, nullptr));
  // Approximate speed 1 + 0.25 * (0.5 + 0.5) = 1.25.
  Add(*bySpeed, 0.0f, {1.0f, 0.5f, -0.5f});
  bySpeed->Integrate(context, 0.25f);
  EXPECT_EQ(bySpeed->colour[0], Colour(0x7D7D7D7Du));
}

// The manager counts running stores, not particles, so the second birth leaves the count at 1.
// After 0.75 s the particle born at age 0.5 is past the maximum of 1 and dies, while the other
// lives until the next step takes it to 1.25.
TEST_F(Particle_store_Test, A_Store_Runs_From_Its_First_Particle_Until_Its_Last_Is_Gone) {
  auto store = Make_store(10, 1, &Manager());
  EXPECT_EQ(Manager().Running_Count(), 0u);
  Add(*store, 0.0f);
  Add(*store, 1.0f, Vec3<float>::Zero, 0.5f);
  EXPECT_EQ(Manager().Running_Count(), 1u);
  store->Integrate(context, 0.75f);
  EXPECT_EQ(store->Count(), 1u);
  EXPECT_EQ(Manager().Running_Count(), 1u);
  store->Integrate(context, 0.5f);
  EXPECT_EQ(store->Count(), 0u);
  EXPECT_EQ(Manager().Running_Count(), 0u);

  Add(*store, 0.0f);
  // Empties the store at once without waiting for ages to run out, and must stop it running just
  // as the last death does.
  store->Release_Particles();
  EXPECT_EQ(store->Count(), 0u);
  EXPECT_EQ(Manager().Running_Count(), 0u);
}

TEST_F(Particle_store_Test, A_Store_Released_While_It_Holds_Particles_Leaves_The_Running_Set) {
  auto store = Make_store(10, 1, &Manager());
  Add(*store, 0.0f);
  ASSERT_EQ(Manager().Running_Count(), 1u);
  // This is the only reference, so the store goes while it still has a particle, and the manager
  // must not go on counting it.
  store.Reset();
  EXPECT_EQ(Manager().Running_Count(), 0u);
}

}  // namespace

}  // namespace particle_store_test
