/*
 * Checks the viewer counts of a visibility grid and the vertex shades drawn from them. Adding a
 * viewer raises the counts of the cells it sees, and removing it with the same position and radius
 * lowers them again. Shading depends on which cells around a point have a count of 0. The last
 * test reaches the grid through Landscape, building again after each change of an option.
 */
#include "terrain/Landscape.h"
#include "terrain/Visibility_grid.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace visibility_grid_test {

namespace {

// Row by row, so cell (x, z) is at z x Width + x.
std::vector<uint32_t> Counts(const Visibility_grid &grid) {
  std::vector<uint32_t> counts;
  for (uint32_t z = 0; z < grid.Height(); z++) {
    for (uint32_t x = 0; x < grid.Width(); x++) {
      counts.push_back(grid.Count(x, z));
    }
  }
  return counts;
}

// 8 tiles a side give 10 cells a side, so cell (4, 5) is number 54 of 100. A negative radius adds
// nothing.
TEST(Visibility_grid, A_Viewer_Of_Radius_0_Adds_2_To_Its_Cell_Only) {
  Visibility_grid grid(8, 8, 0, 0, 100);
  grid.Add_Viewer(4, 5, 0);
  std::vector<uint32_t> expected(100, 0);
  expected[5 * 10 + 4] = 2;
  EXPECT_EQ(Counts(grid), expected);
  grid.Add_Viewer(4, 5, -1);
  EXPECT_EQ(Counts(grid), expected);
}

TEST(Visibility_grid, A_Disc_Covers_Its_Radius_And_Removing_It_Restores_Every_Count) {
  Visibility_grid grid(30, 30, 0, 2, 100);
  grid.Add_Viewer(7, 9, 1);
  // Taken with another viewer in place, so removal has to subtract its own share; clearing the
  // grid would not pass.
  const std::vector<uint32_t> before = Counts(grid);
  // Cell (18, 18) is about 4.2 away and seen, while (20, 20) is about 7.1 away and not.
  grid.Add_Viewer(15, 15, 5);
  // Seen within the radius along the axes, not beyond it.
  for (const auto &[x, z] : {std::pair{15, 15}, {20, 15}, {10, 15}, {15, 20}, {15, 10}, {18, 18}}) {
    EXPECT_GT(grid.Count(x, z), 0u) << x << " " << z;
  }
  for (const auto &[x, z] : {std::pair{21, 15}, {9, 15}, {15, 21}, {15, 9}, {20, 20}}) {
    EXPECT_EQ(grid.Count(x, z), 0u) << x << " " << z;
  }
  grid.Remove_Viewer(15, 15, 5);
  EXPECT_EQ(Counts(grid), before);
}

TEST(Visibility_grid, Viewers_Never_Count_The_Edge_Border) {
  // 10 x 10 tiles, margin 2: cells 2 to 9 of the 12 take counts.
  Visibility_grid grid(10, 10, 0, 2, 100);
  // Radius 4 around the corner cells reaches from -2 to 13, past the border and past the grid's
  // own cells 0 to 11, so the disc has to be clipped.
  grid.Add_Viewer(2, 2, 4);
  grid.Add_Viewer(9, 9, 4);
  for (uint32_t z = 0; z < 12; z++) {
    for (uint32_t x = 0; x < 12; x++) {
      const bool inside = x >= 2 && x < 10 && z >= 2 && z < 10;
      if (!inside) {
        EXPECT_EQ(grid.Count(x, z), 0u) << x << " " << z;
      }
    }
  }
  EXPECT_GT(grid.Count(2, 2), 0u);
  EXPECT_GT(grid.Count(9, 9), 0u);
}

TEST(Visibility_grid, Vertices_Are_Shaded_By_Their_Own_Tile_And_Three_Neighbours) {
  Visibility_grid grid(4, 4, 0, 0, 100);
  // Point (2, 2) reads cells (2, 2), (3, 2), (2, 3) and its own tile (3, 3).
  EXPECT_EQ(grid.Shade_Vertex(2, 2, 200), 100);
  grid.Add_Viewer(3, 3, 0);
  EXPECT_EQ(grid.Shade_Vertex(2, 2, 200), 140);  // three unseen: 200 - 0.6 x 100
  grid.Add_Viewer(2, 2, 0);
  EXPECT_EQ(grid.Shade_Vertex(2, 2, 200), 160);  // two unseen: base + 0.4 (intensity - base)
  grid.Add_Viewer(3, 2, 0);
  grid.Add_Viewer(2, 3, 0);
  EXPECT_EQ(grid.Shade_Vertex(2, 2, 200), 200);
  // The own tile decides alone: unseen, it gives the base of 100 although the three neighbours are
  // still seen.
  grid.Remove_Viewer(3, 3, 0);
  EXPECT_EQ(grid.Shade_Vertex(2, 2, 200), 100);
}

TEST(Visibility_grid, The_Landscape_Takes_Fog_Of_War_And_Its_Shade_From_The_Engine_Options) {
  platform::Registry registry;
  Engine_options options(registry);
  Landscape landscape(options);
  Landscape::Build_Input input;
  input.gridWidth = 4;
  input.gridHeight = 4;
  input.heights.assign(16, 0.0f);
  // With fog of war off each vertex keeps its own intensity, though no viewer was added.
  options.enable_fog_of_war.Set(0);
  ASSERT_TRUE(landscape.Build(input));
  for (uint32_t z = 0; z <= 3; z++) {
    for (uint32_t x = 0; x <= 3; x++) {
      EXPECT_EQ(landscape.Visibility()->Shade_Vertex(x, z, 37), 37);
    }
  }
  // An unseen vertex takes the option's shade even where that is brighter than its own intensity,
  // here 100 over 37.
  options.enable_fog_of_war.Set(1);
  ASSERT_TRUE(landscape.Build(input));
  EXPECT_EQ(landscape.Visibility()->Shade_Vertex(1, 1, 37), 100) << "the option's default shade";
  landscape.Reveal_All();
  EXPECT_EQ(landscape.Visibility()->Shade_Vertex(1, 1, 37), 37);
  options.fog_of_war_shadow_intensity.Set(20);
  ASSERT_TRUE(landscape.Build(input));
  EXPECT_EQ(landscape.Visibility()->Shade_Vertex(1, 1, 37), 20);
  // Without options the defaults hold: fog of war on at 100.
  Landscape plain;
  ASSERT_TRUE(plain.Build(input));
  EXPECT_EQ(plain.Visibility()->Shade_Vertex(1, 1, 37), 100);
}

}  // namespace

}  // namespace visibility_grid_test
