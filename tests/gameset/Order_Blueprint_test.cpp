/*
 * Checks how ORDER and TASK blocks in a game set's text turn into blueprints, and how an order is
 * then assessed against an object. A test loads a game set through Game_Set and then looks its
 * blueprints up by name in registries that belong to the classes, not to the test. Because that
 * state is shared, the tests that load several sets in a loop unload before each pass. The earlier
 * tests compare what was read or whether the load failed, while the last one runs the same orders
 * through the server and the client assessment and expects equal answers.
 */
#include "gameset/Condition_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace order_blueprint_test {

namespace {

using Order_Blueprint_Test = Game_Set_Test;

// Puts the version line and one declared category of each kind in front of the blocks. "Labour"
// and "Walking" are thus the category names a body can use without declaring its own.
std::string Orders(const std::string &body) {
  return "VERSION 3.1\nORDER_CATEGORY \"Labour\"\nTASK_CATEGORY \"Walking\"\n" + body;
}

// Guard mixes good, lower-case and unknown words, while Plain gives nothing but its class, so one
// load shows both the values read and the defaults.
TEST_F(Order_Blueprint_Test, FlagsAndCategoriesAreReadFromTheirLines) {
  Write_Game_Set_File("Orders.gsf", Orders("ORDER \"Guard\"\n"
                                           "\tCLASS_TYPE OBJECT_REFERENCE\n"
                                           "\tFLAG CANNOT_INTERRUPT_ORDER\n"
                                           "\tFLAG cycle_order\n"
                                           "\tFLAG SOMETHING_NEWER\n"
                                           "\tIN_ORDER_CATEGORY \"Labour\"\n"
                                           "\tIN_ORDER_CATEGORY \"Any\"\n"
                                           "END_ORDER\n"
                                           "ORDER \"Plain\"\n\tCLASS_TYPE MOVE\nEND_ORDER\n"
                                           "TASK \"Move\"\n\tCLASS_TYPE MOVE\n\tIN_TASK_CATEGORY \"Walking\"\nEND_TASK\n"));
  // ASSERT rather than EXPECT, because the lookups below dereference what the registry returns and
  // need a loaded set.
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Orders.gsf"))) << Game_Set::Get_Load_Error();
  const Order_Blueprint &guard = *Order_Blueprint::Registry.Find_By_Name("Guard");
  // Flag words match in any case, as cycle_order shows. SOMETHING_NEWER adds no bit and does not
  // fail the load, so a set with flags unknown to this code can still be read.
  EXPECT_EQ(guard.Get_Flags(), Order_Blueprint::CANNOT_INTERRUPT_ORDER | Order_Blueprint::CYCLE_ORDER);
  // The first line naming a category decides.
  EXPECT_EQ(guard.Get_Category(), Game_Set::Order_Categories.Find("Labour", true));
  const Order_Blueprint &plain = *Order_Blueprint::Registry.Find_By_Name("Plain");
  EXPECT_EQ(plain.Get_Flags(), 0u);
  // An order without an IN_ORDER_CATEGORY line has category 0.
  EXPECT_EQ(plain.Get_Category(), 0);
  EXPECT_EQ(Task_Blueprint::Registry.Find_By_Name("Move")->Get_Category(), Game_Set::Task_Categories.Find("Walking", true));
}

// Unlike an unknown flag, an undeclared category is an error for the whole set. "Gardening" is
// missing from the header that Orders writes, and the rule is the same for orders and tasks.
TEST_F(Order_Blueprint_Test, ACategoryThatIsNotDeclaredFailsTheLoad) {
  for (const std::string body : {"ORDER \"Guard\"\n\tCLASS_TYPE MOVE\n\tIN_ORDER_CATEGORY \"Gardening\"\nEND_ORDER\n",
                                 "TASK \"Dig\"\n\tCLASS_TYPE MOVE\n\tIN_TASK_CATEGORY \"Gardening\"\nEND_TASK\n"}) {
    SCOPED_TRACE(body);
    // Both passes use the same root file name, and Load_Or_Reuse may keep a set already loaded
    // from that root. Without the unload the second text might not be read.
    Game_Set::Unload();
    Write_Game_Set_File("Orders.gsf", Orders(body));
    EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Orders.gsf")));
  }
}

}  // namespace

