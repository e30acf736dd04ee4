/*
 * Loads a small generated map into a Server_Landscape and checks what the server then knows of it:
 * tiles, terrains, heights, normals, saved text and creation state. Load_Map has to succeed before
 * there are tiles to ask for, and water appears on them after Take_Water_Terrain_From_Lakes. Tile
 * coordinates count the playable area, whereas the ground's normals are looked up on the full grid
 * with its edge. Placement checks find the landscape through Server_Landscape's current pointer,
 * which the test sets and clears itself.
 */
#include "clientserver/Network_Packet.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Writer.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Landscape.h"
#include "clientserver/Server_Spatial.h"
#include "objects/Landscape_Placement_Services.h"
#include "terrain/Server_Landscape.h"
#include "tests/objects/Spatial_Test_Support.h"
#include "tests/gameset/Tiny_Map_Fixture.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace server_landscape_map_test {

namespace {

// The generated Tiny map (24 x 24 tiles, edge 2: 20 x 20 playable) with
// terrains for its three texture groups and the two waters.
class Server_Landscape_Map : public Tiny_Map_Fixture {
 protected:
  // Mounts the map's files without loading the map, so that each test picks its own path and one
  // can test a failing load.
  void SetUp() override {
    Mount_Tiny_Map();
  }
  // The landscape is a member of the fixture and is destroyed after this has run, so the terrain
  // pointers its tiles hold must not be followed from here on.
  void TearDown() override {
    Terrain_Blueprint::Destroy_All();
    Tiny_Map_Fixture::TearDown();
  }
  // Tiles refer to the registry's own blueprints, which is why the tests compare pointers and not
  // names.
  static Terrain_Blueprint *Terrain(const char *name) { return Terrain_Blueprint::Registry.Find_By_Name(name); }

