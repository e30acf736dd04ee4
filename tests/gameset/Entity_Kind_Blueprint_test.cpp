/*
 * Loads one small game set with a block for each of fourteen entity kinds and checks how their
 * blueprints answer through the base classes they share. The fixture writes and loads the text
 * before each test, so a test body just looks blueprints up by name in their registries and
 * questions them. The tests cover the shared answers, the words read at each layer of a body, the
 * placement rules and the making of client objects. The last one also sets a static factory hook
 * and reads back two file-level variables that the recording factory fills.
 */
#include "gameset/Army_Blueprint.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/City_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Landscape_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace entity_kind_blueprint_test {

namespace {

// One block of every kind. Each order processor offers "Move" before
// "Attack" and, like every kind that bears items, starts with food; the
// words of every entity kind and of the body are mixed in.
const char *const KINDS = R"(VERSION 3.1
DECLARE_ITEM "Food"
COMMAND "Move"
END_COMMAND
COMMAND "Attack"
END_COMMAND
BUILDING "Hall"
	DEFAULT_TO_NEUTRAL_PLAYER
END_BUILDING
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
ORDER "Raise"
	CLASS_TYPE BUILD
END_ORDER
BUILDING_MARKER "Site"
	BUILDING_TYPE "Hall"
	FOUNDATION_TYPE "Hall"
	CONSTRUCTION_PARTY FINDER_SELF
	CONSTRUCTION_ORDER "Raise"
	DISPLAYS_ITEM "Food"
	DEFAULT_TO_NEUTRAL_PLAYER
END_BUILDING_MARKER
CHARACTER "Squire"
	DEFAULT_TO_NEUTRAL_PLAYER
END_CHARACTER
MISSILE "Bolt"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	OBJECT_IS_SELECTABLE 0
	DEFAULT_TO_NEUTRAL_PLAYER
END_MISSILE
CONTAINER "Crate"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	OBJECT_IS_SELECTABLE 0
	DEFAULT_TO_NEUTRAL_PLAYER
END_CONTAINER
PROP "Boulder"
	OBJECT_IS_SELECTABLE 0
	DEFAULT_TO_NEUTRAL_PLAYER
END_PROP
MARKER "Flag"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_MARKER
ARMY "Host"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_ARMY
FORMATION "Square"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_FORMATION
CITY "Burgh"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_CITY
TOWN "Hamlet"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_TOWN
PLAYER "Rival"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	STARTS_WITH_ITEM "Food" 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_PLAYER
LEVEL "Opening"
	STARTS_WITH_ITEM "Food" 1
	DEFAULT_TO_NEUTRAL_PLAYER
END_LEVEL
LANDSCAPE "Moor"
END_LANDSCAPE
)";

class Entity_Kind_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // The text must be on disk before the load below, which is given only its path.
    Write_Game_Set_File("Kinds.gsf", KINDS);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may take the set
    // as loaded. The loader's own message is printed with the failure.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Kinds.gsf"))) << Game_Set::Get_Load_Error();
  }
};

// Gathers the names in index order, so comparing the result with a list checks both which commands
// are offered and in what order. Each index below the count must give a command, because its name
// is read straight away.
std::vector<std::string> Offered_Names(const Order_Processor_Blueprint &processor) {
  std::vector<std::string> names;
  for (int32_t index = 0; index < processor.Get_Offered_Command_Count(); index++) {
    names.push_back(processor.Get_Offered_Command(index)->Get_Name());
  }
  return names;
}

// What Record_Client last saw. It is a plain function with no object to write to, so it reports
// through these two. A null madeFor means that the recorder has not run.
uint32_t madeId = 0;
Manifestor_Blueprint *madeFor = nullptr;

// Returns null, which is also what creation gives when no factory is set. The return value
// therefore cannot show whether the factory ran; madeId and madeFor do.
Client_Side_Object *Record_Client(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  madeId = networkId;
  madeFor = &blueprint;
  return nullptr;
}

}  // namespace

