/*
 * Checks how a package blueprint fills a package with events, item changes, reaction changes and a
 * related party. The fixture loads one game set before each test, and a test then makes a package
 * for a sender, or for none, lets the blueprint fill it and compares the contents. Lines that lead
 * to nothing usable are expected to be missing from the package without making the load fail. The
 * related party is only referred to, so its end is tested as well.
 */
#include "clientserver/Package.h"
#include "gameset/Item_Declaration_Registry.h"
#include "clientserver/Package.h"
#include "gameset/Package_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Modification_Blueprint.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace package_blueprint_test {

namespace {

using W = Finder_Test_World;

// The lines that must have no effect stand between those that do, so the tests can also see that
// the order is kept. Finder "Nobody" asks for id 77, which finds no object in the test world.
const char *const PACKAGES = R"(VERSION 3.1
DECLARE_ITEM "Gold"
DECLARE_ITEM "Food"
GAME_EVENT "Harvest"
GAME_EVENT "Storm"
REACTION "Cheer"
END_REACTION
REACTION "Flee"
END_REACTION
OBJECT_FINDER_DEFINITION "Nobody"
	FINDER_SPECIFIC_ID 77
END_OBJECT_FINDER_DEFINITION

PACKAGE "Harvest Tidings"
	GAME_EVENT "Storm"
	GAME_EVENT "Harvest"
	GAME_EVENT "harvest"
	GAME_EVENT "Storm"
	ITEM_MODIFICATION INCREASE "Gold" CONSTANT 0
	ITEM_MODIFICATION REDUCE "Gold" CONSTANT 0
	ITEM_MODIFICATION REPLACE "Gold" CONSTANT 0
	ITEM_MODIFICATION SCALE "Food" CONSTANT 0
	ITEM_MODIFICATION INCREASE "Food" CONSTANT 2.5
	ITEM_MODIFICATION REDUCE "Wood" CONSTANT 1
	ITEM_MODIFICATION REDUCE "Gold"
	REACTION_MODIFICATION ADD "cheer"
	REACTION_MODIFICATION REMOVE "Flee"
	REACTION_MODIFICATION SWAP "Flee"
	REACTION_MODIFICATION REMOVE "Nowhere"
	RELATED_PARTY FINDER_RESULTS "Nobody"
	RELATED_PARTY FINDER_SPECIFIC_ID 14
END_PACKAGE

PACKAGE "Nobody Related"
	RELATED_PARTY FINDER_RESULTS "Nobody"
END_PACKAGE

PACKAGE "Endless Tidings"
	ITEM_MODIFICATION INCREASE "Gold" CONSTANT inf
	ITEM_MODIFICATION REPLACE "Gold" CONSTANT -inf
	ITEM_MODIFICATION SCALE "Food" CONSTANT nan
	ITEM_MODIFICATION INCREASE "Food" CONSTANT 3.4e38
END_PACKAGE
)";

class Package_Blueprint_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    // The base class is set up first, before its file helpers are used. A failed ASSERT in this
    // method keeps the test body from running, so the tests may use tidings without checking it.
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Packages.gsf", PACKAGES);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Packages.gsf"))) << Game_Set::Get_Load_Error();
    tidings = Package_Blueprint::Registry.Find_By_Name("Harvest Tidings");
    ASSERT_NE(tidings, nullptr);
  }

  static int16_t Item(const char *name) { return Item_Declaration_Registry::Find_Item_Index(name); }

  // Points at the blueprint in the registry, which is not the fixture's to delete.
  const Package_Blueprint *tidings = nullptr;
  W world;
};

}  // namespace