namespace {

// Looks up an order that the loaded set must contain, as the result is a reference. The name is
// printed if the lookup comes back empty.
const Order_Blueprint &Order(const char *name) {
  const Order_Blueprint *const order = Order_Blueprint::Registry.Find_By_Name(name);
  EXPECT_NE(order, nullptr) << name;
  return *order;
}

// Turns a list of blueprints into their names, keeping order and repeats, so that a failed
// comparison prints readable names instead of addresses. T only needs a Get_Name method.
template <typename T>
std::vector<std::string> Names(const std::vector<const T *> &list) {
  std::vector<std::string> names;
  for (const T *const entry : list) {
    names.push_back(entry->Get_Name());
  }
  return names;
}

TEST_F(Order_Blueprint_Test, EveryLineOfTheOrderBlockIsReadAndUnknownNamesAreDropped) {
  // This set is not written by the test, so the names and counts expected below have to be changed
  // together with that file.
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Order_Blocks.gsf"))) << Game_Set::Get_Load_Error();
  const Order_Blueprint &patrol = Order("Patrol");
  EXPECT_EQ(patrol.Get_Class_Type(), ORDER_CLASS_MOVE);
  EXPECT_EQ(patrol.Get_Category(), Game_Set::Order_Categories.Find("War", true)) << "the first named category stays";
  // Compared as a whole rather than bit by bit, so an extra flag fails the test just as a lost one
  // does.
  EXPECT_EQ(patrol.Get_Flags(), Order_Blueprint::CYCLE_ORDER | Order_Blueprint::CANNOT_INTERRUPT_ORDER |
                                    Order_Blueprint::OVERRIDE_NON_INTERRUPTIBLE_ORDERS |
                                    Order_Blueprint::OFFERED_BY_BUILDINGS);
  const Task_Blueprint *const walk = Task_Blueprint::Registry.Find_By_Name("Walk");
  const Task_Blueprint *const hold = Task_Blueprint::Registry.Find_By_Name("Hold");
  ASSERT_EQ(patrol.Get_Task_Count(), 3u) << "repeats kept, unknown names dropped";
  // The valid indexes are 0 to 2. The entries for -1 and 3 lie just outside on either side and
  // must give null instead of reading past the list.
  const std::pair<int32_t, const Task_Blueprint *> tasks[] = {{-1, nullptr}, {0, walk}, {1, hold}, {2, walk}, {3, nullptr}};
  for (const auto &[index, task] : tasks) {
    EXPECT_EQ(patrol.Get_Task(index), task) << index;
  }
  EXPECT_EQ(Names(patrol.Get_Pre_Conditions()), std::vector<std::string>{"Holds"});
  EXPECT_EQ(Names(patrol.Get_Impossible_Conditions()), std::vector<std::string>{"Always"});
  EXPECT_EQ(Names(patrol.Get_Wait_Conditions()), std::vector<std::string>{"Always"});
  EXPECT_EQ(Names(patrol.Get_Warning_Conditions()), (std::vector<std::string>{"Never", "Also Never"}));
  // Six sequences are counted separately. TERMINATION has two actions where the others have one,
  // so a count taken over all of them together would not fit.
  const std::pair<Order_Sequence, size_t> sequences[] = {
      {Order_Sequence::INITIALISATION, 1}, {Order_Sequence::START, 1},        {Order_Sequence::SUSPENSION, 1},
      {Order_Sequence::RESUMPTION, 1},     {Order_Sequence::CANCELLATION, 1}, {Order_Sequence::TERMINATION, 2}};
  for (const auto &[which, actions] : sequences) {
    EXPECT_EQ(patrol.Get_Sequence(which).Size(), actions) << static_cast<int32_t>(which);
  }
  EXPECT_EQ(patrol.Get_Tooltip_Key(), "TT_PATROL");
}

TEST_F(Order_Blueprint_Test, TheFirstCategoryLeavesTheLineOpenAndTrainingOrResearchIsOfferedByBuildings) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Order_Blocks.gsf"))) << Game_Set::Get_Load_Error();
  EXPECT_EQ(Order("Train").Get_Category(), Game_Set::Order_Categories.Find("War", true));
  for (const char *name : {"Train", "Research"}) {
    // Equality means that OFFERED_BY_BUILDINGS is the only flag these two orders have.
    EXPECT_EQ(Order(name).Get_Flags(), Order_Blueprint::OFFERED_BY_BUILDINGS) << name;
  }
}

// CLASS_TYPE is required for orders and tasks alike, and its word is read in any case, as "move"
// and "Formation_Disband" show. A missing line and an unknown word both fail the load.
TEST_F(Order_Blueprint_Test, AnOrderOrTaskWithoutAKnownClassFailsTheLoad) {
  const struct {
    const char *block;
    bool loads;
  } cases[] = {
      {"ORDER \"Go\"\n\tCLASS_TYPE move\nEND_ORDER\n", true},
      {"ORDER \"Go\"\nEND_ORDER\n", false},
      {"ORDER \"Go\"\n\tCLASS_TYPE TELEPORT\nEND_ORDER\n", false},
      {"TASK \"Go\"\n\tCLASS_TYPE Formation_Disband\nEND_TASK\n", true},
      {"TASK \"Go\"\nEND_TASK\n", false},
      {"TASK \"Go\"\n\tCLASS_TYPE TELEPORT\nEND_TASK\n", false},
      // A later good line mends a task's unknown word, never an order's.
      {"TASK \"Go\"\n\tCLASS_TYPE TELEPORT\n\tCLASS_TYPE MOVE\nEND_TASK\n", true},
      {"ORDER \"Go\"\n\tCLASS_TYPE TELEPORT\n\tCLASS_TYPE MOVE\nEND_ORDER\n", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.block);
    // Every pass rewrites Classes.gsf under the same name, so the set of the pass before must go
    // first or it could be reused.
    Game_Set::Unload();
    Write_Game_Set_File("Classes.gsf", Orders(c.block));
    EXPECT_EQ(Game_Set::Load_Or_Reuse(Path("Classes.gsf")), c.loads);
  }
}

