#include "terrain/Lake_Seed_List.h"
#include "terrain/Landscape.h"
#include "terrain/Map_Box_Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint16_t WATER = Lake_Map::WATER_BITS;

// A 6 x 6 landscape without edge whose grid point (x, z) has height(x, z).
void Build(Landscape &landscape, const std::function<float(uint32_t, uint32_t)> &height) {
  Landscape::Build_Input input;
  input.gridWidth = 7;
  input.gridHeight = 7;
  for (uint32_t z = 0; z < 7; z++) {
    for (uint32_t x = 0; x < 7; x++) {
      input.heights.push_back(height(x, z));
    }
  }
  ASSERT_TRUE(landscape.Build(input));
}

// Points (2..3, 2..3) at 0 inside ground at 10.
float Basin(const uint32_t x, const uint32_t z) { return x >= 2 && x <= 3 && z >= 2 && z <= 3 ? 0.0f : 10.0f; }

// Centre of tile (c, r), grid-local.
float Centre(const int32_t tile) { return static_cast<float>(tile) * 5.0f + 2.5f; }

TEST(Lake_Map, A_Basin_Holds_Its_Lake_And_Indexes_The_Dry_Tiles_Past_Its_Rim_Towards_Plus_X_And_Z) {
  Landscape landscape;
  Build(landscape, Basin);
  Lake_Map &lakes = landscape.Lakes();
  // Lake 0 lies off the grid and floods nothing, so lake 1's index shows.
  lakes.Add_Lake(-100.0f, 5.0f, -100.0f);
  lakes.Add_Lake(Centre(2), 5.0f, Centre(2));
  lakes.Rebuild();
  for (int32_t z = 0; z < 6; z++) {
    for (int32_t x = 0; x < 6; x++) {
      const uint16_t entry = lakes.Get_Tile_Entry(x, z);
      const bool wet = x >= 1 && x <= 3 && z >= 1 && z <= 3;
      const bool rim = !wet && x >= 1 && x <= 4 && z >= 1 && z <= 4;
      EXPECT_EQ(Lake_Map::Entry_Has_Water(entry), wet) << x << " " << z;
      EXPECT_EQ(entry & Lake_Map::INDEX_BITS, wet || rim ? 1 : 0) << x << " " << z;
    }
  }
  EXPECT_EQ(lakes.Get_Tile_Entry(2, 2), WATER | 1);
  EXPECT_FALSE(Lake_Map::Entry_Not_Full(lakes.Get_Tile_Entry(2, 2)));
  EXPECT_TRUE(Lake_Map::Entry_Not_Full(lakes.Get_Tile_Entry(1, 1)));
  // Reading at W or H takes the last tile.
  EXPECT_EQ(lakes.Get_Tile_Entry(6, 3), lakes.Get_Tile_Entry(5, 3));
  EXPECT_EQ(lakes.Get_Tile_Entry(7, 3), 0);
  EXPECT_EQ(lakes.Get_Lake(2, 2)->index, 1);
  EXPECT_EQ(lakes.Get_Lake(4, 2), nullptr);
}

TEST(Lake_Map, A_Corner_Exactly_At_The_Level_Is_Under_Water) {
  Landscape landscape;
  Build(landscape, Basin);
  landscape.Lakes().Add_Lake(Centre(2), 0.0f, Centre(2));
  landscape.Lakes().Rebuild();
  EXPECT_EQ(landscape.Lakes().Get_Tile_Entry(2, 2), WATER);
  EXPECT_EQ(landscape.Lakes().Classify_Tile(2, 2), Lake_Map::SHALLOW);
  Landscape lower;
  Build(lower, Basin);
  lower.Lakes().Add_Lake(Centre(2), -0.01f, Centre(2));
  lower.Lakes().Rebuild();
  EXPECT_FALSE(Lake_Map::Entry_Has_Water(lower.Lakes().Get_Tile_Entry(2, 2)));
}

