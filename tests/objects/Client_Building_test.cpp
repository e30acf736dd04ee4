/*
 * Exercises the client's side of a building: the tiles its footprint takes, its hiding in fog, its
 * derived ranges, and its answers to messages from the server. The fixture loads a game set made
 * for these tests, makes an empty landscape of 20 by 20 tiles current, and places buildings by
 * tile. Message tests write a packet, read its bytes back through a second one as a receiver
 * would, and often add a trailing number to prove that the handler consumed exactly its own part.
 * Tests that set a controller clear it again before that owner goes out of scope.
 */
#include "clientserver/Client.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Building.h"
#include "objects/Schematic.h"
#include "clientserver/Server_Positional.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/objects/Fake_Owners.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "v/Structures/Ground_heights.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace client_building_test {

namespace {

// The footprints are chosen for their edges. "Three" reaches one tile to each side of its centre
// and leaves its (1, 1) corner passable. "Four By Two" names just its two opposite corners, so its
// extents must come from the outermost offsets and not from the number of tiles.
const char *const BUILDINGS = R"(VERSION 3.1
DECLARE_ITEM "Maximum Missile Range"
DECLARE_ITEM "Actual Sight Range"
FOOTPRINT "Three"
	TILE_OFFSET -1 -1
	END_TILE_OFFSET
	TILE_OFFSET 0 -1
	END_TILE_OFFSET
	TILE_OFFSET 1 -1
	END_TILE_OFFSET
	TILE_OFFSET -1 0
	END_TILE_OFFSET
	TILE_OFFSET 0 0
	END_TILE_OFFSET
	TILE_OFFSET 1 0
	END_TILE_OFFSET
	TILE_OFFSET -1 1
	END_TILE_OFFSET
	TILE_OFFSET 0 1
	END_TILE_OFFSET
	TILE_OFFSET 1 1
		SET_PATHFINDING PASSABLE
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "One"
	TILE_OFFSET 0 0
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "Four By Two"
	TILE_OFFSET 0 0
	END_TILE_OFFSET
	TILE_OFFSET 3 1
	END_TILE_OFFSET
END_FOOTPRINT
BUILDING "Barracks"
	BUILDING_TYPE RURAL
	USE_FOOTPRINT "Three"
	STARTS_WITH_ITEM "Maximum Missile Range" 30
END_BUILDING
BUILDING "Hut"
	USE_FOOTPRINT "One"
END_BUILDING
BUILDING "Watch"
	USE_FOOTPRINT "One"
	STARTS_WITH_ITEM "Actual Sight Range" 6
END_BUILDING
BUILDING "Farm"
	BUILDING_TYPE RURAL
	USE_FOOTPRINT "Four By Two"
	STARTS_WITH_ITEM "Maximum Missile Range" 30
END_BUILDING
BUILDING "Wall"
	BUILDING_TYPE WALL
	USE_FOOTPRINT "One"
END_BUILDING
BUILDING "Tower"
	BUILDING_TYPE TOWER
	USE_FOOTPRINT "One"
END_BUILDING
BUILDING "Gatehouse"
	BUILDING_TYPE GATEHOUSE
	USE_FOOTPRINT "One"
END_BUILDING
BUILDING "Chapel"
	BUILDING_TYPE AFFILIATED
	USE_FOOTPRINT "One"
END_BUILDING
BUILDING "Hall"
	BUILDING_TYPE CIVIC_CENTER
	USE_FOOTPRINT "One"
END_BUILDING
ORDER "Move"
	CLASS_TYPE MOVE
END_ORDER
ORDER "Spawn Peasant"
	CLASS_TYPE SPAWN
END_ORDER
COMMAND "Move"
	USE_ORDER "Move"
END_COMMAND
COMMAND "Spawn Peasant"
	USE_ORDER "Spawn Peasant"
END_COMMAND
CHARACTER "Peasant"
END_CHARACTER
BUILDING "Camp"
	USE_FOOTPRINT "Three"
	OFFERS_COMMAND "Spawn Peasant"
END_BUILDING
BUILDING "Dock"
	USE_FOOTPRINT "Three"
	SPAWNS_UNITS_ON_WATER
	OFFERS_COMMAND "Spawn Peasant"
END_BUILDING
)";

