/*
 * Flies the Cinematographer over a flat map and checks free flight, target flights, camera paths
 * and recentring. Tests write into the camera's input and then call Frame_Step with a time in
 * milliseconds; the camera moves by the time between two steps, so the first step only sets the
 * starting time. A path takes the camera over until it ends or is stopped, and free flight resumes
 * from that place. Ground, water and map bounds come from Flat_map through the scene, and they set
 * the limits checked here.
 */
#include "v/Structures/Cinematographer.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_manager_landscape.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Camera_path.h"
#include "v/Structures/Spatial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace cinematographer_test {

namespace {

// Flat ground at height 3, water at 5, over the box 0..400 each way.
class Flat_map : public Scene_manager_landscape, public Ground_heights {
 public:
  bool Contains(float, float) const override { return true; }
  float Height_At(float, float) const override { return 3.0f; }
  float Height_At(const bool water, float, float) const override { return water ? 5.0f : 3.0f; }
  bool Ray_Pick_Through_Camera(float, float, const Camera &, float, Vec3<float> &) const override { return false; }
  std::unique_ptr<Ground_scene_node> Make_Scene_Node() override { return std::make_unique<Ground_scene_node>(*this); }
  bool Play_Bounds(float (&box)[4]) const override {
    box[0] = 0.0f;
    box[1] = 0.0f;
    box[2] = 400.0f;
    box[3] = 400.0f;
    return true;
  }
};

class Cinematographer_Test : public testing::Test {
 protected:
  Cinematographer_Test() {
    // The map is a member declared before the scene, so it outlives it; the destructor still
    // detaches it before either is destroyed.
    scene.Attach_Landscape(&map);
    camera.Set_Position({200.0f, 50.0f, 200.0f});
    camera.Set_Direction(-0.5f, 0.0f);
  }
  ~Cinematographer_Test() override { scene.Detach_Landscape(); }

  // Frames of 100 ms with the cursor held at (x, y).
  void Hold_Cursor(const float x, const float y, const int frames) {
    for (int i = 0; i < frames; ++i) {
      camera.Get_Input().mouseX = x;
      camera.Get_Input().mouseY = y;
      camera.Frame_Step(time);
      time += 100;
    }
  }