TEST_F(Package_Blueprint_Test, APackageCarriesTheBlueprintsEventsChangesAndRelatedParty) {
  Package package(&world.Server_Object(W::A));
  EXPECT_TRUE(tidings->Fill_Package(package));

  // Events are stored as indexes into the game set's list of events, so the expected values are
  // looked up by name instead of being written as numbers.
  const int32_t storm = Game_Set::Game_Events.Find("Storm", true);
  const int32_t harvest = Game_Set::Game_Events.Find("Harvest", true);
  // Names compare exactly; repeats stay.
  EXPECT_EQ(package.Events(), (std::vector<int32_t>{storm, harvest, storm}));

  // Increases and reductions by 0 change nothing and are left out; an
  // undeclared item and a missing amount never make a change.
  struct Expected {
    int32_t operation;
    int16_t item;
    float amount;
  };
  // Seven ITEM_MODIFICATION lines leave three changes. An amount of 0 still matters for REPLACE
  // and SCALE, which set or multiply by it, so those two stay while INCREASE and REDUCE by 0 go.
  const Expected changes[] = {{Item_Change::REPLACE, Item("Gold"), 0.0f},
                              {Item_Change::SCALE, Item("Food"), 0.0f},
                              {Item_Change::INCREASE, Item("Food"), 2.5f}};
  // Sizes are asserted first because the loop indexes both lists.
  ASSERT_EQ(package.Item_Changes().size(), std::size(changes));
  for (size_t i = 0; i < std::size(changes); ++i) {
    EXPECT_EQ(package.Item_Changes()[i].operation, changes[i].operation) << i;
    EXPECT_EQ(package.Item_Changes()[i].item, changes[i].item) << i;
    EXPECT_EQ(package.Item_Changes()[i].amount, changes[i].amount) << i;
  }

  // Only REMOVE removes; a reaction the game set lacks makes no change.
  Reaction_Blueprint *const cheer = Reaction_Blueprint::Registry.Find_By_Name("Cheer");
  Reaction_Blueprint *const flee = Reaction_Blueprint::Registry.Find_By_Name("Flee");
  // Of four lines, the one for "Nowhere" is gone. "cheer" finds Cheer, so reactions are looked up
  // in any case, unlike events.
  ASSERT_EQ(package.Reaction_Modifications().size(), 3u);
  EXPECT_EQ(package.Reaction_Modifications()[0].kind, Reaction_Modification::ADD);
  EXPECT_EQ(package.Reaction_Modifications()[0].reaction, cheer);
  EXPECT_EQ(package.Reaction_Modifications()[1].kind, Reaction_Modification::REMOVE);
  EXPECT_EQ(package.Reaction_Modifications()[1].reaction, flee);
  // This is the SWAP line: a word other than REMOVE counts as ADD.
  EXPECT_EQ(package.Reaction_Modifications()[2].kind, Reaction_Modification::ADD);
  // The blueprint itself keeps all four lines, so the one without a reaction is left out only when
  // a package is filled.
  EXPECT_EQ(tidings->Get_Reaction_Modifications().size(), 4u);

  // The last RELATED_PARTY line decides.
  EXPECT_EQ(package.Related_Party(), &world.Server_Object(W::D));
}

TEST_F(Package_Blueprint_Test, ARelatedPartyNotFoundOrGoneLeavesThePackageWithoutOne) {
  Package package(&world.Server_Object(W::A));
  Package_Blueprint::Registry.Find_By_Name("Nobody Related")->Fill_Package(package);
  EXPECT_EQ(package.Related_Party(), nullptr);

  // Held by a unique_ptr so that the test can end the party's life while the package still refers
  // to it.
  auto party = std::make_unique<Test_Server_Object>(50);
  package.Set_Related_Party(party.get());
  EXPECT_EQ(package.Related_Party(), party.get());
  party.reset();
  // The package does not keep its party alive and reads null once the party is destroyed, rather
  // than a dangling pointer.
  EXPECT_EQ(package.Related_Party(), nullptr);
  EXPECT_EQ(Safe_Reference_Target::Refused_Release_Count(), 0);
}

// Even constant amounts and a finder with a fixed id are left out when there is no sender, so it
// is the missing sender that decides and not what the line would need.
TEST_F(Package_Blueprint_Test, WithoutASenderOnlyTheEventsAndReactionChangesAreFilled) {
  Package package(nullptr);
  tidings->Fill_Package(package);
  EXPECT_EQ(package.Events().size(), 3u);
  EXPECT_TRUE(package.Item_Changes().empty());
  EXPECT_EQ(package.Reaction_Modifications().size(), 3u);
  EXPECT_EQ(package.Related_Party(), nullptr);
}

// An amount that is no finite number makes no change; the largest finite
// one does.
TEST_F(Package_Blueprint_Test, AnAmountThatIsNoFiniteNumberMakesNoItemChange) {
  Package package(&world.Server_Object(W::A));
  Package_Blueprint::Registry.Find_By_Name("Endless Tidings")->Fill_Package(package);
  // The lines with inf, -inf and nan are dropped whatever their operation. The value 3.4e38
  // remains, as it lies just below the float limit of about 3.403e38.
  ASSERT_EQ(package.Item_Changes().size(), 1u);
  EXPECT_EQ(package.Item_Changes()[0].operation, Item_Change::INCREASE);
  EXPECT_EQ(package.Item_Changes()[0].item, Item("Food"));
  EXPECT_EQ(package.Item_Changes()[0].amount, 3.4e38f);
}

}  // namespace package_blueprint_test
