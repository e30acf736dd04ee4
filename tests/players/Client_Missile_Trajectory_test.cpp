/*
 * Flies client-side missiles over a small flat map and checks where they stop and when they
 * disappear. A test launches a flight from a packet under a key, then moves the client clock and
 * updates the flights step by step, reading state and position in between. Flights live in a
 * static list shared by the whole program, ordered by launch, and a landed one stays for one more
 * update before it is removed. Bodies in the way must be entered as occupants of a tile. The last
 * test checks a missile object itself instead of a flight.
 */
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Client_Container.h"
#include "objects/Client_Missile.h"
#include "objects/Client_Missile_Trajectory.h"
#include "players/Client_Player.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "tests/v/Scene_Fixtures.h"
#include "v/Structures/Attachment_point_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace client_missile_trajectory_test {

namespace {

// The two container kinds differ only in the flag that lets friendly missiles pass. The prop gives
// the launch test a valid blueprint id that is not a missile's.
const char *const KINDS = R"(VERSION 3.1
MISSILE "Arrow"
END_MISSILE
PROP "Post" ""
END_PROP
CONTAINER "Crate"
END_CONTAINER
CONTAINER "Banner"
	IGNORE_FRIENDLY_MISSILE_COLLISION
END_CONTAINER
BUILDING "Tower"
END_BUILDING
)";

// The attachment-point tag of building impact points in these tests.
constexpr uint32_t IMPACT_TAG = 7;

// Flat ground of 20 x 20 tiles (100 x 100 units) at height 0, with the
// client's tiles over it and the client clock at the test's time.
class Client_Missile_Trajectory_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Kinds.gsf", KINDS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Kinds.gsf"))) << Game_Set::Get_Load_Error();
    Landscape::Build_Input input;
    // Heights belong to tile corners, so 20 tiles a side need 21 values a side.
    input.gridWidth = 21;
    input.gridHeight = 21;
    input.heights.assign(21 * 21, 0.0f);
    ASSERT_TRUE(ground.Build(input));
    Client_Landscape::Set_Current(&tiles);
    At(1.0f);
  }
  void TearDown() override {
    // The flight list is static and outlives the fixture, so a flight left here would show up in
    // the next test's counts and indexes.
    Client_Missile_Trajectory::Clear_Flights();
    posts.clear();
    towers.clear();
    // The tiles are a member of this fixture, so the current-landscape pointer must be dropped
    // before they are destroyed.
    Client_Landscape::Set_Current(nullptr);
    Time_Manager::Client_Clock().Reset();
    Game_Set_Test::TearDown();
  }

  void At(const float seconds) { Time_Manager::Client_Clock().Set_Time(seconds); }
  // Built anew from the client clock on each call, so the clock has to be set first, as Step_To
  // does.
  Client_Missile_Trajectory::World World() {
    Client_Missile_Trajectory::World world;
    world.ground = &ground;
    world.tiles = &tiles;
    world.seconds = Time_Manager::Client_Clock().Current_Time();
    world.milliseconds = Time_Manager::Client_Clock().Current_Milliseconds();
    world.hasImpactTag = true;
    world.impactTag = IMPACT_TAG;
    return world;
  }
  // Writes the blueprint id, then position, then velocity, and hands Launch a packet rebuilt from
  // the written bytes. No time is passed in, so set the clock before calling. The result is
  // Launch's own, which does not by itself prove that a flight was made.
  bool Launch(const int32_t key, const Vec3<float> &from, const Vec3<float> &velocity, Client_Player *by = nullptr) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Ranged(Missile_Blueprint::Registry.Find_By_Name("Arrow")->Get_Id(), 0,
                        Game_Set::Get_Current()->Get_Blueprint_Count());
    for (const float value : {from.x, from.y, from.z, velocity.x, velocity.y, velocity.z}) {
      packet.Write_Float(value);
    }
    const std::vector<uint8_t> bytes = Written_Bytes(packet);
    Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return Client_Missile_Trajectory::Launch(key, by, received);
  }
  // A 2 x 3 x 4 box of a body of the kind standing at the place, on its tile.
  Client_Container &Post(const char *kind, const Vec3<float> &at, Client_Player *controller = nullptr) {
    // Ids count up from 300 in order of creation. The vector holds pointers, so references
    // returned earlier stay valid when it grows.
    posts.push_back(std::make_unique<Client_Container>(static_cast<int32_t>(300 + posts.size()),
                                                       Container_Blueprint::Registry.Find_By_Name(kind)));
    Client_Container &post = *posts.back();
    post.Set_Model(box.Resource(), 0);
    post.Set_Place(at);
    if (controller != nullptr) {
      post.Set_Controller(controller);
    }
    // Only the tile under the body's position lists it, even where its box reaches over a
    // neighbouring tile.
    tiles.Add_Tile_Occupant(*tiles.Get_Tile_At_Position(at), &post, false);
    return post;
  }
  // A building of the tall box model at the place, on its tile.
  Client_Building &Tower(Animation_resource *model, const Vec3<float> &at) {
    // Towers number from 400, apart from the posts. Nothing takes an old tower off its tile here;
    // a test that reuses the place must do that itself.
    towers.push_back(std::make_unique<Client_Building>(static_cast<int32_t>(400 + towers.size()),
                                                       Building_Blueprint::Registry.Find_By_Name("Tower")));
    Client_Building &tower = *towers.back();
    tower.Set_Model(model, 0);
    tower.Set_Place(at);
    tiles.Add_Tile_Occupant(*tiles.Get_Tile_At_Position(at), &tower, false);
    return tower;
  }
  // The index is a place in the list, not the launch key, and it shifts when an earlier flight is
  // removed.
  const Client_Missile_Trajectory &Flight(const size_t index) { return *Client_Missile_Trajectory::Flight(index); }
  void Step_To(const float seconds) {
    At(seconds);
    Client_Missile_Trajectory::Update_Flights(World());
  }

  Landscape ground;
  Client_Landscape tiles{20, 20};
  // The box reaches 1 unit either way along x and 2 along z, so a body at x 70 is entered at x 69
  // by a flight coming from lower x.
  scene_fixtures::Still_model box{{"wood"}, 1};
  std::vector<std::unique_ptr<Client_Container>> posts;
  std::vector<std::unique_ptr<Client_Building>> towers;
};

