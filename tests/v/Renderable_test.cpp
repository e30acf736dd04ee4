/*
 * Exercises a Renderable through its setters and reads the outcome from its flags, its transform,
 * or what reaches its surroundings. Fake_ground supplies grid heights and records shadows being
 * added and lifted, while a Witness child copies the render context in the middle of a draw.
 * Rendering changes the shared context and the camera's matrix stacks for the children and must
 * put both back, so several tests look at them again afterwards. Renderables that live on the
 * stack are removed from their landscape node before the test ends.
 */
#include "Recording_Rasteriser_driver.h"
#include "Scene_Fixtures.h"
#include "Scene_Test.h"
#include "Test_services.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Lighting.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace renderable_test {

using namespace scene_fixtures;

namespace {

// Columns 0 to 2 are the transformed axes and column 3 is the translation.
Vec3<float> Column(const Matrix3x4_template<float> &m, const int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }

// What a child saw of the context when it was drawn.
class Witness : public Scene_node {
 public:
  // Copies the values during the draw, because the parent restores the context once its children
  // are done.
  void render(Render_context &context) override {
    ++draws;
    tint = context.tint;
    meshVariant = context.meshVariant;
    Colour colour;
    uint8_t intensity = 0;
    // Asks for the light at the origin, which is enough to tell the ambient colour from the
    // scene's light.
    context.lighting->colour_at(colour, 0, 0, intensity);
    light = colour;
    depth = context.camera->Stacks().World().Depth();
    worldX = context.camera->Stacks().World().Top().m[0][3];
  }
  int draws = 0;
  Colour tint, light;
  uint32_t meshVariant = 0;
  uint32_t depth = 0;
  float worldX = 0.0f;
};

class Renderable_Test : public Scene_Test {
 protected:
  Still_model model{{"stone"}, 1};
  Still_model otherModel{{"wood"}, 2};
  Fake_ground ground;
};

}  // namespace

TEST_F(Renderable_Test, Starts_Visible_Pickable_Unscaled_And_Answers_Its_Interface) {
  Renderable r;
  EXPECT_EQ(r.Flags(), Renderable::PICK_TARGET | Renderable::UNIT_SCALE | Renderable::VISIBLE |
                           Renderable::DRAW_CHILDREN);
  void *out = nullptr;
  EXPECT_TRUE(r.query_interface(1100, &out));
  EXPECT_EQ(out, &r);
  // out still holds the address from the successful query, so the refusal has to overwrite it with
  // null.
  EXPECT_FALSE(r.query_interface(1101, &out));
  EXPECT_EQ(out, nullptr);
  // UNIT_SCALE follows the scale: one component other than 1 clears it, and going back to all ones
  // sets it again.
  r.Set_Scale({1.0f, 2.0f, 1.0f});
  EXPECT_EQ(r.Flags() & Renderable::UNIT_SCALE, 0u);
  r.Set_Scale(Vec3<float>::One);
  EXPECT_NE(r.Flags() & Renderable::UNIT_SCALE, 0u);
}

TEST_F(Renderable_Test, Terrain_Modes_Exclude_One_Another) {
  // Pairs each setter with the one mode that may remain after it is switched on.
  struct Case {
    void (Renderable::*set)(bool);
    uint32_t kept;
  } cases[] = {
      {&Renderable::Set_Terrain_Tilt_X, Renderable::SHEAR_X},
      {&Renderable::Set_Terrain_Tilt_Z, Renderable::SHEAR_Z},
      {&Renderable::Set_Terrain_Tilt_Footprint, Renderable::FOOTPRINT_TILT},
  };
  for (const Case &c : cases) {
    Renderable r;
    // The two others on, as a stored state might have them.
    r.Set_Flag(static_cast<Renderable::Flag>(Renderable::TERRAIN_MODES & ~c.kept), true);
    (r.*c.set)(true);
    EXPECT_EQ(r.Flags() & Renderable::TERRAIN_MODES, c.kept);
    (r.*c.set)(false);
    // Switching the mode off must not bring back the others that it displaced.
    EXPECT_EQ(r.Flags() & Renderable::TERRAIN_MODES, 0u);
  }
}

