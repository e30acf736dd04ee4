/*
 * Exercises the emission side of the particle systems: when a decision emits, how many particles
 * it emits, and where and with what velocity they are born. Frame plays one rendered frame against
 * a decision, a store and a state generator, and reports how many particles were added. A decision
 * remembers the tag, time and position of its last frame, so the order of the Frame calls and the
 * gaps between their tags are part of each test. The direction and position shapes are random and
 * are checked by their bounds over many draws.
 */
#include "Particle_Store_Fixtures.h"

#include "core/Matrix3x4_template.h"
#include "v/Particle_system/Approximate_length.h"
#include "v/Particle_system/Generation_decision.h"
#include "v/Particle_system/Position_generator.h"
#include "v/Particle_system/State_generator.h"
#include "v/Particle_system/Velocity_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace particle_emission_test {

namespace {

using namespace Particle_system;

class Emission_Test : public Particle_Model_Fixture {
 protected:
  // Particles born where the generator is, at rest.
  State_generator Still() {
    // The particles rest because the speed is 0; the direction is still a proper unit vector.
    return State_generator(std::make_unique<Point_generator>(),
                           std::make_unique<Velocity_vector>(0.0f, 0.0f, false, Vec3<float>{0.0f, 0.0f, 1.0f}));
  }

  static Matrix3x4_template<float> At(const float x) {
    Matrix3x4_template<float> world = Matrix3x4_template<float>::Identity;
    world.m[0][3] = x;
    return world;
  }

