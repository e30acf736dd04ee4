/*
 * Checks how a client landscape is built from the state a server sends, and how its tiles keep
 * track of occupants and their sight. The map tests write such a state by hand, let a replica read
 * it, and look at its tiles, the current landscapes and the number of uses of the shared scenario.
 * That is done with no server in the process, beside a live one, with a map that does not exist
 * and with a state cut short. The tile tests need no map: they use a bare grid and replicas that
 * count their sight calls.
 */
#include "clientserver/Network_Packet.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Client_Sight_Area.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "terrain/pm_scenario.h"
#include "tests/gameset/Tiny_Map_Fixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace client_landscape_test {

namespace {

constexpr const char *TINY = "Maps\\Tiny\\Tiny.scn";

// The generated Tiny map (20 x 20 playable tiles, a lake mid-map) with
// terrains for its texture groups and the two waters.
class Client_Landscape_Map : public Tiny_Map_Fixture {
 protected:
  void SetUp() override {
    Mount_Tiny_Map();
  }
  void TearDown() override {
    Server_Landscape::Set_Current(nullptr);
    // A server alone keeps its use of the map to the end of the process; the
    // test's server is gone, so its map goes too.
    Forget_Scenario(TINY);
    // The tiles point to these terrains, so they go after the server landscape has been withdrawn
    // and the scenario released.
    Terrain_Blueprint::Destroy_All();
    Tiny_Map_Fixture::TearDown();
  }
  static void Forget_Scenario(const std::string &name) {
    // Without uses there is nothing to give back, and loading the map just to release it is
    // avoided.
    if (const int32_t uses = pm_scenario::Use_Count(name); uses > 0) {
      pm_scenario &scenario = pm_scenario::Load_Or_Share(name, Scenario_Load_Context{});
      // Load_Or_Share above added a use of its own, hence one release more than were counted: 1
      // use becomes 2, and the loop runs for 0 and 1.
      for (int32_t use = 0; use <= uses; ++use) {
        scenario.Release();
      }
    }
    pm_scenario::Free_If_No_Uses(name);
  }
  static Terrain_Blueprint *Terrain(const char *name) { return Terrain_Blueprint::Registry.Find_By_Name(name); }