// Asks each kind the same questions through the common Manifestor_Blueprint pointer, so what is
// checked is the answer of the kind itself and not of the pointer's type.
TEST_F(Entity_Kind_Test, EveryKindAnswersTheSharedSlotsItsWay) {
  struct Case {
    Manifestor_Blueprint *kind;
    const char *typeName;
    bool needsLateResolve;
    bool availableForStampdown;
  };
  // Two splits show in the table. Level and Landscape alone need no late resolve, while the seven
  // kinds from Army to Landscape are not available for stampdown.
  const Case cases[] = {
      {Building_Blueprint::Registry.Find_By_Name("Hall"), "Building", true, true},
      {Building_Marker_Blueprint::Registry.Find_By_Name("Site"), "Building Marker", true, true},
      {Character_Blueprint::Registry.Find_By_Name("Squire"), "Character", true, true},
      {Missile_Blueprint::Registry.Find_By_Name("Bolt"), "Missile", true, true},
      {Container_Blueprint::Registry.Find_By_Name("Crate"), "Container", true, true},
      {Prop_Blueprint::Registry.Find_By_Name("Boulder"), "Prop", true, true},
      {Marker_Blueprint::Registry.Find_By_Name("Flag"), "Marker", true, true},
      {Army_Blueprint::Registry.Find_By_Name("Host"), "Army", true, false},
      {Formation_Blueprint::Registry.Find_By_Name("Square"), "Formation", true, false},
      {City_Blueprint::Registry.Find_By_Name("Burgh"), "City", true, false},
      {Town_Blueprint::Registry.Find_By_Name("Hamlet"), "Town", true, false},
      {Player_Blueprint::Registry.Find_By_Name("Rival"), "Player", true, false},
      {Level_Blueprint::Registry.Find_By_Name("Opening"), "Level", false, false},
      {Landscape_Blueprint::Registry.Find_By_Name("Moor"), "Landscape", false, false},
  };
  for (const Case &entry : cases) {
    // Ends the test if a name was not registered, since the lines below dereference the pointer.
    ASSERT_NE(entry.kind, nullptr);
    SCOPED_TRACE(entry.typeName);
    EXPECT_STREQ(entry.kind->Get_Type_Name(), entry.typeName);
    EXPECT_TRUE(entry.kind->OK);
    EXPECT_EQ(entry.kind->Needs_Late_Resolve(), entry.needsLateResolve);
    EXPECT_EQ(entry.kind->Available_For_Stampdown(), entry.availableForStampdown);
    EXPECT_FALSE(entry.kind->Randomize_Stampdown_Orientation());
    // The landscape's kind never reads a body.
    if (entry.kind != Landscape_Blueprint::Registry.Find_By_Name("Moor")) {
      EXPECT_TRUE(entry.kind->Get_Default_To_Neutral_Player());
    }
  }
}

// Reads back the words that sit at different layers of a kind: offered commands and starting
// items, displayed items, and the settings of a physical body.
TEST_F(Entity_Kind_Test, EveryLayerOfAKindReadsItsWords) {
  const Order_Processor_Blueprint *const processors[] = {
      Missile_Blueprint::Registry.Find_By_Name("Bolt"),   Container_Blueprint::Registry.Find_By_Name("Crate"),
      Marker_Blueprint::Registry.Find_By_Name("Flag"),    Army_Blueprint::Registry.Find_By_Name("Host"),
      City_Blueprint::Registry.Find_By_Name("Burgh"),     Town_Blueprint::Registry.Find_By_Name("Hamlet"),
      Player_Blueprint::Registry.Find_By_Name("Rival"),
  };
  // The text offers "Move" and then "Attack", but these kinds are expected to give "Attack" first:
  // "Move" is put last whatever its line. The formation is left out of this list because it
  // follows another rule, checked below.
  for (const Order_Processor_Blueprint *const processor : processors) {
    SCOPED_TRACE(processor->Get_Name());
    EXPECT_EQ(Offered_Names(*processor), (std::vector<std::string>{"Attack", "Move"}));
    // "Food" is the only item the text declares, so it has index 0, and the 1 on its
    // STARTS_WITH_ITEM line comes back as 1.0.
    EXPECT_FLOAT_EQ(processor->Get_Starting_Amount(0), 1.0f);
  }
  // A formation keeps its commands in line order.
  const Formation_Blueprint *const square = Formation_Blueprint::Registry.Find_By_Name("Square");
  EXPECT_EQ(Offered_Names(*square), (std::vector<std::string>{"Move", "Attack"}));
  EXPECT_FLOAT_EQ(square->Get_Starting_Amount(0), 1.0f);

  EXPECT_FLOAT_EQ(Level_Blueprint::Registry.Find_By_Name("Opening")->Get_Starting_Amount(0), 1.0f);
  // Displayed items are kept as item indices and not as names; the single 0 is "Food".
  EXPECT_EQ(Building_Marker_Blueprint::Registry.Find_By_Name("Site")->Get_Displayed_Items(),
            (std::vector<int16_t>{0}));

  // The bodies are late-resolved with their commands: each has a subtype.
  const Physical_Object_Blueprint *const bodies[] = {Missile_Blueprint::Registry.Find_By_Name("Bolt"),
                                                     Container_Blueprint::Registry.Find_By_Name("Crate"),
                                                     Prop_Blueprint::Registry.Find_By_Name("Boulder")};
  for (const Physical_Object_Blueprint *const body : bodies) {
    SCOPED_TRACE(body->Get_Name());
    // The text sets OBJECT_IS_SELECTABLE 0 on each of these three, so a true here would mean that
    // the word was not read.
    EXPECT_FALSE(body->Get_Selectable());
    // None of the three bodies names a subtype in the text, yet a count of one is expected after
    // the load.
    EXPECT_EQ(body->Get_Subtype_Count(), 1);
  }
}

