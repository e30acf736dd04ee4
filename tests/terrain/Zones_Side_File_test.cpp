/*
 * Checks how reading a scenario also reads the terrain zones from a text file beside it. SetUp
 * writes the texture database, the terrain and the scenario, and a test adds a zones file before
 * it calls Read, which mounts the files. Zones end up in the scenario data, and complaints in the
 * box log. The last test leaves the side data out and follows the fog colour to the rasteriser.
 */
#include "platform/Registry.h"
#include "terrain/Editor_Zone_Set.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Read_Scenario_File.h"
#include "terrain/Scenario_Data.h"
#include "terrain/Texture_File_List.h"
#include "terrain/editor_texture_group_manager.h"
#include "tests/terrain/Map_Fixture.h"
#include "tests/v/Recording_Rasteriser_driver.h"
#include "tests/v/Test_services.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

namespace zones_side_file_test {

namespace {

using Tile = Editor_Zone_Set::Tile;

// A 6 x 5 map with an edge of 1: its play area is 4 x 3 tiles.
class Zones_Side_File : public Map_Fixture {
 protected:
  // No zones file is written here and no scenario line names one, so each test decides whether it
  // exists.
  void SetUp() override {
    Write("Maps/Test/Test.tdb", std::string("TEXTURE_GROUP Grass 0 -1\nTEXTURE grass.pcx 0 0 64 64 1\n"
                                            "END_TEXTURE\nEND_GROUP\n"));
    std::string terrain;
    // One line for each of the 6 x 5 tiles, edge included.
    for (int i = 0; i < 30; i++) {
      terrain += "X 0 Z 0 GROUP [Grass] ID 1 ROT 0 FLIP1 0 FLIP2 0\n";
    }
    Write("Maps/Test/Test.ter", terrain);
    Write("Maps/Test/Test.scn", std::string("SCENARIO_VERSION 3\nSCENARIO_DIMENSIONS 6 5\nSCENARIO_EDGE_WIDTH 1\n"
                                            "SCENARIO_TEXTURE_DATABASE \"Maps\\Test\\Test.tdb\"\n"
                                            "SCENARIO_TERRAIN \"Maps\\Test\\Test.ter\"\n"
                                            "SCENARIO_FOG_COLOUR 300 20 30\n"));
  }

  // Mounts the files, so a test writes its zones file first. The rasteriser may be null, as in the
  // tests that look only at zones.
  bool Read(const bool withSideData, Rasteriser_driver *rasteriser = nullptr) {
    Mount();
    return Read_Scenario_File(data, "Maps\\Test\\Test.scn", database, files, boxes, nullptr, rasteriser,
                              withSideData);
  }

  Scenario_Data data;
  editor_texture_group_manager database;
  Texture_File_List files;
  Map_Box_Log boxes{false};
};

TEST_F(Zones_Side_File, Are_Read_Into_Grid_Tiles_Counted_From_The_Bottom_Row_Of_The_Play_Area) {
  // Playable x runs 0 to 3 and z 0 to 2: the last of each is taken, one
  // further is not. A tile named twice is taken once; a second
  // TERRAIN_ZONE line of a known name goes on with that zone.
  Write("Maps/Test/Test_zones.txt",
        std::string("TERRAIN_ZONE 7 \"Ford\"\nTILES 5 0 0 3 2 4 0 0 3 0 0\nEND_TERRAIN_ZONE\n"
                    "TERRAIN_ZONE 8 \"Hill\"\nNAME \"High hill\"\nTILES 1 1 1\nEND_TERRAIN_ZONE\n"
                    "TILES 1 2 2\nTERRAIN_ZONE 9 \"Ford\"\nTILES 1 1 0\nEND_TERRAIN_ZONE\n"));
  // Tile (0, 0) becomes (1, 3) and (3, 2) becomes (4, 1). The repeated (0, 0) is dropped without a
  // box. The TILES line between two zones belongs to none and is passed over silently.
  ASSERT_TRUE(Read(true));
  ASSERT_NE(data.zoneSet, nullptr);
  const std::vector<Editor_Zone_Set::Zone> &zones = data.zoneSet->Zones();
  // Three TERRAIN_ZONE lines make two zones: the second Ford adds (2, 3) to the first, whose id
  // stays 7 rather than 9.
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].id, 7);
  EXPECT_EQ(zones[0].name, "Ford");
  // Grid tile (1 + x, 5 - 1 - (1 + z)).
  EXPECT_EQ(zones[0].tiles, (std::vector<Tile>{{1, 3}, {4, 1}, {2, 3}}));
  // The NAME line replaces the name given on the TERRAIN_ZONE line.
  EXPECT_EQ(zones[1].name, "High hill");
  EXPECT_EQ(zones[1].tiles, (std::vector<Tile>{{2, 2}}));
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].title, "TERRAIN ZONE LOAD ERROR");
  EXPECT_EQ(boxes.Boxes()[0].text, "tile 4,0 in zone \"Ford\" is outside terrain extents 0-3,0-2, discarding");
  EXPECT_EQ(boxes.Boxes()[1].text, "tile 0,3 in zone \"Ford\" is outside terrain extents 0-3,0-2, discarding");
}

// The huge count yields just the two pairs present: (1, 1) becomes (2, 2), and (-1, 0) gets a box.
// A count of 1 with no pair after it adds nothing, shows no box and takes nothing from the next
// line.
TEST_F(Zones_Side_File, A_Count_Beyond_The_Pairs_On_Its_Line_Stops_With_The_Line) {
  Write("Maps/Test/Test_zones.txt",
        std::string("TERRAIN_ZONE 1 \"Bog\"\nTILES 2147483647 1 1 -1 0\nTILES 1\nEND_TERRAIN_ZONE\n"));
  ASSERT_TRUE(Read(true));
  ASSERT_EQ(data.zoneSet->Zones().size(), 1u);
  EXPECT_EQ(data.zoneSet->Zones()[0].tiles, (std::vector<Tile>{{2, 2}}));
  ASSERT_EQ(boxes.Boxes().size(), 1u) << "only the negative column";
}

// The zone set exists but is empty here, unlike a read without side data, which leaves it null.
TEST_F(Zones_Side_File, A_Missing_Zones_File_Shows_A_Box_And_The_Map_Still_Loads) {
  ASSERT_TRUE(Read(true));
  EXPECT_TRUE(data.zoneSet->Zones().empty());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            "failed to open terrain zone file \"Maps\\Test\\Test_zones.txt\"\nthis isn't fatal, press ok to continue");
}

TEST_F(Zones_Side_File, Without_Side_Data_Are_Not_Read_And_The_Fog_Colour_Goes_To_The_Rasteriser) {
  platform::Registry registry;
  Engine_options options(registry);
  Test_services services;
  Display_system display(options, services);
  Recording_Rasteriser_driver driver(&display, options, true, 640, 480);
  ASSERT_TRUE(Read(false, &driver));
  EXPECT_EQ(data.zoneSet, nullptr);
  EXPECT_TRUE(boxes.Boxes().empty()) << "the missing zones file is not even looked for";
  // The scenario's red of 300 keeps 300 - 256 = 44, or 0x2C; 20 and 30 fit and become 0x14 and
  // 0x1E.
  EXPECT_EQ(driver.get_fog_colour(), Colour(0x002C141Eu)) << "the low 8 bits of each channel";
}

}  // namespace

}  // namespace zones_side_file_test
