/*
 * Checks how landscape tiles are grouped into numbered regions, once by terrain and once by where
 * a reference walker can go. Landscapes are drawn as lines of characters, with the last line as
 * row 0, and both maps are shared instances that the tests must empty again. The first fixture
 * mostly builds the terrain map directly from hand-made terrains. The second loads a game set and
 * lets the landscape trigger both maps, so that walkers decide what is passable. Other tests cover
 * how the maps follow a landscape being taken on, destroyed, or used before installation.
 */
#include "core/Diagnostic_Trace.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Terrain_Blueprint.h"
#include "orders/Passable_Region_Map.h"
#include "orders/Region_Maps.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "terrain/Landscape_Tile_Keeper.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace region_map_test {

namespace {

class Region_Map_Test : public ::testing::Test {
 protected:
  // The maps outlive the fixture, while the landscape is destroyed after this call. Clearing them
  // here keeps them from holding tiles that are gone and lets the next test start empty.
  void TearDown() override {
    Terrain_Region_Map::Instance().Clear();
    Passable_Region_Map::Instance().Clear();
  }

  // Builds only the terrain map. A second call in the same test destroys the earlier landscape, so
  // tile pointers and regions taken from it must not be used afterwards.
  const Terrain_Region_Map &Build(const std::vector<std::string> &lines) {
    landscape = std::make_unique<Drawn_Landscape>(lines, terrains);
    Terrain_Region_Map::Instance().Build(*landscape);
    return Terrain_Region_Map::Instance();
  }
  int32_t Id(const int32_t column, const int32_t row) const {
    return Terrain_Region_Map::Instance().Region_Id_Of_Tile(column, row);
  }
  // Follows the pointer without a check, so the tile must belong to a region; an id that names
  // none gives null.
  const Tile_Region &Region(const int32_t column, const int32_t row) const {
    return *Terrain_Region_Map::Instance().Region_By_Id(Id(column, row));
  }