TEST_F(Client_Missile_Trajectory_Test, AFlightStraightUpRisesThenLandsBelowItsStart) {
  ASSERT_TRUE(Launch(7, {50.0f, 0.5f, 50.0f}, {0.0f, 20.0f, 0.0f}));
  float highest = 0.0f;
  float highestAt = 0.0f;
  for (float t = 0.1f; t < 5.0f && Client_Missile_Trajectory::Flight_Count() > 0; t += 0.1f) {
    Step_To(1.0f + t);
    // The count is checked again because the step just made may have removed the flight.
    if (Client_Missile_Trajectory::Flight_Count() > 0 && Flight(0).position.y > highest) {
      highest = Flight(0).position.y;
      highestAt = t;
    }
  }
  // The climb ends after 20 / 9.81 = 2.04 seconds, at 0.5 + 400 / 19.62 = 20.89 units. Steps of
  // 0.1 seconds sample close enough to the top for both tolerances.
  EXPECT_NEAR(highestAt, 2.04f, 0.1f);
  EXPECT_NEAR(highest, 0.5f + 20.0f * 20.0f / (2.0f * 9.81f), 0.1f);
  EXPECT_EQ(Client_Missile_Trajectory::Flight_Count(), 0u) << "landed, then removed";
}

TEST_F(Client_Missile_Trajectory_Test, AFlightLeavingTheMapStopsOnItsEdgeAndGoesAnUpdateLater) {
  ASSERT_TRUE(Launch(7, {95.0f, 20.0f, 50.0f}, {40.0f, 0.0f, 0.0f}));
  // Half a second at 40 units a second would reach x 115, beyond the map's 100. The flight is held
  // at 99 instead, and at a height of about 18.8 it cannot have hit the ground.
  Step_To(1.5f);
  ASSERT_EQ(Client_Missile_Trajectory::Flight_Count(), 1u);
  EXPECT_EQ(Flight(0).Flight_State(), Client_Missile_Trajectory::LANDED);
  EXPECT_FLOAT_EQ(Flight(0).position.x, 99.0f);
  EXPECT_FLOAT_EQ(Flight(0).position.z, 50.0f);
  Step_To(1.6f);
  EXPECT_EQ(Client_Missile_Trajectory::Flight_Count(), 0u);
}

