/*
 * Checks how the camera holds one view rectangle between setting and taking it. Setting sorts the
 * edges and clamps them to 0 to 1; taking returns a number that depends on the kind, or 0 when
 * nothing is left, and empties the slot.
 */
#include "interface/CGameCamera.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <gtest/gtest.h>

namespace cgamecamera_test {

namespace {

class Game_Camera_Test : public testing::Test {
 protected:
  // Declaration order matters: the options are built from the registry and the camera from the
  // options.
  platform::Registry registry;
  Engine_options options{registry};
  CGameCamera camera{options, nullptr};
};

TEST_F(Game_Camera_Test, A_Rectangle_Is_Normalised_Clamped_And_Dropped_When_It_Has_No_Area) {
  struct Case {
    float in[4];
    int32_t kind;
    int32_t taken;
    float out[4];
  };
  const Case cases[] = {
      {{0.6f, 0.8f, 0.2f, 0.4f}, CGameCamera::SELECTION_BOX, 1, {0.2f, 0.4f, 0.6f, 0.8f}},
      {{-0.5f, -1.0f, 1.5f, 2.0f}, CGameCamera::WHOLE_SCREEN, 1, {0.0f, 0.0f, 1.0f, 1.0f}},
      {{0.4f, 0.4f, 0.5f, 0.5f}, CGameCamera::AROUND_CURSOR, 2, {0.4f, 0.4f, 0.5f, 0.5f}},
      // Wholly left of the screen: nothing once clamped.
      {{-0.5f, 0.2f, -0.1f, 0.6f}, CGameCamera::SELECTION_BOX, 0, {}},
      {{0.3f, 0.2f, 0.3f, 0.6f}, CGameCamera::SELECTION_BOX, 0, {}},
  };
  for (const Case &c : cases) {
    camera.Set_View_Rectangle(c.in, c.kind);
    float out[4] = {};
    ASSERT_EQ(camera.Take_View_Rectangle(out), c.taken) << c.in[0];
    // When nothing was taken there are no edges to compare, so the loop is skipped.
    for (int i = 0; c.taken != 0 && i < 4; ++i) {
      EXPECT_FLOAT_EQ(out[i], c.out[i]) << c.in[0] << " edge " << i;
    }
    EXPECT_EQ(camera.Take_View_Rectangle(out), 0) << "given once";
  }
}

TEST_F(Game_Camera_Test, A_Second_Rectangle_Of_The_Same_Kind_Is_Pending_And_Already_Taken) {
  const float box[4] = {0.1f, 0.1f, 0.2f, 0.2f};
  camera.Set_View_Rectangle(box, CGameCamera::AROUND_CURSOR);
  EXPECT_TRUE(camera.Is_Rectangle_Pending());
  EXPECT_FALSE(camera.Is_Rectangle_Taken());
  camera.Set_View_Rectangle(box, CGameCamera::AROUND_CURSOR);
  EXPECT_TRUE(camera.Is_Rectangle_Pending());
  EXPECT_TRUE(camera.Is_Rectangle_Taken());
  // A rectangle of another kind resets the taken state that the repeated kind had set.
  camera.Set_View_Rectangle(box, CGameCamera::SELECTION_BOX);
  EXPECT_FALSE(camera.Is_Rectangle_Taken());
}

}  // namespace

}  // namespace cgamecamera_test
