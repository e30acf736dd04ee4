/*
 * Loads a small game set of conditions and checks how they are counted, evaluated and explained,
 * holding the server and client paths to the same expected results. The fixture writes texts and
 * conditions to files and loads them with a counting node factory already registered, so that
 * evaluations can be observed. The table-driven tests then look conditions up by name and run them
 * on object A of the test world. The last test uses the plain game set fixture and the demo set
 * instead.
 */
#include "clientserver/Server_Side_Object.h"
#include "core/CStringTable.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Language_String_Blueprint.h"
#include "tests/gameset/Counting_Factory.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>

namespace condition_blueprint_test {

namespace {

using W = Finder_Test_World;

// The number of places to fill matters to the hint cases: LS_TWO takes two numbers, so a hint that
// gives it one is passed over for the next.
const char *const TEXTS = "LS_PLAIN \"Not ready\"\n"
                          "LS_ID \"Object %d must wait\"\n"
                          "LS_TWO \"Needs %d gold and %d wood\"\n";

// Line order inside a condition is part of what is tested. "Stops Early" puts the counted equation
// behind a zero, so evaluating it at all would show in the count, and "Unreadable Tests" puts two
// bad lines before a good one, so that one test remains.
const char *const CONDITIONS = R"(VERSION 3.1
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
EQUATION "Counted"
	ENODE GAME_TIME
END_EQUATION
CONDITION "Always"
END_CONDITION
CONDITION "Zero"
	TEST CONSTANT 0
END_CONDITION
CONDITION "Not A Number"
	TEST CONSTANT nan
END_CONDITION
CONDITION "Negative"
	TEST CONSTANT -0.001
END_CONDITION
CONDITION "Barely Positive"
	TEST CONSTANT 0.001
	TEST ATTRIBUTE_VALUE OBJECT_ID
END_CONDITION
CONDITION "Stops Early"
	TEST CONSTANT 1
	TEST CONSTANT 0
	TEST EQUATION_RESULT "Counted" FINDER_SELF
END_CONDITION
CONDITION "Runs Through"
	TEST CONSTANT 1
	TEST EQUATION_RESULT "Counted" FINDER_SELF
	TEST EQUATION_RESULT "Counted" FINDER_SELF
END_CONDITION
CONDITION "Unreadable Tests"
	TEST NONSENSE 3
	TEST
	TEST CONSTANT 2
END_CONDITION
CONDITION "First Hint Wins"
	HINT LS_ID ATTRIBUTE_VALUE OBJECT_ID
	HINT LS_PLAIN
	TEST CONSTANT 0
	BLUEPRINT_TOOLTIP TT_WAIT
END_CONDITION
CONDITION "Bad Hint Then Good"
	HINT LS_TWO CONSTANT 3
	HINT LS_TWO CONSTANT 3 CONSTANT 4.9
	HINT LS_PLAIN
END_CONDITION
CONDITION "No Hint"
	TEST CONSTANT 0
END_CONDITION
CONDITION "Wild Numbers"
	HINT LS_TWO CONSTANT nan CONSTANT 1e20
END_CONDITION
CONDITION "Edge Numbers"
	HINT LS_TWO CONSTANT 2147483520 CONSTANT -1e20
END_CONDITION
)";

class Condition_Blueprint_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // Registered before the load below, so that the factory is in place when the equations are
    // read. Coming ahead of the assertions also keeps the removal in TearDown matched when one of
    // them fails, since TearDown still runs then.
    Equation_Node_Factory_List::Add_Factory(counting);
    root.Write("data.pmp/Languages/Gameset_Texts.TXT", TEXTS);
    ASSERT_EQ(Global_String_Table().Load("Languages\\Gameset_Texts"), CStringTable::LOAD_DONE);
    Write_Game_Set_File("Conditions.gsf", CONDITIONS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Conditions.gsf"))) << Game_Set::Get_Load_Error();
  }
  void TearDown() override {
    // This takes off whichever factory was added last, so a test that adds its own must remove it
    // before ending.
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  // The name must be one declared in CONDITIONS, because the result is returned by reference.
  static const Condition_Blueprint &Condition(const char *name) {
    const Condition_Blueprint *const condition = Condition_Blueprint::Registry.Find_By_Name(name);
    EXPECT_NE(condition, nullptr) << name;
    return *condition;
  }

  Counting_Factory counting;
  W world;
};

}  // namespace