// Playable tiles from (0, 0) to (19, 19) whose explored tiles the test
// names; the grid has an edge of two tiles.
class Explored_Ground : public Ground_heights {
 public:
  static constexpr int32_t EDGE = 2;

  // Twenty tiles of 5 units make 100; the upper bound is exclusive, so a position at exactly 100
  // is outside.
  bool Contains(float x, float z) const override { return x >= 0 && z >= 0 && x < 100 && z < 100; }
  float Height_At(float, float) const override { return 0.0f; }
  Vec2<float> Grid_Offset() const override { return {EDGE * 5.0f, EDGE * 5.0f}; }
  // Callers pass grid coordinates, which count the edge, while the set holds playable tiles: grid
  // (8, 8) is looked up as tile (6, 6).
  bool Explored(const int32_t gridColumn, const int32_t gridRow) const override {
    return seen.count({gridColumn - EDGE, gridRow - EDGE}) != 0;
  }
  std::set<std::pair<int32_t, int32_t>> seen;
};

class Client_Building_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Buildings.gsf", BUILDINGS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Buildings.gsf"))) << Game_Set::Get_Load_Error();
    Client_Landscape::Set_Current(&tiles);
  }
  // The buildings are destroyed while the landscape is still current and the game set still
  // loaded, in the reverse order of SetUp.
  void TearDown() override {
    buildings.clear();
    Client_Landscape::Set_Current(nullptr);
    Game_Set_Test::TearDown();
  }

  // A building of the kind standing in the middle of tile (column, row).
  Client_Building &Build(const char *kind, const int32_t column, const int32_t row, const bool lay = true) {
    auto *const blueprint = Building_Blueprint::Registry.Find_By_Name(kind);
    EXPECT_NE(blueprint, nullptr) << kind;
    buildings.push_back(std::make_unique<Client_Building>(static_cast<int32_t>(100 + buildings.size()), blueprint));
    Client_Building &building = *buildings.back();
    // Tiles are 5 units wide, so column 5 gives x = 27.5, the middle of the tile.
    const Vec3<float> at = {static_cast<float>(column) * 5.0f + 2.5f, 0.0f, static_cast<float>(row) * 5.0f + 2.5f};
    building.Set_Place(at);
    building.set_position(at, 0);
    // The position must be set by now, since it decides which tiles the footprint covers. Without
    // laying, the building has a place but occupies no tile.
    if (lay) {
      building.Register_Footprint();
    }
    return building;
  }
  bool Occupies(const Client_Building &building, const int32_t column, const int32_t row) {
    const Landscape_Tile *const tile = tiles.Get_Tile(column, row);
    for (const Network_Aware_Object *const occupant : tile->Occupants()) {
      if (occupant == &building) {
        return true;
      }
    }
    return false;
  }

  Client_Landscape tiles{20, 20};
  Explored_Ground ground;
  std::vector<std::unique_ptr<Client_Building>> buildings;
};

