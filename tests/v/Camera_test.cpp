/*
 * Checks the camera's projection, view, matrix stacks, pick ray and frusta, and the fog and
 * lighting values beside them. In the fixture a Held_camera keeps whatever matrix a test sets, and
 * Step runs one frame: the camera's own step first, then the driver's projection update. The
 * camera's results are therefore read only after a Step, which also resets the matrix stacks.
 * Lines drawn through the recording driver show where points land on a 640 by 480 viewport.
 */
#include "Recording_Rasteriser_driver.h"
#include "Test_services.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Atmosphere.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Lighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace camera_test {

namespace {

// The offset goes in the fourth column, since a 3x4 matrix here multiplies column vectors.
Matrix3x4_template<float> Translation(const float x, const float y, const float z) {
  Matrix3x4_template<float> m = Matrix3x4_template<float>::Identity;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

// Keeps the matrix it is given and asks for the pick it is told to.
class Held_camera : public Camera {
 public:
  using Camera::Camera;
  uint32_t mode = NO_PICK;
  float rectangle[4] = {0.0f, 0.0f, 0.0f, 0.0f};

 protected:
  // Left empty so that the matrix given through Set_Matrix survives the frame step; a plain Camera
  // goes back to the identity there.
  void update(uint32_t) override {}
  // The rectangle is copied out whatever the mode, so a test can change mode and rectangle
  // independently between steps.
  uint32_t pick_request(float (&out)[4]) override {
    for (int i = 0; i < 4; ++i) {
      out[i] = rectangle[i];
    }
    return mode;
  }
};

class Camera_Test : public testing::Test {
 protected:
  Camera_Test() {
    driver.Set_Current_Camera(&camera);
  }
  // Runs before the members are destroyed. The camera is declared last and so goes first, and the
  // driver must not be left pointing at it.
  ~Camera_Test() override { driver.Set_Current_Camera(nullptr); }

  void Step() {
    camera.Frame_Step(0);
    driver.Update_Camera_Projection();
  }

  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Recording_Rasteriser_driver driver{&display, options, true, 640, 480};
  Held_camera camera{options};
};

}  // namespace

TEST_F(Camera_Test, A_Plain_Camera_Always_Views_From_The_Origin) {
  Camera plain(options);
  // A matrix far from the identity is set first, so the check shows that the step replaced it.
  plain.Set_Matrix(Translation(5.0f, 6.0f, 7.0f));
  plain.Frame_Step(100);
  EXPECT_EQ(plain.Get_Matrix(), Matrix3x4_template<float>::Identity);
  EXPECT_EQ(plain.Pick_Mode(), 0u);
}

TEST_F(Camera_Test, Projection_Is_A_Left_Handed_Perspective_Of_The_Viewport) {
  Step();
  // The half angle of the vertical view is 0.45, and c is its cotangent. The planes at 1 and 350
  // give q = 350 / (350 - 1).
  const float c = std::cos(0.45f) / std::sin(0.45f);
  const float q = 350.0f / 349.0f;
  const Matrix4x4_template<float> &p = camera.Projection();
  EXPECT_FLOAT_EQ(p.m[0][0], c * 480.0f / 640.0f);
  EXPECT_FLOAT_EQ(p.m[1][1], c);
  EXPECT_FLOAT_EQ(p.m[2][2], q);
  // This 1 copies the view depth z into w. Depth after the division is q * (z - 1) / z, which is 0
  // at the near plane and 1 at 350. The x scale carries the factor 480 / 640 so that shapes keep
  // their proportions.
  EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
  EXPECT_FLOAT_EQ(p.m[3][2], -q);
  EXPECT_EQ(p.m[3][3], 0.0f);
  EXPECT_FLOAT_EQ(camera.Aspect_Ratio(), 0.75f);
}

TEST_F(Camera_Test, View_Moves_The_World_By_Minus_The_Position_Along_The_Axes) {
  camera.Set_Matrix(Translation(1.0f, 2.0f, 3.0f));
  Step();
  const Matrix4x4_template<float> &v = camera.View();
  // The 4x4 matrices keep the offset in the fourth row, for row vectors, whereas the camera's 3x4
  // matrix has it in the fourth column.
  EXPECT_FLOAT_EQ(v.m[3][0], -1.0f);
  EXPECT_FLOAT_EQ(v.m[3][1], -2.0f);
  EXPECT_FLOAT_EQ(v.m[3][2], -3.0f);
  EXPECT_FLOAT_EQ(v.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(v.m[2][2], 1.0f);
  EXPECT_EQ(camera.Stacks().Combined().Depth(), 1u) << "the update resets the stacks";
  EXPECT_EQ(camera.Stacks().World().Depth(), 1u);
}

TEST_F(Camera_Test, Lines_Land_Where_The_Projection_Puts_Them) {
  camera.Set_Matrix(Translation(0.0f, 0.0f, -10.0f));
  Step();
  // The height at which a point 10 units ahead touches the top edge of the view, about 4.83.
  const float edge = 10.0f * std::tan(0.45f);
  const Colour red(0xFFFF0000u);
  ASSERT_TRUE(driver.Draw_Line_3D({0.0f, 0.0f, 0.0f}, {0.0f, edge, 0.0f}, red, red));
  ASSERT_EQ(driver.lines.size(), 1u);
  const auto &line = driver.lines[0];
  // The origin is 10 units ahead of the camera and on its axis, so it lands at the centre, 320 by
  // 240. Its depth is q * (10 - 1) / 10, and w holds the reciprocal of the distance, 0.1.
  EXPECT_NEAR(line.from.x, 320.0f, 1e-3f);
  EXPECT_NEAR(line.from.y, 240.0f, 1e-3f);
  EXPECT_NEAR(line.from.z, (350.0f / 349.0f) * 0.9f, 1e-5f);
  EXPECT_NEAR(line.from.w, 0.1f, 1e-6f);
  EXPECT_NEAR(line.to.y, 0.0f, 1e-2f) << "the top of the view is the top of the viewport";

  driver.lines.clear();
  // With the camera at z -10 and facing +z, the two ends are 10 and 20 units behind it.
  EXPECT_FALSE(driver.Draw_Line_3D({0.0f, 0.0f, -20.0f}, {1.0f, 0.0f, -30.0f}, red, red)) << "behind the camera";
  Matrix3x4_template<float> moved = Translation(0.0f, edge, 0.0f);
  ASSERT_TRUE(camera.Push_Multiply(moved));
  // The pushed matrix lifts the line by edge: its start moves from the centre to the top of the
  // screen, its end from below to the centre.
  ASSERT_TRUE(driver.Draw_Line_3D({0.0f, 0.0f, 0.0f}, {0.0f, -edge, 0.0f}, red, red));
  EXPECT_NEAR(driver.lines.back().from.y, 0.0f, 1e-2f) << "drawn through the pushed world matrix";
  EXPECT_NEAR(driver.lines.back().to.y, 240.0f, 1e-3f);
}

TEST_F(Camera_Test, Lines_Need_A_Camera_With_A_Projection) {
  Held_camera fresh(options);
  // This camera has never been through a projection update, so the driver has nothing to draw
  // with. It must be detached before the test ends, because it is a local that dies before the
  // fixture.
  driver.Set_Current_Camera(&fresh);
  EXPECT_FALSE(driver.Draw_Line_3D({0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}, Colour(), Colour()));
  driver.Set_Current_Camera(nullptr);
  // An update without a current camera has to be tolerated, not just the drawing that follows.
  driver.Update_Camera_Projection();
  EXPECT_FALSE(driver.Draw_Line_3D({0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}, Colour(), Colour()));
  EXPECT_TRUE(driver.lines.empty());
}

TEST_F(Camera_Test, Pushes_Store_The_Matrix_Then_The_Product_Or_The_Copy) {
  Step();
  ASSERT_TRUE(camera.Push_Multiply(Translation(1.0f, 0.0f, 0.0f)));
  EXPECT_EQ(camera.Stacks().World().Top(), Translation(1.0f, 0.0f, 0.0f));
  ASSERT_TRUE(camera.Push_Multiply(Translation(0.0f, 2.0f, 0.0f)));
  EXPECT_EQ(camera.Stacks().World().Top(), Translation(1.0f, 2.0f, 0.0f));
  // Push replaces where Push_Multiply accumulates: the top is (0, 0, 4) and not (1, 2, 4). Both
  // grow the world and the combined stack by one, so three pushes on the base entry give a depth
  // of 4, and one Pop undoes either kind.
  ASSERT_TRUE(camera.Push(Translation(0.0f, 0.0f, 4.0f)));
  EXPECT_EQ(camera.Stacks().World().Top(), Translation(0.0f, 0.0f, 4.0f));
  EXPECT_EQ(camera.Stacks().Combined().Depth(), 4u);
  camera.Pop();
  camera.Pop();
  camera.Pop();
  EXPECT_EQ(camera.Stacks().World().Depth(), 1u);
  EXPECT_EQ(camera.Stacks().Combined().Depth(), 1u);
  // Starts at 1 because the base entry already fills one place; the loop fills exactly the rest.
  for (uint32_t i = 1; i < Matrix3x4_stack::DEFAULT_CAPACITY; ++i) {
    ASSERT_TRUE(camera.Push_Multiply(Translation(1.0f, 0.0f, 0.0f)));
  }
  EXPECT_FALSE(camera.Push_Multiply(Translation(1.0f, 0.0f, 0.0f))) << "the twenty-first entry is refused";
}

TEST_F(Camera_Test, A_Precise_Pick_Sets_The_Ray_Through_The_Rectangle_Centre) {
  camera.Set_Matrix(Translation(0.0f, 0.0f, -10.0f));
  camera.mode = Camera::PICK_PRECISE;
  const float t = std::tan(0.45f);
  // The rectangle is in fractions of the viewport, left, top, right, bottom, with y running down:
  // (1, 0) is the top right corner. Its centre is taken at the near plane, 1 unit ahead, where the
  // view reaches t upwards and t / 0.75 sideways.
  struct Case {
    float rectangle[4];
    float x, y;  // the near point in camera space
  } cases[] = {
      {{0.4f, 0.4f, 0.6f, 0.6f}, 0.0f, 0.0f},
      {{1.0f, 0.0f, 1.0f, 0.0f}, t / 0.75f, t},
      {{0.0f, 1.0f, 0.0f, 1.0f}, -t / 0.75f, -t},
  };
  for (const Case &c : cases) {
    std::copy(std::begin(c.rectangle), std::end(c.rectangle), camera.rectangle);
    Step();
    EXPECT_NEAR(camera.Pick_Ray_Start().x, c.x, 1e-5f);
    EXPECT_NEAR(camera.Pick_Ray_Start().y, c.y, 1e-5f);
    // The camera stands at -10 and the near plane is 1 further on.
    EXPECT_NEAR(camera.Pick_Ray_Start().z, -9.0f, 1e-5f);
    // The direction is not of unit length: it runs from the near point to the far one, so z is 350
    // - 1 and x grows by the same factor of 349.
    EXPECT_NEAR(camera.Pick_Ray_Direction().x, c.x * 349.0f, 1e-2f);
    EXPECT_NEAR(camera.Pick_Ray_Direction().z, 349.0f, 1e-3f);
  }
}

TEST_F(Camera_Test, Without_A_Pick_The_Pick_Volume_Keeps_Its_Contents) {
  camera.mode = Camera::PICK_VOLUME;
  const float whole[4] = {0.25f, 0.25f, 0.75f, 0.75f};
  std::copy(std::begin(whole), std::end(whole), camera.rectangle);
  Step();
  // Copied by value, since a reference would follow later changes and the comparison would prove
  // nothing.
  const View_Volume before = camera.Pick_Volume();
  EXPECT_EQ(camera.Pick_Ray_Direction().z, 0.0f) << "a volume pick sets no ray";
  camera.mode = Camera::NO_PICK;
  // Moving the camera makes sure that a volume built anew would differ from the copy.
  camera.Set_Matrix(Translation(3.0f, 0.0f, 0.0f));
  Step();
  EXPECT_EQ(0, std::memcmp(&before, &camera.Pick_Volume(), sizeof before));
}

TEST_F(Camera_Test, Guard_Bands_Widen_A_Second_Frustum_Only_When_The_Driver_Has_Them) {
  Step();
  EXPECT_FALSE(camera.Has_Guard_Band());
  driver.guardBands[0] = -640.0f;
  driver.guardBands[2] = 640.0f;
  Step();
  ASSERT_TRUE(camera.Has_Guard_Band());
  // A sphere just beyond the right edge of the view is inside the wider one.
  const float x = 100.0f * std::tan(0.45f) / 0.75f + 5.0f;
  float nearDistance = 0.0f;
  EXPECT_EQ(camera.View_Frustum().Test_Sphere({{x, 0.0f, 100.0f}, 1.0f}, nearDistance), 0);
  EXPECT_EQ(camera.Guard_Band_Frustum().Test_Sphere({{x, 0.0f, 100.0f}, 1.0f}, nearDistance), 1);
  // Clearing the bands and stepping again shows that the answer follows the driver at each update
  // and does not stick.
  driver.guardBands[0] = driver.guardBands[2] = 0.0f;
  Step();
  EXPECT_FALSE(camera.Has_Guard_Band());
}

TEST_F(Camera_Test, Fit_Sphere_Touches_The_Narrower_Side_And_Never_Comes_Nearer_Than_The_Near_Plane) {
  Step();
  const float r = 10.0f;
  const Vec3<float> at = camera.Fit_Sphere(r);
  // A sphere touches a plane through the eye at half angle 0.45 when its centre is r / sin(0.45)
  // away, about 23 for a radius of 10. A radius of 0 would give 0 and is held at the near plane's
  // distance of 1.
  EXPECT_NEAR(at.z, r / std::sin(0.45f), 1e-3f) << "the vertical field is the narrower";
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_NEAR(camera.Fit_Sphere(0.0f).z, 1.0f, 1e-6f);
}

TEST_F(Camera_Test, Direction_Gives_Heading_And_A_Signed_Pitch) {
  Matrix3x4_template<float> down = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_X(down, -0.5f);
  camera.Set_Matrix(down);
  float pitch = 0.0f;
  float heading = 0.0f;
  camera.Get_Direction(pitch, heading);
  EXPECT_NEAR(pitch, -0.5f, 1e-5f);
  // A heading of nothing may come back as a full turn; remainder folds it to the nearest multiple
  // of two pi.
  EXPECT_NEAR(std::remainder(heading, 2.0f * 3.14159265f), 0.0f, 1e-5f);
}

TEST(Atmosphere, Fog_Range_From_The_Options_And_From_The_Camera) {
  platform::Registry registry;
  Engine_options options{registry};
  Atmosphere atmosphere(options);
  EXPECT_FLOAT_EQ(atmosphere.fogStart, 165.75f);
  EXPECT_FLOAT_EQ(atmosphere.fogEnd, 331.5f);
  // The end is the depth of the view, 350 - 1, and the fog starts at half of that; the scale is
  // one over the distance between the two.
  atmosphere.Set_Fog_Range(1.0f, 350.0f);
  EXPECT_FLOAT_EQ(atmosphere.fogStart, 174.5f);
  EXPECT_FLOAT_EQ(atmosphere.fogEnd, 349.0f);
  EXPECT_FLOAT_EQ(atmosphere.fogScale, 1.0f / 174.5f);
  struct Case {
    float distance;
    uint8_t fog;
  } cases[] = {{0.0f, 255}, {174.5f, 255}, {261.75f, 128}, {348.0f, 1}, {349.0f, 0}, {1000.0f, 0}};
  // The byte is 255 for no fog and 0 for full fog. At 261.75 it is 255 * (349 - 261.75) / 174.5 =
  // 127.5, rounded to 128; at 348 it is about 1.46, rounded to 1.
  for (const Case &c : cases) {
    EXPECT_EQ(atmosphere.Fog_Byte(c.distance), c.fog) << c.distance;
  }
  EXPECT_EQ(atmosphere.colour.argb, 0x00C8C8C8u);
}

TEST(Atmosphere, Border_Vertices_Never_Get_More_Than_239) {
  platform::Registry registry;
  Engine_options options{registry};
  Atmosphere atmosphere(options);
  atmosphere.Set_Fog_Range(1.0f, 350.0f);
  // Border 20: e = 18, inner box x and z from 16 to 120.
  const Atmosphere::Bounds bounds = {0.0f, 0.0f, 100.0f, 100.0f};
  const std::vector<Vec3<float>> positions = {
      {50.0f, 0.0f, 50.0f},   // at the eye
      {16.0f, 0.0f, 120.0f},  // on the inner box's corner: inside
      {15.0f, 0.0f, 50.0f},   // one unit outside
      {-2.0f, 0.0f, 50.0f},   // the whole strip outside
      {50.0f, 0.0f, 500.0f},  // beyond the fog end
  };
  // The output is sized to the positions before the call, one byte for each vertex.
  std::vector<uint8_t> fog(positions.size());
  // The first four points are less than 174.5 from the eye, so distance adds no fog and the border
  // alone decides. One unit outside costs a step of 255 / 18, and 18 units outside leave nothing.
  atmosphere.Vertex_Fog(fog, positions, {50.0f, 0.0f, 50.0f}, bounds, 20.0f);
  EXPECT_EQ(fog[0], 255);
  EXPECT_EQ(fog[1], 255);
  EXPECT_EQ(fog[2], 239) << "255 / 18 * 17 rounds to 241, held at 239";
  EXPECT_EQ(fog[3], 0);
  EXPECT_EQ(fog[4], 0);
}

TEST(Lighting, Default_Lighting_Is_Its_Colour_At_Full_Strength) {
  const Default_lighting lighting;
  Colour colour;
  // Starts at 0 so that the 255 checked below must have been written by colour_at.
  uint8_t intensity = 0;
  EXPECT_EQ(lighting.colour_at(colour, 3.0f, 4.0f, intensity).argb, 0x00FFFFFFu);
  EXPECT_EQ(intensity, 255);
  EXPECT_EQ(lighting.ambient(colour).argb, 0x00FFFFFFu);
}

}  // namespace camera_test