  Server_Landscape landscape{2, nullptr};
};

TEST_F(Server_Landscape_Map, A_Map_Lays_A_Tile_With_Its_Terrain_On_Every_Playable_Tile) {
  ASSERT_TRUE(landscape.Load_Map("Maps\\Tiny\\.\\.\\Tiny.scn")) << landscape.Map_Error();
  EXPECT_TRUE(landscape.Map_Error().empty());
  ASSERT_NE(landscape.Ground(), nullptr);
  EXPECT_EQ(Landscape::Current(), landscape.Ground());
  EXPECT_EQ(landscape.Columns(), 20u);
  EXPECT_EQ(landscape.Rows(), 20u);
  // 24 grid tiles less an edge of 2 on both sides leave 20, so the last valid column is 19.
  EXPECT_EQ(landscape.Get_Tile(20, 0), nullptr);
  // A tile is 5 units wide, so the playable area ends at 20 * 5 = 100 and this position is the
  // first one past it.
  EXPECT_EQ(landscape.Get_Tile_At_Position(Vec3<float>{100.0f, 0.0f, 3.0f}), nullptr);
  // Grid row 4 is dirt but for a gap at column 6; the basin is shore.
  EXPECT_EQ(landscape.Get_Tile(0, 2)->groundTerrain, Terrain("Dirt"));
  // Playable coordinates are the grid's less the edge of 2: grid row 4 is z 2, and the gap at grid
  // column 6 is x 4.
  EXPECT_EQ(landscape.Get_Tile(4, 2)->groundTerrain, Terrain("Grass"));
  EXPECT_EQ(landscape.Get_Tile(5, 2)->groundTerrain, Terrain("Dirt"));
  EXPECT_EQ(landscape.Get_Tile(10, 10)->groundTerrain, Terrain("Shore"));
  EXPECT_EQ(landscape.Get_Tile(0, 0)->groundTerrain, Terrain("Grass"));
  // Water comes with the lakes, when the level takes the landscape on.
  EXPECT_EQ(landscape.Get_Tile(10, 10)->overrideTerrain, nullptr);
  landscape.Take_Water_Terrain_From_Lakes();
  EXPECT_EQ(landscape.Get_Tile(10, 10)->overrideTerrain, Terrain("Water"));
  EXPECT_EQ(landscape.Get_Tile(7, 10)->overrideTerrain, Terrain("Shallow Water"));
  EXPECT_EQ(landscape.Get_Tile(1, 1)->overrideTerrain, nullptr);
  EXPECT_EQ(landscape.Get_Water(), Terrain("Water"));
  // The centre's height is the ground's, under the lake too.
  EXPECT_EQ(landscape.Get_Tile_Centre_3D_At(0, 0).y, 10.0f);
  EXPECT_EQ(landscape.Get_Tile_Centre_3D(*landscape.Get_Tile(10, 10)).y, landscape.Ground()->Height_At(false, 52.5f, 52.5f));
}

// A normal of length one has a smaller y the steeper its triangle is, so the steeper triangle is
// the one with the lower y.
TEST_F(Server_Landscape_Map, The_Steepest_Normal_Is_Triangle_As_Unless_B_Is_Steeper) {
  ASSERT_TRUE(landscape.Load_Map("MAPS\\Tiny\\Tiny.scn")) << landscape.Map_Error();
  const Landscape &ground = *landscape.Ground();
  // Flat: both triangles point straight up, and A is the answer.
  EXPECT_EQ(landscape.Get_Steepest_Normal_At(0, 0), ground.Normal_A(2, 2));
  EXPECT_EQ(landscape.Get_Steepest_Normal_At(0, 0).y, 1.0f);
  // Beside the ridge on grid row 4 the triangles differ.
  for (const auto &[x, z] : {std::pair{3, 1}, std::pair{3, 2}, std::pair{1, 1}}) {
    // Packs the tile into one number for the failure message: tile (3, 1) shows as 301.
    SCOPED_TRACE(x * 100 + z);
    // The ground counts from the outer corner of the grid, so the edge of 2 is added: playable
    // tile (3, 1) is grid tile (5, 3).
    const Vec3<float> &a = ground.Normal_A(static_cast<uint32_t>(x) + 2, static_cast<uint32_t>(z) + 2);
    const Vec3<float> &b = ground.Normal_B(static_cast<uint32_t>(x) + 2, static_cast<uint32_t>(z) + 2);
    // With <= and not <, equal slopes give A, as on flat ground.
    EXPECT_EQ(landscape.Get_Steepest_Normal(*landscape.Get_Tile(x, z)), a.y <= b.y ? a : b);
  }
  // Makes sure that sloping ground was really among the tiles compared; on flat tiles alone the
  // loop would prove nothing.
  EXPECT_LT(landscape.Get_Steepest_Normal_At(3, 1).y, 1.0f);
}

TEST_F(Server_Landscape_Map, A_Missing_Scenario_Fails_With_The_Loaders_Message_And_Lays_No_Tiles) {
  EXPECT_FALSE(landscape.Load_Map("Maps\\Nowhere\\Nowhere.scn"));
  EXPECT_FALSE(landscape.Map_Loaded());
  EXPECT_NE(landscape.Map_Error().find("Nowhere"), std::string::npos) << landscape.Map_Error();
  EXPECT_EQ(landscape.Get_Tile(0, 0), nullptr);
  EXPECT_EQ(landscape.Columns(), 0u);
}

TEST_F(Server_Landscape_Map, The_Saved_Block_Holds_Only_Map_And_Other_Keywords_Are_Refused) {
  // Both tables are registered so that NAME and DISABLE_COUNT are known to the parser and reach
  // Read_Keyword, which has to refuse them. Read_Lines then returns those two.
  const auto tables = [](Text_File_Manipulator &file) {
    Server_Landscape::Add_Keyword_Tables(file);
    Server_Persistent::Add_Keyword_Table(file);
  };
  const std::vector<int32_t> refused = spatial_test::Read_Lines(
      "NAME \"Valley\"\nMAP \"Maps\\Tiny\\Tiny.SCN\"\nDISABLE_COUNT 2\n", tables,
      [this](Text_File_Parser &parser) { return landscape.Read_Keyword(parser); });
  EXPECT_EQ(refused, (std::vector<int32_t>{Server_Persistent::KEYWORD_NAME, Server_Persistent::KEYWORD_DISABLE_COUNT}));
  EXPECT_TRUE(landscape.Map_Loaded()) << landscape.Map_Error();
  EXPECT_EQ(landscape.Columns(), 20u);
  landscape.Set_Name("Valley");
  const std::string written =
      spatial_test::Written_Text(tables, [this](Text_File_Writer &writer) { EXPECT_TRUE(landscape.Write_Block(writer)); });
  // The name set just before is not written, and the path keeps the spelling it was read with,
  // capital SCN included.
  EXPECT_EQ(written, "MAP \"Maps\\Tiny\\Tiny.SCN\" \n\n");
}

TEST_F(Server_Landscape_Map, Resettling_Puts_What_Stands_On_Dry_Tiles_Back_On_The_Ground) {
  ASSERT_TRUE(landscape.Load_Map("Maps\\TINY\\TINY.scn")) << landscape.Map_Error();
  // This makes tile (10, 10) water, which is the reason its occupant is left alone below.
  landscape.Take_Water_Terrain_From_Lakes();
  Server_Spatial dry(5);
  Server_Spatial wet(6);
  dry.Set_Position(2.0f, 30.0f, 3.0f, false);
  wet.Set_Position(52.5f, 30.0f, 52.5f, false);
  landscape.Get_Tile(0, 0)->Add_Occupant(&dry);
  landscape.Get_Tile(10, 10)->Add_Occupant(&wet);
  // The last tile lies off the map and has to be skipped.
  const std::vector<Tile_Coordinate> tiles = {{0, 0}, {10, 10}, {-1, 3}};
  landscape.Resettle_Occupants(tiles);
  EXPECT_EQ(dry.position, (Vec3<float>{2.0f, 10.0f, 3.0f}));
  // What stands on a water tile keeps its height of 30 and is not put down on the lake's bed.
  EXPECT_EQ(wet.position.y, 30.0f);
}

TEST_F(Server_Landscape_Map, Placement_Checks_See_The_Server_Tiles_Occupants_And_The_Grounds_Heights) {
  ASSERT_TRUE(landscape.Load_Map("Maps/Tiny/Tiny.SCN")) << landscape.Map_Error();
  // Landscape_Placement_Services is given no landscape, so it has to find the current one.
  Server_Landscape::Set_Current(&landscape);
  Server_Spatial first(9);
  Server_Spatial second(4);
  second.Set_Heading(0.0f, 1.5f, false);
  landscape.Get_Tile(1, 2)->Add_Occupant(&first);
  landscape.Get_Tile(1, 2)->Add_Occupant(&second);
  Landscape_Placement_Services services;
  const std::vector<Placement_Occupant> seen = services.Get_Occupants(Placement_Check_Services::SERVER, {1, 2});
  ASSERT_EQ(seen.size(), 2u);
  // Occupants are listed in the order they were added, not by id: 9 comes before 4.
  EXPECT_EQ(seen[0].networkId, 9);
  EXPECT_EQ(seen[1].networkId, 4);
  EXPECT_EQ(seen[1].facing, 1.5f);
  EXPECT_FALSE(seen[1].isCharacter);
  EXPECT_EQ(seen[1].building, nullptr);
  // The client's side does not see the server's occupants, although both ask for the same tile.
  EXPECT_TRUE(services.Get_Occupants(Placement_Check_Services::CLIENT, {1, 2}).empty());
  EXPECT_TRUE(services.Get_Occupants(Placement_Check_Services::SERVER, {20, 2}).empty());

  // Playable tile (3, 1) rises to the ridge of grid row 4 from ground at 10.
  const Landscape &ground = *landscape.Ground();
  // The start values differ from every expected result, so a range that was never written would
  // show.
  float highest = -1.0f;
  float lowest = -1.0f;
  services.Get_Tile_Height_Range(Placement_Check_Services::SERVER, {3, 1}, highest, lowest);
  // Tile (3, 1) lies between the corners (3, 1) and (4, 2). Corner_Height takes playable
  // coordinates, so no edge is added here.
  EXPECT_EQ(highest, std::max({ground.Corner_Height(3, 1), ground.Corner_Height(4, 1), ground.Corner_Height(3, 2),
                               ground.Corner_Height(4, 2)}));
  EXPECT_GT(highest, 10.0f);
  EXPECT_EQ(lowest, 10.0f);
  // Off the map both heights are set to 0; the values of the call before must not remain.
  services.Get_Tile_Height_Range(Placement_Check_Services::SERVER, {-1, 1}, highest, lowest);
  EXPECT_EQ(highest, 0.0f);
  EXPECT_EQ(lowest, 0.0f);
  Server_Landscape::Set_Current(nullptr);
}

TEST_F(Server_Landscape_Map, The_Creation_State_Ends_With_The_Scenario_Name) {
  ASSERT_TRUE(landscape.Load_Map("maps\\Tiny\\Tiny.scn")) << landscape.Map_Error();
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  landscape.Write_Creation_State(packet);
  Network_Packet base(Network_Packet::MESSAGE_CAPACITY);
  // The qualified call writes the base class's piece alone, to learn how many bits come before the
  // name.
  landscape.Server_Side_Object::Write_Creation_State(base);
  const uint32_t baseBits = base.Stream().Write_Position();
  // The name, its NUL and nothing more follow the base piece.
  ASSERT_EQ(packet.Stream().Write_Position(), baseBits + 8 * sizeof("maps\\Tiny\\Tiny.scn"));
  // Reads past the base piece bit by bit, as its length need not be a whole number of bytes.
  for (uint32_t bit = 0; bit < baseBits; ++bit) {
    packet.Read_Bit();
  }
  std::string name;
  packet.Read_String(name);
  EXPECT_EQ(name, "maps\\Tiny\\Tiny.scn");
}

}  // namespace

}  // namespace server_landscape_map_test