TEST_F(Client_Building_Test, AFootprintIsLaidOnItsTilesAndTakenOffAgain) {
  Client_Building &barracks = Build("Barracks", 5, 5);
  ASSERT_TRUE(barracks.Footprint_Registered());
  // Offsets from -1 to 1 around tile (5, 5) cover tiles 4 to 6, and the first tile is the corner
  // with the lowest coordinates.
  EXPECT_EQ(barracks.Get_First_Tile(), tiles.Get_Tile(4, 4));
  EXPECT_EQ(barracks.Extent_X(), 3);
  EXPECT_EQ(barracks.Extent_Z(), 3);
  for (int32_t z = 4; z <= 6; ++z) {
    for (int32_t x = 4; x <= 6; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(z));
      EXPECT_TRUE(Occupies(barracks, x, z));
      // Tile (6, 6) is the offset (1, 1), which the footprint marks as passable; the building
      // still counts as an occupant there.
      const int32_t expected = x == 6 && z == 6 ? Landscape_Tile::PASSABLE : Landscape_Tile::BLOCKED;
      EXPECT_EQ(tiles.Get_Tile(x, z)->pathfindingState, expected);
    }
  }
  EXPECT_NE(barracks.Default_Order_Parameters(), nullptr) << "a building that spawns keeps a rally point";
  // Registering again must change nothing, or the tile would list the same building twice.
  barracks.Register_Footprint();
  EXPECT_EQ(tiles.Get_Tile(5, 5)->Occupants().size(), 1u) << "laid once";

  barracks.Unregister_Footprint();
  EXPECT_FALSE(barracks.Footprint_Registered());
  EXPECT_EQ(barracks.Get_First_Tile(), nullptr);
  EXPECT_FALSE(Occupies(barracks, 5, 5));
  EXPECT_EQ(tiles.Get_Tile(4, 4)->pathfindingState, Landscape_Tile::PASSABLE);
}

TEST_F(Client_Building_Test, AWallOverItsOwnersTowerLeavesTheTowersTileAsItWas) {
  Client_Building &tower = Build("Tower", 3, 3);
  // This state is neither BLOCKED nor PASSABLE, so the check below would notice if the wall wrote
  // either of them. No controller is set on the tower or the wall, so the two do not belong to
  // different players.
  tiles.Get_Tile(3, 3)->pathfindingState = Landscape_Tile::CANNOT_BE_CONSTRUCTED_UPON;
  Client_Building &wall = Build("Wall", 3, 3);
  EXPECT_TRUE(Occupies(wall, 3, 3));
  EXPECT_EQ(tiles.Get_Tile(3, 3)->pathfindingState, Landscape_Tile::CANNOT_BE_CONSTRUCTED_UPON);
  Client_Building &elsewhere = Build("Wall", 8, 3);
  (void)tower;
  (void)elsewhere;
  // The same kind of building on a free tile does block it, which shows that the tower made the
  // difference above.
  EXPECT_EQ(tiles.Get_Tile(8, 3)->pathfindingState, Landscape_Tile::BLOCKED);
  EXPECT_EQ(wall.Default_Order_Parameters(), nullptr);
}

TEST_F(Client_Building_Test, AFootprintIsSeenFromAnyCornerButASingleTileOnlyFromItself) {
  Client_Building &barracks = Build("Barracks", 5, 5);
  Client_Building &hut = Build("Hut", 10, 10);
  barracks.Set_Flag(Renderable::FOG_HIDDEN, true);
  // No tile has been explored yet, so both start out hidden.
  EXPECT_TRUE(barracks.fog_hidden(ground));
  EXPECT_TRUE(hut.fog_hidden(ground));

  const struct {
    std::pair<int32_t, int32_t> seen;
    bool barracksHidden;
    bool hutHidden;
  } cases[] = {
      {{6, 6}, false, true},   // the far corner of the 3 x 3
      {{4, 4}, false, true},   // the near corner
      {{6, 5}, true, true},    // an edge tile, not a corner
      {{7, 7}, true, true},    // just beyond the corner
      {{11, 10}, true, true},  // beside the hut
      {{10, 10}, true, false}, // the hut's own tile
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.seen.first) + "," + std::to_string(c.seen.second));
    // Each case replaces the whole set, so exactly one tile is explored at a time. Tile (6, 5)
    // belongs to the barracks and still does not reveal it, because only the corners of the
    // footprint are looked at.
    ground.seen = {c.seen};
    EXPECT_EQ(barracks.fog_hidden(ground), c.barracksHidden);
    EXPECT_EQ(hut.fog_hidden(ground), c.hutHidden);
  }
}