  // Members are destroyed in reverse order, so the landscape goes before the terrains its tiles
  // refer to. Keep it declared last.
  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  Drawn_Terrains terrains{&grass, &dirt, &rock, &water, &shallow};
  std::unique_ptr<Drawn_Landscape> landscape;
};

TEST_F(Region_Map_Test, RegionsNeverReachAcrossTheThousandColumnBlockBorder) {
  std::vector<std::string> lines(3, std::string(1200, '.'));
  // The end of the fill is exclusive, so the lake covers columns 990 to 1009, ten on each side of
  // the border at 1000.
  std::fill(lines[1].begin() + 990, lines[1].begin() + 1010, '~');
  const Terrain_Region_Map &map = Build(lines);
  EXPECT_EQ(map.Block_Width(), 1000);
  EXPECT_EQ(map.Block_Height(), 3);
  EXPECT_EQ(Id(990, 1), Id(999, 1));
  EXPECT_NE(Id(999, 1), Id(1000, 1));
  EXPECT_EQ(Id(1000, 1), Id(1009, 1));
  // Row 0 is unbroken grass, yet it is split too: the border separates regions whatever the
  // terrain.
  EXPECT_NE(Id(0, 0), Id(1199, 0));
  EXPECT_EQ(Region(999, 1).tileCount, 10.0f);
  // The two halves of the lake still know each other as neighbours.
  EXPECT_EQ(Region(999, 1).neighbours.count(Id(1000, 1)), 1u);
}

// The right arm is labelled on its own until the top row joins the arms;
// both then hold four tiles, and the tile being examined keeps its id.
TEST_F(Region_Map_Test, EqualRegionsMergeIntoTheExaminedTilesRegion) {
  const Terrain_Region_Map &map = Build({
      "....",
      ".##.",
      ".##.",
  });
  EXPECT_EQ(Id(0, 0), 1);
  EXPECT_EQ(Id(3, 0), 1);
  EXPECT_EQ(Id(1, 0), 2);
  // The id given up in the merge must answer null and not point at an emptied record.
  EXPECT_EQ(map.Region_By_Id(3), nullptr);
  const Tile_Region &grass = Region(0, 0);
  // Four tiles from the top row and two from each arm make 8.
  EXPECT_EQ(grass.tileCount, 8.0f);
  EXPECT_EQ(grass.firstTile, landscape->Get_Tile(0, 0));
  EXPECT_EQ(grass.lastTile, landscape->Get_Tile(3, 2));
  // Comparing unrelated pointers with < has no guaranteed order, while std::less gives a total
  // one, so the sorted tile list has to be checked with it.
  EXPECT_TRUE(std::is_sorted(grass.tiles.begin(), grass.tiles.end(), std::less<Landscape_Tile *>()));
}

TEST_F(Region_Map_Test, RegionTotalsNameTheMiddleTileAsRepresentative) {
  Build({"#####", ".....", "#####"});
  const Tile_Region &row = Region(0, 1);
  EXPECT_EQ(row.tileCount, 5.0f);
  // For columns 0 to 4 the middle is 2, in the only row the region has.
  EXPECT_EQ(row.representativeTile, landscape->Get_Tile(2, 1));
  EXPECT_EQ(row.representativeColumn, 2.0f);
  EXPECT_EQ(row.representativeRow, 1.0f);
}

// A tile is listed once for each tile of the other region it touches,
// straight or across an open corner.
TEST_F(Region_Map_Test, NeighbourListsHoldATileOncePerTouchingTile) {
  Build({":::", "..."});
  const Tile_Region &grass = Region(0, 0);
  ASSERT_EQ(grass.neighbours.size(), 1u);
  const std::vector<Landscape_Tile *> &border = grass.neighbours.at(Id(0, 1));
  // The end tiles of the grass row touch two dirt tiles each and the middle one touches three, so
  // 2 + 3 + 2 = 7. Removing duplicates from this list would change its meaning.
  EXPECT_EQ(border.size(), 7u);
  EXPECT_EQ(std::count(border.begin(), border.end(), landscape->Get_Tile(1, 0)), 3);
}

TEST_F(Region_Map_Test, RegionsMeetingAtACornerAreNeighboursOnlyWhenTheCornerIsOpen) {
  struct Case {
    char corner;
    bool listed;
  };
  // Grass and dirt meet only diagonally, with the same kind of tile on both other corners. Rock
  // leaves the corner open and a steep tile closes it, so slope decides here and not whether
  // anyone can walk on rock.
  for (const Case entry : {Case{'#', true}, Case{'^', false}}) {
    SCOPED_TRACE(entry.corner);
    // The character is made into a string first; adding a char to a literal would move a pointer
    // instead of joining text.
    const std::string top = std::string(1, entry.corner) + ":";
    const std::string bottom = std::string(".") + entry.corner;
    Build({top, bottom});
    EXPECT_EQ(Region(0, 0).neighbours.count(Id(1, 1)), entry.listed ? 1u : 0u);
    EXPECT_EQ(Region(1, 1).neighbours.count(Id(0, 0)), entry.listed ? 1u : 0u);
  }
}

TEST_F(Region_Map_Test, SteepTilesAndWhatOnlyTheyReachAreBlocked) {
  Build({
      ":......",
      ".^...^.",
      ".....^.",
      "....^:^",
      ".....^.",
  });
  // Row 0 is the bottom line of the drawing, so row 3 is the second line from the top.
  const Tile_Region &lone = Region(1, 3);
  EXPECT_EQ(lone.blocked, 1);
  EXPECT_EQ(lone.tileCount, 1.0f);
  // The link runs one way: the steep region lists the grass, but the grass does not list it, so a
  // search over neighbours cannot step onto the slope.
  EXPECT_EQ(lone.neighbours.count(Id(0, 0)), 1u);
  EXPECT_EQ(Region(0, 0).blocked, 0);
  EXPECT_EQ(Region(0, 0).neighbours.count(Id(1, 3)), 0u);
  EXPECT_EQ(Region(0, 0).neighbours.count(Id(0, 4)), 1u);
  // The dirt tile's only neighbours are steep.
  EXPECT_EQ(Region(5, 1).blocked, 1);
  EXPECT_TRUE(Region(5, 1).neighbours.empty());

  Build({"...", "..."});
  // One flat region that fills the whole map is blocked as well, because it has no neighbours, not
  // because of any slope.
  EXPECT_EQ(Region(0, 0).blocked, 1);
  EXPECT_TRUE(Region(0, 0).neighbours.empty());
}

TEST_F(Region_Map_Test, WaterRegionsAreListedInIdOrder) {
  const Terrain_Region_Map &map = Build({
      "~~..==",
      "......",
      "..~~..",
  });
  // Shallow water counts as water here. Ids grow from row 0 upwards, so the pond in the bottom
  // line comes before the two in the top line.
  ASSERT_EQ(map.Water_Regions().size(), 3u);
  EXPECT_EQ(map.Water_Regions()[0], &Region(2, 0));
  EXPECT_EQ(map.Water_Regions()[1], &Region(0, 2));
  EXPECT_EQ(map.Water_Regions()[2], &Region(4, 2));
  EXPECT_FALSE(map.Is_Dry_Steep_Tile(*landscape->Get_Tile(0, 2)));
}

TEST_F(Region_Map_Test, PositionsOffTheGridHaveNoRegion) {
  const Terrain_Region_Map &map = Build({"..", ".."});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    float z;
    bool inside;
  };
  // Two tiles of 5 units make a grid from 0 up to, but not including, 10. NaN needs its own cases
  // because every ordered comparison with it is false, so a check that only looks for values
  // outside the grid would let it in.
  const Case cases[] = {
      {0.0f, 0.0f, true},     {-0.01f, 0.0f, false}, {0.0f, -0.01f, false}, {9.99f, 9.99f, true},
      {10.0f, 5.0f, false},   {5.0f, 10.0f, false},  {nan, 1.0f, false},    {1.0f, nan, false},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(testing::Message() << entry.x << ", " << entry.z);
    // Real ids start at 1 and a position without a region gives -1, so a value above zero means
    // the position was found.
    EXPECT_EQ(map.Region_At(entry.x, entry.z) > 0, entry.inside);
    EXPECT_EQ(map.Region_Record_At(entry.x, entry.z) != nullptr, entry.inside);
  }
}