TEST(Lake_Map, A_Seed_Whose_Left_Edge_Is_Dry_Or_In_Column_0_Floods_Only_Its_Tile) {
  Landscape landscape;
  Build(landscape, [](uint32_t x, uint32_t) { return x <= 2 ? 10.0f : 0.0f; });
  landscape.Lakes().Add_Lake(Centre(2), 5.0f, Centre(2));
  landscape.Lakes().Rebuild();
  EXPECT_TRUE(Lake_Map::Entry_Has_Water(landscape.Lakes().Get_Tile_Entry(2, 2)));
  for (const int32_t z : {1, 2, 3}) {
    EXPECT_FALSE(Lake_Map::Entry_Has_Water(landscape.Lakes().Get_Tile_Entry(3, z))) << z;
  }
  EXPECT_FALSE(Lake_Map::Entry_Has_Water(landscape.Lakes().Get_Tile_Entry(2, 1)));

  Landscape flat;
  Build(flat, [](uint32_t, uint32_t) { return 0.0f; });
  flat.Lakes().Add_Lake(Centre(0), 1.0f, Centre(2));
  flat.Lakes().Rebuild();
  EXPECT_TRUE(Lake_Map::Entry_Has_Water(flat.Lakes().Get_Tile_Entry(0, 2)));
  EXPECT_FALSE(Lake_Map::Entry_Has_Water(flat.Lakes().Get_Tile_Entry(1, 2)));
  EXPECT_FALSE(Lake_Map::Entry_Has_Water(flat.Lakes().Get_Tile_Entry(0, 3)));
}

TEST(Lake_Map, The_Later_Of_Two_Lakes_In_One_Basin_Takes_The_Tiles_It_Reaches) {
  Landscape landscape;
  Build(landscape, Basin);
  Lake_Seed_List seeds;
  Map_Box_Log boxes(false);
  seeds.Add(Centre(2), 5.0f, Centre(2), boxes);
  seeds.Add(Centre(3), 8.0f, Centre(3), boxes);
  seeds.Place_All(landscape);
  EXPECT_TRUE(seeds.Seeds()[1].placed);
  EXPECT_EQ(landscape.Lakes().Lake_Count(), 2u);
  for (int32_t z = 1; z <= 3; z++) {
    for (int32_t x = 1; x <= 3; x++) {
      EXPECT_EQ(landscape.Lakes().Get_Tile_Entry(x, z), (landscape.Lakes().Get_Tile_Entry(x, z) & WATER) | 1);
      EXPECT_EQ(landscape.Lakes().Get_Lake(x, z)->level, 8.0f);
    }
  }
  EXPECT_EQ(landscape.Lakes().Classify_Tile(2, 2), Lake_Map::DEEP);
  EXPECT_EQ(landscape.Lakes().Classify_Tile(1, 1), Lake_Map::DRY);
}

TEST(Lake_Map, Tiles_Are_Shallow_Deep_Or_Dry_By_Their_Corners_Depths) {
  Landscape landscape;
  // Level 2 over ground at 1: a dip to 0 at (2, 2), a knoll of 3 at (5, 5).
  Build(landscape, [](uint32_t x, uint32_t z) {
    if (x == 2 && z == 2) {
      return 0.0f;
    }
    return x == 5 && z == 5 ? 3.0f : 1.0f;
  });
  landscape.Lakes().Add_Lake(Centre(3), 2.0f, Centre(3));
  landscape.Lakes().Rebuild();
  struct Case {
    int32_t x;
    int32_t z;
    Lake_Map::Tile_Class expected;
  };
  const Case cases[] = {{0, 0, Lake_Map::SHALLOW}, {2, 2, Lake_Map::DEEP},   {1, 1, Lake_Map::DEEP},
                        {4, 4, Lake_Map::DRY},     {5, 5, Lake_Map::DRY},    {3, 0, Lake_Map::SHALLOW},
                        {6, 0, Lake_Map::SHALLOW}, {-1, 0, Lake_Map::DRY}};
  for (const Case &c : cases) {
    EXPECT_EQ(landscape.Lakes().Classify_Tile(c.x, c.z), c.expected) << c.x << " " << c.z;
  }
}

TEST(Lake_Map, Water_Is_Shaded_From_210_At_The_Shore_To_140_Six_Units_Down) {
  Landscape landscape;
  Build(landscape, [](uint32_t x, uint32_t z) {
    if (x == 5 && z == 5) {
      return 3.0f;
    }
    return x == 1 && z == 1 ? -4.0f : 0.0f;
  });
  landscape.Lakes().Add_Lake(Centre(3), 2.0f, Centre(3));
  landscape.Lakes().Rebuild();
  const auto grey = [&](uint32_t x, uint32_t z) {
    const uint32_t colour = landscape.Water_Colour(x, z);
    EXPECT_EQ(colour >> 24, 230u);
    return colour & 0xFF;
  };
  EXPECT_EQ(grey(5, 5), 210u);
  EXPECT_EQ(grey(1, 1), 140u);
  // Two deep: a = (3 / 7)^2.5.
  EXPECT_EQ(grey(0, 0), 202u);
}

}  // namespace
