/*
 * Holds the landscape's bulk questions to the answers of its single ones. The fixture builds one
 * bowl with a lake, a roof's shadow and a viewer, so that wet and dry, shadowed and clear, fogged
 * and seen places all occur. One test asks about runs of tiles in a row and compares every entry
 * with the per-tile call; the other shades all grid points at once and compares them with point by
 * point shading. Both also check that the varied cases really turned up, since agreement on a
 * uniform grid would prove little.
 */
#include "platform/Registry.h"
#include "terrain/Landscape.h"
#include "tests/v/Recording_Rasteriser_driver.h"
#include "tests/v/Test_services.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace landscape_rows_test {

namespace {

constexpr uint32_t SIDE = 12;

class Shadow_Driver : public Recording_Rasteriser_driver {
 public:
  using Recording_Rasteriser_driver::Recording_Rasteriser_driver;
  uint32_t shadow_density() const override { return 4; }
};

// The terrain renderer asks the landscape row by row; each row answer must
// be what the tile by tile questions answer. A bowl with a lake part way up
// its sides (dry, partly and fully wet tiles), a roof's static shadow, and
// one viewer in the fog of war.
class Landscape_Rows : public testing::Test {
 protected:
  void SetUp() override {
    Landscape::Build_Input input;
    input.gridWidth = SIDE + 1;
    input.gridHeight = SIDE + 1;
    input.edge = 1;
    input.sunVector = {0.0f, 1.0f, 0.0f};
    for (uint32_t z = 0; z <= SIDE; z++) {
      for (uint32_t x = 0; x <= SIDE; x++) {
        const float dx = static_cast<float>(x) - 6.0f;
        const float dz = static_cast<float>(z) - 6.0f;
        // The height is the squared distance from point (6, 6), 0 there and 72 at the corners.
        // With the lake at 8, tile (6, 6) has corners 0 to 2 and is under water, tile (8, 6) has
        // corners 4 to 10 and is partly wet, and tile (0, 0) starts at 50 and is dry.
        input.heights.push_back(dx * dx + dz * dz);
      }
    }
    ASSERT_TRUE(landscape.Build(input));
    // No texture set is made in this fixture, so the lighting pages are prepared by hand before
    // the shadow is added.
    landscape.Landscape_Data()->Prepare_Lighting_Pages();
    landscape.Lakes().Add_Lake(25.0f, 8.0f, 25.0f);
    landscape.Lakes().Rebuild();
    // A flat 10 by 10 square of two triangles, moved to x 40 to 50, z 10 to 20 and y 200, well
    // above the highest ground at 72. The sun vector is vertical, so the shadow has no sideways
    // shift.
    Mesh roof;
    roof.points = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}};
    roof.vertexLists.push_back({{0, 1, 2, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    Mesh_level level;
    level.pointCount = 4;
    level.groups.push_back({0, 4, {{0, 1, 2}, {0, 2, 3}}});
    roof.levels = {level};
    Matrix3x4_template<float> place = Matrix3x4_template<float>::Identity;
    place.m[0][3] = 40.0f;
    place.m[1][3] = 200.0f;
    place.m[2][3] = 10.0f;
    landscape.Add_Object_Shadow(roof, place);
    // One viewer leaves part of the grid fogged and part not, and the shading test needs both.
    landscape.Visibility()->Add_Viewer(4, 4, 2);
  }

  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Shadow_Driver driver{&display, options, true, 640, 480};
  Landscape landscape{options, &driver};
};

TEST_F(Landscape_Rows, Every_Row_Answer_Is_What_Its_Tiles_Answer_One_By_One) {
  using Water = Terrain_landscape::Tile_Water;
  std::vector<Water> seen;
  uint32_t shadowed = 0;
  for (uint32_t z = 0; z < SIDE; z++) {
    // Every run of every row, so that a run ending just before or starting
    // just after a shadowed tile is asked too.
    for (uint32_t first = 0; first < SIDE; first++) {
      // Row ends bound the runs, which gives 12 + 11 + ... + 1 = 78 of them in each row.
      for (uint32_t count = 1; first + count <= SIDE; count++) {
        bool any = false;
        for (uint32_t x = first; x < first + count; x++) {
          any = any || landscape.Tile_Has_Static_Shadow(x, z);
        }
        EXPECT_EQ(landscape.Row_Has_Static_Shadow(z, first, count), any) << z << ": " << first << " + " << count;
      }
    }
    for (uint32_t x = 0; x < SIDE; x++) {
      shadowed += landscape.Tile_Has_Static_Shadow(x, z) ? 1 : 0;
    }
    // The start moves through 0, 1 and 2 from row to row, so an answer that ignored first would be
    // caught. In row 4 the run is tiles 1 to 11, and the size of the output gives its length.
    const uint32_t first = z % 3;
    const uint32_t count = SIDE - first;
    std::vector<Water> water(count);
    std::vector<uint8_t> clipping(count);
    std::vector<Cached_material *> ground(count);
    std::vector<Cached_material *> pages(count);
    landscape.Row_Water(z, first, water);
    landscape.Row_Needs_Clipping(z, first, clipping);
    landscape.Row_Materials(z, first, 0, ground);
    landscape.Row_Materials(z, first, 2, pages);
    for (uint32_t i = 0; i < count; i++) {
      const uint32_t x = first + i;
      EXPECT_EQ(water[i], landscape.Water_Of_Tile(x, z)) << x << ", " << z;
      EXPECT_EQ(clipping[i] != 0, landscape.Tile_Needs_Clipping(x, z)) << x << ", " << z;
      EXPECT_EQ(ground[i], landscape.Tile_Material(x, z, 0)) << x << ", " << z;
      EXPECT_EQ(pages[i], landscape.Tile_Material(x, z, 2)) << x << ", " << z;
      seen.push_back(water[i]);
    }
  }
  // Past the grid's last row and column: nothing shadowed.
  EXPECT_FALSE(landscape.Row_Has_Static_Shadow(SIDE, 0, SIDE));
  EXPECT_FALSE(landscape.Row_Has_Static_Shadow(0, SIDE, 1));
  // Without at least one shadowed tile the row comparison above would pass on false answers alone.
  EXPECT_GT(shadowed, 0u);
  for (const Water kind : {Water::DRY, Water::PARTLY, Water::FULL}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), kind), seen.end()) << static_cast<int>(kind);
  }
}

TEST_F(Landscape_Rows, Vertices_Are_Shaded_In_One_Call_As_Point_By_Point) {
  std::vector<Terrain_landscape::Grid_point> points;
  std::vector<uint8_t> base;
  for (uint32_t z = 0; z <= SIDE; z++) {
    for (uint32_t x = 0; x <= SIDE; x++) {
      points.push_back({x, z});
      // Neighbouring points get different bases, and the cast wraps large sums: point (12, 12)
      // gives 316, stored as 60.
      base.push_back(static_cast<uint8_t>(100 + 11 * x + 7 * z));
    }
  }
  std::vector<uint8_t> shades(points.size());
  landscape.Shade_Vertices(points, base, shades);
  uint32_t fogged = 0;
  for (size_t i = 0; i < points.size(); i++) {
    EXPECT_EQ(shades[i], landscape.Shade_Vertex(points[i].x, points[i].z, base[i])) << i;
    fogged += shades[i] != base[i] ? 1 : 0;
  }
  EXPECT_GT(fogged, 0u);
  EXPECT_LT(fogged, points.size());
}

}  // namespace

}  // namespace landscape_rows_test
