/*
 * Checks how lakes flood a small landscape and what is then derived from the water. A test builds
 * the ground from a height function, adds lakes by a seed point and a level, either directly or
 * through Lake_Seed_List, and has the tiles flooded. It then reads the tile entries, the depth
 * classes, the filtered tile spans or the corner colours. Lakes added directly show only after
 * Rebuild, so each of those tests calls it before looking.
 */
#include "terrain/Lake_Seed_List.h"
#include "terrain/Landscape.h"
#include "terrain/Map_Box_Log.h"

#include "v/Rasteriser/DirectX_8/Tile_span.h"

#include <gtest/gtest.h>

#include <functional>

namespace lake_map_test {

namespace {

// A tile's entry holds these bits together with the index of its lake.
constexpr uint16_t WATER = Lake_Map::WATER_BITS;

// A 6 x 6 landscape without edge whose grid point (x, z) has height(x, z).
void Build(Landscape &landscape, const std::function<float(uint32_t, uint32_t)> &height) {
  Landscape::Build_Input input;
  // Heights belong to grid points, so 6 tiles a side need 7 of them.
  input.gridWidth = 7;
  input.gridHeight = 7;
  // Heights go in row by row, with x running fastest.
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

// Tile (x, z) has the corners x..x+1 and z..z+1, so the low points 2..3 touch tiles 1..3 on each
// axis, and only (2, 2) has all four corners under water.
TEST(Lake_Map, A_Basin_Holds_Its_Lake_And_Indexes_The_Dry_Tiles_Past_Its_Rim_Towards_Plus_X_And_Z) {
  Landscape landscape;
  Build(landscape, Basin);
  Lake_Map &lakes = landscape.Lakes();
  // Lake 0 lies off the grid and floods nothing, so lake 1's index shows.
  lakes.Add_Lake(-100.0f, 5.0f, -100.0f);
  // Centre(2) is 12.5, the middle of the one tile that lies wholly in the basin.
  lakes.Add_Lake(Centre(2), 5.0f, Centre(2));
  lakes.Rebuild();
  for (int32_t z = 0; z < 6; z++) {
    for (int32_t x = 0; x < 6; x++) {
      const uint16_t entry = lakes.Get_Tile_Entry(x, z);
      const bool wet = x >= 1 && x <= 3 && z >= 1 && z <= 3;
      // Dry tiles that touch a wet one from the plus side carry the lake's index without its
      // water. The tiles at 0, on the minus side, carry nothing.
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
  // One further than W there is no tile to take, and the entry is 0.
  EXPECT_EQ(lakes.Get_Tile_Entry(7, 3), 0);
  EXPECT_EQ(lakes.Get_Lake(2, 2)->index, 1);
  // The entry of (4, 2) does hold index 1, but without water it gives no lake.
  EXPECT_EQ(lakes.Get_Lake(4, 2), nullptr);
}

TEST(Lake_Map, A_Corner_Exactly_At_The_Level_Is_Under_Water) {
  Landscape landscape;
  Build(landscape, Basin);
  landscape.Lakes().Add_Lake(Centre(2), 0.0f, Centre(2));
  landscape.Lakes().Rebuild();
  // WATER alone means lake 0, with the tile counted as full: corners level with the surface are as
  // good as submerged.
  EXPECT_EQ(landscape.Lakes().Get_Tile_Entry(2, 2), WATER);
  EXPECT_EQ(landscape.Lakes().Classify_Tile(2, 2), Lake_Map::SHALLOW);
  Landscape lower;
  Build(lower, Basin);
  lower.Lakes().Add_Lake(Centre(2), -0.01f, Centre(2));
  lower.Lakes().Rebuild();
  EXPECT_FALSE(Lake_Map::Entry_Has_Water(lower.Lakes().Get_Tile_Entry(2, 2)));
}

// The ground is 10 up to x = 2 and 0 beyond. The seed's tile (2, 2) is therefore dry on its left
// edge and wet on its right, and the flood stays there although the tiles at x = 3 lie 5 under the
// level.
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

  // Here no corner is dry, so it is column 0 alone that keeps the flood from spreading.
  Landscape flat;
  Build(flat, [](uint32_t, uint32_t) { return 0.0f; });
  flat.Lakes().Add_Lake(Centre(0), 1.0f, Centre(2));
  flat.Lakes().Rebuild();
  EXPECT_TRUE(Lake_Map::Entry_Has_Water(flat.Lakes().Get_Tile_Entry(0, 2)));
  EXPECT_FALSE(Lake_Map::Entry_Has_Water(flat.Lakes().Get_Tile_Entry(1, 2)));
  EXPECT_FALSE(Lake_Map::Entry_Has_Water(flat.Lakes().Get_Tile_Entry(0, 3)));
}

// Both seeds lie in the same basin and the second has the higher level, 8 against 5. Its index, 1,
// must replace index 0 on every tile that has water.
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
      // The tile's own water bits are masked in on both sides, because they differ between full
      // and partly covered tiles. What remains to be compared is the index.
      EXPECT_EQ(landscape.Lakes().Get_Tile_Entry(x, z), (landscape.Lakes().Get_Tile_Entry(x, z) & WATER) | 1);
      EXPECT_EQ(landscape.Lakes().Get_Lake(x, z)->level, 8.0f);
    }
  }
  EXPECT_EQ(landscape.Lakes().Classify_Tile(2, 2), Lake_Map::DEEP);
  // DRY here does not mean an entry without water: three corners of (1, 1) stand at 10, above the
  // level of 8, and that settles the class.
  EXPECT_EQ(landscape.Lakes().Classify_Tile(1, 1), Lake_Map::DRY);
}

// One corner is enough to decide. The dip is 2 deep and makes the four tiles around it DEEP, the
// knoll stands out of the water and makes its tiles DRY, and the others, 1 deep at each corner,
// are SHALLOW. Column 6 is read as the last tile, while -1 is off the grid and DRY.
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

// The three heights give a point above the water, one 2 deep and one 6 deep. Shades run over 70
// steps from 210 down to 140, so at 2 deep, with a about 0.12, the result is 210 - 70 * 0.12 =
// 201.6, expected as 202.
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
    // The top byte, the alpha, is 230 at each depth tried; only the grey changes.
    EXPECT_EQ(colour >> 24, 230u);
    return colour & 0xFF;
  };
  EXPECT_EQ(grey(5, 5), 210u);
  EXPECT_EQ(grey(1, 1), 140u);
  // Two deep: a = (3 / 7)^2.5.
  EXPECT_EQ(grey(0, 0), 202u);
}

