#include "clientserver/Client.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "objects/Client_Building.h"
#include "objects/Client_Wall.h"
#include "objects/Server_Building.h"
#include "players/CUserProfileManager.h"
#include "players/City_Manager.h"
#include "players/Client_City.h"
#include "players/Client_Player.h"
#include "players/Game_Services.h"
#include "players/Player_Building_Placement.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "tests/Test_Paths.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace client_wall_test {

namespace {

constexpr int32_t TILES = 12;
constexpr int32_t PLAYER_ID = 10;
constexpr float HALF_PI = Wall::HALF_PI;
// The one rock tile of the client's map.
constexpr int16_t ROCK_X = 8;
constexpr int16_t ROCK_Z = 2;

class Choosing_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return chosen; }
  Client_Side_Object *chosen = nullptr;
};

// The messages the client sends, as target and bytes.
class Recording_Host : public Client_Host_Link, public Frame_Message_Handler {
 public:
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override {
    Received_Frame::From_Wire(frame, size).Deliver(*this);
  }
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    std::vector<uint8_t> bytes;
    while (packet.Stream().Unread_Bit_Count() >= 8) {
      uint8_t byte = 0;
      packet.Read_Bytes(&byte, 1);
      bytes.push_back(byte);
    }
    sent.emplace_back(target, bytes);
  }
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> sent;
};