TEST_F(Renderable_Test, The_Static_Shadow_Is_Baked_Again_Only_When_Something_Changes) {
  Ground_scene_node landscape(ground);
  Renderable r;
  r.Set_Model(model.Resource(), 0);
  r.set_position({20.0f, 0.0f, 30.0f}, 0);
  landscape.add_child(&r);
  EXPECT_TRUE(ground.shadows.empty()) << "no shadow while it casts none";
  r.Set_Casts_Shadow(true);
  ASSERT_EQ(ground.shadows.size(), 1u);
  EXPECT_TRUE(ground.shadows[0].added);
  // World to grid adds 10 on both axes: (20, 30) becomes (30, 40).
  EXPECT_EQ(ground.shadows[0].place.x, 30.0f) << "in the grid's space";
  EXPECT_EQ(ground.shadows[0].place.z, 40.0f);
  // These four calls set values that already hold; baking again for them would be wasted work and
  // would add records.
  r.set_position({20.0f, 0.0f, 30.0f}, 0);
  const float sameAngles[2] = {0.0f, 0.0f};
  r.set_direction(sameAngles);
  r.Set_Scale(Vec3<float>::One);
  r.Set_Terrain_Tilt_X(false);
  EXPECT_EQ(ground.shadows.size(), 1u) << "nothing changed";
  r.set_position({25.0f, 0.0f, 30.0f}, 0);
  // A move makes two records, in this order: the shadow is lifted at the old place, 20 + 10 = 30,
  // then added at the new one, 25 + 10 = 35. Lifting at the new place would leave the old shadow
  // on the ground.
  ASSERT_EQ(ground.shadows.size(), 3u);
  EXPECT_FALSE(ground.shadows[1].added);
  EXPECT_EQ(ground.shadows[1].place.x, 30.0f) << "lifted where it was";
  EXPECT_TRUE(ground.shadows[2].added);
  EXPECT_EQ(ground.shadows[2].place.x, 35.0f);
  landscape.remove_child(&r);
  ASSERT_EQ(ground.shadows.size(), 4u);
  EXPECT_FALSE(ground.shadows[3].added) << "leaving the landscape takes the shadow away";
  r.set_position({26.0f, 0.0f, 30.0f}, 0);
  EXPECT_EQ(ground.shadows.size(), 4u) << "without a landscape there is nothing to bake";
  // Coming back bakes the shadow as the fifth record, and turning it dynamic lifts it as the
  // sixth.
  landscape.add_child(&r);
  r.Set_Dynamic_Shadow(true);
  ASSERT_EQ(ground.shadows.size(), 6u);
  EXPECT_FALSE(ground.shadows[5].added);
  EXPECT_EQ(r.Flags() & Renderable::STATIC_SHADOW, 0u);
  landscape.remove_child(&r);
  // With the static shadow already lifted, leaving the landscape has nothing more to take away.
  EXPECT_EQ(ground.shadows.size(), 6u);
}

