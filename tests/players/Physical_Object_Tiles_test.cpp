/*
 * Tests how physical objects enter and leave the tiles of the server's landscape, and what follows
 * from it: events between objects sharing a tile, the surface normal they stand on, and what Start
 * sets up. The fixture keeps two landscapes in step, one with ground heights and one with game
 * tiles, and makes both current. Tests move props with Update_Map_Cell_At and then read the
 * recorded events, the tiles' occupant lists or the messages sent. Tiles are 5 units wide, so x =
 * 7 lies in column 1.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Prop.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "tests/objects/Physical_Test_Fixture.h"
#include "tests/terrain/Test_Server_Landscape.h"

#include <cmath>
#include <limits>
#include <utility>

namespace physical_object_tiles_test {

namespace {

constexpr uint32_t SIZE = 8;

// A prop that records the game events it raises: (event, sender id).
class Recording_Prop : public Server_Prop {
 public:
  // Server_Persistent and Server_Manifestation are virtual bases, which the most derived class has
  // to construct itself; the id must therefore be passed to all three.
  Recording_Prop(const int32_t id, Manifestor_Blueprint *blueprint)
      : Server_Persistent(id), Server_Manifestation(id, blueprint), Server_Prop(id, blueprint) {}
  // The event is noted and goes no further, since the base version is not called. An event without
  // a sender is noted with id 0.
  void Raise_Event(const int32_t gameEvent, Server_Side_Object *const sender) override {
    raised.emplace_back(gameEvent, sender != nullptr ? sender->Network_Id() : 0);
  }
  std::vector<std::pair<int32_t, int32_t>> raised;
};

// An 8 x 8 play area without edge whose ground rises 1 per unit along x
// from x = 20, under the server's game tiles.
class Physical_Tiles_Test : public Physical_Test {
 protected:
  void SetUp() override {
    Physical_Test::SetUp();
    Landscape::Build_Input input;
    input.gridWidth = SIZE + 1;
    input.gridHeight = SIZE + 1;
    // Heights are listed row by row, with x running fastest. Grid points are 5 apart: point 4 at x
    // = 20 has height 0, point 5 at x = 25 has 5 and point 6 at x = 30 has 10.
    for (uint32_t z = 0; z <= SIZE; ++z) {
      for (uint32_t x = 0; x <= SIZE; ++x) {
        input.heights.push_back(x >= 4 ? static_cast<float>(x - 4) * 5.0f : 0.0f);
      }
    }
    ASSERT_TRUE(ground.Build(input));
    // The normals come from the built ground, so this has to follow Build.
    tiles.Take_Steepest_Normals(ground);
    Landscape::Set_Current(&ground);
    Server_Landscape::Set_Current(&tiles);
  }
  void TearDown() override {
    Server_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
    Physical_Test::TearDown();
  }

  // The prop is given an owner but not adopted, so the test keeps it and decides when it is
  // destroyed.
  std::unique_ptr<Recording_Prop> Prop_Of(Server_Player &player, const int32_t id, const float x, const float z) {
    auto prop = std::make_unique<Recording_Prop>(id, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
    prop->Set_Owner(&player);
    prop->Set_Position(x, 0.0f, z, false);
    return prop;
  }

  Landscape ground;
  Test_Server_Landscape tiles{SIZE, SIZE};
  Server_Player red{50, Player_Blueprint::Registry.Find_By_Name("Human")};
  Server_Player blue{51, Player_Blueprint::Registry.Find_By_Name("Human")};
};

using Events = std::vector<std::pair<int32_t, int32_t>>;
constexpr int32_t SHARE = Server_Physical_Object::EVENT_ON_SHARE_TILE;

TEST_F(Physical_Tiles_Test, ObjectsOfOtherOwnersShareATileAndThoseOfOneOwnerDoNot) {
  server.Set_Running(true);
  auto a = Prop_Of(red, 1, 7.0f, 7.0f);
  auto b = Prop_Of(blue, 2, 12.0f, 7.0f);
  auto c = Prop_Of(red, 3, 7.5f, 8.0f);
  auto d = Prop_Of(blue, 4, 12.0f, 12.0f);
  ASSERT_TRUE(a->Update_Map_Cell_At(a->position));
  ASSERT_TRUE(b->Update_Map_Cell_At(b->position));
  EXPECT_TRUE(a->raised.empty());
  // The tile follows from the point passed in, not from the prop's position, which stays at x =
  // 12. Both sides are told: each gets the event with the other as sender.
  EXPECT_TRUE(b->Update_Map_Cell_At({8.0f, 0.0f, 6.0f})) << "onto a's tile";
  EXPECT_EQ(b->raised, (Events{{SHARE, 1}}));
  EXPECT_EQ(a->raised, (Events{{SHARE, 2}}));
  EXPECT_TRUE(c->Update_Map_Cell());
  EXPECT_EQ(c->raised, (Events{{SHARE, 2}})) << "a is red as well";
  EXPECT_EQ(a->raised.size(), 1u);
  // Being disabled works one way only: d is still told of a and c as it arrives, but e, arriving
  // later, is not told of d.
  d->Disable();
  ASSERT_TRUE(d->Update_Map_Cell_At(d->position));
  EXPECT_TRUE(d->Update_Map_Cell_At({6.0f, 0.0f, 6.0f}));
  EXPECT_EQ(d->raised, (Events{{SHARE, 1}, {SHARE, 3}})) << "a disabled newcomer still meets the others";
  EXPECT_EQ(a->raised, (Events{{SHARE, 2}, {SHARE, 4}}));
  auto e = Prop_Of(red, 5, 6.0f, 6.0f);
  ASSERT_TRUE(e->Update_Map_Cell_At(e->position));
  EXPECT_EQ(e->raised, (Events{{SHARE, 2}})) << "the disabled d is passed over";
  const std::list<Network_Aware_Object *> &occupants = tiles.Get_Tile(1, 1)->Occupants();
  // Occupants are listed in order of arrival, the disabled one among them.
  EXPECT_EQ(std::vector<Network_Aware_Object *>(occupants.begin(), occupants.end()),
            (std::vector<Network_Aware_Object *>{a.get(), b.get(), c.get(), d.get(), e.get()}));
  EXPECT_TRUE(tiles.Get_Tile(2, 1)->Occupants().empty()) << "b left its tile";
}

// A level's objects arrive on their tiles as it loads, before the game
// runs: what they would raise then is not delivered, so they meet no one,
// and the first arrival once the game runs meets them all.
TEST_F(Physical_Tiles_Test, ObjectsArrivingBeforeTheGameRunsMeetNoOne) {
  auto a = Prop_Of(red, 1, 7.0f, 7.0f);
  auto b = Prop_Of(blue, 2, 8.0f, 6.0f);
  ASSERT_TRUE(a->Update_Map_Cell());
  ASSERT_TRUE(b->Update_Map_Cell());
  EXPECT_TRUE(a->raised.empty());
  EXPECT_TRUE(b->raised.empty());
  server.Set_Running(true);
  auto c = Prop_Of(blue, 3, 6.0f, 6.0f);
  ASSERT_TRUE(c->Update_Map_Cell());
  // Object b is on the tile too, but it is blue like c, so a is the only one met.
  EXPECT_EQ(c->raised, (Events{{SHARE, 1}}));
  EXPECT_EQ(a->raised, (Events{{SHARE, 3}}));
}

TEST_F(Physical_Tiles_Test, PointsOffThePlayAreaOrNotNumbersLeaveTheTilesAsTheyWere) {
  auto a = Prop_Of(red, 1, 7.0f, 7.0f);
  ASSERT_TRUE(a->Update_Map_Cell_At(a->position));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The area runs from 0 up to but not including 40 on both axes. Rounding -0.01 towards zero
  // would wrongly give column 0, and a NaN fails every ordered comparison, so both need a check of
  // their own.
  const Vec3<float> outside[] = {{-0.01f, 0, 5}, {40.0f, 0, 5}, {5, 0, 40.0f}, {nan, 0, 5}, {5, 0, nan}};
  for (const Vec3<float> &at : outside) {
    EXPECT_FALSE(a->Update_Map_Cell_At(at)) << at.x << " " << at.z;
  }
  EXPECT_TRUE(a->Update_Map_Cell_At({39.99f, 0, 0.0f})) << "the last column";
  ASSERT_EQ(a->Occupied_Tiles().size(), 1u);
  EXPECT_EQ(a->Occupied_Tiles().front(), tiles.Get_Tile(7, 0));
  EXPECT_TRUE(tiles.Get_Tile(1, 1)->Occupants().empty());
  a.reset();
  EXPECT_TRUE(tiles.Get_Tile(7, 0)->Occupants().empty()) << "a destroyed object leaves its tile";
}

TEST_F(Physical_Tiles_Test, TheSurfaceIsTheSteeperNormalOfTheFirstTile) {
  auto a = Prop_Of(red, 1, 2.0f, 2.0f);
  ASSERT_TRUE(a->Update_Map_Cell_At(a->position));
  EXPECT_EQ(a->Get_Tile_Surface(), tiles.Get_Steepest_Normal(*tiles.Get_Tile(0, 0)));
  EXPECT_EQ(a->Get_Tile_Surface().y, 1.0f) << "flat ground";
  ASSERT_TRUE(a->Update_Map_Cell_At({27.0f, 0.0f, 2.0f}));
  // The ground rises 1 per unit here, so the normal's y is 1 / sqrt(2), about 0.71.
  EXPECT_LT(a->Get_Tile_Surface().y, 0.8f) << "the slope";
}

TEST_F(Physical_Tiles_Test, StartingPutsTheBodyOnTheGroundItsTileAndABuildingInTheLookup) {
  auto lamp = Prop_Of(red, 1, 27.5f, 3.0f);
  lamp->Start();
  // Halfway between the grid points at x = 25 and x = 30, with heights 5 and 10, the ground is at
  // 7.5.
  EXPECT_FLOAT_EQ(lamp->position.y, 7.5f);
  EXPECT_EQ(lamp->Occupied_Tiles(), std::vector<Landscape_Tile *>{tiles.Get_Tile(5, 0)});
  EXPECT_EQ(lamp->Lookup_Entry(), nullptr) << "no sight events in its blueprint";
  // The position update waits in a queue, so it has to be drained before anything shows as sent.
  server.Drain_Request_Queue(Server_Positional::STATE_UPDATE_QUEUE);
  const std::vector<Physical_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, Server_Positional::UPDATE_POSITION);

  Server_Building hut(2, Building_Blueprint::Registry.Find_By_Name("Hut"));
  hut.Set_Position(10.0f, 0.0f, 10.0f, false);
  hut.Start();
  EXPECT_NE(hut.Lookup_Entry(), nullptr);
  // The lamp was started as well but is not registered; the hut is the only entry.
  EXPECT_EQ(tiles.Registered_Units(), std::vector<Server_Side_Object *>{&hut});
}

TEST_F(Physical_Tiles_Test, ABodyOutlivingItsLandscapeLeavesNoTileBehind) {
  auto other = std::make_unique<Test_Server_Landscape>(SIZE, SIZE, 3);
  Server_Landscape::Set_Current(other.get());
  auto a = Prop_Of(red, 1, 7.0f, 7.0f);
  ASSERT_TRUE(a->Update_Map_Cell_At(a->position));
  other.reset();
  EXPECT_EQ(Server_Landscape::Current(), nullptr);
  // The tile the prop stood on was destroyed with its landscape, so the prop's destructor must not
  // reach for it. Getting through this line is the test.
  a.reset();
}

}  // namespace

}  // namespace physical_object_tiles_test
