/*
 * Checks where decals are kept and how they are placed on the ground. A decal joins the
 * landscape's scene node when it is constructed and leaves it when destroyed; the node groups
 * decals by pass and, within a pass, by sprite. The tests change a decal's layer or sprite and
 * read those groups back through Listed, or multiply points of the unit square by the decal's
 * transform. The landscape has to be attached to the scene before the decal is made.
 */
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Renderable_decal.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_manager_landscape.h"
#include "v/Structures/Sprite.h"

#include <gtest/gtest.h>

#include <numbers>

namespace renderable_decal_test {

namespace {

// Flat ground whose scene node keeps the decals.
class Flat_ground : public Scene_manager_landscape, public Ground_heights {
 public:
  float Height_At(bool, float, float) const override { return 0.0f; }
  bool Ray_Pick_Through_Camera(float, float, const Camera &, float, Vec3<float> &) const override { return false; }
  std::unique_ptr<Ground_scene_node> Make_Scene_Node() override { return std::make_unique<Ground_scene_node>(*this); }
  bool Contains(float, float) const override { return true; }
  float Height_At(float, float) const override { return 0.0f; }
};

class Renderable_decal_Test : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scene.Attach_Landscape(&ground)); }

  // The decals of each list under the sprite, in order; 0 for none.
  size_t Listed(const Ground_scene_node::Pass pass, const Sprite *sprite) const {
    for (const Ground_scene_node::Decal_group &group : scene.Landscape_Node()->Decals(pass)) {
      if (group.sprite == sprite) {
        return group.decals.size();
      }
    }
    return 0;
  }

  // Declaration order matters: options refers to the registry, and the scene uses both options and
  // ground, so the scene must be destroyed first.
  platform::Registry registry;
  Engine_options options{registry};
  Flat_ground ground;
  Scene_manager scene{options, 0};
};

TEST_F(Renderable_decal_Test, A_New_Decal_Lies_At_The_Origin_Unit_Sized_In_The_Ground_List_Without_A_Sprite) {
  {
    Renderable_decal decal(scene);
    EXPECT_EQ(decal.x, 0.0f);
    EXPECT_EQ(decal.z, 0.0f);
    EXPECT_EQ(decal.angle, 0.0f);
    EXPECT_EQ(decal.width, 1.0f);
    EXPECT_EQ(decal.depth, 1.0f);
    EXPECT_EQ(decal.Flags(), 0u);
    EXPECT_EQ(decal.Get_Sprite(), nullptr);
    EXPECT_EQ(Listed(Ground_scene_node::GROUND_PASS, nullptr), 1u);
  }
  // The whole list is empty, so the group without a sprite went together with its last decal.
  EXPECT_TRUE(scene.Landscape_Node()->Decals(Ground_scene_node::GROUND_PASS).empty()) << "gone with the decal";
}

TEST_F(Renderable_decal_Test, Layers_And_Sprites_Move_A_Decal_Between_Lists_Only_When_They_Change) {
  Sprite red;
  Renderable_decal first(scene);
  Renderable_decal second(scene);
  first.Set_Sprite(&red);
  second.Set_Sprite(&red);
  first.Set_Layer(0);
  EXPECT_EQ(Listed(Ground_scene_node::GROUND_PASS, &red), 2u);
  // Taking the decal out and adding it again would have put it behind second.
  EXPECT_EQ(scene.Landscape_Node()->Decals(Ground_scene_node::GROUND_PASS)[0].decals[0], &first)
      << "the same layer leaves the decal where it was";
  // Layer 1 corresponds to the WATER_PASS flag; the decal keeps its sprite and so joins a red
  // group in the other list.
  first.Set_Layer(1);
  EXPECT_EQ(Listed(Ground_scene_node::GROUND_PASS, &red), 1u);
  EXPECT_EQ(Listed(Ground_scene_node::WATER_PASS, &red), 1u);
  EXPECT_EQ(first.Flags(), Renderable_decal::WATER_PASS);
  second.Set_Sprite(nullptr);
  EXPECT_EQ(Listed(Ground_scene_node::GROUND_PASS, &red), 0u);
  EXPECT_EQ(Listed(Ground_scene_node::GROUND_PASS, nullptr), 1u);
}

TEST_F(Renderable_decal_Test, The_Transform_Takes_The_Unit_Square_Onto_The_Turned_Decal) {
  Renderable_decal decal(scene);
  decal.x = 12.5f;
  decal.z = 7.5f;
  decal.width = 5.0f;
  decal.depth = 2.0f;
  // The square's middle lands on the decal's position. Unturned, corner (0, 0) lies half the size
  // back: 12.5 - 2.5 = 10 and 7.5 - 1 = 6.5. After a quarter turn, u = 1 moves 2.5 along z to 10,
  // and v = 1 moves 1 against x to 11.5.
  struct Case {
    float angle;
    float u, v;
    float x, z;
  } cases[] = {
      {0.0f, 0.0f, 0.0f, 10.0f, 6.5f},
      {0.0f, 1.0f, 1.0f, 15.0f, 8.5f},
      {0.0f, 0.5f, 0.5f, 12.5f, 7.5f},
      // A quarter turn: the width runs along z.
      {std::numbers::pi_v<float> / 2, 1.0f, 0.5f, 12.5f, 10.0f},
      {std::numbers::pi_v<float> / 2, 0.5f, 1.0f, 11.5f, 7.5f},
  };
  for (const Case &c : cases) {
    decal.angle = c.angle;
    Matrix2x3_template<float> m{};
    // The two offsets are added to x and z after the turn, hence the + 1 and - 1 in the expected
    // values.
    decal.Get_Transform(1.0f, -1.0f, m);
    EXPECT_NEAR(m.m[0][0] * c.u + m.m[0][1] * c.v + m.m[0][2], c.x + 1.0f, 1e-5f) << c.angle << " " << c.u;
    EXPECT_NEAR(m.m[1][0] * c.u + m.m[1][1] * c.v + m.m[1][2], c.z - 1.0f, 1e-5f) << c.angle << " " << c.v;
  }
}

TEST_F(Renderable_decal_Test, A_Scene_Without_A_Landscape_Keeps_No_Decal) {
  Scene_manager bare(options, 0);
  Renderable_decal decal(bare);
  EXPECT_EQ(decal.Landscape(), nullptr);
  // With no node to move between lists, the layer must still be stored in the flags.
  decal.Set_Layer(1);
  EXPECT_EQ(decal.Flags(), Renderable_decal::WATER_PASS);
}

}  // namespace

}  // namespace renderable_decal_test