TEST_F(Region_Map_Test, TheMapsFollowTheLandscapeThatTheLevelTakesOn) {
  landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>{".~", ".."}, terrains);
  // No Build is called: taking on the water terrain is what makes both installed maps build
  // themselves.
  landscape->Take_Water_Terrain_From_Lakes();
  EXPECT_EQ(Terrain_Region_Map::Instance().Regions().size(), 2u);
  EXPECT_EQ(Passable_Region_Map::Instance().Regions().size(), 2u);
  // Destroying the landscape must empty both maps, or the lookups below would reach tiles that no
  // longer exist.
  landscape.reset();
  const Terrain_Region_Map &map = Terrain_Region_Map::Instance();
  EXPECT_TRUE(map.Regions().empty());
  EXPECT_TRUE(Passable_Region_Map::Instance().Regions().empty());
  EXPECT_EQ(map.Region_At(1.0f, 1.0f), -1);
  EXPECT_EQ(map.Block_Width(), 1000);
  EXPECT_EQ(map.Columns(), 0);
}

// The maps follow a landscape only once installed; a level taking its
// landscape on before that says so.
TEST_F(Region_Map_Test, UninstalledMapsStayEmptyWithAWarningUntilInstalled) {
  Landscape_Tile_Keeper::Leave(Passable_Region_Map::Instance());
  Landscape_Tile_Keeper::Leave(Terrain_Region_Map::Instance());
  struct Reinstall {
    // Puts the maps back however the test ends, since later tests count on them. It runs after the
    // explicit call below as well, so installing twice has to be harmless.
    ~Reinstall() { Install_Region_Maps(); }
  } reinstall;
  std::vector<std::string> traces;
  // The sink writes into a local vector by reference, so the previous sink must be restored before
  // that vector goes away.
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
  const auto warnings = [&traces] {
    return std::count_if(traces.begin(), traces.end(),
                         [](const std::string &text) { return text.find("no tile keeper") != std::string::npos; });
  };
  landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>{".~", ".."}, terrains);
  landscape->Take_Water_Terrain_From_Lakes();
  // There is one warning for the landscape, not one for each map that was taken out.
  EXPECT_EQ(warnings(), 1);
  EXPECT_TRUE(Terrain_Region_Map::Instance().Regions().empty());
  EXPECT_TRUE(Passable_Region_Map::Instance().Regions().empty());

  Install_Region_Maps();
  landscape->Take_Water_Terrain_From_Lakes();
  Set_Diagnostic_Sink(previous);
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(Terrain_Region_Map::Instance().Regions().size(), 2u);
  EXPECT_EQ(Passable_Region_Map::Instance().Regions().size(), 2u);
}

