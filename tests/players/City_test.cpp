/*
 * Checks the city rules of the placement game, from single rectangles up to whole placements by a
 * player. Plain_City is used for the geometry alone; the remaining tests put buildings into a
 * Server_Level, either directly with Stand, which skips the placement rules, or through Check and
 * Place, which apply them. Removals and transfers may be queued, so tests call Process_Transfers
 * and Process_Destructions before looking at the outcome. What clients are told is read back from
 * the frames the host recorded.
 */
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "core/File_in_memory.h"
#include "core/Game_file_manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Building.h"
#include "players/CUserProfileManager.h"
#include "players/City.h"
#include "players/Game_Services.h"
#include "players/Placement_Work_State.h"
#include "players/Server_City.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "tests/Test_Paths.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Lines_Starting.h"
#include "tests/core/Temp_Directory.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace city_test {

namespace {

// Cells run from 0 to TILES - 1, so 23 is the last valid column and row.
constexpr int32_t TILES = 24;
// A quarter turn in radians, used as a heading to turn wall pieces and gatehouses across their
// usual line.
constexpr float HALF_PI = 1.5707964f;

// A city of the test's own, whose visits are counted.
class Plain_City : public City {
 public:
  // For_Each_Inner_Cell reports its cells through this call, so the vector also keeps the order of
  // the visits.
  void Visit_Cell(const Tile_Coordinate cell) override { visited.push_back(cell); }
  std::vector<Tile_Coordinate> visited;
};

// The rectangles messages 117 carry, by city.
class Rectangle_Decoder : public Frame_Message_Handler {
 public:
  // The first byte tells the kind of message and is recorded for each one. Only the rectangle
  // message is read further.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t code = 0;
    packet.Read_Bytes(&code, 1);
    codes.push_back(code);
    if (code != Server_City::MESSAGE_RECTANGLE_ADDED) {
      return;
    }
    Tile_Rect rect;
    // Four 16-bit numbers, low byte first, in the order x0, z0, x1, z1. The bytes 16 and 0 give
    // 16, and 255 and 255 give -1.
    for (int16_t *value : {&rect.x0, &rect.z0, &rect.x1, &rect.z1}) {
      uint8_t bytes[2] = {};
      packet.Read_Bytes(bytes, 2);
      *value = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    }
    // The target is the network id of the city that the rectangle belongs to.
    added.push_back({target, rect});
  }
  std::vector<uint8_t> codes;
  std::vector<std::pair<int32_t, Tile_Rect>> added;
};

