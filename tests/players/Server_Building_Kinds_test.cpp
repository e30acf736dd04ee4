/*
 * Checks what buildings, building sites and characters do once they are in the world: who controls
 * them, which tiles they cover, where their units come out and what remains after removal. Objects
 * mostly come from the fixture's Make with a blueprint looked up by name, and the results are read
 * back from the object, the player's lists, the tiles or the server. Within a test the player and
 * its settlements carry over from step to step, so the order of steps matters. The expected
 * positions and ranges rest on square tiles 5 units wide.
 */
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Corpse_Manager.h"
#include "objects/Server_Building.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "objects/Settlement_Join.h"
#include "players/Server_City.h"
#include "players/Server_Town.h"
#include "tests/players/Kinds_World.h"

#include "gameset/Item_Declaration_Registry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace server_building_kinds_test {

namespace {

using Kinds_Test = Kinds_World;

// Gets the building part of an object through Query_Interface. The cast from void is right because
// the pointer was asked for under the building's own id. The object must really be a building: an
// ASSERT cannot be used in a function that returns a value, so the check records a failure without
// leaving.
Server_Building &Building_Of(Server_Side_Object *object) {
  void *part = nullptr;
  EXPECT_TRUE(object != nullptr && object->Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part));
  return *static_cast<Server_Building *>(part);
}

// Turns a ground point into its tile and looks for it among the building's tiles; the point's y is
// the world's z. With 5 units to a tile, (12.5, 7.5) lies on tile (2, 1). Rounding down rather
// than towards zero keeps -0.5 on tile -1 instead of tile 0.
bool On_Footprint(const Server_Building &building, const Vec2<float> &point) {
  const Tile_Coordinate tile = {static_cast<int16_t>(std::floor(point.x / 5.0f)),
                                static_cast<int16_t>(std::floor(point.y / 5.0f))};
  const auto &occupied = building.Occupied_Tiles();
  return std::find(occupied.begin(), occupied.end(), tile) != occupied.end();
}

// Each kind joins the player; only a rural centre, built or as a site,
// founds a town, which takes it.
TEST_F(Kinds_Test, EveryKindJoinsItsPlayerAndRuralCentresFoundATown) {
  // The town count is a running total over all rows so far, not what one row adds, so rows cannot
  // be reordered without changing it.
  struct Case {
    const char *name;
    bool site;
    size_t townsAfter;
  };
  const Case cases[] = {
      {"Hut", false, 0},    {"Farm", false, 0},         {"Barracks", false, 0},    {"Manor", false, 0},
      {"Inn", false, 0},    {"Stockade", false, 0},     {"Manor Site", true, 0},   {"Granary", false, 1},
      {"Granary Site", true, 2},
  };
  size_t towns = 0;
  float x = 7.5f;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Sites and buildings have different blueprint types, so one branch is cast to the common base
    // to give the conditional a single type.
    Manifestor_Blueprint *const blueprint = c.site ? static_cast<Manifestor_Blueprint *>(Named<Building_Marker_Blueprint>(c.name))
                                                   : Named<Building_Blueprint>(c.name);
    ASSERT_NE(blueprint, nullptr);
    Server_Side_Object *const made = Make(blueprint, {x, 0.0f, 27.5f});
    x += 10.0f;
    ASSERT_NE(made, nullptr);
    // Must be worked out before the total is updated on the next line, or no row would ever seem
    // to found a town.
    const bool founded = Towns() > towns;
    towns = Towns();
    EXPECT_EQ(towns, c.townsAfter);
    // A new town goes to the end of the player's list, so the last one is the town this object
    // founded. Control passes to it while the owner stays the player.
    EXPECT_EQ(made->Controller(), founded ? player->Objects(Server_Player::TOWNS).back() : player);
    EXPECT_EQ(made->Owner(), player);
  }
  const Server_Side_Object *const town = player->Objects(Server_Player::TOWNS).front();
  EXPECT_EQ(dynamic_cast<const Server_Manifestation *>(town)->Blueprint(), Named<Town_Blueprint>("New Town"));
  // Made without a placement test, a civic building grows no city: it is
  // tested again, refused, and stays with its player.
  EXPECT_NE(traced.find("no longer fits its city's rules"), std::string::npos) << traced;
}