// Orders whose conditions fail at each step of the assessment.
const char *const ASSESSED = R"(VERSION 3.1
EQUATION "Holds"
	ENODE CONSTANT 1
END_EQUATION
EQUATION "Fails"
	ENODE CONSTANT 0
END_EQUATION
CONDITION "Always"
END_CONDITION
CONDITION "Never"
	TEST CONSTANT 0
END_CONDITION
CONDITION "Also Never"
	TEST CONSTANT -1
END_CONDITION
ORDER "Free"
	CLASS_TYPE MOVE
END_ORDER
ORDER "Barred"
	CLASS_TYPE MOVE
	PRE_CONDITION "Holds"
	PRE_CONDITION "Fails"
	CONDITION_IMPOSSIBLE "Never"
END_ORDER
ORDER "Impossible"
	CLASS_TYPE MOVE
	CONDITION_IMPOSSIBLE "Always"
	CONDITION_IMPOSSIBLE "Never"
	CONDITION_IMPOSSIBLE "Also Never"
	CONDITION_WAIT "Never"
END_ORDER
ORDER "Waits"
	CLASS_TYPE MOVE
	CONDITION_IMPOSSIBLE "Always"
	CONDITION_WAIT "Never"
	CONDITION_WAIT "Also Never"
	CONDITION_WARNING "Never"
END_ORDER
ORDER "Warns"
	CLASS_TYPE MOVE
	CONDITION_WARNING "Never"
	CONDITION_WARNING "Always"
	CONDITION_WARNING "Also Never"
END_ORDER
ORDER "Passes"
	CLASS_TYPE MOVE
	PRE_CONDITION "Holds"
	CONDITION_IMPOSSIBLE "Always"
	CONDITION_WAIT "Always"
	CONDITION_WARNING "Always"
END_ORDER
)";

// The checks run in the order pre-conditions, impossible, wait, warning. Each kind is passed when
// its conditions hold, so CONDITION_IMPOSSIBLE "Always" bars nothing and "Never" bars the order. A
// condition without a TEST line holds, and a test value of 0 or -1 does not.
TEST_F(Order_Blueprint_Test, AssessmentsStopAtTheFirstBarOrListEveryWarningOnBothSides) {
  Write_Game_Set_File("Assessed.gsf", ASSESSED);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Assessed.gsf"))) << Game_Set::Get_Load_Error();
  Test_Server_Object server(100);
  Test_Client_Object client(100);
  const struct {
    // Barred lists nothing although its "Never" would fail too, since the failing pre-condition
    // ends the assessment first. Impossible lists "Never" and stops before "Also Never". Warns
    // goes through all three of its conditions and lists the two that fail, leaving out "Always".
    const char *order;
    Order_Assessment result;
    std::vector<std::string> listed;
  } cases[] = {
      {"Free", ORDER_AVAILABLE, {}},
      {"Barred", ORDER_IMPOSSIBLE, {}},
      {"Impossible", ORDER_IMPOSSIBLE, {"Never"}},
      {"Waits", ORDER_WAIT, {"Never"}},
      {"Warns", ORDER_WARNING, {"Never", "Also Never"}},
      {"Passes", ORDER_AVAILABLE, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.order);
    const Order_Blueprint &order = Order(c.order);
    // Fresh lists for each order, so that names from an earlier pass cannot show up in the
    // comparison.
    std::vector<const Condition_Blueprint *> serverList;
    std::vector<const Condition_Blueprint *> clientList;
    EXPECT_EQ(order.Assess_Server(server, &serverList), c.result);
    EXPECT_EQ(order.Assess_Client(client, &clientList), c.result);
    EXPECT_EQ(Names(serverList), c.listed);
    EXPECT_EQ(Names(clientList), c.listed);
    // The list is optional, and leaving it out must not change the result.
    EXPECT_EQ(order.Assess_Server(server), c.result) << "without a list";
  }
  // Free names no pre-condition, so there is nothing to evaluate and even a null object passes.
  EXPECT_TRUE(Order("Free").Pre_Conditions_Hold(nullptr));
  EXPECT_FALSE(Order("Passes").Pre_Conditions_Hold(nullptr)) << "no object holds no condition";
  EXPECT_TRUE(Order("Passes").Pre_Conditions_Hold(&server));
  // All pre-conditions have to hold: "Holds" is met here, but "Fails" is not.
  EXPECT_FALSE(Order("Barred").Pre_Conditions_Hold(&server));
}

}  // namespace

}  // namespace order_blueprint_test