TEST_F(Client_Building_Test, AnotherPlayersBuildingOnceDrawnStaysSeen) {
  Fake_Client_Owner local(50);
  Fake_Client_Owner enemy(51);
  Client_Building &barracks = Build("Barracks", 5, 5);
  Client_Building &own = Build("Hut", 12, 12);
  barracks.Set_Controller(&enemy);
  own.Set_Controller(&local);
  for (Client_Building *building : {&barracks, &own}) {
    building->Set_Flag(Renderable::FOG_HIDDEN, true);
    building->on_drawn(&local);
  }
  EXPECT_EQ(barracks.Flags() & Renderable::FOG_HIDDEN, 0u) << "its tiles may return to fog";
  EXPECT_EQ(local.discovered.count(barracks.Network_Id()), 1u);
  EXPECT_EQ(local.discovered.count(own.Network_Id()), 0u) << "its own are not recorded";
  // The owners are locals and die at the end of this body, before TearDown destroys the buildings,
  // so the buildings must let go of them here.
  barracks.Set_Controller(nullptr);
  own.Set_Controller(nullptr);
}

TEST_F(Client_Building_Test, AFootprintsReachAddsToItsMissileRange) {
  const int16_t range = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_MAXIMUM_MISSILE_RANGE);
  // The well-known id has to resolve to the item this game set declares; otherwise the ranges
  // below would be read from some other item.
  ASSERT_EQ(range, Item_Declaration_Registry::Find_Item_Index("Maximum Missile Range"));
  Client_Building &farm = Build("Farm", 5, 5);
  EXPECT_EQ(farm.Extent_X(), 4);
  EXPECT_EQ(farm.Extent_Z(), 2);
  // Both kinds start with 30. The 4 by 2 footprint adds 15 and the 3 by 3 adds 12.5, which fits
  // half the longer side plus one tile: 4 x 5 / 2 + 5 = 15 and 3 x 5 / 2 + 5 = 12.5.
  EXPECT_FLOAT_EQ(farm.Get_Item(range), 45.0f);
  EXPECT_FLOAT_EQ(Build("Barracks", 12, 12).Get_Item(range), 42.5f);
}

TEST_F(Client_Building_Test, ABuildingWithoutASightRangeStillSeesThreeTilesForAViewer) {
  Fake_Client_Owner viewer(50);
  Client_Building &barracks = Build("Barracks", 5, 5);
  // Neither building in this test has a controller. The barracks declares no sight range and falls
  // back to three tiles, but just when there is a viewer to see for.
  EXPECT_EQ(barracks.Sight_Radius_For(&viewer), 3);
  EXPECT_EQ(barracks.Sight_Radius_For(nullptr), 0) << "no one's and no viewer";
  // With a range of its own the body's rule holds: an uncontrolled
  // building sees nothing for anyone.
  EXPECT_EQ(Build("Watch", 9, 9).Sight_Radius_For(&viewer), 0);
}

// 212 carries a 12-byte position; a building that does not move reads it
// all the same, so that the frame after it stays readable.
TEST_F(Client_Building_Test, APositionUpdateMovesAWallButNotABarracks) {
  for (const char *kind : {"Barracks", "Wall"}) {
    SCOPED_TRACE(kind);
    Client_Building &building = Build(kind, 2, 2, false);
    const Vec3<float> before = building.Position();
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Float(40.0f);
    packet.Write_Float(0.0f);
    packet.Write_Float(40.0f);
    // This number follows the 12 bytes of the position. If the barracks ignored the update without
    // reading it, the next read would return the bits of 40.0f instead of 7.
    packet.Write_Int32(7);
    const std::vector<uint8_t> bytes = Written_Bytes(packet);
    Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(building.Handle_State_Update(received, Server_Positional::UPDATE_POSITION));
    EXPECT_EQ(received.Read_Int32(), 7) << "the next message starts where it should";
    const bool wall = std::string(kind) == "Wall";
    // Tile column 2 puts the building at x = 12.5, so 40 can be told apart from a building that
    // stayed.
    EXPECT_EQ(building.Position().x, wall ? 40.0f : before.x);
  }
}