  platform::Registry registry;
  Engine_options options{registry};
  Flat_map map;
  Scene_manager scene{options, 0};
  Cinematographer camera{options, &scene};
  uint32_t time = 1000;
};

TEST_F(Cinematographer_Test, The_Cursor_Pushes_At_The_Screen_Edges_From_One_Hundredth_In) {
  struct Case {
    float x;
    float y;
    float dx;  // sign of the x movement
    float dz;  // sign of the z movement (forward is +z at heading 0)
  };
  const Case cases[] = {
      {0.01f, 0.5f, -1.0f, 0.0f},   {0.011f, 0.5f, 0.0f, 0.0f}, {0.99f, 0.5f, 1.0f, 0.0f},
      {0.989f, 0.5f, 0.0f, 0.0f},   {0.5f, 0.01f, 0.0f, 1.0f},  {0.5f, 0.99f, 0.0f, -1.0f},
      {0.5f, 0.5f, 0.0f, 0.0f},
  };
  for (const Case &c : cases) {
    camera.Set_Position({200.0f, 50.0f, 200.0f});
    // Without this the speed built up in one case would carry the camera along in the next.
    camera.Reset_Motion();
    // Several frames are needed because the camera gathers speed over updates.
    Hold_Cursor(c.x, c.y, 6);
    const Vec3<float> at = camera.Position();
    // Movement of up to 0.001 counts as none, so rounding does not read as a push.
    const auto sign = [](const float v) { return v > 0.001f ? 1.0f : v < -0.001f ? -1.0f : 0.0f; };
    EXPECT_EQ(sign(at.x - 200.0f), c.dx) << c.x << "," << c.y;
    EXPECT_EQ(sign(at.z - 200.0f), c.dz) << c.x << "," << c.y;
    EXPECT_EQ(camera.Edge_Flag_Left(), c.x <= 0.01f ? 255 : 0) << c.x;
  }
}

TEST_F(Cinematographer_Test, Free_Look_Or_Push_Scroll_Off_Stops_The_Edge_Push) {
  camera.Get_Input().freeLook = 1;
  Hold_Cursor(0.0f, 0.5f, 1);
  EXPECT_EQ(camera.Edge_Flag_Left(), 0);
  // The edge push must also stop through the option alone; the exact 200 shows that neither part
  // of the test moved the camera.
  options.enable_push_scroll.Set(0);
  Hold_Cursor(0.0f, 0.5f, 6);
  EXPECT_EQ(camera.Position().x, 200.0f);
}

TEST_F(Cinematographer_Test, The_Camera_Stays_Above_The_Water_Below_200_And_Off_The_Map_Edge) {
  // Each coordinate breaks a different limit: x and z come back to 20 units inside the 0 to 400
  // box, and y rises to 6 above the water, which is higher than the ground here.
  Vec3<float> point{-50.0f, 1.0f, 450.0f};
  camera.Clamp(point);
  EXPECT_EQ(point.x, 20.0f);
  EXPECT_EQ(point.y, 11.0f);
  EXPECT_EQ(point.z, 380.0f);
  point = {20.0f, 500.0f, 20.0f};
  camera.Clamp(point);
  EXPECT_EQ(point.y, 200.0f);
  // Held against an edge the camera rests on the margin.
  camera.Set_Position({21.0f, 50.0f, 200.0f});
  // Thirty frames are far more than the single unit to the margin needs, and the comparison is
  // exact, so the camera must neither pass the margin nor bounce off it.
  Hold_Cursor(0.0f, 0.5f, 30);
  EXPECT_EQ(camera.Position().x, 20.0f);
}

TEST_F(Cinematographer_Test, The_First_Update_Does_Not_Move_And_Long_Pauses_Count_Half_A_Second) {
  camera.Get_Input().right = 1;
  camera.Frame_Step(5000);
  EXPECT_EQ(camera.Position().x, 200.0f);
  EXPECT_EQ(camera.Get_Velocity().x, 0.0f);
  // Speed builds up over updates; one long pause moves no more than 0.5 s.
  Cinematographer other(options, &scene);
  other.Set_Position({200.0f, 50.0f, 200.0f});
  for (const uint32_t at : {1000u, 1500u, 2000u}) {
    other.Get_Input().right = 1;
    other.Frame_Step(at);
  }
  for (const uint32_t at : {10000u, 15000u}) {
    camera.Get_Input().right = 1;
    camera.Frame_Step(at);
  }
  EXPECT_FLOAT_EQ(camera.Position().x, other.Position().x);
}

TEST_F(Cinematographer_Test, Free_Look_Keeps_The_Pitch_Within_88_Degrees) {
  // Large movements in one direction are repeated until the pitch rests on the limit itself.
  for (int i = 0; i < 50; ++i) {
    camera.Get_Input().freeLook = 1;
    camera.Get_Input().mouseDy = -1000.0f;
    camera.Frame_Step(time += 16);
  }
  EXPECT_FLOAT_EQ(camera.Pitch(), Cinematographer::PITCH_LIMIT);
}

}  // namespace

