/*
 * Checks how a scenario text and the files it names become Scenario_Data, and which faults stop
 * the load. The fixture writes a small texture database and terrain file, Scenario composes the
 * text, and Read stores it, mounts the folder on first use and runs the loader. Results are
 * checked in the data, the texture groups and the logged boxes. Since the members last through a
 * test, loops over cases put a fresh Scenario_Data in place before a new load, and a fresh box log
 * where boxes are compared.
 */
#include "terrain/Map_Box_Log.h"
#include "terrain/Read_Scenario_File.h"
#include "terrain/Scenario_Data.h"
#include "terrain/Texture_File_List.h"
#include "terrain/editor_texture_group_manager.h"
#include "tests/terrain/Map_Fixture.h"

namespace scenario_file_test {

namespace {

const char *const DATABASE =
    "TEXTURE_GROUP Grass 0 -1\nTEXTURE grass.pcx 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n"
    "TEXTURE_GROUP Dirt 0 -1\nTEXTURE dirt.pcx 0 0 64 64 1\nEND_TEXTURE\nEND_GROUP\n";

// X and Z are 0 in every line: a tile's place comes from the order of the lines, not from these
// fields.
std::string Terrain_Line(const std::string &group, const int32_t id, const int32_t rotation = 0) {
  return "X 0 Z 0 GROUP [" + group + "] ID " + std::to_string(id) + " ROT " + std::to_string(rotation) +
         " FLIP1 1 FLIP2 0\n";
}

// A 3 x 2 map; the terrain's first line is Dirt, the rest Grass.
class Scenario_File : public Map_Fixture {
 protected:
  // A map of 3 x 2 tiles takes six lines, one Dirt and five Grass, so a tile's group tells whether
  // it came from the first line.
  void SetUp() override {
    Write("Maps/Test/Test.tdb", std::string(DATABASE));
    std::string terrain = Terrain_Line("Dirt", 1, 3);
    for (int i = 1; i < 6; i++) {
      terrain += Terrain_Line("Grass", 1);
    }
    Write("Maps/Test/Test.ter", terrain);
  }

  // The dimensions stand before the terrain because the terrain file is checked against them when
  // its line is read. Paths are quoted for any version but 2, and extra goes last.
  static std::string Scenario(const std::string &version, const std::string &extra = "",
                              const std::string &dimensions = "3 2") {
    const bool quoted = version != "2";
    const auto path = [&](const std::string &name) { return quoted ? "\"" + name + "\"" : name; };
    return "SCENARIO_VERSION " + version + "\nSCENARIO_DIMENSIONS " + dimensions +
           "\nSCENARIO_TEXTURE_DATABASE " + path("Maps\\Test\\Test.tdb") + "\nSCENARIO_TERRAIN " +
           path("Maps\\Test\\Test.ter") + "\n" + extra;
  }

  // Rewrites Test.scn for each call but mounts once, so a test can call it in a loop. It does not
  // clear data or boxes, which the caller has to replace between cases.
  bool Read(const std::string &text, const std::string &name = "Maps\\Test\\Test.scn") {
    Write("Maps/Test/Test.scn", text);
    if (!mounted) {
      Mount();
    }
    return Read_Scenario_File(data, name, database, files, boxes);
  }