// The placement game set (tests/fixtures/placement) with the program's own
// services: a server level with the player, and a client whose local player
// is that player's replica, on a flat 12 by 12 map of grass with one rock
// tile on the client.
class Client_Wall_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/placement/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Placement.gsf")) << Game_Set::Get_Load_Error();
    services = std::make_unique<Game_Services>();
    Landscape::Build_Input ground;
    ground.gridWidth = TILES + 1;
    ground.gridHeight = TILES + 1;
    ground.heights.assign((TILES + 1) * (TILES + 1), 0.0f);
    ASSERT_TRUE(heights.Build(ground));
    Landscape::Set_Current(&heights);
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    serverTiles =
        std::make_unique<Drawn_Landscape>(std::vector<std::string>(TILES, std::string(TILES, '.')), terrains);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    owner = new Server_Player(PLAYER_ID, Player_Blueprint::Registry.Find_By_Name("Human Player"));
    ASSERT_TRUE(level->Adopt(owner));

    clientTiles = std::make_unique<Client_Landscape>(TILES, TILES);
    for (int32_t z = 0; z < TILES; ++z) {
      for (int32_t x = 0; x < TILES; ++x) {
        clientTiles->Get_Tile(x, z)->groundTerrain = Terrain_Blueprint::Registry.Find_By_Name("Grass");
      }
    }
    clientTiles->Get_Tile(ROCK_X, ROCK_Z)->groundTerrain = Terrain_Blueprint::Registry.Find_By_Name("Rock");
    Client_Landscape::Set_Current(clientTiles.get());
    client = std::make_unique<Client>(clientWorld);
    client->Set_Host(&host);
    local = new Client_Player(PLAYER_ID, Player_Blueprint::Registry.Find_By_Name("Human Player"));
    clientWorld.chosen = local;
    Network_Packet choose(8);
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    choose.Write_Bytes(&type, 1);
    Network_Packet received(choose.Stream().Aligned_Data(), 1);
    ASSERT_TRUE(client->Handle_Server_Message(received));
    ASSERT_EQ(client->Local_Player(), local);
    // The choice goes to the server before the test's own messages.
    client->Send();
    host.sent.clear();
  }
  void TearDown() override {
    Clear_Replicas();
    delete local;
    client.reset();
    Client_Landscape::Set_Current(nullptr);
    clientTiles.reset();
    level.reset();
    serverTiles.reset();
    Landscape::Set_Current(nullptr);
    services.reset();
    Game_Set::Unload();
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  static Building_Blueprint *Blueprint(const char *name) { return Building_Blueprint::Registry.Find_By_Name(name); }
  static Vec3<float> At(const int32_t x, const int32_t z) { return {x * 5.0f + 2.5f, 0.0f, z * 5.0f + 2.5f}; }
  Client_Wall &Wall_Of() { return local->Wall_Layout(); }
  // A replica of a building standing on the client's tile, held by the
  // controller (the local player when none).
  Client_Building &Stand(const char *name, const int16_t x, const int16_t z, const float heading,
                         Client_Side_Object *controller = nullptr) {
    replicas.push_back({std::make_unique<Client_Building>(nextId++, Blueprint(name)), x, z});
    Client_Building &building = *replicas.back().building;
    building.Set_Controller(controller != nullptr ? controller : local);
    building.heading = heading;
    clientTiles->Add_Tile_Occupant(*clientTiles->Get_Tile(x, z), &building, false);
    return building;
  }
  // The replicas leave their tiles and go.
  void Clear_Replicas() {
    for (Replica &replica : replicas) {
      clientTiles->Remove_Tile_Occupant(*clientTiles->Get_Tile(replica.x, replica.z), replica.building.get(), false);
    }
    replicas.clear();
  }
  // A city replica of the local player over the rectangle.
  void Make_City(const Tile_Rect &rect) {
    auto *const city = new Client_City(nextId++, City_Blueprint::Registry.Find_By_Name("New City"));
    ASSERT_TRUE(city->Try_Add_Rectangle(rect));
    ASSERT_TRUE(local->Add_City(city));
  }
  std::vector<Tile_Coordinate> Pending_Cells() {
    std::vector<Tile_Coordinate> cells;
    for (const Wall::Segment &segment : Wall_Of().Pending()) {
      cells.push_back(segment.cell);
    }
    return cells;
  }
  Placement_Decal_List &Decals() {
    return dynamic_cast<Player_Building_Placement &>(*Building_Placement_Services::Get()).Placement_Decals();
  }

  Temp_Directory root;
  std::unique_ptr<Game_Services> services;
  Landscape heights;
  std::unique_ptr<Drawn_Landscape> serverTiles;
  Recording_Server_World serverWorld;
  Server server{serverWorld};
  std::unique_ptr<Server_Level> level;
  Server_Player *owner = nullptr;
  std::unique_ptr<Client_Landscape> clientTiles;
  Choosing_World clientWorld;
  Recording_Host host;
  std::unique_ptr<Client> client;
  Client_Player *local = nullptr;
  struct Replica {
    std::unique_ptr<Client_Building> building;
    int16_t x;
    int16_t z;
  };
  std::vector<Replica> replicas;
  int32_t nextId = 100;
};