namespace {

TEST_F(Cinematographer_Test, A_Target_Flight_Ends_Behind_The_Point_Over_The_Water_Or_On_A_Direction_Key) {
  camera.Set_Controller_Target(100.0f, 300.0f);
  // Two hundred frames are 20 seconds of flight, enough for the target mode to end by itself.
  Hold_Cursor(0.5f, 0.5f, 200);
  EXPECT_FALSE(camera.In_Target_Mode());
  // 60 units back along the heading (+z), 22 degrees down, over the water
  // at height 5.
  const float s = std::sin(-0.38397244f);
  // With s about -0.375 the expected place is roughly (100, 27.5, 248.4). The water height counts
  // because it lies above the ground.
  EXPECT_NEAR(camera.Position().x, 100.0f, 0.01f);
  EXPECT_NEAR(camera.Position().y, 5.0f - 60.0f * s, 0.01f);
  EXPECT_NEAR(camera.Position().z, 300.0f - 60.0f * (1.0f - s * s), 0.01f);
  EXPECT_LT(camera.Pitch(), -0.5f);

  camera.Set_Controller_Target(300.0f, 100.0f);
  Hold_Cursor(0.5f, 0.5f, 2);
  ASSERT_TRUE(camera.In_Target_Mode());
  const Vec3<float> before = camera.Position();
  // One frame with a direction key ends the flight at once: z, along which the target lay ahead,
  // no longer changes in that same frame.
  camera.Get_Input().left = 1;
  Hold_Cursor(0.5f, 0.5f, 1);
  EXPECT_FALSE(camera.In_Target_Mode());
  EXPECT_NEAR(camera.Position().z, before.z, 0.001f);
}

}  // namespace