// The rule picks among the player's towns and cities; settlements without a
// place of their own come in list order.
TEST_F(Kinds_Test, TheRulesChooseTheManagerATownACityOrEither) {
  // Made but not yet adopted, so the first choice below still finds no settlement. The city is
  // adopted on its own first, to show that asking for a town does not fall back on a city.
  auto *const town = new Server_Town(20, Named<Town_Blueprint>("New Town"));
  auto *const city = new Server_City(21, Named<City_Blueprint>("New City"));
  const Vec3<float> at = {5.0f, 0.0f, 5.0f};
  EXPECT_EQ(Settlement_Join::Choose(*player, Settlement_Join::NEAREST_SETTLEMENT, at), nullptr) << "none yet";
  ASSERT_TRUE(player->Adopt(city));
  EXPECT_EQ(Settlement_Join::Choose(*player, Settlement_Join::NEAREST_SETTLEMENT, at), city);
  EXPECT_EQ(Settlement_Join::Choose(*player, Settlement_Join::NEAREST_TOWN, at), nullptr);
  ASSERT_TRUE(player->Adopt(town));
  EXPECT_EQ(Settlement_Join::Choose(*player, Settlement_Join::MANAGER, at), nullptr);
  EXPECT_EQ(Settlement_Join::Choose(*player, Settlement_Join::NEAREST_TOWN, at), town);
  EXPECT_EQ(Settlement_Join::Choose(*player, Settlement_Join::NEAREST_CITY, at), city);
  // The city was adopted first, yet the town wins: the order of adoption does not settle a tie.
  EXPECT_EQ(Settlement_Join::Choose(*player, Settlement_Join::NEAREST_SETTLEMENT, at), town) << "the town on a tie";
  Server_Side_Object *const peasant = Make(Named<Character_Blueprint>("Peasant"), {7.5f, 0.0f, 7.5f});
  ASSERT_NE(peasant, nullptr);
  EXPECT_EQ(peasant->Controller(), town) << "the nearest settlement takes it";
  EXPECT_EQ(peasant->Owner(), player);
}

TEST_F(Kinds_Test, AnUpgradeToARuralCentreReLaysTheFootprintAndFoundsATownOnlyFromIndependent) {
  Server_Building &hut = Building_Of(Make(Named<Building_Blueprint>("Hut"), {12.5f, 0.0f, 12.5f}));
  Server_Building &farm = Building_Of(Make(Named<Building_Blueprint>("Farm"), {42.5f, 0.0f, 42.5f}));
  ASSERT_EQ(hut.Occupied_Tiles().size(), 4u);
  // A blueprint of the wrong type leaves the building as it was, so the upgrade below still starts
  // from a Hut.
  hut.Set_Blueprint(Named<Character_Blueprint>("Peasant"));
  EXPECT_EQ(hut.Blueprint(), Named<Building_Blueprint>("Hut")) << "not a building blueprint";
  hut.Set_Blueprint(Named<Building_Blueprint>("Granary"));
  EXPECT_TRUE(hut.Footprint_Laid());
  EXPECT_EQ(hut.Occupied_Tiles().size(), 3u) << "the new blueprint's footprint";
  // The tile count alone would not show that the Hut's tiles were released, so one of them is
  // looked at directly.
  EXPECT_TRUE(tiles->Get_Tile(2, 3)->Occupants().empty()) << "the old footprint is gone";
  EXPECT_EQ(Towns(), 1u);
  // The same blueprint that founded a town for the Hut adds none here, so what the building was
  // before the change decides it.
  farm.Set_Blueprint(Named<Building_Blueprint>("Granary"));
  EXPECT_EQ(Towns(), 1u) << "a rural building founds none";
}

