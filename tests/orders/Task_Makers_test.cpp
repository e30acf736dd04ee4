/*
 * Tests the table of makers that create tasks by class type, and how Server_Order uses it. The
 * fixture loads a small game set, remembers the installed move maker and collects diagnostic text;
 * the tests then install no maker or a counting one and look at the tasks the orders hold. The
 * table and the diagnostic sink outlive a test, so the fixture puts both back afterwards.
 */
#include "orders/Task_Makers.h"

#include "core/Diagnostic_Trace.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "orders/Task.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>

namespace task_makers_test {

namespace {

// The order uses the same task twice, so two tasks come from a single blueprint and their ids, 0
// and 1, tell them apart.
const char *const GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Makers\"\n"
    "ORDER \"Walk Twice\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Move\"\n\tUSE_TASK \"Move\"\nEND_ORDER\n"
    "TASK \"Move\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
    "TASK \"Disband\"\n\tCLASS_TYPE FORMATION_DISBAND\nEND_TASK\n";

class Made_Task : public Task {
 public:
  using Task::Task;
  const char *Get_Kind_Name() const override { return "Made"; }
  int32_t Task_Interface() const override { return TASK_MOVE_ID; }
};

// A maker is a plain function pointer and carries no state, so the count lives here and SetUp
// returns it to 0 for each test.
int madeCount = 0;

std::unique_ptr<Task> Make_Counted(const Task_Blueprint *const blueprint, const uint8_t id) {
  ++madeCount;
  return std::make_unique<Made_Task>(blueprint, id);
}

// The orders here have no performer: making tasks asks nothing of one.
class Task_Makers_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Makers.gsf", GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Makers.gsf"))) << Game_Set::Get_Load_Error();
    walkTwice = Order_Blueprint::Registry.Find_By_Name("Walk Twice");
    ASSERT_NE(walkTwice, nullptr);
    previousMove = Task_Makers::Find(ORDER_CLASS_MOVE);
    // The sink captures this fixture, so TearDown has to take it out before the fixture is
    // destroyed.
    previousSink = Set_Diagnostic_Sink([this](const std::string &text) { traced += text; });
    madeCount = 0;
  }
  void TearDown() override {
    Set_Diagnostic_Sink(previousSink);
    Task_Makers::Install(ORDER_CLASS_MOVE, previousMove);
    Game_Set_Test::TearDown();
  }

  const Order_Blueprint *walkTwice = nullptr;
  Task_Makers::Maker previousMove = nullptr;
  Diagnostic_Sink previousSink;
  std::string traced;
};

TEST_F(Task_Makers_Test, AnOrderWhoseTaskKindHasNoMakerIsRefusedWithAWarningNamingTheKind) {
  // A null maker empties the slot for moves. Creating the tasks and adding a waypoint both need
  // that slot, so both must return false and leave the order without tasks.
  Task_Makers::Install(ORDER_CLASS_MOVE, nullptr);
  Server_Order order(walkTwice, 1, nullptr);
  EXPECT_FALSE(order.Create_Tasks(Order_Parameters()));
  EXPECT_TRUE(order.Tasks().empty());
  EXPECT_NE(traced.find("\"Move\""), std::string::npos) << traced;
  EXPECT_NE(traced.find("MOVE"), std::string::npos) << traced;

  // A waypoint needs a move task made the same way.
  traced.clear();
  Server_Order waypoints(walkTwice, 2, nullptr);
  EXPECT_FALSE(waypoints.Add_Waypoint(3.0f, 4.0f));
  EXPECT_TRUE(waypoints.Tasks().empty());
  EXPECT_NE(traced.find("MOVE"), std::string::npos) << traced;
}

TEST_F(Task_Makers_Test, TheInstalledMakerMakesTheKindsTasksWithTheOrdersIds) {
  Task_Makers::Install(ORDER_CLASS_MOVE, &Make_Counted);
  Server_Order order(walkTwice, 1, nullptr);
  ASSERT_TRUE(order.Create_Tasks(Order_Parameters()));
  ASSERT_EQ(order.Tasks().size(), 2u);
  for (uint8_t id = 0; id < 2; ++id) {
    const Task &task = *order.Tasks()[id];
    EXPECT_STREQ(task.Get_Kind_Name(), "Made");
    EXPECT_EQ(task.Id(), id);
    EXPECT_EQ(task.Get_Order(), &order);
  }

  Server_Order waypoints(walkTwice, 2, nullptr);
  waypoints.Add_Waypoint(3.0f, 4.0f);
  ASSERT_EQ(waypoints.Tasks().size(), 1u);
  EXPECT_STREQ(waypoints.Tasks().front()->Get_Kind_Name(), "Made");
  // Two tasks from Create_Tasks and one from Add_Waypoint make 3, so each of them came through the
  // installed maker.
  EXPECT_EQ(madeCount, 3);
  EXPECT_TRUE(traced.empty()) << traced;
}

TEST_F(Task_Makers_Test, OnlyTheTaskKindsTakeMakersAndTheOthersMakeNothingQuietly) {
  const struct {
    Order_Class_Type kind;
    bool makesTasks;
  } cases[] = {
      {ORDER_CLASS_NONE, false},
      {ORDER_CLASS_OBJECT_REFERENCE, true},
      {ORDER_CLASS_FORMATION_CREATE, true},
      {ORDER_CLASS_FORMATION_DISBAND, false},
      {ORDER_CLASS_UNKNOWN, false},
  };
  for (const auto &c : cases) {
    const Task_Makers::Maker before = Task_Makers::Find(c.kind);
    EXPECT_EQ(Task_Makers::Makes_Tasks(c.kind), c.makesTasks) << c.kind;
    // For a kind that makes no tasks, Install returns false and Find does not give the counting
    // maker afterwards.
    EXPECT_EQ(Task_Makers::Install(c.kind, &Make_Counted), c.makesTasks) << c.kind;
    EXPECT_EQ(Task_Makers::Find(c.kind) == &Make_Counted, c.makesTasks) << c.kind;
    // Put back at once, because TearDown restores only the maker for moves.
    Task_Makers::Install(c.kind, before);
  }
  // The orders make the kinds they hold themselves.
  EXPECT_NE(Task_Makers::Find(ORDER_CLASS_FACE_TOWARDS), nullptr);

  Server_Order order(walkTwice, 1, nullptr);
  // A kind that takes no maker and a null blueprint both give null without a trace, unlike a task
  // kind whose maker is missing, which warns.
  EXPECT_EQ(order.Create_Task(Task_Blueprint::Registry.Find_By_Name("Disband")), nullptr);
  EXPECT_EQ(order.Create_Task(nullptr), nullptr);
  EXPECT_TRUE(traced.empty()) << traced;
}

}  // namespace

}  // namespace task_makers_test