TEST_F(Client_Missile_Trajectory_Test, BodiesOnTheLaunchTileAndFriendsOfAPassingKindAreNotHit) {
  Client_Player firer(60, nullptr);
  Client_Player ally(61, nullptr);
  Client_Player enemy(62, nullptr);
  ally.Set_Diplomatic_Status(&firer, 0);
  enemy.Set_Diplomatic_Status(&firer, 2);
  // Stands on the launch tile, x and z from 50 to 55, and its box even surrounds the launch point
  // in x and z. It is excluded at launch, before the first update.
  Client_Container &beside = Post("Crate", {51.0f, 0.0f, 51.0f});
  // The three banners stand in a row on the flight's path, so the first two must be passed for the
  // third to be hit.
  Client_Container &own = Post("Banner", {60.0f, 0.0f, 52.5f}, &firer);
  Client_Container &allied = Post("Banner", {65.0f, 0.0f, 52.5f}, &ally);
  Client_Container &hostile = Post("Banner", {70.0f, 0.0f, 52.5f}, &enemy);
  ASSERT_TRUE(Launch(7, {50.5f, 2.0f, 52.5f}, {40.0f, 0.0f, 0.0f}, &firer));
  EXPECT_TRUE(Flight(0).Excludes(&beside));
  // Stops as soon as the flight has landed, since one more update would remove it and leave
  // Flight(0) with nothing to return.
  for (float t = 1.05f; t < 2.0f && Flight(0).Flight_State() != Client_Missile_Trajectory::LANDED; t += 0.05f) {
    Step_To(t);
  }
  EXPECT_EQ(Flight(0).Flight_State(), Client_Missile_Trajectory::LANDED);
  // The steps at 1.45 and 1.5 seconds would put the missile at x 68.5 and 70.5. Landing at 69
  // shows that the hit is placed where the path enters the box, not at the end of a step. The
  // missile is still about 0.95 above the ground there.
  EXPECT_NEAR(Flight(0).position.x, 69.0f, 0.01f) << "stopped where it entered the enemy's box";
  EXPECT_TRUE(Flight(0).Excludes(&own));
  EXPECT_TRUE(Flight(0).Excludes(&allied));
  EXPECT_FALSE(Flight(0).Excludes(&hostile));
  // The players are locals, but the posts live until TearDown, so the posts must let go of them
  // first.
  for (Client_Container *post : {&own, &allied, &hostile}) {
    post->Set_Controller(nullptr);
  }
}

// Flights along x at height 2 toward a 2 x 3 x 4 tower at x 70: with impact
// points (the tag's, at x 71 and 74; one of another tag nearer) the flight
// heads for the nearest and lands where it passes it; without, it stops on
// the tower's box.
TEST_F(Client_Missile_Trajectory_Test, AFlightIntoABuildingMakesForItsNearestImpactPointOrStopsOnItsBox) {
  scene_fixtures::Still_model marked{{"stone"}, 2};
  // The farther point of the right tag comes before the nearer one, so taking the first match
  // would give x 74 and fail.
  for (const auto &[tag, x] : {std::pair{IMPACT_TAG + 1, 0.0f}, {IMPACT_TAG, 4.0f}, {IMPACT_TAG, 1.0f}}) {
    auto point = std::make_unique<Attachment_point_factory::Manufacturer>();
    point->tagId = tag;
    point->restKey.position = {x, 2.0f, 0.5f};
    point->restKey.active = 1;
    marked.Get().attachmentPoints.push_back(std::move(point));
  }
  struct Case {
    Animation_resource *model;
    float landsAtX;
  };
  const Vec3<float> place{70.0f, 0.0f, 52.0f};
  for (const Case &c : {Case{marked.Resource(), 71.0f}, Case{box.Resource(), 69.0f}}) {
    // The flight of the previous case has landed but is still listed, and would otherwise be
    // Flight(0).
    Client_Missile_Trajectory::Clear_Flights();
    Client_Building &tower = Tower(c.model, place);
    // The previous case left the clock later, and the steps below count from 1.
    At(1.0f);
    ASSERT_TRUE(Launch(7, {50.5f, 2.0f, 52.5f}, {40.0f, 0.0f, 0.0f}));
    bool aimed = false;
    for (float t = 1.05f; t < 2.0f && Flight(0).Flight_State() != Client_Missile_Trajectory::LANDED; t += 0.05f) {
      Step_To(t);
      // Remembered across steps because landing replaces this state. At 1.5 seconds the missile is
      // near x 70.5, inside the tower but short of the point at 71, so a step does end while it is
      // still heading there.
      aimed = aimed || Flight(0).Flight_State() == Client_Missile_Trajectory::FLYING_TO_IMPACT_POINT;
    }
    EXPECT_EQ(aimed, c.model == marked.Resource());
    if (aimed) {
      EXPECT_FLOAT_EQ(Flight(0).Impact_Point().x, 71.0f) << "the nearer of the tag's two points";
    }
    ASSERT_EQ(Flight(0).Flight_State(), Client_Missile_Trajectory::LANDED);
    // Level with the point as it passes; the path falls a little meanwhile.
    EXPECT_NEAR(Flight(0).position.x, c.landsAtX, 0.2f);
    // The next case puts its tower on the same spot, and this one would otherwise still stand in
    // the way. The object itself stays in the fixture's list.
    tiles.Remove_Tile_Occupant(*tiles.Get_Tile_At_Position(place), &tower, false);
  }
}