// Lake 0 at level 5 in the basin: tiles (1..3, 1..3) wet, only (2, 2) full.
void Basin_Lake(Landscape &landscape) {
  Build(landscape, Basin);
  landscape.Lakes().Add_Lake(Centre(2), 5.0f, Centre(2));
  landscape.Lakes().Rebuild();
}

// Tile_span is indexed by the grid's own row numbers, so empty entries fill the places before
// firstRow. Spans(4, {all, all}) holds six entries, of which rows 4 and 5 count.
Tile_span Spans(const uint32_t firstRow, const std::vector<Tile_span_entry> &rows) {
  Tile_span spans;
  spans.firstRow = firstRow;
  spans.rowCount = static_cast<uint32_t>(rows.size());
  spans.spans.assign(firstRow, Tile_span_entry{});
  spans.spans.insert(spans.spans.end(), rows.begin(), rows.end());
  return spans;
}

TEST(Lake_Map, Filtered_Spans_Run_From_The_First_To_The_Last_Tile_With_Water_Or_Not_Full) {
  Landscape landscape;
  Basin_Lake(landscape);
  // A start and a length, not a start and an end: tiles 0 to 5.
  const Tile_span_entry all = {0, 6};
  struct Case {
    const char *what;
    Tile_span in;
    bool notFull;
    bool any;
    uint32_t firstRow;
    std::vector<Tile_span_entry> rows;  // from firstRow on
  };
  // With notFull false a row shrinks to the stretch that has water: {0, 2} covers tiles 0 and 1,
  // of which only 1 is wet, giving {1, 1}. With notFull true dry tiles count as well, so {4, 10}
  // is cut at the grid's side to tiles 4 and 5. A full tile between two others stays in, since a
  // span has no gaps.
  const Case cases[] = {
      {"water in every row", Spans(0, {all, all, all, all, all, all}), false, true, 1, {{1, 3}, {1, 3}, {1, 3}}},
      {"dry rows only", Spans(4, {all, all}), false, false, 0, {}},
      {"a row empty in between", Spans(1, {{0, 2}, {0, 0}, {3, 3}}), false, true, 1, {{1, 1}, {0, 0}, {3, 1}}},
      {"only the full tile", Spans(2, {{2, 1}}), true, false, 0, {}},
      {"not full round a full tile", Spans(2, {{1, 3}}), true, true, 2, {{1, 3}}},
      {"a span past the grid's side", Spans(2, {{4, 10}}), true, true, 2, {{4, 2}}},
  };
  for (const Case &c : cases) {
    Tile_span out;
    EXPECT_EQ(landscape.Lakes().Filter_Spans(c.in, out, c.notFull), c.any) << c.what;
    EXPECT_EQ(out.rowCount, c.rows.size()) << c.what;
    // With nothing found only the row count of 0 is checked; the rest of out is not compared.
    if (!c.any) {
      continue;
    }
    EXPECT_EQ(out.firstRow, c.firstRow) << c.what;
    for (size_t i = 0; i < c.rows.size(); i++) {
      EXPECT_EQ(out.spans[c.firstRow + i].start, c.rows[i].start) << c.what << " " << i;
      EXPECT_EQ(out.spans[c.firstRow + i].length, c.rows[i].length) << c.what << " " << i;
    }
  }
}