  // One rendered frame: the pass tag follows the frame, the time is given.
  uint32_t Frame(Generation_decision &decision, Particles &store, State_generator &states, const uint32_t pass,
                 const uint32_t milliseconds, const float x = 0.0f) {
    // The difference in count equals the number emitted only while the store has room and nothing
    // removes particles, hence the generous capacities in these tests.
    const uint32_t before = store.Count();
    context.time = milliseconds;
    context.passTag = pass;
    // Has to come before Emit: it is where the decision learns the new tag and can tell whether a
    // frame was missed.
    decision.Begin_Pass(pass);
    decision.Emit(context, At(x), store, states);
    return store.Count() - before;
  }
};

TEST_F(Emission_Test, An_Interval_Emits_Once_Per_Interval_Rounded_From_The_Second_Frame_On) {
  struct Case {
    uint32_t frameMilliseconds;
    std::vector<uint32_t> emitted;
  };
  // 3.2 and 2.8 intervals round to 3; 0.4 rounds to 0 and keeps the time
  // adding up, so the next frame's 0.8 rounds to 1.
  const Case cases[] = {
      {320, {0, 3, 3, 3}},
      {280, {0, 3, 3, 3}},
      {40, {0, 0, 1, 0, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frameMilliseconds);
    auto store = Make_store(1000, 100);
    Interval_decision decision(0, {}, 0.1f);
    State_generator states = Still();
    std::vector<uint32_t> emitted;
    for (uint32_t frame = 0; frame < c.emitted.size(); ++frame) {
      // The clock starts at 1000 ms, so a first frame wrongly measured from time 0 would emit 10
      // instead of 0.
      emitted.push_back(Frame(decision, *store, states, frame + 1, 1000 + frame * c.frameMilliseconds));
    }
    EXPECT_EQ(emitted, c.emitted);
  }
}

TEST_F(Emission_Test, A_Skipped_Pass_Or_A_Frame_Outside_The_View_Starts_A_New_Run) {
  auto store = Make_store(1000, 100);
  Interval_decision decision(0, {}, 0.1f);
  State_generator states = Still();
  Frame(decision, *store, states, 1, 0);
  // Tag 2 is missing, so nothing is emitted although 10 intervals have passed.
  EXPECT_EQ(Frame(decision, *store, states, 3, 1000), 0u);
  // Tag 3 started the new run, so only the 100 ms since then count: one particle, not eleven.
  EXPECT_EQ(Frame(decision, *store, states, 4, 1100), 1u);
  decision.Break_Continuity();
  EXPECT_FALSE(decision.Is_Continuous());
  EXPECT_EQ(Frame(decision, *store, states, 6, 1500), 0u);
}

TEST_F(Emission_Test, A_Moving_Generator_Lays_Its_Particles_Along_Its_Path_Aged_By_Their_Share_Of_The_Frame) {
  auto store = Make_store(1000, 100);
  Interval_decision decision(0, {}, 0.1f);
  State_generator states = Still();
  Frame(decision, *store, states, 1, 0, 0.0f);
  ASSERT_EQ(Frame(decision, *store, states, 2, 500, 10.0f), 5u);
  for (uint32_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    // Five particles over 10 units are 2 apart. The first lies one step beyond the old position
    // and the last on the new one, so successive frames do not put two particles on the same spot.
    EXPECT_FLOAT_EQ(store->positionX[k], 2.0f * static_cast<float>(k + 1));
    EXPECT_FLOAT_EQ(store->age[k], 0.1f * static_cast<float>(k));
  }
  EXPECT_EQ(decision.Last_Position(), (Vec3<float>{10.0f, 0.0f, 0.0f}));
  // Frame passes milliseconds, but the decision keeps seconds.
  EXPECT_EQ(decision.Last_Time(), 0.5f);
}

TEST_F(Emission_Test, A_Frame_Emits_At_Most_500_Covering_The_Start_Of_The_Path) {
  // Room for 2000, so the limit met below is the decision's own and not the store's.
  auto store = Make_store(2000, 100);
  Interval_decision decision(0, {}, 0.001f);
  State_generator states = Still();
  Frame(decision, *store, states, 1, 0, 0.0f);
  EXPECT_EQ(Frame(decision, *store, states, 2, 1000, 10.0f), 500u);
  // 1000 were due, so the 500 cover the first half of the move.
  EXPECT_NEAR(store->positionX[499], 5.0f, 1e-3f);
}

TEST_F(Emission_Test, A_Probability_Decision_Emits_Nothing) {
  auto store = Make_store(1000, 100);
  Probability_decision decision(0, {}, 10, 1.0f);
  State_generator states = Still();
  // The tags are consecutive and a second apart, so a broken run cannot be the reason for the
  // zeros.
  for (uint32_t frame = 1; frame <= 4; ++frame) {
    EXPECT_EQ(Frame(decision, *store, states, frame, frame * 1000), 0u);
  }
}

TEST_F(Emission_Test, A_Copy_Has_The_Settings_And_Conditions_With_Its_Run_Started_Afresh) {
  std::vector<Threshold_condition> conditions;
  conditions.push_back({std::make_unique<Gravity>(-9.81f), 2.0f});
  Interval_decision decision(4, std::move(conditions), 0.25f);
  auto store = Make_store(1000, 100);
  State_generator states = Still();
  Frame(decision, *store, states, 1, 0, 3.0f);
  // Two frames at x = 3 leave the original with a tag, a time and a position that are not zero, so
  // a copy that took any of them over would be noticed below.
  Frame(decision, *store, states, 2, 1000, 3.0f);

  std::unique_ptr<Generation_decision> copy = decision.Clone();
  const auto &interval = dynamic_cast<const Interval_decision &>(*copy);
  EXPECT_EQ(interval.Detail_Level(), 4);
  EXPECT_EQ(interval.Interval(), 0.25f);
  ASSERT_EQ(interval.Conditions().size(), 1u);
  // The copy owns a force of its own: equal in value, at another address.
  EXPECT_NE(interval.Conditions()[0].force.get(), decision.Conditions()[0].force.get());
  EXPECT_EQ(interval.Conditions()[0].force->Value({}), -9.81f);
  EXPECT_FALSE(interval.Is_Continuous());
  EXPECT_EQ(interval.Last_Frame(), 0u);
  EXPECT_EQ(interval.Last_Time(), 0.0f);
  EXPECT_EQ(interval.Last_Position(), Vec3<float>::Zero);
}

TEST_F(Emission_Test, Directions_Keep_To_Their_Shapes) {
  const Velocity_cone straight(1.0f, 0.0f, false, 0.0f);
  const Velocity_any any(1.0f, 0.0f, false);
  const Velocity_double_cone band(1.0f, 0.0f, false, 0.2f, 0.4f);
  for (int draw = 0; draw < 1000; ++draw) {
    const Vec3<float> up = straight.Direction();
    // Exact equality is meant: a cone of angle 0 has only its axis, +z, to offer.
    EXPECT_EQ(up, (Vec3<float>{0.0f, 0.0f, 1.0f}));
    const Vec3<float> d = any.Direction();
    // These directions fill a cube of side 1 around the origin and are not of unit length.
    for (const float component : {d.x, d.y, d.z}) {
      EXPECT_GT(component, -0.5f);
      EXPECT_LE(component, 0.5f);
    }
    // The arc cosine of z is the tilt from the axis only because the band's directions have unit
    // length. The margins below absorb float rounding.
    const float tilt = std::acos(band.Direction().z);
    EXPECT_GE(tilt, 0.2f - 1e-5f);
    EXPECT_LE(tilt, 0.4f + 1e-5f);
  }
}

TEST_F(Emission_Test, Positions_Fill_The_Positive_Octant_Or_Quadrant_Within_The_Radius) {
  const Sphere_generator sphere(2.0f);
  const XZ_circle_generator circle(2.0f);
  const Matrix3x4_template<float> world = At(5.0f);
  for (int draw = 0; draw < 500; ++draw) {
    const Vec3<float> s = sphere.Generate(world);
    EXPECT_GE(s.x, 5.0f);
    EXPECT_GE(s.y, 0.0f);
    EXPECT_GE(s.z, 0.0f);
    // The radius is bounded in terms of Approximate_length, not the exact Euclidean length, so the
    // same measure has to be used here.
    EXPECT_LE(Approximate_length({s.x - 5.0f, s.y, s.z}), 2.0f + 1e-5f);
    const Vec3<float> c = circle.Generate(world);
    EXPECT_GE(c.x, 5.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_GE(c.z, 0.0f);
    EXPECT_LE(Approximate_length({c.x - 5.0f, c.y, c.z}), 2.0f + 1e-5f);
  }
}

TEST_F(Emission_Test, A_Parent_Relative_Velocity_Turns_With_The_Generator_And_A_World_Relative_One_Does_Not) {
  Matrix3x4_template<float> world = At(0.0f);
  // A quarter turn about y carries +z onto the x axis. Which way it points depends on the rotation
  // convention, so the expected vector comes from the engine's own rotation and only the size of x
  // is checked separately.
  Matrix3x4_Set_Rotation_Y(world, 1.5707964f);
  const Vec3<float> forward = {0.0f, 0.0f, 1.0f};
  const State_generator turned(std::make_unique<Point_generator>(),
                               std::make_unique<Velocity_vector>(2.0f, 0.0f, true, forward));
  const State_generator fixed(std::make_unique<Point_generator>(),
                              std::make_unique<Velocity_vector>(2.0f, 0.0f, false, forward));
  Vec3<float> position;
  Vec3<float> velocity;
  turned.Generate(world, position, velocity);
  Vec3<float> expected;
  Matrix3x4_Rotate_Vector(world, {0.0f, 0.0f, 2.0f}, expected);
  EXPECT_NEAR(velocity.x, expected.x, 1e-6f);
  EXPECT_NEAR(velocity.y, expected.y, 1e-6f);
  EXPECT_NEAR(velocity.z, expected.z, 1e-6f);
  EXPECT_NEAR(std::fabs(velocity.x), 2.0f, 1e-5f);
  fixed.Generate(world, position, velocity);
  EXPECT_EQ(velocity, (Vec3<float>{0.0f, 0.0f, 2.0f}));

  // A direction of no length leaves the particle at rest.
  const State_generator nowhere(std::make_unique<Point_generator>(),
                                std::make_unique<Velocity_vector>(2.0f, 0.0f, false, Vec3<float>::Zero));
  nowhere.Generate(world, position, velocity);
  // The speed is 2 here, so the zero comes from the direction alone. Dividing by its length would
  // give NaN, which compares unequal and would fail.
  EXPECT_EQ(velocity, Vec3<float>::Zero);
}

}  // namespace

}  // namespace particle_emission_test