TEST_F(Kinds_Test, SwitchingTheFootprintLaysTheBlueprintsAgainAndDropsMadeParameters) {
  Server_Building &hut = Building_Of(Make(Named<Building_Blueprint>("Hut"), {12.5f, 0.0f, 12.5f}));
  ASSERT_NE(hut.Default_Order_Parameters(), nullptr);
  Order_Parameters given;
  // Well away from the Hut at 12.5, so a rally point here can only come from these parameters.
  given.destination = {30.0f, 30.0f};
  hut.Set_Default_Order_Parameters(given);
  // A Granary covers three tiles and a Hut four, so the count of four below shows that the
  // footprint passed in does not decide what is laid.
  Footprint_Blueprint *const other = Named<Building_Blueprint>("Granary")->Get_Footprint();
  EXPECT_TRUE(hut.Switch_Footprint(other));
  EXPECT_TRUE(hut.Footprint_Laid());
  EXPECT_EQ(hut.Occupied_Tiles().size(), 4u) << "always the blueprint's own";
  ASSERT_NE(hut.Default_Order_Parameters(), nullptr);
  EXPECT_EQ(hut.Default_Order_Parameters()->destination, given.destination) << "a player's parameters stay";
  EXPECT_EQ(hut.Rally_Point(), given.destination);
}

// Units come out in front of the building, off its blocked tiles; wall
// pieces send them nowhere.
TEST_F(Kinds_Test, TheSpawnPointLiesOffTheFootprintAndTheRallyPointOnIt) {
  struct Case {
    float x;
    float facing;
    Vec2<float> spawn;
  };
  // The spawn point lies one tile in front of the Hut's position. Facing 0 looks towards smaller
  // z, 12.5 - 5 = 7.5; a half turn looks the other way, 12.5 + 5 = 17.5.
  const Case cases[] = {{12.5f, 0.0f, {12.5f, 7.5f}}, {37.5f, std::numbers::pi_v<float>, {37.5f, 17.5f}}};
  for (const Case &c : cases) {
    Server_Building &hut = Building_Of(Make(Named<Building_Blueprint>("Hut"), {c.x, 0.0f, 12.5f}, c.facing));
    EXPECT_EQ(hut.Spawn_Point(), c.spawn);
    EXPECT_FALSE(On_Footprint(hut, hut.Spawn_Point()));
    // With no parameters given, the rally point and the default destination both fall back on the
    // spawn point.
    EXPECT_EQ(hut.Rally_Point(), hut.Spawn_Point());
    ASSERT_NE(hut.Default_Order_Parameters(), nullptr);
    EXPECT_EQ(hut.Default_Order_Parameters()->destination, hut.Spawn_Point());
    EXPECT_FALSE(hut.Parameters_Given()) << "made, not given: not saved";
  }
  Server_Building &piece = Building_Of(Make(Named<Building_Blueprint>("Stockade"), {52.5f, 0.0f, 52.5f}));
  EXPECT_EQ(piece.Default_Order_Parameters(), nullptr);
}

TEST_F(Kinds_Test, AMissileRangeFromABuildingReachesPastItsFootprint) {
  const int16_t range = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_MAXIMUM_MISSILE_RANGE);
  Server_Building &hut = Building_Of(Make(Named<Building_Blueprint>("Hut"), {12.5f, 0.0f, 12.5f}));
  Server_Building &granary =
      Building_Of(Make(Named<Building_Blueprint>("Granary"), {42.5f, 0.0f, 42.5f}, std::numbers::pi_v<float> / 2));
  // The plain range is stored; the building's share is added when the item is read back.
  hut.Set_Item(range, 20.0f);
  granary.Set_Item(range, 20.0f);
  // Half the depth in tiles plus one more tile, times 5 units: (1 + 1) * 5 = 10 for a Hut two
  // tiles deep, so 20 reads as 30. The Granary, three deep, gets (1.5 + 1) * 5 = 12.5 and reads as
  // 32.5.
  EXPECT_FLOAT_EQ(hut.Get_Item(range), 20.0f + (2 * 0.5f + 1.0f) * 5.0f);
  EXPECT_FLOAT_EQ(granary.Get_Item(range), 20.0f + (3 * 0.5f + 1.0f) * 5.0f) << "three tiles along z when turned";
  // An item that was not set here: it must read 0, which shows that the footprint is not added to
  // it as well.
  const int16_t paid = Item_Declaration_Registry::Find_Item_Index("Building Paid For");
  EXPECT_FLOAT_EQ(hut.Get_Item(paid), 0.0f) << "other items as stored";
}