TEST(Lake_Map, Water_Corners_Show_More_Surface_Where_Deeper_And_Fog_The_Ground_Seen_Through_It) {
  Landscape landscape;
  Basin_Lake(landscape);
  // Makes corner (3, 2) seen. The corners left unseen show the depth colour at 0.4 of its
  // strength: 4, 44, 60 instead of 10, 110, 150.
  landscape.Set_Fog_Shade(3, 2, 255);
  std::array<Lake_Map::Corner_Colours, 4> colours{};
  const float eye[3] = {12.5f, 25.0f, 10.0f};
  // Corner (2, 2) lies 5 deep: c = 0.6. Its ground is 25.12 from the eye,
  // 20 of which lie above the water: fogged at 20.10.
  struct Case {
    Lake_Map::Fog_Range fog;
    uint32_t alpha;
  };
  // Each range is the distance where sight ends and a factor per unit. At 20.10 the first gives
  // (40 - 20.10) / 30 = 0.663, times 255 is 169; the second falls below 0 and the third above 1,
  // and both are clamped.
  const Case cases[] = {{{40.0f, 1.0f / 30.0f}, 169}, {{10.0f, 1.0f}, 0}, {{40.0f, 1.0f}, 255}};
  for (const Case &c : cases) {
    ASSERT_TRUE(landscape.Lakes().Water_Corner_Colours(2, 2, eye, c.fog, colours));
    // 0x99 is 153, which is 0.6 * 255.
    EXPECT_EQ(colours[0].surface, 0x99808080u);
    EXPECT_EQ(colours[0].depth, c.alpha << 24 | 4u << 16 | 44u << 8 | 60u) << "unseen: darkest";
  }
  // The four colours belong to corners (x, z) and (x + 1, z) at 0 and 1, and (x + 1, z + 1) at 3.
  EXPECT_EQ(colours[1].depth & 0xFFFFFF, 10u << 16 | 110u << 8 | 150u) << "corner (3, 2) is seen";
  // Corner (3, 3) of tile (3, 3) is 5 deep, (4, 4) is 5 above the water.
  ASSERT_TRUE(landscape.Lakes().Water_Corner_Colours(3, 3, eye, cases[0].fog, colours));
  EXPECT_EQ(colours[3].surface >> 24, 102u) << "c = 0.4 above the water";

  // An eye down at a corner's ground would divide by nothing: it takes the
  // whole distance, 20 here.
  const float low[3] = {10.0f, 0.0f, 30.0f};
  ASSERT_TRUE(landscape.Lakes().Water_Corner_Colours(2, 2, low, {40.0f, 1.0f / 40.0f}, colours));
  // (40 - 20) / 40 = 0.5, and half of 255 is expected as 128.
  EXPECT_EQ(colours[0].depth >> 24, 128u);

  Landscape dry;
  Build(dry, Basin);
  EXPECT_FALSE(dry.Lakes().Water_Corner_Colours(2, 2, eye, cases[0].fog, colours)) << "no lake";
  EXPECT_FALSE(landscape.Lakes().Water_Corner_Colours(6, 0, eye, cases[0].fog, colours)) << "off the grid";
}

TEST(Lake_Map, A_Seed_Read_After_Its_Landscape_Exists_Floods_At_Once_And_Placing_Again_Adds_No_Lakes) {
  Landscape landscape;
  Build(landscape, Basin);
  Lake_Seed_List seeds;
  Map_Box_Log boxes(false);
  seeds.Add(Centre(2), 5.0f, Centre(2), boxes);
  seeds.Place_All(landscape);
  // The second call finds the seed already placed and must not give the landscape a second copy of
  // the lake.
  seeds.Place_All(landscape);
  EXPECT_EQ(landscape.Lakes().Lake_Count(), 1u) << "the same map built twice";
  // No Place_All follows: the list floods the landscape from within Add.
  ASSERT_TRUE(seeds.Add(Centre(3), 8.0f, Centre(3), boxes));
  EXPECT_TRUE(seeds.Seeds()[1].placed);
  EXPECT_EQ(landscape.Lakes().Lake_Count(), 2u);
  EXPECT_EQ(landscape.Lakes().Get_Lake(2, 2)->level, 8.0f);
  // The corner is now 8 deep, and the shade goes no darker than it is at 6.
  EXPECT_EQ(landscape.Water_Colour(2, 2) & 0xFF, 140u) << "shaded as deep under the new lake";
}

}  // namespace

}  // namespace lake_map_test