TEST_F(Renderable_Test, Shear_Sits_On_The_Grid_Inside_The_Box_And_Keeps_Its_Own_Height_Outside) {
  Renderable r;
  r.Set_Model(model.Resource(), 0);
  r.Set_Terrain_Tilt_X(true);
  r.set_position({12.0f, 7.0f, 21.0f}, 0);  // tile (2, 4): grid heights 24 and 34
  Matrix3x4_template<float> m = r.World_Transform(&ground, Matrix3x4_template<float>::Identity, Vec3<float>::Zero);
  // The height is the mean of the two grid heights, (24 + 34) / 2 = 29; the renderable's own y of
  // 7 is ignored inside the box.
  EXPECT_FLOAT_EQ(m.m[1][3], 29.0f);
  EXPECT_FLOAT_EQ(m.m[1][0], 2.0f) << "rising ten units over a tile of five";
  r.Set_Raised(true);
  m = r.World_Transform(&ground, Matrix3x4_template<float>::Identity, Vec3<float>::Zero);
  // Being raised adds 0.5 to the height taken from the grid.
  EXPECT_FLOAT_EQ(m.m[1][3], 29.5f);
  r.Set_Terrain_Tilt_Z(true);
  m = r.World_Transform(&ground, Matrix3x4_template<float>::Identity, Vec3<float>::Zero);
  // Tilting along z has replaced the tilt along x, so the mean is now 24.5, and the raise of 0.5
  // makes 25. The slope is (25 - 24) / 5 = 0.2.
  EXPECT_FLOAT_EQ(m.m[1][3], 25.0f) << "grid heights 24 and 25";
  EXPECT_FLOAT_EQ(m.m[1][2], 0.2f);
  r.set_position({-3.0f, 7.0f, 21.0f}, 0);
  m = r.World_Transform(&ground, Matrix3x4_template<float>::Identity, Vec3<float>::Zero);
  // The raise is still on but is not added here: the position's own height comes through
  // unchanged, and the shear is gone.
  EXPECT_EQ(m.m[1][3], 7.0f) << "outside the playable box";
  EXPECT_EQ(m.m[1][2], 0.0f);
}

TEST_F(Renderable_Test, Footprint_Tilt_Follows_The_Ground_Up_To_33_Degrees) {
  Renderable r;
  r.Set_Model(model.Resource(), 0);
  r.Set_Terrain_Tilt_Footprint(true);
  // The first angle is the pitch and the second the heading. The pitch of 0.4 must not show while
  // the footprint tilt is in force, so level ground gives a tilt of 0.
  const float angles[2] = {0.4f, 0.0f};
  r.set_direction(angles);
  r.set_position({50.0f, 0.0f, 50.0f}, 0);
  // A slope of 0.3 is followed exactly, at about 0.29 radians. A slope of 5 would be about 1.37
  // radians and is held at 0.576, which is 33 degrees.
  struct Case {
    float slope;
    float tilt;  // of the up axis from the vertical
  } cases[] = {{0.0f, 0.0f}, {0.3f, std::atan(0.3f)}, {5.0f, 0.57595867f}};
  for (const Case &c : cases) {
    ground.slope = c.slope;
    const Matrix3x4_template<float> m =
        r.World_Transform(&ground, Matrix3x4_template<float>::Identity, Vec3<float>::Zero);
    const Vec3<float> up = Column(m, 1);
    // The up axis has unit length here, so its y is the cosine of the tilt.
    EXPECT_NEAR(std::acos(up.y), c.tilt, 1e-4f) << c.slope;
    EXPECT_LE(up.x, 0.0f) << "leaning downhill";
  }
  // The model is 2 wide, so its footprint reaches x = 100.5 from here. The tilt is then given up,
  // and the pitch set above shows again.
  r.set_position({99.5f, 0.0f, 50.0f}, 0);
  const Matrix3x4_template<float> m = r.World_Transform(&ground, Matrix3x4_template<float>::Identity, Vec3<float>::Zero);
  EXPECT_NEAR(m.m[2][1], -std::sin(0.4f), 1e-6f) << "off the ground: the plain rotation with its pitch";
}