// The server's deletion takes walls and gatehouses off at once; every other
// building stays until the client's next safe point (here its end).
TEST_F(Client_Building_Test, WallsAndGatehousesAreDeletedAtOnceOtherBuildingsLater) {
  Recording_Client_World world;
  Client client(world);
  const struct {
    const char *kind;
    bool atOnce;
  } cases[] = {{"Hall", false}, {"Wall", true}, {"Gatehouse", true}, {"Chapel", false}, {"Barracks", false}};
  int32_t id = 200;
  for (const auto &c : cases) {
    // The test keeps no ownership, because handling the message ends the building's life. A wall
    // may already be gone when the handler returns, so the check after it goes by id and does not
    // touch the pointer.
    auto *const building = new Client_Building(id, Building_Blueprint::Registry.Find_By_Name(c.kind));
    Network_Packet deleted(8);
    const uint8_t type = MESSAGE_OBJECT_DELETED;
    deleted.Write_Bytes(&type, 1);
    EXPECT_TRUE(building->Handle_Server_Message(deleted)) << c.kind;
    EXPECT_EQ(client.Find_Object(id) == nullptr, c.atOnce) << c.kind;
    ++id;
  }
}

TEST_F(Client_Building_Test, DefaultOrdersAreReadEvenByABuildingThatKeepsNone) {
  Client_Building &barracks = Build("Barracks", 5, 5);
  Client_Building &wall = Build("Wall", 9, 9);
  for (Client_Building *building : {&barracks, &wall}) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    // The layout is three ids (order, target and one more), then the destination, then two more
    // floats: 28 bytes, followed by the trailing 9.
    packet.Write_Int32(-1);
    packet.Write_Int32(-1);
    packet.Write_Int32(-1);
    packet.Write_Float(17.5f);
    packet.Write_Float(22.5f);
    packet.Write_Float(0.0f);
    packet.Write_Float(0.0f);
    packet.Write_Int32(9);
    const std::vector<uint8_t> bytes = Written_Bytes(packet);
    Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The wall must accept and read the message as well, though it has nowhere to keep the result.
    EXPECT_TRUE(building->Handle_Message(Client_Building::MESSAGE_DEFAULT_ORDER_PARAMETERS, received));
    EXPECT_EQ(received.Read_Int32(), 9);
  }
  ASSERT_NE(barracks.Default_Order_Parameters(), nullptr);
  EXPECT_FLOAT_EQ(barracks.Default_Order_Parameters()->destination.x, 17.5f);
  EXPECT_EQ(wall.Default_Order_Parameters(), nullptr);
}

// Message 61 naming a destination and a target by network id (-1: none).
std::vector<uint8_t> Default_Orders(const int32_t targetId, const Vec2<float> &destination) {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // The lookup is not checked for null, so a game set that declares the "Move" order must be
  // loaded before this is called.
  packet.Write_Int32(Order_Blueprint::Registry.Find_By_Name("Move")->Get_Id());
  packet.Write_Int32(targetId);
  packet.Write_Int32(-1);
  packet.Write_Float(destination.x);
  packet.Write_Float(destination.y);
  packet.Write_Float(0.0f);
  packet.Write_Float(0.0f);
  return Written_Bytes(packet);
}

// Hands the client whatever object the test has put into player, whatever id is asked for. The
// pointer is not owned and must be set before the message that chooses the player is handled.
class Local_Player_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return player; }
  Client_Side_Object *player = nullptr;
};