TEST_F(Entity_Kind_Test, OnlyMarkersMayStandAnywhere) {
  // A million units out on both axes, negative in x and positive in z, so a kind that tests the
  // position at all has reason to refuse it.
  const Vec3<float> farAway = {-1.0e6f, 0.0f, 1.0e6f};
  const Manifestor_Blueprint *const flag = Marker_Blueprint::Registry.Find_By_Name("Flag");
  EXPECT_TRUE(flag->Client_Position_Allowed(farAway, 0.0f, 0));
  EXPECT_TRUE(flag->Server_Position_Allowed(farAway, 0.0f, 0));
  // Four kinds that refuse the same position on both sides. The client and server answers are
  // asked separately because they are separate methods.
  const Manifestor_Blueprint *const placeless[] = {Army_Blueprint::Registry.Find_By_Name("Host"),
                                                   Level_Blueprint::Registry.Find_By_Name("Opening"),
                                                   Landscape_Blueprint::Registry.Find_By_Name("Moor"),
                                                   Building_Marker_Blueprint::Registry.Find_By_Name("Site")};
  for (const Manifestor_Blueprint *const kind : placeless) {
    SCOPED_TRACE(kind->Get_Name());
    EXPECT_FALSE(kind->Client_Position_Allowed(farAway, 0.0f, 0));
    EXPECT_FALSE(kind->Server_Position_Allowed(farAway, 0.0f, 0));
  }
}

// The factory hook is static and belongs to the pair of client and server classes, not to one
// blueprint. The test goes through three states: no factory, the army's factory set, and another
// kind asked while the army's is set.
TEST_F(Entity_Kind_Test, KindsMakeObjectsThroughTheFactoryTheirObjectClassesSet) {
  Army_Blueprint *const host = Army_Blueprint::Registry.Find_By_Name("Host");
  // With no factory set, creation gives null, and madeFor shows that the recorder was not reached.
  EXPECT_EQ(host->Create_Client_Object(7), nullptr);
  EXPECT_EQ(madeFor, nullptr);

  using Army_Objects = Manifestor_Of<Client_Army, Server_Army>;
  // From here until the hook is cleared, creating a client army calls the recorder with the id and
  // the blueprint.
  Army_Objects::Make_Client = Record_Client;
  EXPECT_EQ(host->Create_Client_Object(7), nullptr);
  // Another kind's factory is not the army's.
  EXPECT_EQ(Town_Blueprint::Registry.Find_By_Name("Hamlet")->Create_Client_Object(8), nullptr);
  // Cleared before the checks below, so the static hook does not carry over into later tests.
  Army_Objects::Make_Client = nullptr;
  // Still 7: had the town's call with id 8 reached the recorder, it would have overwritten both
  // values.
  EXPECT_EQ(madeId, 7u);
  EXPECT_EQ(madeFor, host);
}

}  // namespace entity_kind_blueprint_test