TEST_F(Client_Missile_Trajectory_Test, RemovingAKeyTakesTheOlderOfTwoFlightsAndAnUnknownKeyNothing) {
  ASSERT_TRUE(Launch(7, {20.0f, 5.0f, 20.0f}, {1.0f, 0.0f, 0.0f}));
  ASSERT_TRUE(Launch(8, {30.0f, 5.0f, 20.0f}, {1.0f, 0.0f, 0.0f}));
  ASSERT_TRUE(Launch(7, {40.0f, 5.0f, 20.0f}, {1.0f, 0.0f, 0.0f}));
  // An unknown key leaves all three flights in place.
  Client_Missile_Trajectory::Remove_Flight(9);
  EXPECT_EQ(Client_Missile_Trajectory::Flight_Count(), 3u);
  Client_Missile_Trajectory::Remove_Flight(7);
  ASSERT_EQ(Client_Missile_Trajectory::Flight_Count(), 2u);
  // No update has run, so each flight is still at its start and x tells which launch it came from.
  // The first launch under key 7 is gone, and the other two keep their order.
  EXPECT_FLOAT_EQ(Flight(0).position.x, 30.0f);
  EXPECT_FLOAT_EQ(Flight(1).position.x, 40.0f);
}

TEST_F(Client_Missile_Trajectory_Test, ALaunchCutShortOrNamingNoMissileMakesNoFlight) {
  Network_Packet shortPacket(Network_Packet::MESSAGE_CAPACITY);
  shortPacket.Write_Ranged(Missile_Blueprint::Registry.Find_By_Name("Arrow")->Get_Id(), 0,
                           Game_Set::Get_Current()->Get_Blueprint_Count());
  // One of the six floats a launch needs, so the read runs out partway and Launch returns false.
  shortPacket.Write_Float(1.0f);
  const std::vector<uint8_t> bytes = Written_Bytes(shortPacket);
  Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_FALSE(Client_Missile_Trajectory::Launch(7, nullptr, received));

  Network_Packet prop(Network_Packet::MESSAGE_CAPACITY);
  prop.Write_Ranged(Prop_Blueprint::Registry.Find_By_Name("Post")->Get_Id(), 0,
                    Game_Set::Get_Current()->Get_Blueprint_Count());
  for (int i = 0; i < 6; ++i) {
    prop.Write_Float(1.0f);
  }
  const std::vector<uint8_t> propBytes = Written_Bytes(prop);
  Network_Packet propReceived(propBytes.data(), static_cast<uint32_t>(propBytes.size()));
  // True means the packet was read whole, not that a flight began: the id names a prop, so the six
  // floats are consumed and nothing is launched. The count below covers both launches of this
  // test.
  EXPECT_TRUE(Client_Missile_Trajectory::Launch(7, nullptr, propReceived)) << "read to its end";
  EXPECT_EQ(Client_Missile_Trajectory::Flight_Count(), 0u);
}

TEST_F(Client_Missile_Trajectory_Test, AMissileFliesInItsControllersColourAndTakesItsHitSilently) {
  Client_Player player(60, nullptr);
  Client_Missile arrow(70, Missile_Blueprint::Registry.Find_By_Name("Arrow"));
  arrow.Set_Controller(&player);
  EXPECT_NE(arrow.Flags() & Renderable::OWN_TINT, 0u);
  EXPECT_EQ(arrow.tint.argb, 0xA76F6Fu) << "colour index 0";
  // The hit message is handled with nothing in its packet.
  Network_Packet empty(Network_Packet::MESSAGE_CAPACITY);
  EXPECT_TRUE(arrow.Handle_Message(Client_Missile::MESSAGE_MISSILE_HIT, empty));
  arrow.Set_Controller(nullptr);
}

}  // namespace

}  // namespace client_missile_trajectory_test