// The walkers of a small game set: "Peasant" keeps to grass and dirt,
// "Archer" also wades.
class Region_Map_Game_Set_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Walkers.gsf", R"(VERSION 3.1
TERRAIN "Grass"
END_TERRAIN
TERRAIN "Dirt"
END_TERRAIN
TERRAIN "Rock"
END_TERRAIN
TERRAIN "Water"
END_TERRAIN
TERRAIN "Shallow Water"
END_TERRAIN
CHARACTER "Peasant"
	CAN_TRAVERSE "Grass"
	CAN_TRAVERSE "Dirt"
END_CHARACTER
CHARACTER "Archer"
	CAN_TRAVERSE "Grass"
	CAN_TRAVERSE "Shallow Water"
END_CHARACTER
)");
    // This set has no characters, dirt or shallow water, so a landscape laid with it may be drawn
    // with grass, rock and water only.
    Write_Game_Set_File("Nobody.gsf", "VERSION 3.1\nTERRAIN \"Grass\"\nEND_TERRAIN\nTERRAIN \"Rock\"\nEND_TERRAIN\n"
                                      "TERRAIN \"Water\"\nEND_TERRAIN\n");
  }
  void TearDown() override {
    Terrain_Region_Map::Instance().Clear();
    Passable_Region_Map::Instance().Clear();
    // The tiles refer to terrains of the loaded game set, so the landscape goes before the base
    // fixture is torn down.
    landscape.reset();
    Game_Set_Test::TearDown();
  }

  // A game set must be loaded first, because the terrains are looked up by name. Taking on the
  // water terrain at the end builds both maps.
  void Lay(const std::vector<std::string> &lines) {
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    terrains.dirt = Terrain_Blueprint::Registry.Find_By_Name("Dirt");
    terrains.rock = Terrain_Blueprint::Registry.Find_By_Name("Rock");
    terrains.water = Terrain_Blueprint::Registry.Find_By_Name("Water");
    terrains.shallowWater = Terrain_Blueprint::Registry.Find_By_Name("Shallow Water");
    landscape = std::make_unique<Drawn_Landscape>(lines, terrains);
    landscape->Take_Water_Terrain_From_Lakes();
  }
  static int32_t Passable_Id(const int32_t column, const int32_t row) {
    // Asks at the centre of the tile, away from its borders: column 2, row 1 becomes (12.5, 7.5).
    return Passable_Region_Map::Instance().Region_At(column * 5.0f + 2.5f, row * 5.0f + 2.5f);
  }

  std::unique_ptr<Drawn_Landscape> landscape;
};

TEST_F(Region_Map_Game_Set_Test, PassableRegionsFollowThePeasantAndTheShoreMaskTheArcher) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Walkers.gsf"))) << Game_Set::Get_Load_Error();
  Lay({":#~", "..="});
  const Passable_Region_Map &passable = Passable_Region_Map::Instance();
  // The peasant walks on both grass and dirt, so these join into one passable region although the
  // terrain map would keep them apart.
  EXPECT_EQ(Passable_Id(0, 0), Passable_Id(0, 1));
  EXPECT_EQ(Passable_Id(0, 0), Passable_Id(1, 0));
  EXPECT_NE(Passable_Id(1, 1), Passable_Id(0, 0));
  // Shallow water is no "Water", yet the peasant cannot wade it.
  EXPECT_NE(Passable_Id(2, 0), Passable_Id(0, 0));
  // The peasant can enter neither water nor shallow water, yet the two stay separate regions.
  EXPECT_NE(Passable_Id(2, 1), Passable_Id(2, 0));
  EXPECT_EQ(passable.Region_By_Id(Passable_Id(1, 1))->blocked, 1);
  EXPECT_EQ(passable.Region_By_Id(Passable_Id(0, 0))->blocked, 0);

  // The expected mask is exactly the archer's. Dirt is absent although the peasant crosses it, so
  // the masks of all walkers are not simply added together.
  const uint64_t wading = Terrain_Blueprint::Registry.Find_By_Name("Grass")->Get_Mask() |
                          Terrain_Blueprint::Registry.Find_By_Name("Shallow Water")->Get_Mask();
  EXPECT_EQ(Terrain_Region_Map::Instance().Shore_Terrain_Mask(), wading);
}

TEST_F(Region_Map_Game_Set_Test, WithoutAPeasantOnlyWaterSetsRegionsApartWithOneWarning) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Nobody.gsf"))) << Game_Set::Get_Load_Error();
  std::vector<std::string> traces;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
  Lay({".#~", "..."});
  Set_Diagnostic_Sink(previous);
  // Every trace is counted, so both maps together may give only one message.
  EXPECT_EQ(traces.size(), 1u);
  // With no walker to ask, rock joins the grass in one region and only water is set apart.
  EXPECT_EQ(Passable_Id(0, 0), Passable_Id(1, 1));
  EXPECT_NE(Passable_Id(2, 1), Passable_Id(0, 0));
  EXPECT_EQ(Passable_Region_Map::Instance().Reference_Blueprint(), nullptr);
  EXPECT_EQ(Terrain_Region_Map::Instance().Shore_Terrain_Mask(), 0u);
}

}  // namespace

}  // namespace region_map_test
