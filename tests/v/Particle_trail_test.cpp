/*
 * Checks how a trail leaves corners behind a moving point, fades them with age and is drawn as
 * lines. Update renders the trail at a given time and place, which may queue it with the particle
 * manager; Pass then lets the manager draw what was queued and returns the recorded lines. The
 * order matters: a frame is an Update followed by a Pass, and Updates leaves the last Pass to the
 * test.
 */
#include "Scene_Test.h"

#include "v/Particle_system/Manager.h"
#include "v/Particle_system/Particle_trail.h"
#include "platform/Render_System.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace particle_trail_test {

using Particle_system::Particle_trail;

namespace {

class Particle_trail_Test : public Scene_Test {
 protected:
  // This body runs before the members are destroyed, so the facade shuts down while the trail
  // still exists.
  ~Particle_trail_Test() override { facade.Shutdown(); }

  // The trail's point drawn at time, at (x, 0, 10) in front of the camera.
  void Update(const uint32_t time, const float x = 0.0f) {
    Matrix3x4_template<float> place = Matrix3x4_template<float>::Identity;
    // The fourth column of the matrix holds the position.
    place.m[0][3] = x;
    place.m[2][3] = 10.0f;
    // A failed assertion here leaves only Update; the test that called it goes on.
    ASSERT_TRUE(camera.Push(place));
    Render_context context = Context();
    context.time = time;
    context.tint = tint;
    // Gives the trail somewhere to queue itself; the test without a particle pass leaves this out.
    context.particleManager = &facade.Particle_manager();
    trail->render(context);
    camera.Pop();
  }
  // A frame every step ms from first to last, the last one's particle
  // pass left to the test.
  void Updates(const uint32_t first, const uint32_t last, const uint32_t step) {
    for (uint32_t time = first; time <= last; time += step) {
      if (time != first) {
        // Finishes the previous frame first, so no trail stays queued from one frame into the
        // next.
        Pass();
      }
      Update(time, static_cast<float>(time) * 0.001f);
    }
  }
  // The frame's particle pass; answers the lines it drew.
  std::vector<Recording_Rasteriser_driver::Line> Pass() {
    driver.lines.clear();
    Render_context context = Context();
    facade.Particle_manager().Render(context);
    return driver.lines;
  }
  // The times run from the newest corner to the oldest, as Live counts them.
  std::vector<uint32_t> Corner_Times() const {
    std::vector<uint32_t> times;
    for (size_t i = 0; i < trail->Live_Count(); ++i) {
      times.push_back(trail->Live(i).time);
    }
    return times;
  }

  Game_interface facade{options, services, nullptr};
  std::unique_ptr<Particle_trail> trail = std::make_unique<Particle_trail>();
  Colour tint{0x00FFFFFFu};
};

TEST_F(Particle_trail_Test, A_Corner_Is_Fixed_At_The_First_Update_A_Tenth_Of_A_Second_After_The_Last) {
  struct Case {
    uint32_t step, last;
    std::vector<uint32_t> times;
  } cases[] = {{20, 220, {200, 100, 0}}, {30, 240, {240, 120, 0}}};
  // At 30 ms a step, 90 is too early and 120 is the first update at least 100 ms after 0; 210 is
  // again 90 ms later, so the next corner falls at 240.
  for (const Case &c : cases) {
    // Empties the manager's queue before the next line destroys the trail that may be in it.
    Pass();
    trail = std::make_unique<Particle_trail>();
    Updates(0, c.last, c.step);
    EXPECT_EQ(Corner_Times(), c.times) << "every " << c.step << " ms";
  }
  Pass();
}

TEST_F(Particle_trail_Test, Corners_Fade_To_Nothing_At_1024_Ms_And_Go_At_1025) {
  Update(0);
  Update(100);
  Update(1024);
  ASSERT_EQ(Corner_Times(), (std::vector<uint32_t>{1024, 100, 0}));
  EXPECT_EQ(trail->Live(2).alpha, 0u);
  // (131072 - 128 * 924) >> 10 is 12800 >> 10, which is 12.
  EXPECT_EQ(trail->Live(1).alpha, 12u) << "924 ms old";
  EXPECT_EQ(trail->Live(0).alpha, 255u) << "the newest follows the point";
  // Only 1 ms after the last corner, so no new one is fixed; the corner of time 0 is now 1025 ms
  // old and drops out.
  Update(1025);
  EXPECT_EQ(Corner_Times(), (std::vector<uint32_t>{1024, 100}));
  Pass();
}

TEST_F(Particle_trail_Test, A_Full_Ring_Holds_Eleven_Corners_Fading_With_Age) {
  Updates(0, 2000, 100);
  // 21 corners were fixed, but the one of time 900 would be 1100 ms old, so those from 1000 to
  // 2000 remain.
  ASSERT_EQ(trail->Live_Count(), Particle_trail::RING_SIZE - 1);
  EXPECT_EQ(trail->Live(10).time, 1000u);
  // Starts at 1 because the newest corner stays at 255, where the formula would give 128 for age
  // 0.
  for (size_t i = 1; i < trail->Live_Count(); ++i) {
    const uint32_t age = 2000 - trail->Live(i).time;
    EXPECT_EQ(trail->Live(i).alpha, (131072u - 128u * age) >> 10) << "corner " << i;
  }
  EXPECT_EQ(Pass().size(), 10u);
}

TEST_F(Particle_trail_Test, Shows_Only_In_Frames_It_Was_Drawn_With_Two_Corners) {
  Update(0);
  EXPECT_EQ(facade.Particle_manager().Queued_Trails(), 0u);
  EXPECT_TRUE(Pass().empty()) << "a point seen once shows no trail";
  Update(100);
  EXPECT_EQ(Pass().size(), 1u);
  // The first Pass used up the queue, and no Update has filled it again.
  EXPECT_TRUE(Pass().empty()) << "not drawn in a frame it was not rendered in";
}

TEST_F(Particle_trail_Test, Without_A_Particle_Pass_The_Corners_Are_Kept_But_Not_Queued) {
  Render_context context = Context();
  for (const uint32_t time : {0u, 100u, 200u}) {
    ASSERT_TRUE(camera.Push(Matrix3x4_template<float>::Identity));
    context.time = time;
    trail->render(context);
    camera.Pop();
  }
  EXPECT_EQ(trail->Live_Count(), 3u);
  EXPECT_EQ(facade.Particle_manager().Queued_Trails(), 0u);
}

TEST_F(Particle_trail_Test, Lines_Run_From_The_Newest_Corner_In_The_Pale_Tint_Fading_Toward_The_Oldest) {
  tint = Colour(0x00000000u);
  Updates(0, 200, 100);
  const std::vector<Recording_Rasteriser_driver::Line> lines = Pass();
  ASSERT_EQ(lines.size(), 2u);
  // 30 % of a black tint over 70 % white.
  const auto pale = [](const uint32_t alpha) { return Colour(alpha << 24 | 0x00B2B2B2u); };
  // The corners are 100 and 200 ms old, so the alphas are 115 and 103.
  const uint32_t second = trail->Live(1).alpha;
  const uint32_t third = trail->Live(2).alpha;
  EXPECT_EQ(lines[0].fromColour, pale(second)) << "the first segment takes its far colour at both ends";
  EXPECT_EQ(lines[0].toColour, pale(second));
  EXPECT_EQ(lines[1].fromColour, pale(second));
  EXPECT_EQ(lines[1].toColour, pale(third));
  EXPECT_GT(second, third);
  EXPECT_GT(lines[0].from.x, lines[1].to.x) << "the newest corner is furthest along x";
}

}  // namespace

}  // namespace particle_trail_test