TEST_F(Renderable_Test, Model_Changes_Keep_Or_Restart_The_Animation_Clock) {
  Renderable r;
  r.Set_Model_Flagged(model.Resource(), 1000);
  EXPECT_NE(r.Flags() & Renderable::PLAY_ONCE, 0u);
  EXPECT_EQ(r.Animation_Time(1500), 500);
  // A speed change must not make the animation jump: the time reached, 500, is kept, and later
  // time counts double, so 100 more units give 500 + 200 = 700.
  r.Set_Animation_Speed(1500, 2.0f);
  EXPECT_EQ(r.Animation_Time(1500), 500);
  EXPECT_EQ(r.Animation_Time(1600), 700);
  // A negative speed is held at 0, which stops the clock at the time it had reached.
  r.Set_Animation_Speed(1600, -2.0f);
  EXPECT_EQ(r.Speed(), 0.0f);
  EXPECT_EQ(r.Animation_Time(9000), 700) << "frozen";
  r.Change_Model_Keep_Time(model.Resource(), 9000);
  EXPECT_EQ(r.Animation_Time(9000), 700);
  r.Set_Terrain_Tilt_X(true);
  r.Change_Model_Keep_Time(otherModel.Resource(), 9000);
  EXPECT_EQ(r.Model(), otherModel.Resource());
  EXPECT_EQ(r.Animation_Time(9000), 700) << "the clock runs on";
  EXPECT_NE(r.Flags() & Renderable::PLAY_ONCE, 0u);
  EXPECT_EQ(r.Flags() & Renderable::SHEAR_X, 0u) << "a model change ends the shear";
  // A plain Set_Model starts afresh: the clock begins at 100, play-once is dropped and the speed
  // of 0 is replaced by 1, so at 300 the time is 200.
  r.Set_Model(model.Resource(), 100);
  EXPECT_EQ(r.Flags() & Renderable::PLAY_ONCE, 0u);
  EXPECT_EQ(r.Animation_Time(300), 200);
  r.Restore_Animation_State({true, true, 50, 40, 0.5f, 7});
  // The restored state has start 40, speed 0.5 and a time of 7 already gone by: 7 + (240 - 40) *
  // 0.5 = 107.
  EXPECT_EQ(r.Animation_Time(240), 107);
  EXPECT_EQ(r.Hold_Percentage(), 50);
  EXPECT_EQ(r.Flags() & (Renderable::PLAY_ONCE | Renderable::HOLD), Renderable::PLAY_ONCE | Renderable::HOLD);
  r.Set_Animation_Speed(300, 3.0f);
  Renderable bare;
  bare.Set_Animation_Speed(0, 3.0f);
  EXPECT_EQ(bare.Speed(), 1.0f) << "without a mesh the speed stays";
}

TEST_F(Renderable_Test, Drawing_Pushes_Its_Matrix_And_Lends_Tint_Variant_And_Light_To_Its_Children) {
  Renderable r;
  r.Set_Model(model.Resource(), 0);
  r.set_position({4.0f, 0.0f, 0.0f}, 0);
  r.tint = Colour(0x00ABCDEFu);
  r.meshVariant = 3;
  r.ambient = Colour(0x00445566u);
  // The test does not delete the witness; it is left to the tree it joins.
  auto *witness = new Witness;
  r.add_child(witness);
  Render_context context = Context();
  r.render(context);
  EXPECT_EQ(witness->draws, 1);
  // One level was there before the draw and the renderable pushed its own matrix on top. After the
  // draw the depth has to be 1 again.
  EXPECT_EQ(witness->depth, 2u);
  EXPECT_EQ(witness->worldX, 4.0f);
  EXPECT_EQ(witness->tint.argb, 0x00FFFFFFu) << "own tint off";
  EXPECT_EQ(witness->meshVariant, 3u);
  EXPECT_EQ(witness->light.argb, 0x00445566u) << "unlit: the ambient colour";
  // These flags reverse the three choices: the child now gets the renderable's own tint, the
  // scene's light in place of the ambient colour, and the variant from the context in place of the
  // renderable's 3.
  r.Set_Flag(Renderable::OWN_TINT, true);
  r.Set_Flag(Renderable::LIT, true);
  r.Set_Flag(Renderable::INHERIT_MESH_VARIANT, true);
  context.meshVariant = 9;
  r.render(context);
  EXPECT_EQ(witness->tint.argb, 0x00ABCDEFu);
  EXPECT_EQ(witness->meshVariant, 9u);
  EXPECT_EQ(witness->light.argb, 0x00102030u) << "lit by the scene";
  EXPECT_EQ(context.tint.argb, 0x00FFFFFFu) << "given back after";
  EXPECT_EQ(context.lighting, &sceneLight);
  EXPECT_EQ(camera.Stacks().World().Depth(), 1u);
  EXPECT_EQ(camera.Stacks().Combined().Depth(), 1u);

  r.Set_Flag(Renderable::DRAW_CHILDREN, false);
  r.render(context);
  r.Set_Flag(Renderable::DRAW_CHILDREN, true);
  r.Set_Flag(Renderable::VISIBLE, false);
  r.render(context);
  // Neither of the last two renders reached the child: one had its children switched off, the
  // other was invisible as a whole.
  EXPECT_EQ(witness->draws, 2);
}

