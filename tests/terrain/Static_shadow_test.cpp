#include "platform/Registry.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_instance.h"
#include "tests/v/Recording_Rasteriser_driver.h"
#include "tests/v/Scene_Fixtures.h"
#include "tests/v/Test_services.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Renderable.h"

#include <gtest/gtest.h>

#include <vector>

namespace static_shadow_test {

namespace {

// Masks of 4 x 4 texels per tile.
class Shadow_Driver : public Recording_Rasteriser_driver {
 public:
  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;
  uint32_t shadow_density() const override { return 4; }
};

// A flat roof 10 x 10 units, two triangles, at height 0 of its own space.
void Make_Roof(Mesh &mesh) {
  mesh.points = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}};
  mesh.vertexLists.push_back({{0, 1, 2, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  Mesh_level level;
  level.pointCount = 4;
  level.groups.push_back({0, 4, {{0, 1, 2}, {0, 2, 3}}});
  mesh.levels = {level};
}

// The roof's corner at grid-local (x, y, z).
Matrix3x4_template<float> At(const float x, const float y, const float z) {
  Matrix3x4_template<float> m = Matrix3x4_template<float>::Identity;
  m.m[0][3] = x;
  m.m[1][3] = y;
  m.m[2][3] = z;
  return m;
}

class Static_Shadows : public testing::Test {
 protected:
  Static_Shadows() { Make_Roof(roof); }

  // 12 x 12 flat tiles at height 10 with an edge of 1, lit by the sun.
  void Build(const Vec3<float> &sun) {
    Landscape::Build_Input input;
    input.gridWidth = 13;
    input.gridHeight = 13;
    input.edge = 1;
    input.sunVector = sun;
    input.heights.assign(size_t{13} * 13, 10.0f);
    ASSERT_TRUE(landscape.Build(input));
    landscape.Landscape_Data()->Prepare_Lighting_Pages();
  }

  // Every mask byte, tile by tile.
  std::vector<uint8_t> Masks() const {
    std::vector<uint8_t> bytes;
    for (uint32_t z = 0; z < 12; z++) {
      for (uint32_t x = 0; x < 12; x++) {
        const Bitmap *mask = landscape.Landscape_Data()->Tile_Light_Mask(x, z);
        const auto pixels = mask->Get_Pixels();
        bytes.insert(bytes.end(), pixels.begin(), pixels.end());
      }
    }
    return bytes;
  }
  std::vector<std::pair<uint32_t, uint32_t>> Shadowed() const {
    std::vector<std::pair<uint32_t, uint32_t>> tiles;
    for (uint32_t z = 0; z < 12; z++) {
      for (uint32_t x = 0; x < 12; x++) {
        if (landscape.Tile_Has_Static_Shadow(x, z)) {
          tiles.emplace_back(x, z);
        }
      }
    }
    return tiles;
  }

  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Shadow_Driver driver{&display, options, true, 640, 480};
  Landscape landscape{options, &driver};
  Mesh roof;
};

TEST_F(Static_Shadows, With_The_Option_Off_Shadows_Change_Nothing) {
  Build({0.0f, 1.0f, 0.0f});
  const std::vector<uint8_t> lit = Masks();
  options.enable_static_shadows = 0;
  landscape.Add_Object_Shadow(roof, At(20.0f, 20.0f, 20.0f));
  EXPECT_EQ(Masks(), lit);
  EXPECT_TRUE(Shadowed().empty());
}

TEST_F(Static_Shadows, A_Sun_Straight_Above_Shadows_The_Tiles_Under_The_Roof_And_Removing_Restores_Every_Texel) {
  Build({0.0f, 1.0f, 0.0f});
  const std::vector<uint8_t> lit = Masks();
  landscape.Add_Object_Shadow(roof, At(20.0f, 20.0f, 20.0f));
  using Tiles = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(Shadowed(), (Tiles{{4, 4}, {5, 4}, {4, 5}, {5, 5}}));
  EXPECT_NE(Masks(), lit);
  // A second roof over one of those tiles darkens it once more.
  landscape.Add_Object_Shadow(roof, At(25.0f, 20.0f, 25.0f));
  landscape.Remove_Object_Shadow(roof, At(20.0f, 20.0f, 20.0f));
  EXPECT_EQ(Shadowed(), (Tiles{{5, 5}, {6, 5}, {5, 6}, {6, 6}}));
  landscape.Remove_Object_Shadow(roof, At(25.0f, 20.0f, 25.0f));
  EXPECT_EQ(Masks(), lit);
  EXPECT_TRUE(Shadowed().empty());
}

TEST_F(Static_Shadows, Ground_Levelled_Under_A_Shadow_Leaves_It_Where_It_Fell) {
  // A slanting sun: the shadow's place depends on the ground's height.
  Build({1.0f, 1.0f, 0.0f});
  const std::vector<uint8_t> lit = Masks();
  landscape.Add_Object_Shadow(roof, At(30.0f, 20.0f, 20.0f));
  const auto before = Shadowed();
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front(), (std::pair<uint32_t, uint32_t>{4, 4})) << "cast 10 units away from the sun";
  // Playable tiles, the edge of 1 before them: grid tiles (4, 4) to (5, 5).
  const Landscape::Tile_Coord under[] = {{3, 3}, {4, 3}, {3, 4}, {4, 4}};
  landscape.Set_Tile_Heights(under, 16.0f);
  landscape.Remove_Object_Shadow(roof, At(30.0f, 20.0f, 20.0f));
  EXPECT_EQ(Masks(), lit);
  EXPECT_TRUE(Shadowed().empty());
}

TEST_F(Static_Shadows, Lighting_Pages_Made_Again_Take_The_Shadows_Of_What_Stands_On_The_Landscape) {
  Landscape::Build_Input input;
  input.gridWidth = 13;
  input.gridHeight = 13;
  input.edge = 1;
  input.sunVector = {0.0f, 1.0f, 0.0f};
  input.heights.assign(size_t{13} * 13, 10.0f);
  ASSERT_TRUE(landscape.Build(input));
  // The pages come with the texture set, which has no display to make
  // materials with.
  landscape.Make_Texture_Set({});
  ASSERT_TRUE(landscape.Texture_Set()->Lighting_Pages_Loaded());
  // The models outlive the node, whose renderables use them to the end.
  scene_fixtures::Still_model house{{"stone"}, 1};
  scene_fixtures::Still_model shed{{"wood"}, 2};
  Landscape_instance node(landscape);
  for (scene_fixtures::Still_model *model : {&house, &shed}) {
    model->Get().vertexLists.clear();
    model->Get().levels.clear();
    Make_Roof(model->Get());
  }
  // Owned by the node. The house throws a static shadow, the shed none;
  // in world space, the edge of one tile before the grid's.
  auto *const casting = new Renderable;
  casting->Set_Model(house.Resource(), 0);
  casting->set_position({15.0f, 20.0f, 15.0f}, 0);
  node.add_child(casting);
  casting->Set_Casts_Shadow(true);
  auto *const plain = new Renderable;
  plain->Set_Model(shed.Resource(), 0);
  plain->set_position({35.0f, 20.0f, 35.0f}, 0);
  node.add_child(plain);
  using Tiles = std::vector<std::pair<uint32_t, uint32_t>>;
  const Tiles under{{4, 4}, {5, 4}, {4, 5}, {5, 5}};
  ASSERT_EQ(Shadowed(), under);
  const std::vector<uint8_t> shaded = Masks();

  options.enable_static_shadows = 0;
  landscape.Request_Lighting_Refresh();
  landscape.Refresh_Tile_Lighting();
  EXPECT_FALSE(landscape.Texture_Set()->Lighting_Pages_Loaded());
  EXPECT_EQ(landscape.Landscape_Data()->Tile_Light_Mask(4, 4), nullptr) << "the pages went with the option";
  EXPECT_TRUE(Shadowed().empty());

  options.enable_static_shadows = 1;
  landscape.Request_Lighting_Refresh();
  landscape.Refresh_Tile_Lighting();
  ASSERT_TRUE(landscape.Texture_Set()->Lighting_Pages_Loaded());
  EXPECT_EQ(Shadowed(), under);
  EXPECT_EQ(Masks(), shaded) << "cast again onto the new pages, once";
  landscape.Request_Lighting_Refresh();
  landscape.Refresh_Tile_Lighting();
  EXPECT_EQ(Masks(), shaded) << "pages still loaded are only relit";
}

}  // namespace

}  // namespace static_shadow_test
