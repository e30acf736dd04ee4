/*
 * Runs action sequences taken from order and task blueprints and checks which order or task counts
 * as running while each action executes. Append wraps a lambda in a Probe_Action at the end of a
 * sequence; the lambdas push Seen records, and the test compares these with the expected list. A
 * run started from inside another must put its own order or task innermost and hand the place back
 * when it ends. The sequences belong to the loaded blueprints, so each test appends first and runs
 * afterwards.
 */
#include "gameset/Action_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Running_Orders.h"
#include "orders/Task.h"
#include "tests/objects/Order_Test_Fixture.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace order_task_sequence_test {

namespace {

// Runs a function of the test as one action of a script.
class Probe_Action : public Action_Blueprint {
 public:
  explicit Probe_Action(std::function<void(Server_Side_Object *)> run) : run(std::move(run)) {}
  void Execute(Server_Side_Object *context) override { run(context); }

 private:
  std::function<void(Server_Side_Object *)> run;
};

class Plain_Task : public Task {
 public:
  using Task::Task;
  const char *Get_Kind_Name() const override { return "Plain"; }
};

// Counts hook calls apart from actions: a sequence of three actions must still raise the count by
// one.
class Hooked_Order : public Server_Order {
 public:
  using Server_Order::Server_Order;
  void Activity_Hook() override { ++hooks; }
  int32_t hooks = 0;
};

class Test_Processor : public Server_Order_Processor {
 public:
  // Server_Persistent and Server_Manifestation are virtual bases, so this most derived class has
  // to construct them itself.
  explicit Test_Processor(const int32_t networkId)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Server_Order_Processor(networkId, nullptr) {}
};

// What an action saw of the running stacks when it ran.
struct Seen {
  // An untyped address, so one record serves for orders as well as tasks, and equality means the
  // same object, not equal contents.
  const void *running;
  const Server_Side_Object *context;
  bool operator==(const Seen &) const = default;
};

using Sequence_Run_Test = Order_Test;

void Append(Action_Sequence &sequence, std::function<void(Server_Side_Object *)> run) {
  sequence.Append(std::make_unique<Probe_Action>(std::move(run)));
}

TEST_F(Sequence_Run_Test, AnOrdersSequenceRunsOnItsObjectWithTheOrderInnermostAndNestedRunsUnwind) {
  Test_Processor worker(5);
  Test_Processor other(6);
  Hooked_Order outer(Blueprint("Work"), 0, &worker);
  Hooked_Order inner(Blueprint("Command Move"), 1, &other);
  std::vector<Seen> seen;
  const auto record = [&](Server_Side_Object *context) {
    seen.push_back({Running_Orders::Innermost(), context});
  };
  Action_Sequence &start = outer.Blueprint()->Get_Sequence(Order_Sequence::START);
  Append(start, record);
  Append(start, [&](Server_Side_Object *) {
    // Fetches the termination sequence when it runs, so the record appended to it further down is
    // already there. This nested run produces the middle entry of the expected list.
    Running_Orders::Run_Sequence(inner, inner.Blueprint()->Get_Sequence(Order_Sequence::TERMINATION),
                                  "TERMINATION SEQUENCE");
  });
  Append(start, record);
  Append(inner.Blueprint()->Get_Sequence(Order_Sequence::TERMINATION), record);

  Running_Orders::Run_Sequence(outer, start, "START SEQUENCE");
  const std::vector<Seen> expected = {{&outer, &worker}, {&inner, &other}, {&outer, &worker}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Running_Orders::Innermost(), nullptr);
  EXPECT_EQ(std::make_pair(outer.hooks, inner.hooks), std::make_pair(1, 1));

  // An empty sequence neither stacks the order nor calls its hook.
  Running_Orders::Run_Sequence(outer, outer.Blueprint()->Get_Sequence(Order_Sequence::SUSPENSION),
                                "SUSPENSION SEQUENCE");
  EXPECT_EQ(outer.hooks, 1);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Sequence_Run_Test, ATasksSequenceAndItsTriggerTestsKeepTheTaskInnermost) {
  Test_Server_Object performer(7);
  const Task_Blueprint *const move = Task_Blueprint::Registry.Find_By_Name("Move");
  ASSERT_NE(move, nullptr);
  Plain_Task outer(move, 0);
  Plain_Task inner(move, 1);
  std::vector<Seen> seen;
  const auto record = [&](Server_Side_Object *context) {
    seen.push_back({Task_Blueprint::Current_Running_Task(), context});
  };
  Action_Sequence &start = move->Get_Sequence(Task_Sequence::START);
  Append(start, record);
  Append(start, [&](Server_Side_Object *context) {
    // Makes inner the running task only until this lambda returns; the third record then has to
    // show outer again.
    const Task_Blueprint::Running_Task_Scope testing(inner);
    record(context);
  });
  Append(start, record);

  Task_Blueprint::Run_Sequence(outer, performer, start, "START SEQUENCE");
  const std::vector<Seen> expected = {{&outer, &performer}, {&inner, &performer}, {&outer, &performer}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Task_Blueprint::Current_Running_Task(), nullptr);
  // Nothing was appended to this sequence, so the count of records stays at three.
  Task_Blueprint::Run_Sequence(outer, performer, move->Get_Sequence(Task_Sequence::PATH_BLOCKED),
                               "PATH BLOCKED SEQUENCE");
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace

}  // namespace order_task_sequence_test