// The placement game set (tests/fixtures/placement) with the program's own
// services, a flat grass map of 24 by 24 tiles, a level and two players.
// Walled buildings of two by two tiles on cell (x, z) draw the perimeter
// (x - 2, z - 2) to (x + 3, z + 3).
class City_Test : public ::testing::Test {
 public:
  // The order matters: the data is copied, then mounted, and only then is the game set loaded from
  // it. The landscape must be current before Start_Level, since without one no city accepts a
  // rectangle.
  void SetUp() override {
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/placement/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Placement.gsf")) << Game_Set::Get_Load_Error();
    services = std::make_unique<Game_Services>();
    server.Set_Host(&host);
    Landscape::Build_Input input;
    // Heights lie on the corners of tiles, so 24 tiles need 25 points each way.
    input.gridWidth = TILES + 1;
    input.gridHeight = TILES + 1;
    input.heights.assign((TILES + 1) * (TILES + 1), 0.0f);
    ASSERT_TRUE(heights.Build(input));
    // A plain pointer to a member of this fixture, which is why TearDown sets it back to null.
    Landscape::Set_Current(&heights);
    Start_Level();
  }
  // A new level on new tiles: the objects of the last one go with it.
  void Start_Level() {
    // The level goes first because its objects stand on the tiles. The player pointers belong to
    // that level and are dropped with it.
    level.reset();
    players.clear();
    tiles.reset();
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    // One string per row and one dot per tile, each dot standing for grass.
    tiles = std::make_unique<Drawn_Landscape>(std::vector<std::string>(TILES, std::string(TILES, '.')), terrains);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    for (int32_t i = 0; i < 2; ++i) {
      auto *const player = new Server_Player(10 + i, Player_Blueprint::Registry.Find_By_Name("Human Player"));
      // The level takes the player over; the vector keeps plain pointers for the tests. A failed
      // assertion here leaves only this function, not the test that called it.
      ASSERT_TRUE(level->Adopt(player));
      players.push_back(player);
    }
  }
  // Takes things down in reverse: the objects before the tiles under them, and the game set only
  // after the level and services that use its blueprints.
  void TearDown() override {
    level.reset();
    tiles.reset();
    Landscape::Set_Current(nullptr);
    services.reset();
    Game_Set::Unload();
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  // The name must be in the loaded game set, because the result of the search is dereferenced
  // unchecked.
  static Building_Blueprint &Blueprint(const char *name) { return *Building_Blueprint::Registry.Find_By_Name(name); }
  static const Manifestor_Blueprint *Blueprint_Of(Server_Side_Object &object) {
    // The cast is to a reference, so an object of another kind throws instead of giving null.
    return dynamic_cast<Server_Manifestation &>(object).Blueprint();
  }
  // The middle of a cell in world units, with tiles 5 units wide: cell 15 gives 15 * 5 + 2.5 =
  // 77.5.
  static Vec3<float> At(const int32_t x, const int32_t z) { return {x * 5.0f + 2.5f, 0.0f, z * 5.0f + 2.5f}; }
  Server_Player &Player() { return *players[0]; }

  // A building standing on the cell with its footprint down, held by the
  // holder (the first player when none).
  Server_Building &Stand(const char *name, const int32_t x, const int32_t z, const float heading = 0.0f,
                         Server_Side_Object *holder = nullptr) {
    // Made without asking the placement rules, so a test can lay out situations that the rules
    // would refuse. The footprint goes down last, once position, heading and holder are set.
    auto *const building = new Server_Building(nextId++, &Blueprint(name));
    building->Set_Position(At(x, z), false);
    building->Set_Heading(0.0f, heading, false);
    EXPECT_TRUE((holder != nullptr ? holder : &Player())->Adopt(building));
    building->Place_Footprint();
    return *building;
  }
  // A city of the first player over the rectangles.
  Server_City &Make_City(const std::vector<Tile_Rect> &rects) {
    // The first rectangle founds the city, so the list must not be empty; the others are added to
    // it one by one.
    Server_City *const city = Player().New_City(rects[0].x0, rects[0].z0, rects[0].x1, rects[0].z1);
    EXPECT_NE(city, nullptr);
    for (size_t i = 1; i < rects.size(); ++i) {
      EXPECT_TRUE(city->Add_Rectangle_Corners({rects[i].x0, rects[i].z0}, {rects[i].x1, rects[i].z1}));
    }
    return *city;
  }
  // The server's test for the first player, with the key of a refusal.
  const char *Check(const char *name, const int32_t x, const int32_t z) {
    // Stays null unless the check writes a reason. The expectation below holds the two results
    // together: a refusal must come with a key, and an acceptance must not.
    const char *key = nullptr;
    const bool accepted = Player().Check_Placement(Blueprint(name), At(x, z), 0.0f, true, &key);
    EXPECT_EQ(accepted, key == nullptr);
    return key;
  }
  // Placed the way a player's command places it.
  Server_Side_Object *Place(const char *name, const int32_t x, const int32_t z) {
    return Player().Try_Create_Owned_Object(&Blueprint(name), At(x, z), {0.0f, 0.0f});
  }
  Server_City &City_Number(const size_t index) {
    // The player's list holds cities by a more general type, so the server's own type is asked for
    // by its id. An index past the end throws from at.
    void *part = nullptr;
    Player().Cities().at(index)->Query_Interface(Server_City::SERVER_CITY_ID, &part);
    return *static_cast<Server_City *>(part);
  }
  Rectangle_Decoder Sent() {
    // Flushes what is queued and decodes all that was broadcast since the last call, then forgets
    // it. Calling it and ignoring the result therefore clears the record before the step under
    // test.
    server.Flush();
    Rectangle_Decoder decoder;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
    }
    host.broadcast.clear();
    return decoder;
  }