TEST_F(Condition_Blueprint_Test, ConditionsHoldOnlyWhileEveryTestIsPositiveAndBothSidesAgree) {
  struct Case {
    const char *name;
    size_t tests;
    bool holds;
    // Evaluations of "Counted" by one test of one side.
    int32_t counted;
  };
  // Zero, NaN and -0.001 fail while 0.001 holds, so a test must be strictly above zero, and a
  // condition without tests holds. "Stops Early" ends at its second test with a count of 0; "Runs
  // Through" evaluates the equation twice, once for each line that names it.
  const Case cases[] = {
      {"Always", 0, true, 0},
      {"Zero", 1, false, 0},
      {"Not A Number", 1, false, 0},
      {"Negative", 1, false, 0},
      {"Barely Positive", 2, true, 0},
      {"Stops Early", 3, false, 0},
      {"Runs Through", 3, true, 2},
      {"Unreadable Tests", 1, true, 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const Condition_Blueprint &condition = Condition(test.name);
    EXPECT_TRUE(condition.OK);
    EXPECT_STREQ(condition.Get_Type_Name(), "Condition");
    EXPECT_EQ(condition.Get_Test_Count(), test.tests);
    // Reset before each side runs, so that the client's count does not include the server's.
    counting.count = 0;
    EXPECT_EQ(condition.Test_Server(world.Server_Object(W::A)), test.holds);
    EXPECT_EQ(counting.count, test.counted);
    counting.count = 0;
    EXPECT_EQ(condition.Test_Client(world.Client_Object(W::A)), test.holds);
    EXPECT_EQ(counting.count, test.counted);
  }
}

TEST_F(Condition_Blueprint_Test, TheFirstHintThatReadsDescribesTheFailureOnBothSides) {
  struct Case {
    const char *name;
    const wchar_t *text;
  };
  // Object A's id, 11, fills the first text, and the plain hint after it is ignored. 4.9 shows as
  // 4, cut rather than rounded. 2147483520 is the largest float below 2 to the power 31, so it
  // appears unchanged.
  const Case cases[] = {
      {"First Hint Wins", L"Object 11 must wait"},
      {"Bad Hint Then Good", L"Needs 3 gold and 4 wood"},
      {"No Hint", L"left as it was"},
      // Numbers beyond 32 bits show as the nearest bound, and no number as 0.
      {"Wild Numbers", L"Needs 0 gold and 2147483647 wood"},
      {"Edge Numbers", L"Needs 2147483520 gold and -2147483648 wood"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    // Starting from a known text shows whether a condition without a hint leaves the caller's
    // string untouched rather than clearing it.
    std::wstring onServer = L"left as it was";
    std::wstring onClient = L"left as it was";
    Condition(test.name).Describe_Failure(world.Server_Object(W::A), onServer);
    Condition(test.name).Describe_Failure_Client(world.Client_Object(W::A), onClient);
    EXPECT_EQ(onServer, test.text);
    EXPECT_EQ(onClient, test.text);
  }
  EXPECT_EQ(Condition("No Hint").Get_Hint(), nullptr);
  // The named blueprint's own words are still read around the hints.
  EXPECT_EQ(Condition("First Hint Wins").Get_Tooltip_Key(), "TT_WAIT");
}

TEST_F(Condition_Blueprint_Test, ConditionsAreTestedByNameInAnyCase) {
  // The result is optional: an unknown name gives an empty value, which equals neither true nor
  // false, so it can be told apart from a condition that fails.
  EXPECT_EQ(Condition_Blueprint::Test_Named("ALWAYS", world.Server_Object(W::A)), true);
  EXPECT_EQ(Condition_Blueprint::Test_Named("zero", world.Server_Object(W::A)), false);
  EXPECT_EQ(Condition_Blueprint::Test_Named("Never Declared", world.Server_Object(W::A)), std::nullopt);
}

// A misspelt item in the demo's condition would fail the load; one that
// reads holds only for an object that carries something.
TEST_F(Game_Set_Test, TheDemoAsksWhetherSomethingIsCarried) {
  Use_Demo_Game_Set();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Demo.gsf"))) << Game_Set::Get_Load_Error();
  const Condition_Blueprint *const carrying = Condition_Blueprint::Registry.Find_By_Name("Has Carried Goods");
  ASSERT_NE(carrying, nullptr);
  EXPECT_EQ(carrying->Get_Test_Count(), 1u);
  Server_Side_Object emptyHanded(3);
  EXPECT_FALSE(carrying->Test_Server(emptyHanded));
}

}  // namespace condition_blueprint_test