namespace {

// A path from (100, 40, 100) down through the ground to (300, 0, 300),
// turning from heading 0 to 1 over a second.
void Dive(Camera_path &path) {
  Spatial spatial;
  spatial.position = {100.0f, 40.0f, 100.0f};
  spatial.pitch = -0.2f;
  path.Append_Key(spatial, 0);
  // The same Spatial is used again, so the second key keeps the pitch of -0.2; only position and
  // heading change.
  spatial.position = {300.0f, 0.0f, 300.0f};
  spatial.heading = 1.0f;
  path.Append_Key(spatial, 1000);
}

TEST_F(Cinematographer_Test, A_Path_Takes_Over_Until_It_Ends_And_Free_Flight_Goes_On_From_There) {
  Camera_path path;
  Dive(path);
  // Gives the camera a current time before the path starts, so that the path's elapsed time counts
  // from there.
  camera.Frame_Step(time);
  ASSERT_TRUE(camera.Play_Path(path, nullptr, 0));
  Camera_path other;
  Dive(other);
  EXPECT_FALSE(camera.Play_Path(other, nullptr, 0));
  EXPECT_EQ(camera.Path_Elapsed(), 0);
  // Halfway through the second: x is the middle of 100 and 300, y the middle of 40 and 0.
  camera.Frame_Step(time + 500);
  EXPECT_EQ(camera.Path_Elapsed(), 500);
  EXPECT_FLOAT_EQ(camera.Get_Position().x, 200.0f);
  EXPECT_FLOAT_EQ(camera.Get_Position().y, 20.0f);
  // Past its end the path leaves the camera on its last key, lifted out of
  // the ground (water at 5, 6 above it), and flight starts from there.
  camera.Frame_Step(time + 1001);
  EXPECT_EQ(camera.Path(), nullptr);
  EXPECT_EQ(camera.Path_Elapsed(), -1);
  EXPECT_FLOAT_EQ(camera.Position().x, 300.0f);
  EXPECT_FLOAT_EQ(camera.Position().y, 11.0f);
  EXPECT_NEAR(camera.Heading(), 1.0f, 1e-5f);
  EXPECT_NEAR(camera.Pitch(), -0.2f, 1e-5f);
  // Flight starts from rest, so the key is held over several frames. It moves the camera sideways
  // and must leave the heading that the path ended with alone.
  for (int i = 1; i <= 5; ++i) {
    camera.Get_Input().left = 1;
    camera.Frame_Step(time + 1001 + 100 * static_cast<uint32_t>(i));
  }
  EXPECT_LT(camera.Position().x, 300.0f);
  EXPECT_NEAR(camera.Heading(), 1.0f, 1e-5f);
}

TEST_F(Cinematographer_Test, Stop_Path_Leaves_The_Camera_Where_The_Path_Had_Put_It) {
  EXPECT_FALSE(camera.Stop_Path());
  Camera_path path;
  Dive(path);
  camera.Frame_Step(time);
  // A wheel movement left from before the path must not be played out once free flight returns.
  camera.Get_Input().wheelCarry = 40;
  // Starting 250 ms in and stepping 250 ms on makes 500 elapsed, which is x 200.
  ASSERT_TRUE(camera.Play_Path(path, nullptr, 250));
  camera.Frame_Step(time + 250);
  const Vec3<float> there = camera.Get_Position();
  EXPECT_FLOAT_EQ(there.x, 200.0f);
  ASSERT_TRUE(camera.Stop_Path());
  EXPECT_EQ(camera.Path(), nullptr);
  EXPECT_EQ(camera.Position(), there);
  EXPECT_EQ(camera.Get_Input().wheelCarry, 0);
  // The next frame flies from there, timed from the stop.
  camera.Frame_Step(time + 290);
  EXPECT_EQ(camera.Position(), there);
  EXPECT_EQ(camera.Get_Velocity().x, 0.0f);
}

TEST_F(Cinematographer_Test, A_Path_From_A_File_Is_Played_As_It_Is_Below_The_Ground) {
  Camera_path source;
  Dive(source);
  Camera_path path;
  // Writing the keys out and reading them back gives the same flight, but marks the path as one
  // from a file. That mark is what keeps the camera from being lifted to 11 at the last key, where
  // y is 0.
  ASSERT_TRUE(path.Read_Bytes(source.File_Bytes(), "dive.CPth"));
  camera.Frame_Step(time);
  ASSERT_TRUE(camera.Play_Path(path, nullptr, 0));
  camera.Frame_Step(time + 1000);
  EXPECT_NEAR(camera.Get_Position().y, 0.0f, 1e-5f);
}

TEST_F(Cinematographer_Test, A_Path_Runs_On_Its_Own_Clock_And_The_Camera_Returns_To_Its_Default_One) {
  struct Clock : Camera_clock {
    uint32_t Current_Milliseconds() const override { return now; }
    uint32_t now = 0;
  };
  // Both clocks are read again after the camera has been made, so they must live as long as it
  // uses them. Their different values show which one is in use.
  Clock own;
  Clock pathClock;
  own.now = 7000;
  pathClock.now = 100;
  Cinematographer timed(options, &scene, own);
  timed.Set_Position({200.0f, 50.0f, 200.0f});
  Camera_path path;
  Dive(path);
  ASSERT_TRUE(timed.Play_Path(path, &pathClock, 0));
  // From 100 to 600 is 500 ms on the path's clock, while the camera's own clock has not moved at
  // all.
  pathClock.now = 600;
  timed.Frame_Step(123456);  // the frame time is not the camera's
  EXPECT_FLOAT_EQ(timed.Get_Position().x, 200.0f);
  ASSERT_TRUE(timed.Stop_Path());
  EXPECT_EQ(timed.Path_Elapsed(), -1);
  // Free flight is timed by the camera's own clock again, from the stop.
  own.now = 7100;
  timed.Get_Input().right = 1;
  timed.Frame_Step(1);
  timed.Get_Input().right = 1;
  own.now = 7200;
  timed.Frame_Step(2);
  EXPECT_GT(timed.Position().x, 200.0f);
}

TEST_F(Cinematographer_Test, Recentre_Turns_The_Pitch_To_33_Degrees_Down_At_10_Degrees_A_Second) {
  camera.Set_Direction(0.0f, 0.0f);
  camera.Frame_Step(time);
  camera.Get_Input().recentre = 1;
  camera.Frame_Step(time + 500);
  // Half a second at 10 degrees a second is 5 degrees, and 0.17453292 is 10 degrees in radians.
  EXPECT_NEAR(camera.Pitch(), -0.5f * 0.17453292f, 1e-6f);
  for (int i = 1; i <= 40; ++i) {
    camera.Get_Input().recentre = 1;
    camera.Frame_Step(time + 500 + 500 * static_cast<uint32_t>(i));
  }
  // 33 degrees take seven steps of 5. The many steps beyond that show that the pitch stops at its
  // goal and does not swing past it.
  EXPECT_FLOAT_EQ(camera.Pitch(), -0.57595867f);
}

}  // namespace

}  // namespace cinematographer_test