  Temp_Directory root;
  std::unique_ptr<Game_Services> services;
  Landscape heights;
  std::unique_ptr<Drawn_Landscape> tiles;
  // Declared before the server, which is constructed from it; members are built in the order they
  // are declared.
  Recording_Server_World world;
  Frame_Recording_Host host;
  Server server{world};
  std::unique_ptr<Server_Level> level;
  // Not owned: the level has adopted them, and Start_Level replaces them all.
  std::vector<Server_Player *> players;
  // Starts clear of the ids of the level (1) and the players (10 and 11), and is not set back by
  // Start_Level, so ids stay distinct through a whole test.
  int32_t nextId = 100;
};

TEST_F(City_Test, ARectangleIsStoredOnlyWhenItIsProperAndOnThePlayableGrid) {
  struct Case {
    const char *what;
    Tile_Rect rect;
    bool stored;
  };
  // Corners are inclusive and must run from low to high. A side needs at least two cells: columns
  // 3 to 4 are enough, 3 to 3 are not. The largest rectangle ends at 23, so a corner of 24 is
  // already off the grid.
  const Case cases[] = {
      {"the whole grid", {0, 0, TILES - 1, TILES - 1}, true},
      {"one column wide", {3, 3, 3, 8}, false},
      {"one row deep", {3, 3, 8, 3}, false},
      {"two columns wide", {3, 3, 4, 8}, true},
      {"corners swapped", {8, 3, 3, 8}, false},
      {"past the last column", {0, 0, TILES, 5}, false},
      {"past the last row", {0, 0, 5, TILES}, false},
      {"a negative column", {-1, 0, 5, 5}, false},
      {"a negative row", {0, -1, 5, 5}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Plain_City city;
    EXPECT_EQ(city.Add_Rectangle(c.rect, true), c.stored);
    EXPECT_EQ(city.Rectangles().size(), c.stored ? 1u : 0u);
    // A refused rectangle must not leave bounds behind either, though the flag asked for them.
    EXPECT_EQ(city.Has_Bounds(), c.stored);
  }
  Landscape::Set_Current(nullptr);
  Plain_City city;
  EXPECT_FALSE(city.Add_Rectangle({0, 0, 5, 5}, true)) << "no landscape, no grid";
}

TEST_F(City_Test, ACityAnswersCellQuestionsOverTheUnionOfItsRectangles) {
  Plain_City city;
  ASSERT_TRUE(city.Add_Rectangle_Bounds(2, 2, 8, 6));
  // Overlaps the first in columns 6 to 8 and rows 4 to 6. Without the flag it is stored but does
  // not widen the bounds.
  ASSERT_TRUE(city.Add_Rectangle({6, 4, 12, 10}, false));
  EXPECT_EQ(city.Get_Bounds().maxX, 8) << "the second came without the bounds flag";
  EXPECT_TRUE(city.Contains_Cell({12, 10}));
  EXPECT_FALSE(city.Contains_Cell({12, 11}));
  EXPECT_TRUE(city.Contains_Cell_Inside({7, 5}));
  // Column 8 is the right side of the first rectangle, and row 3 lies above the second, so neither
  // has the cell in its interior.
  EXPECT_FALSE(city.Contains_Cell_Inside({8, 3})) << "an edge";
  EXPECT_TRUE(city.Is_On_Edge({8, 3}));
  // Neither rectangle covers this border alone: the first reaches to column 8, and the second
  // takes over from column 6. One row deeper, cell (2, 7) lies in neither, so the next check
  // fails.
  EXPECT_TRUE(city.Covers_Border(2, 4, 12, 6)) << "its border runs through both";
  EXPECT_FALSE(city.Covers_Border(2, 4, 12, 7));
  // The edges are left out, so of columns 2 to 4 and rows 2 to 5 only column 3 with rows 3 and 4
  // remains.
  city.For_Each_Inner_Cell({2, 2}, {4, 5});
  EXPECT_EQ(city.visited, (std::vector<Tile_Coordinate>{{3, 3}, {3, 4}}));

  EXPECT_FALSE(city.Remove_Rectangle_At({4, 4})) << "inside, on no edge";
  EXPECT_TRUE(city.Remove_Rectangle_At({2, 4})) << "the left edge";
  EXPECT_EQ(city.Rectangles(), (std::vector<Tile_Rect>{{6, 4, 12, 10}}));
  // All four numbers must agree; here the last row is one short.
  EXPECT_FALSE(city.Remove_Rectangle_Exact({6, 4}, {12, 9}));
  EXPECT_TRUE(city.Remove_Rectangle_Exact({6, 4}, {12, 10}));
}

// Each case is the first player's server test of one building on a map
// laid out for one rule, with the key that refuses it (null: accepted).
TEST_F(City_Test, TheServerAppliesTheCityRulesInTheirOrder) {
  struct Case {
    const char *what;
    std::vector<Tile_Rect> city;
    // A plain function pointer, so the lambdas in the table capture nothing and are handed the
    // fixture instead.
    void (*lay)(City_Test &);
    const char *building;
    int32_t x;
    int32_t z;
    const char *key;
  };
  const auto none = [](City_Test &) {};
  // The cells follow from the perimeter rule. A Keep on (10, 4) has its perimeter from column 8,
  // which is just the edge of a city ending at 8, and is refused; on (9, 4) it starts at column 7,
  // inside that city, and is accepted. The letters name the rule a row is about, and each map is
  // laid out so that no earlier rule decides it.
  const Case cases[] = {
      {"a: a civic building wholly inside a city", {{2, 2, 20, 20}}, none, "Guildhall", 10, 10, nullptr},
      {"b: a civic building with no city", {}, none, "Guildhall", 10, 10, City_Manager::MUST_BE_CONNECTED},
      {"b: a civic centre away from every city founds one", {{2, 2, 6, 6}}, none, "Keep", 15, 15, nullptr},
      {"b: a civic centre only touching a city's edge", {{2, 2, 8, 8}}, none, "Keep", 10, 4,
       City_Manager::MUST_BE_CONNECTED},
      {"b: a civic centre reaching one cell into a city", {{2, 2, 8, 8}}, none, "Keep", 9, 4, nullptr},
      {"c: a wall piece along the new wall would be shut in", {{2, 2, 10, 10}, {9, 1, 13, 4}},
       [](City_Test &t) { t.Stand("Palisade", 10, 6, HALF_PI); }, "Keep", 12, 5, City_Manager::MUST_BE_CONNECTED},
      {"c: a wall piece across the new wall is not", {{2, 2, 10, 10}, {9, 1, 13, 4}},
       [](City_Test &t) { t.Stand("Palisade", 10, 6, 0.0f); }, "Keep", 12, 5, nullptr},
      {"e: the player's own field inside the perimeter", {},
       [](City_Test &t) { t.Stand("Field", 16, 17); }, "Keep", 15, 15, City_Manager::RURAL_INSIDE},
      {"e: another player's field inside the perimeter", {},
       [](City_Test &t) { t.Stand("Field", 16, 17, 0.0f, t.players[1]); }, "Keep", 15, 15, nullptr},
      {"f: the new wall crosses a gatehouse broadside", {{2, 2, 8, 8}},
       [](City_Test &t) { t.Stand("Stockade Gatehouse Foundation", 8, 2, HALF_PI); }, "Keep", 9, 4,
       City_Manager::WALL_OVER_GATEHOUSE},
      {"f: the new wall runs along a gatehouse's facing", {{2, 2, 8, 8}},
       [](City_Test &t) { t.Stand("Stockade Gatehouse Foundation", 8, 2, 0.0f); }, "Keep", 9, 4, nullptr},
      {"g: exactly one wall piece caught by the extension", {{2, 2, 8, 8}},
       [](City_Test &t) { t.Stand("Palisade", 11, 3); }, "Keep", 9, 4, City_Manager::CANNOT_BUILD_HERE},
      {"g: two wall pieces caught by the extension", {{2, 2, 8, 8}},
       [](City_Test &t) {
         // The Keep's perimeter is (7, 2) to (12, 7), so its interior is columns 8 to 11 and rows
         // 3 to 6. Both pieces stand in corners of that interior; a lone one refuses the building,
         // two do not.
         t.Stand("Palisade", 11, 3);
         t.Stand("Palisade", 11, 6);
       },
       "Keep", 9, 4, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets an empty map; buildings left from the row before would change the answer.
    Start_Level();
    if (!c.city.empty()) {
      Make_City(c.city);
    }
    c.lay(*this);
    const char *const key = Check(c.building, c.x, c.z);
    // Null is replaced by a word, so that a mismatch prints readably and an accepted case compares
    // like the others.
    EXPECT_STREQ(key != nullptr ? key : "accepted", c.key != nullptr ? c.key : "accepted");
  }
}

TEST_F(City_Test, AFirstCivicCentreFoundsANewCityWithItsPerimeterAndItsWall) {
  Server_Side_Object *const keep = Place("Keep", 15, 15);
  ASSERT_NE(keep, nullptr);
  ASSERT_EQ(Player().Cities().size(), 1u);
  Server_City &city = City_Number(0);
  EXPECT_EQ(city.Blueprint()->Get_Name(), "New City");
  // Cell 15 less 2 is 13 and plus 3 is 18, in both directions.
  EXPECT_EQ(city.Rectangles(), (std::vector<Tile_Rect>{{13, 13, 18, 18}}));
  EXPECT_EQ(keep->Controller(), &city);
  EXPECT_EQ(city.Civic_Centres(), std::vector<Server_Side_Object *>{keep});
  EXPECT_FLOAT_EQ(city.position.x, At(15, 15).x);
  // The twenty perimeter cells each took a wall piece, which joined the city.
  EXPECT_EQ(city.Buildings().size(), 21u);

  // A civic building reaching out of it grows it by its own perimeter.
  Sent();
  // The perimeter from column 16 to 21 overlaps the city's interior, so the city is extended and
  // no second one is founded. One rectangle message is expected, for the new part alone.
  ASSERT_NE(Place("Guildhall", 18, 15), nullptr);
  EXPECT_EQ(Player().Cities().size(), 1u);
  EXPECT_EQ(city.Rectangles().back(), (Tile_Rect{16, 13, 21, 18}));
  const Rectangle_Decoder sent = Sent();
  ASSERT_EQ(sent.added.size(), 1u);
  EXPECT_EQ(sent.added[0].first, city.Network_Id());
  EXPECT_EQ(sent.added[0].second, (Tile_Rect{16, 13, 21, 18}));

  // A civic building inside adds nothing.
  const size_t rectangles = city.Rectangles().size();
  // This one's own perimeter would be (14, 11) to (19, 16) and leave the city at rows 11 and 12.
  // Nothing is added all the same, because the building's own cells lie in the city.
  ASSERT_NE(Place("Guildhall", 16, 13), nullptr);
  EXPECT_EQ(city.Rectangles().size(), rectangles);
}

TEST_F(City_Test, APerimeterTouchingTwoCitiesMergesTheSecondIntoTheFirst) {
  Server_City &west = Make_City({{2, 2, 8, 8}});
  Server_City &east = Make_City({{12, 2, 18, 8}});
  Server_Building &westHall = Stand("Hall", 4, 4, 0.0f, &west);
  Server_Building &eastHall = Stand("Hall", 14, 4, 0.0f, &east);
  Sent();
  // Its perimeter is (8, 2) to (13, 7): column 8 is the west city's edge, and column 13 lies
  // inside the east city.
  ASSERT_NE(Place("Guildhall", 10, 4), nullptr);
  // The halls change hands first and the emptied city is destroyed afterwards. With the two calls
  // swapped, the second city could still hold its building when destructions are handled.
  server.Process_Transfers(true);
  server.Process_Destructions(true);
  ASSERT_EQ(Player().Cities().size(), 1u);
  EXPECT_EQ(&City_Number(0), &west);
  EXPECT_EQ(westHall.Controller(), &west);
  EXPECT_EQ(eastHall.Controller(), &west);
  EXPECT_TRUE(west.Contains_Cell({18, 8})) << "the second city's rectangle came along";
  EXPECT_EQ(west.Rectangles().size(), 3u) << "its own, the second's and the perimeter";
}

TEST_F(City_Test, GrowingACityDemolishesTheWallPiecesLeftInside) {
  Make_City({{2, 2, 8, 8}});
  // The ids are kept rather than the buildings, since references would dangle once the pieces are
  // demolished. Both must be gone when Place returns; no destruction step is called here.
  const int32_t first = Stand("Palisade", 11, 3).Network_Id();
  const int32_t second = Stand("Palisade", 11, 6).Network_Id();
  ASSERT_NE(Place("Keep", 9, 4), nullptr);
  EXPECT_EQ(server.Find_Object(first), nullptr);
  EXPECT_EQ(server.Find_Object(second), nullptr);
}

TEST_F(City_Test, TheAutomaticGatehouseStandsInTheWallUnlessItsCellIsInACity) {
  // The perimeter is (13, 13) to (18, 18), so the gatehouse belongs on row 13.
  ASSERT_NE(Place("Gate Keep", 15, 15), nullptr);
  Server_City &city = City_Number(0);
  // On the perimeter's low row, in line with the keep.
  const Server_Side_Object *gatehouse = nullptr;
  for (Server_Side_Object *const member : city.Buildings()) {
    if (Blueprint_Of(*member) == &Blueprint("Stockade Gatehouse Foundation")) {
      gatehouse = member;
    }
  }
  ASSERT_NE(gatehouse, nullptr);
  EXPECT_EQ(city.Buildings().size(), 21u) << "the gatehouse took the place of one wall piece";

  Start_Level();
  // Row 13 now lies inside this city, whose interior runs from row 11 to 13. The new wall has no
  // place for a gatehouse there, and none may be among the members.
  Make_City({{10, 10, 20, 14}});
  ASSERT_NE(Place("Gate Keep", 15, 15), nullptr);
  for (Server_Side_Object *const member : City_Number(0).Buildings()) {
    EXPECT_NE(Blueprint_Of(*member), &Blueprint("Stockade Gatehouse Foundation"));
  }
}

TEST_F(City_Test, ACityGoesWithItsLastBuildingButNotWithItsLastRectangle) {
  Server_City &city = Make_City({{2, 2, 8, 8}});
  Server_Building &hall = Stand("Hall", 4, 4, 0.0f, &city);
  // Cell (2, 5) is on the left edge, so the city's one rectangle goes. Destructions are handled
  // next to give the city the chance to vanish, which it must not take.
  EXPECT_TRUE(city.Remove_Rectangle_At({2, 5}));
  server.Process_Destructions(true);
  ASSERT_EQ(Player().Cities().size(), 1u) << "it still has a building";

  // Removal takes effect with the next handling of destructions; after that neither hall nor city
  // may be used.
  hall.Remove();
  server.Process_Destructions(true);
  EXPECT_TRUE(Player().Cities().empty());
}

TEST_F(City_Test, CivicCentresPlaceTheCityAtTheirMean) {
  Server_City &city = Make_City({{2, 2, 16, 16}});
  Server_Building &first = Stand("Hall", 4, 4, 0.0f, &city);
  Stand("Hall", 10, 4, 0.0f, &city);
  // The halls stand at 22.5 and 52.5, so the city is placed at 37.5.
  EXPECT_FLOAT_EQ(city.position.x, (At(4, 4).x + At(10, 4).x) / 2.0f);
  // A field is no civic centre. Were it counted, the position after the first hall's removal would
  // be 57.5, the mean of 52.5 and 62.5, and not 52.5.
  Stand("Field", 12, 12, 0.0f, &city);
  first.Remove();
  server.Process_Destructions(true);
  EXPECT_FLOAT_EQ(city.position.x, At(10, 4).x) << "the one centre left";
}

TEST_F(City_Test, ACitySavesItsRectanglesAndReadsBackTheValidOnes) {
  Server_City &city = Make_City({{2, 2, 8, 8}, {6, 4, 12, 10}});
  auto *const file = new File_in_memory(L"city", {});
  // This reference keeps the file alive after the writer is gone, so that its bytes can be read;
  // Release gives it back.
  file->Add_Reference();
  {
    // The inner scope ends the writer before the text is looked at.
    Text_File_Writer writer(file, &Server_City::Keywords());
    Server_City_Manager::Add_Keyword_Tables(writer);
    EXPECT_TRUE(city.Write_Block(writer));
  }
  const std::string text(file->Bytes().begin(), file->Bytes().end());
  file->Release();
  EXPECT_EQ(Lines_Starting(text, "RECTANGLE"), (std::vector<std::string>{"RECTANGLE 2 2 8 8 ", "RECTANGLE 6 4 12 10 "}));

  // Two lines are valid, the second being the whole grid. The number 65541 is 65536 + 5, so cut to
  // 16 bits it would pass for a valid 5; it has to be checked before it is narrowed.
  const std::string saved = "RECTANGLE 1 1 5 5\nRECTANGLE 0 0 23 23\nRECTANGLE 0 0 24 5\nRECTANGLE 3 3 3 8\n"
                            "RECTANGLE 0 0 65541 5\nRECTANGLE 1 2\n";
  Text_File_Parser parser(new File_in_memory(L"city", {saved.begin(), saved.end()}), &Server_City::Keywords());
  Server_City read(900, nullptr);
  while (parser.Next_Keyword()) {
    // A bad rectangle still counts as a keyword handled, so one faulty line does not end the
    // reading of the city.
    EXPECT_TRUE(read.Read_Keyword(parser));
  }
  EXPECT_EQ(read.Rectangles(), (std::vector<Tile_Rect>{{1, 1, 5, 5}, {0, 0, 23, 23}}))
      << "past the grid, one column wide, a number no cell has, a short line: all passed over";
}

TEST_F(City_Test, ACityWithoutRectanglesTakesThemFromItsBuildingsWhenItIsSent) {
  auto *const city = new Server_City(900, City_Blueprint::Registry.Find_By_Name("New City"));
  ASSERT_TRUE(Player().Adopt(city));
  Stand("Keep", 15, 15, 0.0f, city);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // The city was adopted without a rectangle, and writing it for a client is what fills the gap:
  // the keep on (15, 15) yields its usual perimeter.
  city->Write_Creation_State(packet);
  EXPECT_EQ(city->Rectangles(), (std::vector<Tile_Rect>{{13, 13, 18, 18}}));
}

// Disabling and enabling the player must reach its cities without a call on the city itself.
TEST_F(City_Test, ThePlayersCitiesAreDisabledAndEnabledWithIt) {
  Server_City &city = Make_City({{2, 2, 8, 8}});
  Player().Disable();
  EXPECT_TRUE(city.Is_Disabled());
  EXPECT_TRUE(Player().Enable());
  EXPECT_FALSE(city.Is_Disabled());
}

}  // namespace

}  // namespace city_test