// Killed, a character gives up its claimed place; its body goes to the
// level's corpses when there are any, else it leaves its player at once.
TEST_F(Kinds_Test, ARemovedCharacterReleasesItsClaimAndLeavesTheGame) {
  // The pass without corpses comes first because it ends by expecting no characters on the player,
  // while the other pass leaves a body in the game.
  for (const bool corpses : {false, true}) {
    SCOPED_TRACE(corpses ? "with corpses" : "without corpses");
    Corpse_Manager manager(500, 50.0f);
    Corpse_Manager *const running = Corpse_Manager::Current();
    Corpse_Manager::Set_Current(corpses ? &manager : nullptr);
    Server_Side_Object *const made = Make(Named<Character_Blueprint>("Peasant"), {7.5f, 0.0f, 7.5f});
    ASSERT_NE(made, nullptr);
    auto *const peasant = dynamic_cast<Server_Character *>(made);
    peasant->Claim_Destination({7.5f, 7.5f});
    ASSERT_TRUE(peasant->Claim().Is_Linked());
    // Taken while the object surely exists; after the destructions the server is asked by this id,
    // and without corpses the pointer must no longer be followed.
    const int32_t id = peasant->Network_Id();
    peasant->Remove();
    // The claim is given up by Remove itself, so this is checked before the destructions are
    // processed.
    EXPECT_FALSE(peasant->Claim().Is_Linked());
    server.Process_Destructions(false);
    if (corpses) {
      ASSERT_EQ(manager.Corpses().size(), 1u);
      EXPECT_EQ(manager.Corpses().front().object, peasant);
      EXPECT_EQ(server.Find_Object(id), peasant) << "the body lies a while";
    } else {
      EXPECT_EQ(server.Find_Object(id), nullptr);
      EXPECT_TRUE(player->Objects(Server_Player::CHARACTERS).empty());
    }
    // The manager lives for one pass of the loop, so the earlier one is put back before it goes
    // out of scope.
    Corpse_Manager::Set_Current(running);
  }
}

// A site keeps its place in a save; a blueprint of another kind is refused.
TEST_F(Kinds_Test, ASiteIsPlacedAndKeepsItsBlueprintKind) {
  Server_Side_Object *const made = Make(Named<Building_Marker_Blueprint>("Manor Site"), {17.5f, 0.0f, 22.5f}, 1.0f);
  auto *const site = dynamic_cast<Server_Building_Marker *>(made);
  ASSERT_NE(site, nullptr);
  // The extra parentheses keep the macro from taking the commas inside the braces as separators
  // between its arguments.
  EXPECT_EQ(site->position, (Vec3<float>{17.5f, 0.0f, 22.5f}));
  EXPECT_FLOAT_EQ(site->heading, 1.0f);
  site->Set_Blueprint(Named<Building_Blueprint>("Hut"));
  EXPECT_EQ(site->Blueprint(), Named<Building_Marker_Blueprint>("Manor Site"));
  // The site holds a marker blueprint of its own and reaches the building it stands for through
  // it, so both survive the refused change.
  EXPECT_EQ(site->Building(), Named<Building_Blueprint>("Manor"));
}

}  // namespace

}  // namespace server_building_kinds_test