TEST_F(Renderable_Test, Fog_Of_War_Hides_Only_Marked_Renderables_On_Unexplored_Tiles) {
  Ground_scene_node landscape(ground);
  Renderable r;
  auto *witness = new Witness;
  r.add_child(witness);
  // The grid adds 10 and its tiles are 5 wide: (12 + 10) / 5 gives 4 and (3 + 10) / 5 gives 2,
  // both rounded down.
  r.set_position({12.0f, 0.0f, 3.0f}, 0);  // grid tile (4, 2)
  landscape.add_child(&r);
  ground.hiddenColumn = 4;
  ground.hiddenRow = 2;
  Render_context context = Context();
  landscape.render(context);
  EXPECT_EQ(witness->draws, 1) << "not marked";
  EXPECT_FALSE(r.Hidden_By_Fog_Now(&ground));
  r.Set_Flag(Renderable::FOG_HIDDEN, true);
  landscape.render(context);
  EXPECT_EQ(witness->draws, 1);
  // The landscape must clear its own entry in the context after drawing, even when its child was
  // hidden.
  EXPECT_EQ(context.landscapeNode, nullptr);
  EXPECT_TRUE(r.Hidden_By_Fog_Now(&ground));
  EXPECT_FALSE(r.Hidden_By_Fog_Now(nullptr)) << "no ground hides nothing";
  // The hidden tile moves one row away while the mark stays on, so the renderable is drawn again.
  ground.hiddenRow = 3;
  landscape.render(context);
  EXPECT_EQ(witness->draws, 2);
  EXPECT_FALSE(r.Hidden_By_Fog_Now(&ground));
  // r is on the stack and belongs to the test, so it leaves the node before either is destroyed.
  landscape.remove_child(&r);
}

TEST_F(Renderable_Test, Screen_Position_Is_The_Box_Centre_In_The_Viewport_And_False_Behind) {
  Renderable r;
  r.Set_Model(model.Resource(), 0);  // box centre (0, 1.5, 0)
  // The y of -1.5 cancels the height of the box centre, which puts it at (0, 0, 20), straight
  // ahead of the camera and so in the middle of the viewport.
  r.set_position({0.0f, -1.5f, 20.0f}, 0);
  Vec2<float> at;
  ASSERT_TRUE(r.Screen_Position(0, camera, nullptr, Vec3<float>::Zero, at));
  EXPECT_NEAR(at.x, 0.5f, 1e-6f);
  EXPECT_NEAR(at.y, 0.5f, 1e-6f);
  r.set_position({0.0f, 0.0f, -20.0f}, 0);
  EXPECT_FALSE(r.Screen_Position(0, camera, nullptr, Vec3<float>::Zero, at));
  // Read after the call that returned false, so that path too must pop the matrix it pushed.
  EXPECT_EQ(camera.Stacks().World().Depth(), 1u);
}

