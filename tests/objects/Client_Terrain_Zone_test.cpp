/*
 * Checks how a client's terrain zone receives its tiles: all at once from the server zone's
 * creation state, or one by one through tile notices. The fixture gives the client a smaller tile
 * grid than the server, so that some coordinates sent have no tile on the client. The creation
 * state also builds the outline, drawn just above the ground; notices change the tile list alone.
 */
#include "objects/Client_Terrain_Zone.h"

#include "clientserver/Network_Packet.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "objects/Server_Terrain_Zone.h"
#include "terrain/Terrain_Zone_Tile_Notice.h"
#include "tests/terrain/Test_Server_Landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace client_terrain_zone_test {

namespace {

constexpr uint32_t SIZE = 8;

// Flat ground of 8 x 8 tiles under a server grid of that size and a client
// grid of 4 x 4, as a remote client of a smaller map would have.
class Client_Terrain_Zone_Test : public ::testing::Test {
 protected:
  // Heights belong to tile corners, so 8 tiles a side need 9 x 9 = 81 of them. The ground and both
  // grids are then made current, which the zones rely on to find tiles.
  void SetUp() override {
    Landscape::Build_Input input;
    input.gridWidth = SIZE + 1;
    input.gridHeight = SIZE + 1;
    input.heights.assign((SIZE + 1) * (SIZE + 1), 2.0f);
    ASSERT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
    Server_Landscape::Set_Current(&serverTiles);
    Client_Landscape::Set_Current(&clientTiles);
  }
  // The three current pointers refer to members of the fixture, so they are cleared before those
  // members are destroyed.
  void TearDown() override {
    Client_Landscape::Set_Current(nullptr);
    Server_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
  }
  // Turns the zone's tiles back into coordinates and keeps their order, which the tests compare as
  // well. The -1 values would show a tile whose coordinates were not filled in.
  std::vector<std::pair<int32_t, int32_t>> Tile_List(const Client_Terrain_Zone &zone) const {
    std::vector<std::pair<int32_t, int32_t>> listed;
    for (const Landscape_Tile *const tile : zone.Tiles()) {
      int32_t x = -1;
      int32_t z = -1;
      clientTiles.Get_Tile_Coordinates(*tile, x, z);
      listed.emplace_back(x, z);
    }
    return listed;
  }
  // Write puts the type byte ahead of the coordinates, while Handle_Message takes the type as an
  // argument and expects the packet to stand after it. Hence the byte is read off first.
  static void Notice(Client_Terrain_Zone &zone, const uint8_t type, const int32_t x, const int32_t z) {
    Network_Packet packet(64);
    Terrain_Zone_Tile_Notice{x, z}.Write(packet, type);
    uint8_t read = 0;
    packet.Read_Bytes(&read, 1);
    EXPECT_TRUE(zone.Handle_Message(read, packet));
  }

  Landscape ground;
  Test_Server_Landscape serverTiles{SIZE, SIZE};
  Client_Landscape clientTiles{4, 4};
};

TEST_F(Client_Terrain_Zone_Test, TheCreationStateBringsTheTilesTheClientGridHasAndTheOutline) {
  Server_Terrain_Zone server(5, nullptr);
  // Tile (6, 6) lies on the server's 8 x 8 grid but outside the client's 4 x 4, so the replica
  // must drop it and keep the other four in order.
  for (const auto &[x, z] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}, {6, 6}, {1, 2}, {2, 2}}) {
    ASSERT_TRUE(server.Add_Tile(x, z));
  }
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  server.Write_Creation_State(packet);
  Client_Terrain_Zone replica(5, nullptr);
  ASSERT_TRUE(replica.Read_Creation_State(packet));
  EXPECT_EQ(Tile_List(replica), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));

  // A 2 x 2 square: its eight border edges, each 1 above the ground.
  const std::vector<Client_Terrain_Zone::Segment> &outline = replica.Outline();
  // Four tiles have 16 edges. The 4 inner ones are each shared by two tiles, which accounts for 8
  // of the 16 and leaves 8 on the border.
  ASSERT_EQ(outline.size(), 8u);
  std::array<Vec3<float>, 4> origin;
  ASSERT_TRUE(ground.Tile_Corners(1, 1, origin));
  // The width of one tile, so origin plus step is the line through the middle of the two-tile
  // square. It is used for z too, as the tiles are square.
  const float step = origin[1].x - origin[0].x;
  for (const Client_Terrain_Zone::Segment &segment : outline) {
    EXPECT_EQ(segment.start.y, origin[0].y + 1.0f);
    EXPECT_EQ(segment.delta.y, 0.0f);
    // On the square's border, never through its middle line.
    const float middleX = origin[0].x + step;
    const float middleZ = origin[0].z + step;
    EXPECT_FALSE(segment.delta.x == 0.0f && segment.start.x == middleX);
    EXPECT_FALSE(segment.delta.z == 0.0f && segment.start.z == middleZ);
  }
}

TEST_F(Client_Terrain_Zone_Test, AStateCountingMoreTilesThanItHoldsIsRefused) {
  Server_Terrain_Zone server(5, nullptr);
  server.Add_Tile(1, 1);
  for (const auto &[extra, refused] : std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}}) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    // The base class part is written by a qualified call, and the tile count and coordinates by
    // hand, so that the count can be wrong. With extra 1 it says two tiles, but only the pair (1,
    // 1) follows.
    server.Server_Side_Object::Write_Creation_State(packet);
    packet.Write_Int32(1 + extra);
    packet.Write_Int32(1);
    packet.Write_Int32(1);
    Client_Terrain_Zone replica(5, nullptr);
    EXPECT_EQ(replica.Read_Creation_State(packet), !refused) << extra;
  }
}

TEST_F(Client_Terrain_Zone_Test, NoticesChangeTheTilesAndARemovalTakesTheFirstCopy) {
  Client_Terrain_Zone replica(5, nullptr);
  // 's' adds a tile and 't' removes one. Tile (4, 0) is past the client's last column, 3, so its
  // notice is accepted without adding anything. The list is then (1, 1), (3, 0), (1, 1), and
  // removing the first copy leaves (3, 0), (1, 1).
  Notice(replica, 's', 1, 1);
  Notice(replica, 's', 3, 0);
  Notice(replica, 's', 1, 1);
  Notice(replica, 's', 4, 0);
  Notice(replica, 't', 1, 1);
  EXPECT_EQ(Tile_List(replica), (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {1, 1}}));
  EXPECT_TRUE(replica.Outline().empty()) << "notices leave the outline as it was";
  Network_Packet other(64);
  EXPECT_FALSE(replica.Handle_Message('u', other));
}

}  // namespace

}  // namespace client_terrain_zone_test