  Scenario_Data data;
  editor_texture_group_manager database;
  Texture_File_List files;
  Map_Box_Log boxes{false};
};

TEST_F(Scenario_File, Reads_Every_Keyword_And_Derives_The_Side_Files) {
  ASSERT_TRUE(Read(Scenario("3",
                            "SCENARIO_HEIGHT_SCALE_FACTOR 0.5\nSCENARIO_SUN_COLOUR 511 128 0\n"
                            "SCENARIO_SUN_VECTOR 1 2 3\nSCENARIO_SKY_TEXTURES_DIRECTORY \"Maps\\Sky A\\\"\n"
                            "SCENARIO_FOG_COLOUR 1 2 3\nSCENARIO_MINIMAP \"Maps\\Test\\Mini map.pcx\"\n"
                            "SCENARIO_EDGE_WIDTH 0\nSCENARIO_LAKE 7.5 2 8.5\nUNKNOWN 1\n")));
  EXPECT_FALSE(data.unread);
  // The text says version 3, but the loaded data holds 4.
  EXPECT_EQ(data.version, 4.0f);
  EXPECT_EQ(data.heightScaleFactor, 0.5f);
  // The colour is packed with its first number in the high byte; 511 does not fit a byte and comes
  // out as 0xFF.
  EXPECT_EQ(data.sunColour, 0xFF8000u);
  EXPECT_EQ(data.sunVector[2], 3.0f);
  EXPECT_EQ(data.fogColour, 0x010203u);
  EXPECT_EQ(data.skyTexturesDirectory, "Maps\\Sky A\\");
  EXPECT_EQ(data.slots[Scenario_Data::MINIMAP].path, "Maps\\Test\\Mini map.pcx");
  EXPECT_EQ(data.slots[Scenario_Data::TERRAIN_FILE].title, "Test");
  EXPECT_EQ(data.slots[Scenario_Data::ZONES_FILE].path, "Maps\\Test\\Test_zones.txt");
  EXPECT_EQ(data.slots[Scenario_Data::MISSION_OBJECTIVES].path, "Maps\\Test\\Test_mission_objectives.pcx");
  ASSERT_EQ(data.lakes.Seeds().size(), 1u);
  EXPECT_EQ(data.lakes.Seeds()[0].level, 2.0f);
  // No heightmap line: the map is flat, without a box.
  EXPECT_EQ(data.heightmap, nullptr);
  // The unknown keyword at the end of the text is passed over as well, without a box or a failed
  // load.
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Scenario_File, The_First_Terrain_Line_Is_Column_0_Of_The_Last_Row) {
  ASSERT_TRUE(Read(Scenario("3")));
  // Rows are 0 and 1, so (0, 1) is the first column of the last row. The record holds a group
  // index, which the database turns back into a name.
  const Terrain_Tile_Record *first = data.terrain->Get_Tile(0, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*database.Group_Name(first->groupIndex), "Dirt");
  EXPECT_EQ(first->rotation, 3);
  EXPECT_EQ(first->flip1, 1);
  EXPECT_EQ(*database.Group_Name(data.terrain->Get_Tile(0, 0)->groupIndex), "Grass");
  // One past the last column, one past the last row and a negative column all give null, not a
  // neighbouring tile.
  EXPECT_EQ(data.terrain->Get_Tile(3, 0), nullptr);
  EXPECT_EQ(data.terrain->Get_Tile(0, 2), nullptr);
  EXPECT_EQ(data.terrain->Get_Tile(-1, 0), nullptr);
}

TEST_F(Scenario_File, Paths_Are_Quoted_From_Version_3_And_Tiles_Are_Read_Only_For_Versions_2_To_4) {
  struct Case {
    const char *version;
    bool tilesRead;
  };
  // Version 4.5 still reads its tiles and 5 does not. The text for version 1 is made from that of
  // version 2, whose paths are unquoted, by replacing the digit at index 17, just after the 17
  // characters of \"SCENARIO_VERSION \".
  const Case cases[] = {{"1", false}, {"2", true}, {"3", true}, {"4", true}, {"4.5", true}, {"5", false}};
  for (const Case &c : cases) {
    data = Scenario_Data();
    // Version 2 reads words: a quoted path there would keep its quotes.
    ASSERT_TRUE(Read(c.version == std::string("1") ? Scenario("2").replace(17, 1, "1") : Scenario(c.version)))
        << c.version;
    EXPECT_EQ(data.slots[Scenario_Data::TERRAIN_FILE].path, "Maps\\Test\\Test.ter");
    // The load succeeds and the tile records exist even when the lines are not read; their texture
    // id is then -1.
    EXPECT_EQ(data.terrain->Get_Tile(0, 1)->textureId, c.tilesRead ? 1 : -1) << c.version;
  }
  data = Scenario_Data();
  // Version 2 keeps the quotes as part of the path, so no such file is found and the load fails.
  EXPECT_FALSE(Read("SCENARIO_VERSION 2\nSCENARIO_DIMENSIONS 3 2\nSCENARIO_TERRAIN \"Maps\\Test\\Test.ter\"\n"));
  EXPECT_EQ(data.slots[Scenario_Data::TERRAIN_FILE].path, "\"Maps\\Test\\Test.ter\"");
}

TEST_F(Scenario_File, Unplayable_Maps_Fail_With_A_Box) {
  struct Case {
    std::string text;
    const char *title;
  };
  // An edge of 1 takes a row from each side, and 2 - 2 * 1 leaves no playable row. A terrain path
  // that is missing, climbs out with \"..\" or is not given at all fails under the terrain title
  // instead.
  const std::vector<Case> cases = {
      {Scenario("3", "", "0 2"), "SCENARIO LOAD ERROR"},
      {Scenario("3", "", "3 32768"), "SCENARIO LOAD ERROR"},
      {Scenario("3", "SCENARIO_EDGE_WIDTH 1\n"), "SCENARIO LOAD ERROR"},
      {Scenario("3", "SCENARIO_EDGE_WIDTH -1\n"), "SCENARIO LOAD ERROR"},
      {"SCENARIO_VERSION 3\nSCENARIO_DIMENSIONS 3 2\nSCENARIO_TERRAIN \"Maps\\Test\\None.ter\"\n", "TERRAIN LOAD ERROR"},
      {"SCENARIO_VERSION 3\nSCENARIO_DIMENSIONS 3 2\nSCENARIO_TERRAIN \"..\\Maps\\Test\\Test.ter\"\n",
       "TERRAIN LOAD ERROR"},
      {"SCENARIO_VERSION 3\nSCENARIO_DIMENSIONS 3 2\n", "TERRAIN LOAD ERROR"},
      {"SCENARIO_VERSION 3\nSCENARIO_DIMENSIONS 3 2\nSCENARIO_TERRAIN \"Maps\\Test\\Long.ter\"\n",
       "TERRAIN LOAD ERROR"},
  };
  // The second line is one character over the limit of 256. The file has 49 + 258 = 307 bytes,
  // more than the 6 * 27 = 162 that six tiles need, so it passes the size check and fails on the
  // line itself.
  Write("Maps/Test/Long.ter", Terrain_Line("Grass", 1) + std::string(257, 'x') + "\n");
  for (const Case &c : cases) {
    data = Scenario_Data();
    boxes = Map_Box_Log(false);
    EXPECT_FALSE(Read(c.text)) << c.text;
    ASSERT_FALSE(boxes.Boxes().empty()) << c.text;
    EXPECT_EQ(boxes.Boxes().back().title, c.title) << c.text;
    EXPECT_TRUE(data.unread);
  }
  // The log still belongs to the last case, the overlong line, and its box has to say which line
  // it was.
  EXPECT_NE(boxes.Boxes().back().text.find("line 2"), std::string::npos);
}

TEST_F(Scenario_File, Dimension_And_Line_Limits_Hold_On_Both_Sides) {
  std::string exactLine = Terrain_Line("Grass", 1);
  // Fills the line with spaces to exactly 256 characters, not counting the newline: 48 of text and
  // 208 spaces, put in before the newline.
  exactLine.insert(exactLine.size() - 1, std::string(256 - (exactLine.size() - 1), ' '));
  Write("Maps/Test/Test.ter", exactLine);
  EXPECT_TRUE(Read(Scenario("3", "SCENARIO_EDGE_WIDTH 0\n", "1 1")));
  data = Scenario_Data();
  // The widest map needs a terrain file with a line for each of its tiles.
  std::string wideTerrain = exactLine;
  for (int32_t tile = 1; tile < 32767; ++tile) {
    wideTerrain += Terrain_Line("Grass", 1);
  }
  Write("Maps/Test/Test.ter", wideTerrain);
  EXPECT_TRUE(Read(Scenario("3", "", "32767 1")));
  // One line is enough for the small maps below: its 257 bytes cover the 9 * 27 = 243 that 3 x 3
  // tiles need, and lines missing after it do not fail the load.
  Write("Maps/Test/Test.ter", exactLine);
  data = Scenario_Data();
  // An edge of 1 leaves 3 - 2 = 1 playable tile each way; the two loads after this one have 2
  // tiles in one direction and so none left.
  EXPECT_TRUE(Read(Scenario("3", "SCENARIO_EDGE_WIDTH 1\n", "3 3")));
  data = Scenario_Data();
  EXPECT_FALSE(Read(Scenario("3", "SCENARIO_EDGE_WIDTH 1\n", "3 2")));
  data = Scenario_Data();
  EXPECT_FALSE(Read(Scenario("3", "SCENARIO_EDGE_WIDTH 1\n", "2 3")));
}

TEST_F(Scenario_File, A_Scenario_That_Does_Not_Open_Fails_The_Load) {
  Mount();
  // The second and third names would lead to the Test.scn written below if \"..\" or a leading
  // backslash were accepted, so they fail for their form and not for want of a file.
  const char *names[] = {"Maps\\Test\\None.scn", "..\\data.pmp\\Maps\\Test\\Test.scn", "\\Maps\\Test\\Test.scn"};
  Write("Maps/Test/Test.scn", Scenario("3"));
  for (const char *name : names) {
    boxes = Map_Box_Log(false);
    EXPECT_FALSE(Read_Scenario_File(data, name, database, files, boxes));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, std::string("failed to open file \"") + name + "\"");
  }
}

TEST_F(Scenario_File, A_33rd_Lake_Is_Ignored_With_A_Box) {
  std::string lakes;
  for (int i = 0; i < 33; i++) {
    lakes += "SCENARIO_LAKE 1 2 3\n";
  }
  ASSERT_TRUE(Read(Scenario("3", lakes)));
  EXPECT_EQ(data.lakes.Seeds().size(), 32u);
  // The first 32 lakes are kept, with indices 0 to 31, and the load still succeeds.
  EXPECT_EQ(data.lakes.Seeds().back().index, 31);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// Heightmap of a 3 x 2 map: 4 x 3 pixels.
class Scenario_Heightmap_Rules : public Scenario_File {};

TEST_F(Scenario_Heightmap_Rules, Images_Are_Resampled_Refused_Or_Replaced_By_Version_Size_And_Format) {
  using namespace bitmap_fixtures;
  const auto ramp = [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(10 * x + y); };
  std::vector<uint8_t> tga = Tga_Header({.imageType = 2, .width = 4, .height = 3});
  // 4 x 3 pixels of 3 bytes each, so the size is right and only the format differs from a
  // palettised heightmap.
  tga.resize(tga.size() + 4 * 3 * 3, 7);
  Write("Maps/Test/Right.pcx", Pcx8(4, 3, ramp));
  Write("Maps/Test/Short.pcx", Pcx8(3, 2, ramp));
  Write("Maps/Test/Wide.pcx", Pcx8(8, 3, ramp));
  Write("Maps/Test/Colour.tga", tga);
  struct Case {
    const char *version;
    const char *file;
    std::vector<std::string> titles;
    bool blank;
  };
  // Version 2 resamples other sizes silently. Version 3 resamples the 3 x 2 image with a notice,
  // but refuses the 8 x 3 and the colour image and puts a blank map in their place. A missing file
  // gives the error box without the notice. The load goes on in every case.
  const Case cases[] = {
      {"3", "Right.pcx", {}, false},
      {"2", "Wide.pcx", {}, false},
      {"2", "Short.pcx", {}, false},
      {"3", "Short.pcx", {"Something you need to know"}, false},
      {"3", "Wide.pcx", {"Something you need to know", "SCENARIO HEIGHTMAP LOAD ERROR"}, true},
      {"3", "Colour.tga", {"Something you need to know", "SCENARIO HEIGHTMAP LOAD ERROR"}, true},
      {"3", "None.pcx", {"SCENARIO HEIGHTMAP LOAD ERROR"}, true},
  };
  for (const Case &c : cases) {
    data = Scenario_Data();
    boxes = Map_Box_Log(false);
    const std::string path = std::string("Maps\\Test\\") + c.file;
    ASSERT_TRUE(Read(Scenario(c.version, std::string("SCENARIO_HEIGHTMAP ") +
                                             (c.version == std::string("2") ? path : "\"" + path + "\"") + "\n")))
        << c.file;
    std::vector<std::string> titles;
    for (const Map_Box_Log::Box &box : boxes.Boxes()) {
      titles.push_back(box.title);
    }
    // Comparing the whole list also catches an extra box or a wrong order.
    EXPECT_EQ(titles, c.titles) << c.version << " " << c.file;
    // Whatever became of the file, the map ends with a palettised image of one pixel per tile
    // corner, 3 + 1 by 2 + 1.
    const Bitmap &image = data.heightmap->Image();
    EXPECT_EQ(image.Get_Width(), 4u);
    EXPECT_EQ(image.Get_Height(), 3u);
    EXPECT_EQ(image.Get_Format().type, Pixel_format::PALETTISED);
    if (c.blank) {
      // The blank image is index 0 even in its last corner, where the ramp would have 10 * 3 + 2 =
      // 32.
      EXPECT_EQ(data.heightmap->Height_Index_At(3, 2), 0);
    }
  }
}

TEST_F(Scenario_Heightmap_Rules, Resampling_Averages_Heights_So_A_Flat_Map_Stays_Flat) {
  struct Case {
    const char *version;
    uint32_t width, height;
    std::function<uint8_t(uint32_t, uint32_t)> pixel;
    std::vector<uint8_t> expected;  // the 4 x 3 heights, row by row
  };
  const auto flat = [](uint32_t, uint32_t) { return uint8_t{20}; };
  const std::vector<uint8_t> allFlat(12, 20);
  // The mean of 10 and 13 is 11.5, which rounds up to 12. In the last case columns 0 and 1 merge
  // into column 0, so each row starts with 200 + y and the rest stays 0. The flat cases shrink and
  // stretch, and 13 x 1 does both at once.
  const Case cases[] = {
      {"2", 7, 5, flat, allFlat},
      {"2", 2, 2, flat, allFlat},
      {"2", 13, 1, flat, allFlat},
      {"3", 3, 2, flat, allFlat},
      // Halving a width of 8: each height is the mean of two, to the nearest index.
      {"2", 8, 3, [](uint32_t x, uint32_t) { return static_cast<uint8_t>(x % 2 == 0 ? 10 : 13); },
       std::vector<uint8_t>(12, 12)},
      {"2", 8, 3, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(x < 2 ? 200 + y : 0); },
       {200, 0, 0, 0, 201, 0, 0, 0, 202, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    data = Scenario_Data();
    // The name stays the same from case to case, so the result depends on the loader reading the
    // file anew.
    Write("Maps/Test/Resampled.pcx", Pcx8(c.width, c.height, c.pixel));
    const std::string path = "Maps\\Test\\Resampled.pcx";
    ASSERT_TRUE(Read(Scenario(c.version, std::string("SCENARIO_HEIGHTMAP ") +
                                             (c.version == std::string("2") ? path : "\"" + path + "\"") + "\n")));
    std::vector<uint8_t> heights;
    for (int64_t y = 0; y < 3; ++y) {
      for (int64_t x = 0; x < 4; ++x) {
        heights.push_back(data.heightmap->Height_Index_At(x, y));
      }
    }
    EXPECT_EQ(heights, c.expected) << c.version << ": " << c.width << " x " << c.height;
  }
}

TEST_F(Scenario_Heightmap_Rules, The_Height_Is_The_Palette_Index_Not_Its_Colour) {
  Write("Maps/Test/Right.pcx", Pcx8(4, 3, [](uint32_t x, uint32_t y) { return static_cast<uint8_t>(10 * x + y); }));
  ASSERT_TRUE(Read(Scenario("3", "SCENARIO_HEIGHTMAP \"Maps\\Test\\Right.pcx\"\n")));
  // Palette entry 21 is (21, 234, 42): the index is what counts.
  EXPECT_EQ(data.heightmap->Height_Index_At(2, 1), 21);
  EXPECT_EQ(data.heightmap->Height_Index_At(3, 2), 32);
  EXPECT_EQ(data.heightmap->Height_Index_At(4, 0), 0);
  EXPECT_EQ(data.heightmap->Height_Index_At(0, -1), 0);
}

}  // namespace

namespace {

// Each tile needs a line of at least 27 bytes, so a file's size bounds the
// tiles it can hold; a map larger than that is refused before anything is
// allocated for it.
TEST_F(Scenario_File, A_Map_Larger_Than_Its_Terrain_File_Can_Hold_Is_Refused_Naming_The_Scenario) {
  // 26 characters and a newline make the 27 bytes a tile needs at least. The text is no valid tile
  // line, yet the load accepts it: here it is the size that counts.
  const std::string line(26, 'x');
  struct Case {
    std::string dimensions;
    std::string shown;
    std::string terrain;
    bool loads;
    // Cases that give no version use 3.
    const char *version = "3";
  };
  // Versions whose tiles are not read still have their records allocated.
  const std::vector<Case> cases = {
      {"2 1", "2 x 1", line + "\n" + line + "\n", true},
      {"2 1", "2 x 1", line + "\n" + line, false},
      {"32767 32767", "32767 x 32767", line + "\n" + line + "\n", false},
      {"2 1", "2 x 1", line + "\n" + line + "\n", true, "5"},
      {"2 1", "2 x 1", line + "\n" + line, false, "5"},
  };
  for (const Case &c : cases) {
    data = Scenario_Data();
    boxes = Map_Box_Log(false);
    Write("Maps/Test/Small.ter", c.terrain);
    // The scenario also names a heightmap that does not exist. That does not fail a load, but it
    // would add its own box if the loader got that far.
    const bool loaded =
        Read(std::string("SCENARIO_VERSION ") + c.version + "\nSCENARIO_DIMENSIONS " + c.dimensions +
             "\nSCENARIO_EDGE_WIDTH 0\nSCENARIO_TERRAIN \"Maps\\Test\\Small.ter\"\n"
             "SCENARIO_HEIGHTMAP \"Maps\\Test\\None.pcx\"\n");
    EXPECT_EQ(loaded, c.loads) << c.version << ": " << c.dimensions << " " << c.terrain.size();
    if (!c.loads) {
      ASSERT_FALSE(boxes.Boxes().empty());
      // This being the last box shows that the load stopped before the heightmap. Without the
      // final newline the file has 53 bytes where two tiles need 54.
      EXPECT_EQ(boxes.Boxes().back().title, "SCENARIO LOAD ERROR");
      EXPECT_EQ(boxes.Boxes().back().text,
                "scenario \"Maps\\Test\\Test.scn\" of " + c.shown +
                    " tiles cannot be loaded: its terrain file \"Maps\\Test\\Small.ter\" of " +
                    std::to_string(c.terrain.size()) + " bytes cannot hold a line for each tile");
      EXPECT_EQ(data.terrain, nullptr);
    }
  }
}

// The terrain file is checked against the dimensions before it: later
// ones would size the landscape past that check.
TEST_F(Scenario_File, Dimensions_Changed_After_The_Terrain_Fail_The_Load_Naming_The_Line) {
  const std::string line(26, 'x');
  Write("Maps/Test/Small.ter", line + "\n" + line + "\n");
  const std::string head = "SCENARIO_VERSION 3\nSCENARIO_DIMENSIONS 2 1\nSCENARIO_EDGE_WIDTH 0\n"
                           "SCENARIO_TERRAIN \"Maps\\Test\\Small.ter\"\n";
  struct Case {
    const char *after;
    bool loads;
  };
  // Repeating the same dimensions is allowed. Any other size is refused, even the smaller 1 x 1
  // that the terrain file could hold.
  const Case cases[] = {{"2 1", true}, {"32767 32767", false}, {"2 2", false}, {"1 1", false}};
  for (const Case &c : cases) {
    data = Scenario_Data();
    boxes = Map_Box_Log(false);
    EXPECT_EQ(Read(head + "SCENARIO_DIMENSIONS " + c.after + "\n"), c.loads) << c.after;
    if (!c.loads) {
      ASSERT_FALSE(boxes.Boxes().empty()) << c.after;
      EXPECT_EQ(boxes.Boxes().back().title, "SCENARIO LOAD ERROR");
      // The box writes the new size with \" x \" where the scenario has a space, so \"2 2\" is
      // looked for as \"2 x 2\".
      EXPECT_NE(boxes.Boxes().back().text.find("line 5: SCENARIO_DIMENSIONS " + std::string(c.after).replace(
                                                    std::string(c.after).find(' '), 1, " x ") +
                                                " come after the terrain or heightmap of 2 x 1 tiles"),
                std::string::npos)
          << boxes.Boxes().back().text;
    }
  }
}

}  // namespace

}  // namespace scenario_file_test
