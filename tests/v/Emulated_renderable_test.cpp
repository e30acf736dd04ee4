/*
 * Exercises the time and pose arithmetic of a renderable against a tiny mesh and a one-second
 * animation built by hand. The fixture prepares two resources over the same mesh: one without
 * animations, which shows the rest pose, and one that plays the animation. Each test attaches one
 * of them to a fresh model, with a start time where it matters, and then asks for times, events,
 * bounds or matrices at chosen moments. Times are whole milliseconds, and the expected values
 * follow directly from the keys set in the constructor.
 */
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Emulated_renderable.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace emulated_renderable_test {

namespace {

constexpr uint32_t TIP_TAG = 3;

// Ground rising along x at the given slope, within |x|, |z| < 100.
class Slope : public Ground_heights {
 public:
  explicit Slope(float slope) : slope(slope) {}
  // Height_At answers beyond the edge as well, so this test alone marks where the landscape ends.
  bool Contains(float x, float z) const override { return std::fabs(x) < 100 && std::fabs(z) < 100; }
  float Height_At(float x, float) const override { return x * slope; }

 private:
  float slope;
};

// A two-by-two mesh with one attachment point, "Tip", and a one-second
// animation in which the point switches on at 250 ms and off at 750 ms.
class Emulated_renderable_test : public testing::Test {
 protected:
  Emulated_renderable_test() {
    handle.mesh = std::make_unique<Mesh>();
    Mesh &mesh = *handle.mesh;
    mesh.points = {{-1, 0, -1}, {1, 2, 1}};
    // The two points are opposite corners, giving a box from -1, 0, -1 to 1, 2, 1, so it is 2 high
    // and reaches 1 to each side.
    Box_From_Points(mesh.box, mesh.points.data(), 2);
    auto tip = std::make_unique<Attachment_point_factory::Manufacturer>();
    tip->tagId = TIP_TAG;
    tip->name = "Tip";
    tip->restKey.position = {0, 3, 0};
    mesh.attachmentPoints.push_back(std::move(tip));

    animation.length = 1000;
    // The three axes share the same keys: the two points lie at -1 and 2 at the start and at 0 and
    // 4 at the end, so the box both moves and grows.
    for (uint32_t axis = 0; axis < 3; ++axis) {
      Coordinate_track &track = animation.points.axes[axis];
      track.keys.times = {0, 1000};
      const float low[] = {-1.0f, 2.0f};
      const float high[] = {0.0f, 4.0f};
      track.values.emplace_back().Pack(low);
      track.values.emplace_back().Pack(high);
    }
    // The first track belongs to the first attachment point of the mesh.
    Attachment_track &track = animation.attachments.tracks.emplace_back();
    track.keys.times = {0, 250, 750, 1000};
    // Key 1 is never given an active flag below, so the point being on from 250 ms relies on the
    // default. Key 3 repeats the off state of key 2 and is therefore no switch.
    track.values.resize(4);
    track.values[0].active = 0;
    track.values[2].active = 0;
    track.values[3].active = 0;
    for (uint32_t k = 0; k < 4; ++k) {
      // The x position equals the key's index, which lets a test tell from an event's position
      // which key caused it.
      track.values[k].position = {static_cast<float>(k), 0, 0};
    }

    // Both bundles point at the fixture's own mesh handle and animation, which are declared before
    // the resources and so are destroyed after them.
    still.bundle = std::make_unique<Animation_bundle>();
    still.bundle->mesh = &handle;
    animated.bundle = std::make_unique<Animation_bundle>();
    animated.bundle->mesh = &handle;
    animated.bundle->animations.push_back(&animation);
  }

  Mesh_handle handle;
  Animation animation;
  Animation_resource still;
  Animation_resource animated;
};

// Time must not jump when the speed changes, including on stopping at 0 and starting again. The
// comparison is exact to the millisecond, and the nonzero offset would expose a change of speed
// that forgot it.
TEST_F(Emulated_renderable_test, Set_Speed_Keeps_The_Animation_Time) {
  const float speeds[] = {0.5f, 2.0f, 0.37f, 0.0f, 1.0f};
  Emulated_renderable model;
  model.Set_Animation(&animated, 1000);
  model.offset = 40;
  uint32_t t = 1333;
  for (const float speed : speeds) {
    const uint32_t before = model.Animation_Time(t);
    model.Set_Speed(t, speed);
    EXPECT_EQ(model.Animation_Time(t), before) << speed;
    t += 777;
  }
}

// Half of 1000 ms holds the clamped time at 500. Once the hold is lifted at 5000, play resumes
// from 500, so by 5600 it has passed the end.
TEST_F(Emulated_renderable_test, Holding_At_50_Percent_Stops_At_Half_The_Length_And_Is_Never_Done) {
  Emulated_renderable model;
  model.Set_Animation(&animated, 0);
  model.Set_Hold_Percentage(0, 0.5f);
  EXPECT_EQ(model.Animation_Time_Clamped(300), 300u);
  EXPECT_EQ(model.Animation_Time_Clamped(5000), 500u);
  EXPECT_FALSE(model.Animation_Done_By(5000));
  model.Set_Hold_Percentage(5000, 1.0f);
  EXPECT_EQ(model.Animation_Time(5000), 500u) << "carries on from where it was held";
  EXPECT_TRUE(model.Animation_Done_By(5600));
}

TEST_F(Emulated_renderable_test, Cycle_Ends_Looping_And_Once) {
  Emulated_renderable model;
  model.Set_Animation(&animated, 1000);
  std::vector<uint32_t> ends;
  // Started at 1000, the cycles end at 2000, 3000 and so on. An end that falls on the last moment
  // asked for counts, and the list is replaced on each call.
  EXPECT_EQ(model.Cycle_Ends_Between(ends, 500, 3500), 2u);
  EXPECT_EQ(ends, (std::vector<uint32_t>{2000, 3000}));
  EXPECT_EQ(model.Cycle_Ends_Between(ends, 2500, 4000), 2u);
  EXPECT_EQ(ends, (std::vector<uint32_t>{3000, 4000}));
  model.flags |= Emulated_renderable::PLAY_ONCE;
  struct Case {
    uint32_t a, b, count;
  };
  // Played once, the only end is at 2000. It counts at the close of a span but not at its opening,
  // and a span that opens before the animation started reports nothing.
  const Case cases[] = {{1000, 3000, 1}, {1500, 2000, 1}, {500, 3000, 0}, {1500, 1999, 0}, {2000, 3000, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(model.Cycle_Ends_Between(ends, c.a, c.b), c.count) << c.a << " " << c.b;
  }
  EXPECT_EQ(ends, (std::vector<uint32_t>{}));
  model.Cycle_Ends_Between(ends, 1000, 3000);
  EXPECT_EQ(ends, (std::vector<uint32_t>{2000}));
}

TEST_F(Emulated_renderable_test, Keys_Crossed_Over_Three_Cycles_Excludes_The_Start_And_Includes_The_End) {
  Emulated_renderable model;
  model.Set_Animation(&animated, 0);
  model.position = {100, 0, 0};
  std::vector<Animation_event> events;
  ASSERT_EQ(model.Keys_Crossed(events, 250, 3250, TIP_TAG, nullptr), 6u);
  // Within a cycle the latest key comes first: 750 off; 1750 off, 1250 on; 2750 off, 2250 on; then
  // 3250 on. The switch at 250 is left out because the span opens there.
  const uint32_t kinds[] = {1, 1, 0, 1, 0, 0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(events[i].switchedOff, kinds[i]) << i;
    EXPECT_EQ(events[i].name, "Tip");
  }
  // The model stands at x = 100, so key 2, switching off, lies at 102 and key 1, switching on, at
  // 101.
  EXPECT_FLOAT_EQ(events[0].position.x, 102.0f);
  EXPECT_FLOAT_EQ(events[2].position.x, 101.0f);
  EXPECT_EQ(model.Keys_Crossed(events, 0, 3250, TIP_TAG + 1, nullptr), 0u);
  model.flags |= Emulated_renderable::PLAY_ONCE;
  // Emptied so that the entry read below can only come from the next call.
  events.clear();
  EXPECT_EQ(model.Keys_Crossed(events, 0, 3250, TIP_TAG, nullptr), 2u) << "played once: the first cycle only";
  EXPECT_EQ(events[1].time, 250u);
  EXPECT_EQ(model.Keys_Crossed(events, 1000, 3250, TIP_TAG, nullptr), 0u);
  model.flags &= ~Emulated_renderable::PLAY_ONCE;
  model.speed = 0.0f;
  EXPECT_EQ(model.Keys_Crossed(events, 0, 3250, TIP_TAG, nullptr), 0u) << "a speed of 0 reports nothing";
  std::vector<uint32_t> ends;
  EXPECT_EQ(model.Cycle_Ends_Between(ends, 0, 3250), 0u);
  model.speed = 1.0f;
  // The resource refers to this same animation, so the model sees the changed length at once; it
  // is restored before the timed calls.
  animation.length = 0;
  EXPECT_EQ(model.Keys_Crossed(events, 0, 3250, TIP_TAG, nullptr), 0u) << "nor does a length of 0";
  EXPECT_EQ(model.Cycle_Ends_Between(ends, 0, 3250), 0u);
  animation.length = 1000;
  model.Set_Animation_Timed(&animated, 0, 0);
  EXPECT_EQ(model.speed, 1.0f) << "a duration of 0 keeps the animation's pace";
  // Playing 1000 ms in 500 ms takes a speed of 1000 / 500 = 2.
  model.Set_Animation_Timed(&animated, 0, 500);
  EXPECT_EQ(model.speed, 2.0f);
}

TEST_F(Emulated_renderable_test, Attachment_Points_Use_The_Rest_Pose_In_The_World) {
  Emulated_renderable model;
  model.Set_Animation(&still, 0);
  model.position = {5, 1, 0};
  model.scale = {2, 2, 2};
  std::vector<Attachment_point_place> places;
  ASSERT_EQ(model.Attachment_Points_By_Tag(places, TIP_TAG, nullptr), 1u);
  // The rest position is scaled first and then moved: 3 * 2 + 1 = 7 in y. The height is the box's
  // 2 times the scale, 4, without the position.
  EXPECT_EQ(places[0].position, (Vec3<float>{5, 7, 0}));
  EXPECT_FLOAT_EQ(model.Model_Height(0), 4.0f);
}

TEST_F(Emulated_renderable_test, Tilt_Follows_The_Ground_Up_To_33_Degrees) {
  struct Case {
    float slope;
    float angle;
  };
  // A slope of 0.1 is followed as it is, while a slope of 2, about 63 degrees, is cut to the
  // limit.
  const Case cases[] = {{0.1f, std::atan(0.1f)}, {2.0f, Emulated_renderable::MAX_TILT}};
  for (const Case &c : cases) {
    const Slope ground(c.slope);
    Emulated_renderable model;
    model.Set_Animation(&still, 0);
    model.Set_Tilt_To_Terrain(1);
    model.heading = 0.7f;
    const Matrix3x4_template<float> world = model.World_Matrix(&ground);
    // The second column is the model's up axis in the world. Its y part is the cosine of the tilt,
    // whatever the heading, and its x part is negative because the ground rises towards positive
    // x.
    const Vec3<float> up = {world.m[0][1], world.m[1][1], world.m[2][1]};
    EXPECT_NEAR(std::acos(up.y), c.angle, 1e-4f) << c.slope;
    EXPECT_LT(up.x, 0.0f) << "leans down the slope";
  }
  const Slope ground(2.0f);
  Emulated_renderable outside;
  outside.Set_Animation(&still, 0);
  outside.Set_Tilt_To_Terrain(1);
  // The centre is still on the landscape, but the box reaches 1 further, to 100.5, past the edge
  // at 100.
  outside.position = {99.5f, 0, 0};
  EXPECT_FLOAT_EQ(outside.World_Matrix(&ground).m[1][1], 1.0f) << "a corner off the landscape stays upright";
}

TEST_F(Emulated_renderable_test, Animated_Bounds_And_Hits_Follow_The_Time) {
  Emulated_renderable model;
  model.Set_Animation(&animated, 0);
  // Keeps the pose at 1000 on the last keys for the hit test below; the first keys' box, ending at
  // x = 2, would give 8 / 20 = 0.4.
  model.flags |= Emulated_renderable::PLAY_ONCE;
  Vec2<float> corner;
  Vec2<float> size;
  model.Footprint_At(500, corner, size);
  // Halfway between the keys' boxes, -1 + 3 and 0 + 4, each stretched by 1024 / 1023.
  EXPECT_NEAR(corner.x, -0.5f, 1e-5f);
  EXPECT_NEAR(size.x, 3.5f * 1024.0f / 1023.0f, 1e-4f);
  float fraction = 0.0f;
  // Preset to the opposite of the expected answer, so the test shows that the call writes it.
  bool inside = true;
  // The ray runs from x = 10 to -10 and meets the final box at x = 4, after 6 of its 20 units,
  // hence 0.3.
  EXPECT_TRUE(model.Hit_Test({{10, 1, 1}, {-20, 0, 0}}, fraction, inside, 1000, nullptr));
  EXPECT_FALSE(inside);
  EXPECT_NEAR(fraction, 0.3f, 1e-3f);
  // A model with no animation set must answer with no hit and a zero duration.
  Emulated_renderable empty;
  EXPECT_FALSE(empty.Hit_Test({{10, 1, 1}, {-20, 0, 0}}, fraction, inside, 0, nullptr));
  EXPECT_EQ(empty.Animation_Duration(), 0.0f);
}

}  // namespace

}  // namespace emulated_renderable_test
