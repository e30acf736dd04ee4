/*
 * Loads small game set texts and checks what the building blocks in them become: their own fields,
 * the commands and upgrades they offer, the character they spawn and the answers to placement
 * questions. The fixture writes and loads one text before each test, then looks up three of its
 * buildings by name and installs a landscape for the bounds tests. Placement goes through a fake
 * that logs each question as a line of text, so tests compare both the answer and the order of the
 * questions. Two tests load a further file, and those look their buildings up again by name.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "terrain/Landscape.h"
#include "tests/gameset/Fake_Building_Placement.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace building_blueprint_test {

namespace {

// The order and spelling of these blocks carry the tests. Pikes is declared before Bellows, so it
// has the lower id although Keep names Bellows first. "Keep Site" comes after the buildings that
// refer to it, so the reference must be resolved once the whole file is read. "Nowhere",
// "Gunpowder", "Nothing Here" and PURPLE are unknown on purpose, and names in another case must
// still match.
const char *const BUILDINGS = R"(VERSION 3.1
DECLARE_ITEM "Food"
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
COMMAND "Drill"
END_COMMAND
COMMAND "Forge"
END_COMMAND
ORDER "Raise"
	CLASS_TYPE BUILD
END_ORDER
ORDER "Train"
	CLASS_TYPE spawn
END_ORDER
COMMAND "Spawn Ghost"
	USE_ORDER "Train"
END_COMMAND
COMMAND "Spawn Page"
	USE_ORDER "Raise"
END_COMMAND
COMMAND "Spawn Smith"
	USE_ORDER "Train"
END_COMMAND
CHARACTER "Page"
END_CHARACTER
CHARACTER "Smith"
END_CHARACTER
UPGRADE "Pikes"
	OFFER_VIA_COMMAND "Drill"
	EXECUTE_VIA_ORDER "Raise"
	AI__UPGRADE_LOCATION_FINDER FINDER_SELF
END_UPGRADE
UPGRADE "Bellows"
	OFFER_VIA_COMMAND "Forge"
	EXECUTE_VIA_ORDER "Raise"
	AI__UPGRADE_LOCATION_FINDER FINDER_SELF
END_UPGRADE
FOOTPRINT "Square"
	TILE_OFFSET 0 0
	END_TILE_OFFSET
END_FOOTPRINT
FOOTPRINT "Shifted"
	ORIGIN 2.5 -5
	TILE_OFFSET 0 0
	END_TILE_OFFSET
END_FOOTPRINT
BUILDING "Hall"
END_BUILDING
BUILDING "Keep"
	BUILDING_TYPE RURAL
	BUILDING_TYPE CIVIC
	DISPLAY_CATEGORY ECONOMIC
	DISPLAY_CATEGORY PURPLE
	USE_FOOTPRINT "Nowhere"
	USE_FOOTPRINT "square"
	USE_FOOTPRINT "Shifted"
	SPAWNS_UNITS_ON_WATER
	AI__REPLACE_VIA_BUILDING_MARKER "keep site"
	OFFERS_UPGRADE "Bellows"
	OFFERS_UPGRADE "Pikes"
	OFFERS_UPGRADE "pikes"
	OFFERS_UPGRADE "Gunpowder"
	OFFERS_COMMAND "Drill"
	STARTS_WITH_ITEM "Food" 3
	CAN_BE_BUILT_UPON 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_BUILDING
BUILDING "Mill"
	BUILDING_TYPE INDEPENDANT
	BUILDING_TYPE CIVIC
	BUILDING_TYPE RURAL
	DISPLAY_CATEGORY ALIGNMENT
	CREATE_GATEHOUSE_WHEN_AUTOWALLING
	AI__REPLACE_VIA_BUILDING_MARKER "Keep Site"
	AI__REPLACE_VIA_BUILDING_MARKER "Nothing Here"
	USE_FOOTPRINT "Shifted"
END_BUILDING
BUILDING "Smithy"
	CAN_SPAWN "Ghost"
	CAN_SPAWN "Page"
	CAN_SPAWN "smith"
END_BUILDING
BUILDING "Moat"
	BUILDING_TYPE MOAT
	BUILDING_TYPE WALL_CROSSROADS
END_BUILDING
BUILDING_MARKER "Keep Site"
END_BUILDING_MARKER
)";

// Global state is set up after the base fixture and cleared before it, so a test can rely on both
// the loaded buildings and a current landscape.
class Building_Test : public Game_Set_Test {
 protected:
  // The base set-up comes first because writing and loading the file depend on it. The buildings
  // can be looked up only after the load, and the assertion stops a test before it would follow a
  // null pointer.
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Buildings.gsf", BUILDINGS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Buildings.gsf"))) << Game_Set::Get_Load_Error();
    hall = Building_Blueprint::Registry.Find_By_Name("Hall");
    keep = Building_Blueprint::Registry.Find_By_Name("Keep");
    mill = Building_Blueprint::Registry.Find_By_Name("Mill");
    ASSERT_TRUE(hall != nullptr && keep != nullptr && mill != nullptr);
    landscape.Set_Grid_Size(24, 24, 2);  // play area 0 .. 100
    Landscape::Set_Current(&landscape);
  }
  // The current landscape is a member of this fixture, so the global pointer is cleared here,
  // before the member is destroyed, or it would dangle into the next test.
  void TearDown() override {
    Landscape::Set_Current(nullptr);
    Game_Set_Test::TearDown();
  }

  // These three belong to the registry, not to the fixture, and must not be deleted here. They
  // refer to the blocks of Buildings.gsf; after loading another file, look buildings up again.
  Building_Blueprint *hall = nullptr;
  Building_Blueprint *keep = nullptr;
  Building_Blueprint *mill = nullptr;
  // Shared by address through Landscape::Set_Current, so it has to live until TearDown has cleared
  // that pointer.
  Landscape landscape;
};

// Gives the names in the order of the offers, so one comparison checks content, order and the
// absence of repeats. Each index below the count must yield a command, as the result is followed
// at once.
std::vector<std::string> Offered_Names(const Order_Processor_Blueprint &processor) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < processor.Get_Offered_Command_Count(); ++i) {
    names.push_back(processor.Get_Offered_Command(i)->Get_Name());
  }
  return names;
}

}  // namespace

TEST_F(Building_Test, AnEmptyBodyKeepsTheDefaults) {
  EXPECT_TRUE(hall->OK);
  EXPECT_EQ(hall->Get_Footprint(), nullptr);
  EXPECT_EQ(hall->Get_Building_Type(), Building_Blueprint::INDEPENDANT);
  EXPECT_EQ(hall->Get_Display_Category(), Building_Blueprint::NO_DISPLAY_CATEGORY);
  EXPECT_EQ(hall->Get_Flags(), 0u);
  EXPECT_EQ(hall->Get_AI_Replacement_Marker(), nullptr);
  EXPECT_TRUE(hall->Get_Offered_Upgrades().empty());
  // Nothing is built on a building unless its body says so.
  EXPECT_FALSE(hall->Get_Can_Be_Built_Upon());
  // Keep says CAN_BE_BUILT_UPON 1, which shows that the false above is a default and not a fixed
  // answer.
  EXPECT_TRUE(keep->Get_Can_Be_Built_Upon());
}

TEST_F(Building_Test, RepeatedWordsKeepOrReplaceAsEachWordDoes) {
  // A type other than INDEPENDANT stays; INDEPENDANT can still be replaced.
  EXPECT_EQ(keep->Get_Building_Type(), Building_Blueprint::RURAL);
  // Mill reads INDEPENDANT, CIVIC, RURAL: the first leaves the type open, CIVIC takes it, and
  // RURAL comes too late.
  EXPECT_EQ(mill->Get_Building_Type(), Building_Blueprint::CIVIC);
  // An unknown type word leaves room for a later line.
  EXPECT_EQ(Building_Blueprint::Registry.Find_By_Name("Moat")->Get_Building_Type(),
            Building_Blueprint::WALL_CROSSROADS);
  // An unknown category word leaves the category read before.
  EXPECT_EQ(keep->Get_Display_Category(), Building_Blueprint::ECONOMIC);
  EXPECT_EQ(mill->Get_Display_Category(), Building_Blueprint::ALIGNMENT);
  // The first footprint found stays, whatever the case of its name.
  EXPECT_EQ(keep->Get_Footprint(), Footprint_Blueprint::Registry.Find_By_Name("Square"));
  // Mill shows that "Shifted" can be found, so Keep lacks it because "square" came first, while
  // "Nowhere" before that took no place.
  EXPECT_EQ(mill->Get_Footprint(), Footprint_Blueprint::Registry.Find_By_Name("Shifted"));
  // The comparison is with the whole flag word: Keep's CAN_BE_BUILT_UPON and
  // DEFAULT_TO_NEUTRAL_PLAYER must not set bits here.
  EXPECT_EQ(keep->Get_Flags(), Building_Blueprint::SPAWNS_UNITS_ON_WATER);
  EXPECT_TRUE(keep->Get_Spawns_Units_On_Water());
  EXPECT_FALSE(keep->Get_Create_Gatehouse_When_Autowalling());
  EXPECT_TRUE(mill->Get_Create_Gatehouse_When_Autowalling());
  // Each replacement line overwrites, an unknown site with nothing.
  EXPECT_EQ(keep->Get_AI_Replacement_Marker(), Building_Marker_Blueprint::Registry.Find_By_Name("Keep Site"));
  // Mill named "Keep Site" first and "Nothing Here" second, so the failed lookup cleared a marker
  // that had been found.
  EXPECT_EQ(mill->Get_AI_Replacement_Marker(), nullptr);
  // Unknown names and words are passed over without marking the building as bad.
  EXPECT_TRUE(keep->OK);
  EXPECT_TRUE(mill->OK);
}

// Keep lists Bellows, Pikes, pikes and Gunpowder. The repeat in another case and the unknown name
// add nothing, which leaves two, and the lower id of Pikes puts it ahead of Bellows.
TEST_F(Building_Test, OfferedUpgradesAreHeldOnceInIdOrder) {
  const Upgrade_Blueprint *const pikes = Upgrade_Blueprint::Registry.Find_By_Name("Pikes");
  const Upgrade_Blueprint *const bellows = Upgrade_Blueprint::Registry.Find_By_Name("Bellows");
  std::vector<const Upgrade_Blueprint *> offered;
  for (const auto &[id, upgrade] : keep->Get_Offered_Upgrades()) {
    EXPECT_EQ(id, upgrade->Get_Id());
    offered.push_back(upgrade);
  }
  EXPECT_EQ(offered, (std::vector<const Upgrade_Blueprint *>{pikes, bellows}));
}

TEST_F(Building_Test, TheOtherLayersStillReadTheirWords) {
  EXPECT_EQ(Offered_Names(*hall), std::vector<std::string>{});
  // Food is the one item the text declares, so its index is 0.
  EXPECT_FLOAT_EQ(keep->Get_Starting_Amount(0), 3.0f);
  EXPECT_TRUE(keep->Get_Default_To_Neutral_Player());
  // Keep's body says nothing about subtypes, and the count is still 1.
  EXPECT_EQ(keep->Get_Subtype_Count(), 1);
}

TEST_F(Building_Test, UpgradesOfferTheirCommandsOnceAfterTheBodysOwn) {
  // Pikes comes first by id and its Drill is offered already; Bellows adds Forge.
  EXPECT_EQ(Offered_Names(*keep), (std::vector<std::string>{"Drill", "Forge"}));
  // Neither Drill nor Forge uses an order, so there is no spawn order from which to take a
  // character.
  EXPECT_EQ(keep->Get_Spawned_Character(), nullptr);
}

TEST_F(Building_Test, TheSpawnedCharacterIsTheFirstSpawnOrderNamingOne) {
  // Ghost has a spawn order but no character, Page's order is no spawn order.
  const Building_Blueprint *const smithy = Building_Blueprint::Registry.Find_By_Name("Smithy");
  ASSERT_NE(smithy, nullptr);
  // CAN_SPAWN "Page" offers the command named "Spawn Page", and "smith" finds "Spawn Smith"
  // whatever its case. All three are offered, even those that lead to no character.
  EXPECT_EQ(Offered_Names(*smithy), (std::vector<std::string>{"Spawn Ghost", "Spawn Page", "Spawn Smith"}));
  EXPECT_EQ(smithy->Get_Spawned_Character(), Character_Blueprint::Registry.Find_By_Name("Smith"));
  // These two classes decide the result above: Train counts as a spawn order though its word is in
  // lower case, and Raise does not.
  EXPECT_EQ(Order_Blueprint::Registry.Find_By_Name("Train")->Get_Class_Type(), ORDER_CLASS_SPAWN);
  EXPECT_EQ(Order_Blueprint::Registry.Find_By_Name("Raise")->Get_Class_Type(), ORDER_CLASS_BUILD);
}

TEST_F(Building_Test, EveryTypeWordGivesItsCode) {
  // The position in this list is the expected code, so INDEPENDANT is 0 and WALL_CROSSROADS is 8.
  // Reordering the words breaks the test.
  const char *const words[] = {"INDEPENDANT",     "RURAL",     "CIVIC",      "RURAL_CENTER",    "CIVIC_CENTER",
                               "WALL",            "WALL_CORNER_IN", "WALL_CORNER_OUT", "WALL_CROSSROADS",
                               "GATEHOUSE",       "AFFILIATED", "TOWER",     "TOWER_CORNER_IN", "TOWER_CORNER_OUT"};
  std::string text = "VERSION 3.1\n";
  for (const char *const word : words) {
    // Each building is named after its type word, so the loop below can find it by that word.
    text += std::string("BUILDING \"") + word + "\"\n\tBUILDING_TYPE " + word + "\nEND_BUILDING\n";
  }
  Write_Game_Set_File("Types.gsf", text);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Types.gsf"))) << Game_Set::Get_Load_Error();
  // The bound is the number of words in the list above and has to change with it.
  for (int32_t code = 0; code < 14; ++code) {
    SCOPED_TRACE(words[code]);
    const Building_Blueprint *const building = Building_Blueprint::Registry.Find_By_Name(words[code]);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->Get_Building_Type(), code);
  }
}

TEST_F(Building_Test, TheClientTestAsksTheLocalCityManagerOnlyInsideThePlayArea) {
  const Vec3<float> inside = {10.0f, 0.0f, 20.0f};
  const Vec3<float> outside = {-1.0f, 0.0f, 20.0f};
  // No city manager to ask: nothing may be placed.
  EXPECT_FALSE(mill->Client_Position_Allowed(inside, 0.0f, 7));

  // From here on there is a city manager to ask: creating the fake is enough, as it is never
  // handed to the building.
  Fake_Building_Placement placement;
  EXPECT_FALSE(mill->Client_Position_Allowed(outside, 0.0f, 7));
  // An empty log shows that the bounds are tested before the city manager is asked.
  EXPECT_TRUE(placement.calls.empty());
  // The position is the building's own: the origin is the city manager's
  // business on the client.
  EXPECT_TRUE(mill->Client_Position_Allowed(inside, 0.0f, 7));
  placement.refused = {"Mill"};
  EXPECT_FALSE(mill->Client_Position_Allowed(inside, 0.0f, 7));
  // The allowed and the refused question are logged alike, hence the same line twice. Mill's
  // footprint has a shifted origin, yet the position stays 10, 20.
  const std::string call = "client Mill at 10.000000 20.000000 facing 0.000000 extra 7 flag 1";
  EXPECT_EQ(placement.calls, (std::vector<std::string>{call, call}));
}

TEST_F(Building_Test, TheServerTestRecordsTheCandidateAndChecksFromTheFootprintOrigin) {
  Fake_Building_Placement placement;
  const Vec3<float> position = {10.0f, 0.0f, 20.0f};
  // The "Shifted" origin (2.5, -5) is taken off the position.
  EXPECT_TRUE(mill->Server_Position_Allowed(position, 0.0f, 42));
  // A footprint whose origin is (0, 0), and no footprint at all, leave it.
  EXPECT_TRUE(keep->Server_Position_Allowed(position, 0.0f, 42));
  EXPECT_TRUE(hall->Server_Position_Allowed(position, 0.0f, 42));
  // For each building the candidate is recorded before the question is asked. Mill's position
  // becomes 10 - 2.5 = 7.5 and 20 - (-5) = 25.
  EXPECT_EQ(placement.calls, (std::vector<std::string>{
                                 "candidate 42 Mill 0.000000",
                                 "server 42 Mill at 7.500000 25.000000 facing 0.000000 flag 1",
                                 "candidate 42 Keep 0.000000",
                                 "server 42 Keep at 10.000000 20.000000 facing 0.000000 flag 1",
                                 "candidate 42 Hall 0.000000",
                                 "server 42 Hall at 10.000000 20.000000 facing 0.000000 flag 1",
                             }));

  // The bounds test is made on the moved position, after the candidate is
  // recorded: 1.0 - 2.5 lies outside the play area.
  placement.calls.clear();
  EXPECT_FALSE(mill->Server_Position_Allowed({1.0f, 0.0f, 20.0f}, 0.0f, 42));
  EXPECT_EQ(placement.calls, (std::vector<std::string>{"candidate 42 Mill 0.000000"}));
  placement.refused = {"Hall"};
  // Hall's position is inside the play area, so this refusal comes from the city manager alone.
  EXPECT_FALSE(hall->Server_Position_Allowed(position, 0.0f, 42));
}

// The demo's spawn commands and upgrades live in another file than its
// buildings; a misspelt name would leave a building training nobody.
TEST_F(Building_Test, DemoBuildingsTrainTheirCharactersAndOfferTheirUpgrades) {
  Use_Demo_Game_Set();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Demo.gsf"))) << Game_Set::Get_Load_Error();
  // Each pair is a building and the character that its first spawn order should name.
  const struct {
    const char *building;
    const char *character;
  } trainers[] = {{"Manor", "Peasant"}, {"Barracks", "Spearman"}, {"Market", "Merchant"}};
  for (const auto &t : trainers) {
    const Building_Blueprint *const building = Building_Blueprint::Registry.Find_By_Name(t.building);
    ASSERT_NE(building, nullptr) << t.building;
    EXPECT_EQ(building->Get_Spawned_Character(), Character_Blueprint::Registry.Find_By_Name(t.character))
        << t.building;
  }
  const Building_Blueprint *const barracks = Building_Blueprint::Registry.Find_By_Name("Barracks");
  // The loop above has already asserted that Barracks exists. An upgrade's command joins the
  // building's own offers, so asking for the command also tests the upgrade's name.
  EXPECT_TRUE(barracks->Offers_Command(Command_Blueprint::Registry.Find_By_Name("Sharpen Spears")));
}

}  // namespace building_blueprint_test