// The local player's buildings that spawn show where their units go while
// selected: the flag, or the buoy for one that spawns on water, or the
// target lit as chosen; another player's building and a barracks that
// spawns nothing show none.
TEST_F(Client_Building_Test, ASelectedSpawningBuildingShowsItsRallyFlagBuoyOrTarget) {
  Local_Player_World world;
  Client client(world);
  Client_Side_Object me(10);
  Client_Side_Object other(11);
  world.player = &me;
  Network_Packet choose(8);
  const uint8_t type = MESSAGE_CHOOSE_PLAYER;
  choose.Write_Bytes(&type, 1);
  ASSERT_TRUE(client.Handle_Server_Message(choose));
  client.Set_Running(true);

  Client_Building &camp = Build("Camp", 5, 5);
  Client_Building &dock = Build("Dock", 12, 5);
  Client_Building &theirs = Build("Camp", 5, 12);
  Client_Building &barracks = Build("Barracks", 12, 12);
  // Built last so that it is at the back of the vector, where pop_back can destroy it while the
  // other buildings live on.
  Client_Building &hut = Build("Hut", 16, 16);
  for (Client_Building *building : {&camp, &dock, &barracks, &hut}) {
    building->Set_Controller(&me);
  }
  theirs.Set_Controller(&other);
  ASSERT_NE(camp.Rally_Flag(), nullptr);
  EXPECT_EQ(camp.Default_Command(), Command_Blueprint::Registry.Find_By_Name("Move"));
  ASSERT_NE(barracks.Rally_Flag(), nullptr) << "made for every building that may spawn, shown by those that do";
  for (Client_Building *building : {&camp, &dock, &theirs, &barracks}) {
    // No target is named, so the destination decides the place of the marker: its x and y become
    // the marker's x and z, here 40 and 60.
    const std::vector<uint8_t> bytes = Default_Orders(-1, {40.0f, 60.0f});
    Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(building->Handle_Message(Client_Building::MESSAGE_DEFAULT_ORDER_PARAMETERS, received));
    building->Mark_Selected();
  }
  const auto shown = [](const Schematic *marker) { return (marker->Flags() & Renderable::VISIBLE) != 0; };
  EXPECT_TRUE(shown(camp.Rally_Flag()));
  EXPECT_FALSE(shown(camp.Rally_Buoy()));
  EXPECT_FLOAT_EQ(camp.Rally_Flag()->position.x, 40.0f);
  EXPECT_FLOAT_EQ(camp.Rally_Flag()->position.z, 60.0f);
  EXPECT_TRUE(shown(dock.Rally_Buoy()));
  EXPECT_FALSE(shown(dock.Rally_Flag()));
  EXPECT_FALSE(shown(theirs.Rally_Flag()));
  // The barracks belongs to the local player and has a flag, but offers no spawn command, so
  // selecting it leaves the flag hidden.
  EXPECT_FALSE(shown(barracks.Rally_Flag()));
  camp.Unmark_Selected();
  EXPECT_FALSE(shown(camp.Rally_Flag()));

  // A target instead: lit as chosen while the camp is selected; its going
  // lets the camp go of it.
  camp.Mark_Selected();
  // Now a target is named by network id; the destination of (0, 0) must not bring the flag back.
  const std::vector<uint8_t> bytes = Default_Orders(hut.Network_Id(), {0.0f, 0.0f});
  Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(camp.Handle_Message(Client_Building::MESSAGE_DEFAULT_ORDER_PARAMETERS, received));
  EXPECT_EQ(camp.Rally_Target(), &hut);
  EXPECT_FALSE(shown(camp.Rally_Flag()));
  // The LIT flag works the other way round from what one might expect: it is clear while the hut
  // is shown as chosen, and set again once the camp is no longer selected.
  EXPECT_EQ(hut.Flags() & Renderable::LIT, 0u);
  camp.Unmark_Selected();
  EXPECT_NE(hut.Flags() & Renderable::LIT, 0u);
  // This destroys the hut while the camp still has it as its target; the camp must drop the
  // pointer instead of keeping one to a dead object.
  buildings.pop_back();
  EXPECT_EQ(camp.Rally_Target(), nullptr);
  // The hut was given a controller too but is left out here, because it no longer exists.
  for (Client_Building *building : {&camp, &dock, &barracks}) {
    building->Set_Controller(nullptr);
  }
  theirs.Set_Controller(nullptr);
  // The buildings go now and not in TearDown, while the client, its world and both players, all
  // locals of this test, still exist.
  buildings.clear();
}

}  // namespace

}  // namespace client_building_test