  // What the server's landscape of that map sends, cut to the given bits
  // when there is a cut.
  static std::unique_ptr<Network_Packet> Creation_State(const std::string &name, const uint32_t cutBits = 0) {
    // This server loads no map. The name is written by hand below, so a state can also name a map
    // that does not exist.
    Server_Landscape server(7, nullptr);
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    // The qualified call skips the landscape's own version and writes just the base part; the map
    // name follows it.
    server.Server_Side_Object::Write_Creation_State(written);
    written.Write_String(name);
    // A cut of 0 stands for the whole state, so a state of no bits at all cannot be asked for.
    const uint32_t bits = cutBits == 0 ? written.Stream().Write_Position() : cutBits;
    auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
    // Copying single bits lets the cut fall anywhere, even inside a byte, and the new packet ends
    // exactly there.
    for (uint32_t bit = 0; bit < bits; ++bit) {
      packet->Write_Bit(written.Read_Bit());
    }
    return packet;
  }

};

TEST_F(Client_Landscape_Map, A_Remote_Client_Loads_The_Map_Itself_And_Gives_The_Scenario_Back) {
  {
    // The replica lives in an inner block so that the checks after it can see both current
    // landscapes cleared by its destruction.
    Client_Landscape replica(7, nullptr);
    ASSERT_TRUE(replica.Read_Creation_State(*Creation_State(TINY)));
    EXPECT_EQ(Client_Landscape::Current(), &replica);
    ASSERT_NE(replica.Own_Ground(), nullptr);
    EXPECT_EQ(Landscape::Current(), replica.Own_Ground());
    EXPECT_EQ(replica.Scenario_Name(), TINY);
    EXPECT_EQ(replica.Minimap_Name(), "Maps\\Tiny\\Tiny_minimap.pcx");
    EXPECT_EQ(replica.Columns(), 20u);
    EXPECT_EQ(replica.Rows(), 20u);
    EXPECT_EQ(replica.Get_Tile(20, 0), nullptr);
    // Half a unit west of the grid: cutting the fraction off toward zero would wrongly give column
    // 0.
    EXPECT_EQ(replica.Get_Tile_At_Position(Vec3<float>{-0.5f, 0.0f, 3.0f}), nullptr);
    // The same terrain per tile as the server lays, and the lake's water.
    EXPECT_EQ(replica.Get_Tile(0, 2)->groundTerrain, Terrain("Dirt"));
    EXPECT_EQ(replica.Get_Tile(4, 2)->groundTerrain, Terrain("Grass"));
    EXPECT_EQ(replica.Get_Tile(10, 10)->groundTerrain, Terrain("Shore"));
    // Water is laid as an override, and the ground terrain below it stays what the map's texture
    // says.
    EXPECT_EQ(replica.Get_Tile(10, 10)->overrideTerrain, Terrain("Water"));
    EXPECT_EQ(replica.Get_Tile(7, 10)->overrideTerrain, Terrain("Shallow Water"));
    EXPECT_EQ(replica.Get_Tile(1, 1)->overrideTerrain, nullptr);
    EXPECT_LT(replica.Get_Steepest_Normal_At(3, 1).y, 1.0f);
    // The replica is still alive here, so it does not hold on to the scenario after taking what it
    // needs.
    EXPECT_EQ(pm_scenario::Use_Count(TINY), 0);
  }
  EXPECT_EQ(Client_Landscape::Current(), nullptr);
  EXPECT_EQ(Landscape::Current(), nullptr);
}

TEST_F(Client_Landscape_Map, Beside_Its_Server_The_Replica_Lays_Its_Tiles_Over_The_Servers_Ground) {
  Server_Landscape server(7, nullptr);
  // The server has to be loaded, watered and made current before the replica reads its state,
  // since that is how the replica finds ground to share.
  ASSERT_TRUE(server.Load_Map(TINY)) << server.Map_Error();
  server.Take_Water_Terrain_From_Lakes();
  Server_Landscape::Set_Current(&server);
  Landscape *const ground = Landscape::Current();
  {
    Client_Landscape replica(7, nullptr);
    ASSERT_TRUE(replica.Read_Creation_State(*Creation_State(TINY)));
    EXPECT_EQ(replica.Own_Ground(), nullptr);
    EXPECT_EQ(Landscape::Current(), ground);
    // Shared, not loaded again: the server's hold is all that is left.
    EXPECT_EQ(pm_scenario::Use_Count(TINY), 1);
    // Compared first, because the loops below use the tiles of both grids without testing for
    // null.
    ASSERT_EQ(replica.Columns(), server.Columns());
    for (int32_t z = 0; z < 20; ++z) {
      for (int32_t x = 0; x < 20; ++x) {
        ASSERT_EQ(replica.Get_Tile(x, z)->groundTerrain, server.Get_Tile(x, z)->groundTerrain) << x << ' ' << z;
        ASSERT_EQ(replica.Get_Tile(x, z)->overrideTerrain, server.Get_Tile(x, z)->overrideTerrain) << x << ' ' << z;
      }
    }
    EXPECT_EQ(replica.Minimap_Name(), "Maps\\Tiny\\Tiny_minimap.pcx");
  }
  // The ground is the server's and outlives the replica.
  EXPECT_EQ(Landscape::Current(), ground);
}

TEST_F(Client_Landscape_Map, A_Map_That_Does_Not_Load_Leaves_The_Replica_Current_Without_Tiles) {
  Client_Landscape replica(7, nullptr);
  // Reading succeeds although the map cannot be loaded: the state itself was complete. A truncated
  // state, by contrast, is refused.
  ASSERT_TRUE(replica.Read_Creation_State(*Creation_State("Maps\\Nowhere\\Nowhere.scn")));
  EXPECT_EQ(Client_Landscape::Current(), &replica);
  EXPECT_EQ(replica.Get_Tile(0, 0), nullptr);
  EXPECT_EQ(replica.Own_Ground(), nullptr);
  EXPECT_EQ(Landscape::Current(), nullptr);
  EXPECT_TRUE(replica.Minimap_Name().empty());
  EXPECT_EQ(pm_scenario::Use_Count("Maps\\Nowhere\\Nowhere.scn"), 0);
}

TEST_F(Client_Landscape_Map, A_State_Cut_Short_Is_Refused_And_Loads_Nothing) {
  const uint32_t full = Creation_State(TINY)->Stream().Write_Position();
  // The cuts leave a single bit, drop 152 bits (18 characters and the terminating zero that sizeof
  // counts), and drop the last 8 bits.
  for (const uint32_t cut : {1u, full - 8u * static_cast<uint32_t>(sizeof("Maps\\Tiny\\Tiny.scn")), full - 8u}) {
    SCOPED_TRACE(cut);
    Client_Landscape replica(7, nullptr);
    EXPECT_FALSE(replica.Read_Creation_State(*Creation_State(TINY, cut)));
    // A refused state must leave no trace: the replica has not become current and has no columns.
    EXPECT_EQ(Client_Landscape::Current(), nullptr);
    EXPECT_EQ(replica.Columns(), 0u);
    EXPECT_EQ(Landscape::Current(), nullptr);
  }
}

// A replica that counts how often its sight disc is added and taken out.
class Seeing_Replica : public Network_Aware_Object, public Client_Sight_Area {
 public:
  explicit Seeing_Replica(const int32_t id) : Network_Aware_Object(id) {}
  void Add_Sight_Area() override { ++added; }
  void Remove_Sight_Area() override { ++removed; }
  int added = 0;
  int removed = 0;
};

TEST(Client_Landscape_Tiles, An_Occupant_Adds_Its_Sight_Only_When_It_Joins_A_Tile_With_The_Sight_Flag) {
  Client_Landscape grid(4, 4);
  Seeing_Replica replica(100);
  Landscape_Tile &tile = *grid.Get_Tile(1, 1);
  grid.Add_Tile_Occupant(tile, &replica, true);
  grid.Add_Tile_Occupant(tile, &replica, true);
  EXPECT_EQ(replica.added, 1) << "already on the tile: no second disc";
  grid.Remove_Tile_Occupant(*grid.Get_Tile(2, 2), &replica, true);
  EXPECT_EQ(replica.removed, 0) << "not on that tile: nothing to take out";
  // The occupant leaves the tile, but without the flag its sight disc is not taken out, so the two
  // steps are independent.
  grid.Remove_Tile_Occupant(tile, &replica, false);
  EXPECT_EQ(replica.removed, 0) << "without the sight flag";
  EXPECT_TRUE(tile.Occupants().empty());
  grid.Add_Tile_Occupant(tile, &replica, false);
  EXPECT_EQ(replica.added, 1);
}

TEST(Client_Landscape_Tiles, A_Footprint_Of_Four_Tiles_Sees_Once_And_Finds_Its_Occupant_Once) {
  Client_Landscape grid(4, 4);
  Seeing_Replica building(100);
  Seeing_Replica other(101);
  // The last tile lies off the 4 x 4 grid and has to be skipped without harm by each call that
  // gets this list.
  const Tile_Coordinate square[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {9, 9}};
  grid.Occupy_Footprint(square, &building, true);
  grid.Add_Tile_Occupant(*grid.Get_Tile(3, 3), &other, false);
  EXPECT_EQ(building.added, 1);
  for (const Tile_Coordinate &tile : {square[0], square[1], square[2], square[3]}) {
    EXPECT_TRUE(grid.Get_Tile(tile.x, tile.z)->Holds(&building)) << tile.x << " " << tile.z;
  }
  Client_Landscape::Object_Set found;
  // Position 7.5 is in tile 1, so radius 1 covers tiles 0 to 2. The building stands on four of
  // them and is found once; the other object on (3, 3) is out of reach.
  grid.Find_Objects_In_Tile_Radius({7.5f, 0.0f, 7.5f}, 1, 1, found);
  EXPECT_EQ(found, (Client_Landscape::Object_Set{&building}));
  found.clear();
  // From 12.5, in tile 2, the same radius reaches tiles 1 to 3 and so takes in (3, 3).
  grid.Find_Objects_In_Tile_Radius({12.5f, 0.0f, 12.5f}, 1, 1, found);
  EXPECT_EQ(found, (Client_Landscape::Object_Set{&building, &other}));
  found.clear();
  // Radius 4 would cover occupied tiles, but a centre off the grid ends the search with nothing
  // found.
  grid.Find_Objects_In_Tile_Radius({-0.5f, 0.0f, 12.5f}, 4, 4, found);
  EXPECT_TRUE(found.empty()) << "off the grid";
  grid.Set_Pathfinding_State(square, Landscape_Tile::BLOCKED);
  EXPECT_EQ(grid.Get_Tile(2, 2)->pathfindingState, Landscape_Tile::BLOCKED);
  // The same call with false vacates the footprint, and the disc that was added once is taken out
  // once, not per tile.
  grid.Occupy_Footprint(square, &building, false);
  EXPECT_EQ(building.removed, 1);
  EXPECT_TRUE(grid.Get_Tile(2, 2)->Occupants().empty());
}

}  // namespace

}  // namespace client_landscape_test