TEST_F(Renderable_Test, Fit_In_View_Puts_The_Sphere_Where_The_Camera_Just_Sees_It) {
  Renderable r;
  r.Set_Model(model.Resource(), 0);
  r.Fit_In_View(camera);
  const Mesh &mesh = *r.Model_Mesh();
  // Adding the sphere's centre to the position is enough, as the renderable is neither turned nor
  // scaled.
  const Vec3<float> centre = {r.position.x + mesh.sphere.centre.x, r.position.y + mesh.sphere.centre.y,
                              r.position.z + mesh.sphere.centre.z};
  const Vec3<float> expected = camera.Fit_Sphere(mesh.sphere.radius);
  EXPECT_NEAR(centre.x, expected.x, 1e-5f);
  EXPECT_NEAR(centre.z, expected.z, 1e-4f);
  float nearDistance = 0.0f;
  // The sphere just touches the frustum. Shrinking it by a thousandth keeps rounding from pushing
  // it outside.
  EXPECT_NE(camera.View_Frustum().Test_Sphere({centre, mesh.sphere.radius * 0.999f}, nearDistance), 0);
}

TEST_F(Renderable_Test, Hit_Test_Meets_The_Scaled_Box_And_Tells_A_Start_Inside) {
  Renderable r;
  // The second vector is the whole displacement, not a unit direction, so fractions are parts of
  // 20 units.
  const Ray segment = {{0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 20.0f}};  // the box spans z -2 to 2
  float fraction = 0.0f;
  // Starts as true, so that the first hit has to write false itself.
  bool inside = true;
  EXPECT_FALSE(r.Hit_Test(segment, 0, fraction, inside)) << "no model";
  r.Set_Model(model.Resource(), 0);
  ASSERT_TRUE(r.Hit_Test(segment, 0, fraction, inside));
  // From z = -10 the box begins at -2, so 8 / 20 = 0.4. At double scale it begins at -4, and 6 /
  // 20 = 0.3.
  EXPECT_FLOAT_EQ(fraction, 0.4f);
  EXPECT_FALSE(inside);
  r.Set_Scale({2.0f, 2.0f, 2.0f});
  ASSERT_TRUE(r.Hit_Test(segment, 0, fraction, inside));
  EXPECT_FLOAT_EQ(fraction, 0.3f);
  ASSERT_TRUE(r.Hit_Test({{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 20.0f}}, 0, fraction, inside));
  EXPECT_TRUE(inside);
  // A zero scale cannot be inverted, so this must answer false before the segment could be taken
  // into model space.
  r.Set_Scale({0.0f, 1.0f, 1.0f});
  EXPECT_FALSE(r.Hit_Test(segment, 0, fraction, inside)) << "a flattened model cannot be hit";
}

TEST_F(Renderable_Test, Attachment_Points_Of_A_Tag_Come_Active_Last_First_In_Place) {
  Mesh &mesh = model.Get();
  // Four points with indices 0 to 3. Tag 7 has three of them, but index 2 is inactive, which
  // leaves 3 and 0, reported from the last to the first.
  for (const auto &[tagId, x, active] : {std::tuple{7u, 1.0f, 1u}, {8u, 2.0f, 1u}, {7u, 3.0f, 0u}, {7u, 4.0f, 1u}}) {
    auto point = std::make_unique<Attachment_point_factory::Manufacturer>();
    point->tagId = tagId;
    point->name = "P" + std::to_string(static_cast<int>(x));
    point->restKey.position = {x, 0.0f, 0.0f};
    point->restKey.active = active;
    mesh.attachmentPoints.push_back(std::move(point));
  }
  Renderable r;
  r.Set_Model(model.Resource(), 0);
  r.set_position({10.0f, 0.0f, 0.0f}, 0);
  r.Set_Scale({2.0f, 1.0f, 1.0f});
  std::vector<Attachment_point_place> places;
  ASSERT_EQ(r.Attachment_Points_By_Tag(7, places), 2u);
  // The reported number is the index in the mesh's own list, not a count among the matches.
  EXPECT_EQ(places[0].point, 3u);
  EXPECT_EQ(places[0].name, "P4");
  // The scale applies before the position: 4 * 2 + 10 = 18, and for the other point 1 * 2 + 10 =
  // 12.
  EXPECT_FLOAT_EQ(places[0].position.x, 18.0f);
  EXPECT_EQ(places[1].point, 0u);
  EXPECT_FLOAT_EQ(places[1].position.x, 12.0f);
  mesh.attachmentPoints.clear();
}