// The client plans a piece on every cell of the run; its own test of each
// piece decides the colour and the count.
TEST_F(Client_Wall_Test, EveryCellIsPlannedAndReEvaluateCountsThePiecesThatMayStand) {
  struct Case {
    const char *what;
    Tile_Coordinate from;
    Tile_Coordinate to;
    size_t pending;
    int32_t placeable;
    // Green pieces from the first; the rest are red.
    size_t green;
  };
  const Case cases[] = {
      {"a run on the play area", {2, 2}, {6, 2}, 5, 5, 5},
      {"a run leaving the play area at column 12", {9, 2}, {13, 2}, 5, 3, 3},
      {"a run beyond it", {12, 4}, {14, 4}, 3, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Client_Wall &wall = Wall_Of();
    wall.Reset();
    // A piece of the player's own already on a cell does not stop the plan.
    Stand("Stockade Foundation", c.from.x < TILES ? c.from.x : 0, c.from.z, 0.0f);
    wall.Lay_Out(c.from, c.to, false);
    ASSERT_EQ(wall.Pending().size(), c.pending);
    wall.Re_Evaluate();
    EXPECT_EQ(wall.Placeable_Count(), c.placeable);
    EXPECT_EQ(wall.Has_Preview(), c.placeable > 0);
    for (size_t i = 0; i < wall.Pending().size(); ++i) {
      const Wall::Segment &segment = wall.Pending()[i];
      ASSERT_NE(segment.preview, nullptr);
      EXPECT_EQ(segment.preview->tint,
                Colour(i < c.green ? Client_Wall::PLACEABLE_COLOUR : Client_Wall::REFUSED_COLOUR));
      EXPECT_FALSE(segment.preview->Flags() & Renderable::PICK_TARGET);
    }
  }
  // Single cells leave the plan with their previews.
  Client_Wall &wall = Wall_Of();
  wall.Reset();
  wall.Lay_Out({2, 5}, {6, 5}, false);
  wall.Unqueue_Cells({{3, 5}, {5, 5}, {9, 9}});
  EXPECT_EQ(Pending_Cells(), (std::vector<Tile_Coordinate>{{2, 5}, {4, 5}, {6, 5}}));
}

// The neighbours that count on the client: the player's own wall, gate and
// tower pieces, cross pieces included.
TEST_F(Client_Wall_Test, ChoosingAPieceOnTheClientJoinsThePlayersWallPiecesAround) {
  struct Case {
    const char *what;
    const char *neighbour;
    bool own;
    float heading;
    bool chosen;
  };
  const Case cases[] = {
      {"a cross piece on +x along x", "Stockade Cross Piece Foundation", true, 0.0f, true},
      {"a straight piece on +x along x", "Stockade Foundation", true, 0.0f, true},
      {"a straight piece on +x across", "Stockade Foundation", true, HALF_PI, false},
      {"another player's piece", "Stockade Foundation", false, 0.0f, false},
      {"a building that is no wall", "Yard", true, 0.0f, false},
  };
  auto *const stranger = new Client_Player(PLAYER_ID + 1, Player_Blueprint::Registry.Find_By_Name("Human Player"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Clear_Replicas();
    Stand(c.neighbour, 5, 5, c.heading, c.own ? nullptr : stranger);
    Wall::Choice choice;
    EXPECT_EQ(Wall_Of().Choose_Piece_At({4, 5}, choice), c.chosen);
    if (c.chosen) {
      EXPECT_EQ(choice.piece, Wall_Of().Piece(Wall::STRAIGHT));
      EXPECT_EQ(choice.heading, 0.0f);
    }
  }
  Clear_Replicas();
  delete stranger;
  // A cell at the edge of the grid sees only the neighbours on it.
  Stand("Stockade Foundation", 0, 1, HALF_PI);
  Wall::Choice choice;
  EXPECT_TRUE(Wall_Of().Choose_Piece_At({0, 0}, choice));
  EXPECT_EQ(choice.heading, HALF_PI);
}

// "Stockade" costs 10 wood: a release sends a run of two pieces or more
// that has a placeable piece, and only with that much wood.
TEST_F(Client_Wall_Test, ARunIsSentOnlyWithTwoPiecesSomePlaceableAndTheWood) {
  struct Case {
    const char *what;
    Tile_Coordinate from;
    Tile_Coordinate to;
    float wood;
    bool ready;
  };
  const Case cases[] = {
      {"two pieces and the wood", {2, 2}, {3, 2}, 10.0f, true},
      {"one short of the wood", {2, 2}, {3, 2}, 9.99f, false},
      {"one piece", {2, 2}, {2, 2}, 10.0f, false},
      {"nothing placeable", {12, 2}, {13, 2}, 10.0f, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Client_Wall &wall = Wall_Of();
    ASSERT_TRUE(wall.Select_Style(1));
    wall.Reset();
    wall.Lay_Out(c.from, c.to, false);
    wall.Re_Evaluate();
    EXPECT_EQ(wall.Ready_To_Send(c.wood), c.ready);
  }
}

// The request carries the first cell and the last planned one, with no
// builders for an empty selection, and the server builds what it reads.
TEST_F(Client_Wall_Test, TheRequestTheClientSendsIsTheWallTheServerBuilds) {
  Client_Wall &wall = Wall_Of();
  wall.Reset();
  wall.Lay_Out({2, 3}, {5, 3}, true);
  // The pointer's cell is no longer planned: the request ends a cell short.
  wall.Unqueue_Cells({{5, 3}});
  ASSERT_TRUE(wall.Send_Build_Request({2, 3}, true));
  client->Send();
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].first, PLAYER_ID);
  const std::vector<uint8_t> expected = {2, 2, 0, 3, 0, 4, 0, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(host.sent[0].second, expected);

  Network_Packet packet(host.sent[0].second.data() + 1, static_cast<uint32_t>(expected.size() - 1));
  const size_t before = server.Object_Count();
  ASSERT_TRUE(owner->Wall_Layout().Handle_Build_Request(packet));
  EXPECT_EQ(server.Object_Count(), before + 3);
}

// With builders selected the request names those that take the build
// command; a game set without one sends nothing.
TEST_F(Client_Wall_Test, ASelectionWithoutABuildCommandInTheGameSetSendsNothing) {
  ASSERT_EQ(Well_Known_Blueprints::Build_Command, nullptr);
  Client_Building &selected = Stand("Yard", 6, 6, 0.0f);
  client->Current_Selection().Add_Member(&selected);
  Client_Wall &wall = Wall_Of();
  wall.Reset();
  wall.Lay_Out({2, 3}, {4, 3}, false);
  EXPECT_FALSE(wall.Send_Build_Request({2, 3}, false));
  client->Send();
  EXPECT_TRUE(host.sent.empty());
  client->Current_Selection().Remove_Member(&selected);
}

// The client's test of a building applies the local player's city rules
// and lays a tile square on each footprint tile.
TEST_F(Client_Wall_Test, TheClientTestAppliesTheCityRulesAndColoursTheTiles) {
  struct Case {
    const char *what;
    const char *building;
    int32_t x;
    int32_t z;
    const char *refusal;
    std::vector<const char *> tiles;
  };
  const Case cases[] = {
      {"a field on grass", "Field", 2, 8, nullptr, {"green", "green", "green", "green"}},
      {"a field over the rock", "Field", ROCK_X - 1, ROCK_Z, "BUILDING_PLACEMENT_INVALID_TERRAIN_TYPE",
       {"green", "red", "red", "red"}},
      {"a field reaching into the city", "Field", 6, 6, "BUILDING_PLACEMENT_MUST_BE_OUTSIDE_CITY",
       {"green", "green", "green", "green"}},
      {"a field beside the city", "Field", 2, 2, nullptr, {"green", "green", "green", "green"}},
      {"a civic building outside every city", "Guildhall", 2, 6, City_Manager::MUST_BE_CONNECTED, {}},
  };
  Make_City({6, 6, 10, 10});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Decals().Clear();
    const bool allowed = Blueprint(c.building)->Client_Position_Allowed(At(c.x, c.z), 0.0f, 0);
    EXPECT_EQ(allowed, c.refusal == nullptr);
    const std::wstring &refusal = Building_Placement_Services::Get()->Client_Refusal();
    EXPECT_EQ(refusal, c.refusal == nullptr ? L"" : Global_String_Table().LookupNarrow(c.refusal));
    if (c.tiles.empty()) {
      continue;
    }
    ASSERT_GE(Decals().Marks().size(), c.tiles.size());
    for (size_t i = 0; i < c.tiles.size(); ++i) {
      EXPECT_EQ(Decals().Marks()[i].colour, std::string(c.tiles[i]) == "green" ? 0x0000FF00u : 0x00FF0000u) << i;
    }
  }
}

}  // namespace

}  // namespace client_wall_test
