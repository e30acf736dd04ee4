#include "terrain/Landscape.h"
#include "terrain/Landscape_Tile_Grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace landscape_test {

namespace {

// A W x H landscape whose grid point (x, z) has height(x, z).
Landscape::Build_Input Grid(const uint32_t width, const uint32_t height, const uint32_t edge,
                            float (*heightOf)(uint32_t, uint32_t)) {
  Landscape::Build_Input input;
  input.gridWidth = width + 1;
  input.gridHeight = height + 1;
  input.edge = edge;
  for (uint32_t z = 0; z <= height; z++) {
    for (uint32_t x = 0; x <= width; x++) {
      input.heights.push_back(heightOf(x, z));
    }
  }
  return input;
}

float Flat(uint32_t, uint32_t) { return 0.0f; }
float Ramp(uint32_t x, uint32_t z) { return static_cast<float>(x * 3 + z * 7); }
float Corner_Peak(uint32_t x, uint32_t z) { return x == 2 && z == 2 ? 10.0f : 0.0f; }

uint32_t Red(uint32_t colour) { return colour >> 16 & 0xFF; }

TEST(Landscape_Build, Flat_Ground_Is_Lit_By_The_Angle_Of_The_Sun_Never_Below_70_Degrees) {
  struct Case {
    Vec3<float> sun;
    uint32_t red;
  };
  // 0.707 of the sun for the default (0, 1, 1); full from above; a horizontal
  // or lower sun still gives cos 70 degrees, 0.342.
  const Case cases[] = {{{0, 1, 1}, 180}, {{0, 1, 0}, 255}, {{1, 0, 0}, 87}, {{0, -1, 0}, 87}};
  for (const Case &c : cases) {
    Landscape landscape;
    Landscape::Build_Input input = Grid(4, 3, 1, Flat);
    input.sunVector = c.sun;
    input.sunColour = 0xFF8040;
    ASSERT_TRUE(landscape.Build(input));
    for (uint32_t z = 0; z <= 3; z++) {
      for (uint32_t x = 0; x <= 4; x++) {
        EXPECT_EQ(Red(landscape.Vertex_Colour(x, z)), c.red) << x << " " << z;
        const Vec3<float> n = landscape.Vertex_Normal(x, z);
        EXPECT_EQ(n.y, 1.0f);
      }
    }
  }
}

TEST(Landscape_Build, Triangle_Normals_Follow_The_Slope_And_Vertex_Normals_Count_Missing_Tiles_As_Up) {
  Landscape landscape;
  ASSERT_TRUE(landscape.Build(Grid(3, 3, 0, Ramp)));
  // Height rises 3 along x and 7 along z per tile: the plane's normal is
  // (-3, 5, -7) normalised, on both triangles.
  const Vec3<float> expected = Vec3<float>{-3, 5, -7}.Normalised();
  for (const Vec3<float> &n : {landscape.Normal_A(1, 1), landscape.Normal_B(1, 1)}) {
    EXPECT_NEAR(n.x, expected.x, 1e-6);
    EXPECT_NEAR(n.y, expected.y, 1e-6);
    EXPECT_NEAR(n.z, expected.z, 1e-6);
  }
  // Corner (0, 0) has one tile: two sloped triangles and four straight up.
  const Vec3<float> corner = landscape.Vertex_Normal(0, 0);
  const Vec3<float> sum = Vec3<float>{2 * expected.x, 2 * expected.y + 4, 2 * expected.z}.Normalised();
  EXPECT_NEAR(corner.x, sum.x, 1e-6);
  EXPECT_NEAR(corner.y, sum.y, 1e-6);
  EXPECT_EQ(landscape.Lowest(), 0.0f);
  EXPECT_EQ(landscape.Highest(), 30.0f);
}

TEST(Landscape_Build, Attribute_Bytes_Give_Each_Corner_Its_Texture_Coordinates) {
  using C = Landscape::Corner_Coordinates;
  EXPECT_EQ(Landscape::Texture_Coordinates(0), (C{{{0, 0}, {0.25f, 0}, {0, 0.25f}, {0.25f, 0.25f}}}));
  EXPECT_EQ(Landscape::Texture_Coordinates(64), (C{{{0, 0.25f}, {0, 0}, {0.25f, 0.25f}, {0.25f, 0}}}));
  // u cell 3, v cell 1, both mirrors.
  EXPECT_EQ(Landscape::Texture_Coordinates(3 | 1 << 2 | 0x30),
            (C{{{1, 0.5f}, {0.75f, 0.5f}, {1, 0.25f}, {0.75f, 0.25f}}}));

  Landscape landscape;
  ASSERT_TRUE(landscape.Build(Grid(2, 2, 0, Flat)));
  landscape.Set_Tile_Texture(1, 0, 7, 3, 1, true, false, 5);
  EXPECT_EQ(landscape.Tile_Material(1, 0), 7);
  EXPECT_EQ(landscape.Tile_Attributes(1, 0), 3 | 1 << 2 | 0x10 | 1 << 6);
  landscape.Set_Tile_Texture(2, 0, 9, 0, 0, false, false, 0);
  landscape.Set_Tile_Texture(-1, 0, 9, 0, 0, false, false, 0);
  EXPECT_EQ(landscape.Tile_Material(0, 0), 0);
}

TEST(Landscape_Build, Refuses_Grids_That_Cannot_Hold_A_Tile) {
  Landscape landscape;
  Landscape::Build_Input input = Grid(1, 1, 0, Flat);
  EXPECT_TRUE(landscape.Build(input));
  input.heights.pop_back();
  EXPECT_FALSE(landscape.Build(input));
  EXPECT_FALSE(landscape.Is_Built());
  input = Grid(1, 1, 0, Flat);
  input.gridHeight = 1;
  input.gridWidth = 4;
  EXPECT_FALSE(landscape.Build(input));
  EXPECT_EQ(landscape.Height_At(false, 1, 1), 0.0f);
}

TEST(Landscape_Queries, Heights_Are_Exact_At_Corners_And_Use_Triangle_B_On_The_Diagonal) {
  Landscape landscape;
  ASSERT_TRUE(landscape.Build(Grid(4, 4, 1, Corner_Peak)));
  // Edge 1: world (0, 0) is grid-local (5, 5), point (1, 1).
  EXPECT_EQ(landscape.Height_At(false, 5.0f, 5.0f), 10.0f);
  EXPECT_EQ(landscape.Height_At(false, 0.0f, 0.0f), 0.0f);
  // Tile (1, 1) has corners 0, 0, 0 and 10 at (2, 2): its centre is 5.
  EXPECT_FLOAT_EQ(landscape.Height_At(false, 2.5f, 2.5f), 5.0f);
  EXPECT_FLOAT_EQ(landscape.Height_Local(7.5f, 7.5f), 5.0f);
  // Off the diagonal the heights differ by triangle: A towards +x.
  EXPECT_FLOAT_EQ(landscape.Height_At(false, 4.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(landscape.Height_At(false, 1.0f, 4.0f), 2.0f);
  EXPECT_EQ(landscape.Height_Local(-0.01f, 3.0f), 0.0f);
  EXPECT_EQ(landscape.Height_Local(20.0f, 3.0f), 0.0f);
  EXPECT_EQ(landscape.Corner_Height(1, 1), 10.0f);
  EXPECT_EQ(landscape.Corner_Height(3, 3), 0.0f);
  EXPECT_EQ(landscape.Corner_Height(4, 0), 0.0f);
}

float Pond(const uint32_t x, const uint32_t z) {
  if (x == 1 && z == 1) {
    return 0.0f;
  }
  if (x == 2 && z == 2) {
    return 10.0f;
  }
  return x >= 2 && x <= 3 && z >= 2 && z <= 3 ? 3.0f : 20.0f;
}

TEST(Landscape_Queries, Water_Is_Looked_Up_At_The_Rounded_Tile) {
  // A pond at level 8 over points (3, 2), (2, 3) and (3, 3); the low point
  // (1, 1) lies in a tile the flood never reaches.
  Landscape landscape;
  ASSERT_TRUE(landscape.Build(Grid(6, 6, 0, Pond)));
  landscape.Lakes().Add_Lake(12.5f, 8.0f, 12.5f);
  landscape.Lakes().Rebuild();
  ASSERT_NE(landscape.Lakes().Get_Lake(2, 2), nullptr);
  ASSERT_EQ(landscape.Lakes().Get_Lake(1, 1), nullptr);
  // (8, 8) lies in tile (1, 1), 6 high, but its water is that of tile (2, 2).
  EXPECT_FLOAT_EQ(landscape.Height_At(false, 8.0f, 8.0f), 6.0f);
  EXPECT_EQ(landscape.Height_At(true, 8.0f, 8.0f), 8.0f);
  // (7.4, 7.4) rounds to tile (1, 1): dry.
  EXPECT_FLOAT_EQ(landscape.Height_At(true, 7.4f, 7.4f), 4.8f);
  EXPECT_FLOAT_EQ(landscape.Height_At(false, 12.5f, 12.5f), 6.5f);
  EXPECT_EQ(landscape.Height_At(true, 12.5f, 12.5f), 8.0f);
  // Ground above the level keeps its own height.
  EXPECT_EQ(landscape.Height_At(true, 15.0f, 20.0f), 20.0f);
}

TEST(Landscape_Queries, Tile_And_Grid_Coordinates_Stop_At_Their_Boxes) {
  Landscape landscape;
  ASSERT_TRUE(landscape.Build(Grid(6, 5, 1, Flat)));
  // Play area (0, 0) to (20, 15); whole landscape (-5, -5) to (25, 20).
  struct Case {
    float x;
    float z;
    bool tile;
    bool grid;
    int32_t column;
    int32_t row;
  };
  const Case cases[] = {
      {0.0f, 0.0f, true, true, 0, 0},       {-0.1f, 3.0f, false, true, -1, 0},  {19.99f, 14.99f, true, true, 3, 2},
      {20.0f, 3.0f, false, true, 4, 0},     {3.0f, 15.0f, false, true, 0, 3},   {-5.0f, -5.0f, false, true, -1, -1},
      {-5.01f, 0.0f, false, false, 0, 0},   {24.99f, 19.99f, false, true, 4, 3}, {25.0f, 0.0f, false, false, 0, 0},
  };
  for (const Case &c : cases) {
    int32_t column = 99;
    int32_t row = 99;
    EXPECT_EQ(landscape.Get_Tile_Coordinates({c.x, 0.0f, c.z}, column, row), c.tile) << c.x << " " << c.z;
    if (c.tile) {
      EXPECT_EQ(column, c.column);
      EXPECT_EQ(row, c.row);
    }
    EXPECT_EQ(landscape.Get_Grid_Coordinates(c.x, c.z, column, row), c.grid) << c.x << " " << c.z;
    if (c.grid) {
      EXPECT_EQ(column, c.column);
      EXPECT_EQ(row, c.row);
    }
  }
  int16_t column = 0;
  int16_t row = 0;
  EXPECT_TRUE(landscape.Get_Tile_Coordinates_Short({7.0f, 0.0f, 11.0f}, column, row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 2);
  Landscape empty;
  int32_t c = 0;
  int32_t r = 0;
  EXPECT_FALSE(empty.Get_Tile_Coordinates_Pair(0.0f, 0.0f, c, r));
}

TEST(Landscape_Queries, Ray_Picks_Hit_Only_The_Play_Area_And_List_Every_Tile_Tested) {
  Landscape landscape;
  ASSERT_TRUE(landscape.Build(Grid(8, 8, 2, [](uint32_t, uint32_t) { return 2.0f; })));
  Vec3<float> hit{};
  std::vector<Landscape::Tile_Coord> tiles;
  // Straight down onto playable tile (1, 2).
  ASSERT_TRUE(landscape.Ray_Pick({7.0f, 50.0f, 12.0f}, {0.0f, -100.0f, 0.0f}, hit, &tiles));
  EXPECT_FLOAT_EQ(hit.y, 2.0f);
  EXPECT_FLOAT_EQ(hit.x, 7.0f);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].x, 1);
  EXPECT_EQ(tiles[0].z, 2);
  // A slanted ray lands where it crosses y = 2.
  ASSERT_TRUE(landscape.Ray_Pick({1.0f, 12.0f, 1.0f}, {16.0f, -16.0f, 4.0f}, hit));
  EXPECT_NEAR(hit.x, 11.0f, 1e-4);
  EXPECT_NEAR(hit.z, 3.5f, 1e-4);
  // Wholly in the edge border, below the ground: never a hit.
  EXPECT_FALSE(landscape.Ray_Pick({-8.0f, 10.0f, 5.0f}, {0.0f, -20.0f, 10.0f}, hit));
  // A miss above the ground along x still lists the tiles it passed.
  tiles.clear();
  EXPECT_FALSE(landscape.Ray_Pick({1.0f, 10.0f, 1.0f}, {18.0f, 0.0f, 0.0f}, hit, &tiles));
  ASSERT_EQ(tiles.size(), 4u);
  for (int16_t i = 0; i < 4; i++) {
    EXPECT_EQ(tiles[static_cast<size_t>(i)].x, i);
    EXPECT_EQ(tiles[static_cast<size_t>(i)].z, 0);
  }
  // Diagonal miss: crosses rows too.
  tiles.clear();
  EXPECT_FALSE(landscape.Ray_Pick({1.0f, 10.0f, 1.0f}, {17.0f, 0.0f, 17.0f}, hit, &tiles));
  EXPECT_GE(tiles.size(), 4u);
  EXPECT_EQ(tiles.back().x, 3);
  EXPECT_EQ(tiles.back().z, 3);
}

}  // namespace

namespace {

TEST(Landscape_Tile_Grid, Takes_Each_Tiles_Steeper_Triangle_Normal_From_The_Ground) {
  Landscape landscape;
  // Only grid point (3, 2) is raised: it is a corner of triangle A alone in
  // grid tile (2, 2), playable (1, 1), and of triangle B alone in grid tile
  // (3, 1), playable (2, 0).
  ASSERT_TRUE(landscape.Build(Grid(5, 5, 1, [](uint32_t x, uint32_t z) { return x == 3 && z == 2 ? 5.0f : 0.0f; })));
  Landscape_Tile_Grid grid(3, 3);
  grid.Take_Steepest_Normals(landscape);
  EXPECT_EQ(landscape.Normal_B(2, 2).y, 1.0f);
  EXPECT_EQ(grid.Get_Steepest_Normal_At(1, 1), landscape.Normal_A(2, 2));
  EXPECT_LT(grid.Get_Steepest_Normal_At(1, 1).y, 1.0f);
  EXPECT_EQ(landscape.Normal_A(3, 1).y, 1.0f);
  EXPECT_EQ(grid.Get_Steepest_Normal_At(2, 0), landscape.Normal_B(3, 1));
  EXPECT_LT(grid.Get_Steepest_Normal_At(2, 0).y, 1.0f);
  EXPECT_EQ(grid.Get_Steepest_Normal_At(0, 2).y, 1.0f);
}

}  // namespace

namespace {

TEST(Landscape_Build, Levelling_Tiles_Reshapes_Them_And_May_Raise_Only_The_Highest_Height) {
  Landscape landscape;
  ASSERT_TRUE(landscape.Build(Grid(6, 6, 1, Ramp)));
  const std::vector<Landscape::Tile_Coord> tiles = {{1, 1}, {4, 0}, {-1, 0}};
  // Below the lowest height (0): the lowest stays; off-area tiles are skipped.
  landscape.Set_Tile_Heights(tiles, -5.0f);
  float low = 0.0f;
  float high = 0.0f;
  ASSERT_TRUE(landscape.Tile_Height_Range(1, 1, low, high));
  EXPECT_EQ(low, -5.0f);
  EXPECT_EQ(high, -5.0f);
  EXPECT_FALSE(landscape.Tile_Height_Range(4, 0, low, high));
  EXPECT_EQ(landscape.Lowest(), 0.0f);
  EXPECT_EQ(landscape.Normal_A(2, 2).y, 1.0f);
  EXPECT_EQ(landscape.Height_At(false, 7.5f, 7.5f), -5.0f);
  landscape.Set_Tile_Heights(tiles, 100.0f);
  EXPECT_EQ(landscape.Highest(), 100.0f);
  std::array<Vec3<float>, 4> corners{};
  ASSERT_TRUE(landscape.Tile_Corners(1, 1, corners));
  EXPECT_EQ(corners[3].x, 15.0f);
  EXPECT_EQ(corners[3].z, 15.0f);
  EXPECT_EQ(corners[3].y, 100.0f);
  ASSERT_TRUE(landscape.Tile_Corners(0, 0, corners));
  EXPECT_EQ(corners[0].y, Ramp(1, 1));
  EXPECT_FALSE(landscape.Tile_Corners(3, 4, corners));
  EXPECT_TRUE(landscape.Tile_Corners(3, 3, corners));
}

}  // namespace

}  // namespace landscape_test