TEST_F(Renderable_Test, The_World_Footprint_Is_Centred_On_The_Place_And_Turned_By_The_Heading) {
  Renderable r;
  r.Set_Model(model.Resource(), 0);  // footprint 2 by 4
  r.set_position({10.0f, 0.0f, 20.0f}, 0);
  const auto apply = [](const Matrix2x3_template<float> &m, const float u, const float v) {
    return Vec2<float>{m.m[0][0] * u + m.m[0][1] * v + m.m[0][2], m.m[1][0] * u + m.m[1][1] * v + m.m[1][2]};
  };
  // The last argument is added to z. The footprint covers x from 9 to 11 and z from 18 to 22, and
  // the 1.0 shifts the latter to 19 to 23.
  Matrix2x3_template<float> m = r.World_Footprint(0, 0.0f, 1.0f);
  EXPECT_EQ(apply(m, 0, 0), (Vec2<float>{9.0f, 19.0f}));
  EXPECT_EQ(apply(m, 1, 1), (Vec2<float>{11.0f, 23.0f}));
  const float turned[2] = {0.0f, 1.5707964f};
  r.set_direction(turned);
  r.Set_Scale({2.0f, 1.0f, 1.0f});
  m = r.World_Footprint(0, 0.0f, 0.0f);
  // Doubling the x scale makes the half width 2. A quarter turn takes (2, -2) to (2, 2), and
  // adding the position gives (12, 22).
  const Vec2<float> corner = apply(m, 1, 0);  // (2, -2) from the centre, turned a quarter
  EXPECT_NEAR(corner.x, 12.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 22.0f, 1e-5f);
}

namespace {

// Counts the per-frame calls and who they were for.
class Counting_renderable : public Renderable {
 public:
  // Replaces the inherited update without calling it, so nothing but the count and the viewer is
  // kept; on_drawn does the same.
  void update(Scene_Viewer *viewer) override {
    ++updates;
    updatedFor = viewer;
  }
  void on_drawn(Scene_Viewer *viewer) override {
    ++drawn;
    drawnFor = viewer;
  }
  int updates = 0;
  int drawn = 0;
  Scene_Viewer *updatedFor = nullptr;
  Scene_Viewer *drawnFor = nullptr;
};

}  // namespace

TEST_F(Renderable_Test, Each_Frame_Tells_The_Viewer_Before_Drawing_And_After_A_Drawn_Model) {
  Counting_renderable r;
  Render_context context = Context();
  // Never dereferenced: the renderable only hands it on.
  auto *const viewer = reinterpret_cast<Scene_Viewer *>(uintptr_t{0x40});
  context.viewer = viewer;
  r.render(context);
  EXPECT_EQ(r.updates, 1);
  EXPECT_EQ(r.updatedFor, viewer);
  // update runs even without a model, while on_drawn waits until a model has been drawn.
  EXPECT_EQ(r.drawn, 0) << "no model, nothing drawn";
  r.Set_Model(model.Resource(), 0);
  r.render(context);
  EXPECT_EQ(r.drawn, 1);
  EXPECT_EQ(r.drawnFor, viewer);
  r.Set_Flag(Renderable::VISIBLE, false);
  r.render(context);
  EXPECT_EQ(r.updates, 2) << "an invisible renderable is not updated";
}

}  // namespace renderable_test
