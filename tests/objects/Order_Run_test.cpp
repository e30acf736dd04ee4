/*
 * Runs server orders through their whole life against a small game set written to a temporary
 * folder, and checks states, the order of events, task creation and the saved text. Scripted tasks
 * and probe actions write to one log in the fixture, so a single list shows how order sequences,
 * command sequences and task calls interleave. Tests either add scripted tasks to an order by hand
 * or let the order create them from its blueprint. Probes are appended to the shared blueprints,
 * so they act on every order made from that blueprint until the set is unloaded. The last tests
 * write an order as text, read it back and feed it damaged lines.
 */
#include "tests/core/Memory_File.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Task_Face_Towards.h"
#include "tests/objects/Order_Test_Fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace order_run_test {

namespace {

// The blocks refer to each other by name, and an order may name a task that is defined further
// down. Idle and Patrol list no tasks because the tests add their own. The equations Never and
// Always are the constants 0 and 1 behind the two upgrade orders. Statue turns facing after
// movement off, whereas Walker leaves it at its default. No order uses Wait; a test looks it up
// directly for its timer of 2.
const char *const RUN_GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Runs\"\n"
    "TASK_CATEGORY \"Turning\"\n"
    "ORDER \"Turn\"\n\tCLASS_TYPE FACE_TOWARDS\n\tUSE_TASK \"Face\"\n\tUSE_TASK \"Face\"\n\tUSE_TASK \"Face\"\nEND_ORDER\n"
    "ORDER \"Turn Round\"\n\tCLASS_TYPE FACE_TOWARDS\n\tFLAG CYCLE_ORDER\n\tUSE_TASK \"Face\"\nEND_ORDER\n"
    "ORDER \"Patrol\"\n\tCLASS_TYPE MOVE\n\tFLAG CYCLE_ORDER\nEND_ORDER\n"
    "ORDER \"Idle\"\n\tCLASS_TYPE OBJECT_REFERENCE\nEND_ORDER\n"
    "ORDER \"Appended Command\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tUSE_TASK \"Face\"\nEND_ORDER\n"
    "ORDER \"Upgrade\"\n\tCLASS_TYPE UPGRADE\n\tPRE_CONDITION \"Never\"\n\tUSE_TASK \"Face\"\nEND_ORDER\n"
    "ORDER \"Upgrade Allowed\"\n\tCLASS_TYPE UPGRADE\n\tPRE_CONDITION \"Always\"\n\tUSE_TASK \"Face\"\nEND_ORDER\n"
    "ORDER \"Turn Then Done\"\n\tCLASS_TYPE FACE_TOWARDS\n\tUSE_TASK \"Face\"\n\tUSE_TASK \"Done\"\nEND_ORDER\n"
    "ORDER \"Walk And Turn\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Move\"\n\tUSE_TASK \"Face\"\n\tUSE_TASK \"Move\"\nEND_ORDER\n"
    "EQUATION \"Never\"\n\tENODE CONSTANT 0\nEND_EQUATION\n"
    "EQUATION \"Always\"\n\tENODE CONSTANT 1\nEND_EQUATION\n"
    "COMMAND \"Queued\"\nEND_COMMAND\n"
    "CHARACTER \"Statue\"\n\tFACE_TOWARDS_AFTER_MOVEMENT 0\nEND_CHARACTER\n"
    "CHARACTER \"Walker\"\nEND_CHARACTER\n"
    "ORDER \"Train\"\n\tCLASS_TYPE SPAWN\n\tUSE_TASK \"Make\"\nEND_ORDER\n"
    "TASK \"Face\"\n\tCLASS_TYPE FACE_TOWARDS\n\tIN_TASK_CATEGORY \"Turning\"\nEND_TASK\n"
    "TASK \"Wait\"\n\tCLASS_TYPE FACE_TOWARDS\n\tTRIGGER TIMER CONSTANT 2\n\tEND_TRIGGER\nEND_TASK\n"
    "TASK \"Done\"\n\tCLASS_TYPE FACE_TOWARDS\nEND_TASK\n"
    "TASK \"Make\"\n\tCLASS_TYPE SPAWN\nEND_TASK\n"
    "TASK \"Move\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
    "PLAYER \"Human\"\nEND_PLAYER\n";

// Runs a function of the test as one action of a script.
class Probe_Action : public Action_Blueprint {
 public:
  explicit Probe_Action(std::function<void()> run) : run(std::move(run)) {}
  // The object the script runs for is ignored; a probe that needs context captures it.
  void Execute(Server_Side_Object *) override { run(); }

 private:
  std::function<void()> run;
};

// An order processor that can claim to be a physical object. As the most derived class it has to
// construct the virtual bases itself, with the same id and blueprint it hands to the processor.
class Test_Processor : public Server_Order_Processor {
 public:
  explicit Test_Processor(const int32_t networkId, Manifestor_Blueprint *const blueprint = nullptr,
                          const bool physical = false)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
        Server_Order_Processor(networkId, blueprint), physical(physical) {}
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (physical && interfaceId == SERVER_PHYSICAL_OBJECT_ID) {
      *part = this;
      return true;
    }
    return Server_Order_Processor::Query_Interface(interfaceId, part);
  }

 private:
  bool physical;
};

// The point at which a scripted task ends: during its start, during its update by terminating or
// cancelling, or not by itself at all. The last value makes the task end its whole order from
// inside its own resumption.
enum class Plan { RUNS, ENDS_AT_START, ENDS_ON_UPDATE, CANCELS_ON_UPDATE, ENDS_ORDER_ON_RESUME };

// A task whose course the test fixes, noting what the order asks of it.
class Planned_Task : public Task {
 public:
  // The task has no blueprint, so no task sequences or triggers interfere. The log is held by
  // reference and must outlive the task.
  Planned_Task(const Plan plan, const int32_t index, std::vector<std::string> &log)
      : Task(nullptr, 0), plan(plan), index(index), log(log) {}
  const char *Get_Kind_Name() const override { return "Planned"; }
  // The line is logged before the base class decides, so refused starts would show up too. A task
  // that ends here still returns the base result, and the order can learn of the ending only from
  // the task's state.
  bool Start() override {
    log.push_back("start " + std::to_string(index));
    const bool started = Task::Start();
    if (plan == Plan::ENDS_AT_START) {
      Terminate();
    }
    return started;
  }
  bool Update() override {
    log.push_back("update " + std::to_string(index));
    if (plan == Plan::ENDS_ON_UPDATE) {
      Terminate();
    } else if (plan == Plan::CANCELS_ON_UPDATE) {
      Cancel();
    }
    // False tells the order that the task is over, whether it was terminated or cancelled.
    return !Is_Finished();
  }
  bool Resume() override {
    const bool resumed = Task::Resume();
    if (plan == Plan::ENDS_ORDER_ON_RESUME) {
      // Ends the order while the order is still busy resuming its tasks, the case in which it must
      // notice that it is no longer to run its resumption sequence.
      Get_Order()->Terminate();
    }
    return resumed;
  }

 private:
  Plan plan;
  int32_t index;
  std::vector<std::string> &log;
};

// A task that arms its blueprint's triggers when it starts afresh.
class Armed_Task : public Task {
 public:
  using Task::Task;
  const char *Get_Kind_Name() const override { return "Armed"; }
  bool Start() override {
    // Has to be read before the base start, which makes the task active. A suspended task is
    // started again through the same method and must keep the triggers it already has.
    const bool fresh = State() != PROCESS_SUSPENDED;
    if (!Task::Start()) {
      return false;
    }
    if (fresh) {
      Create_Runtime_Triggers();
    }
    return true;
  }
};

// Keeps the value of each reported state at the moment of the call, so the list shows both how
// many changes were heard and in which order.
class Counting_Observer : public Order_Observer {
 public:
  void Order_State_Changed(const int32_t *state, Order &) override { states.push_back(*state); }
  std::vector<int32_t> states;
};

class Order_Run_Test : public ::testing::Test {
 protected:
  // The file has to exist before the folder is mounted and the set is loaded from it. The
  // assertions stop the test here when either step fails, since the blueprint lookups would find
  // nothing.
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Runs.gsf", RUN_GAME_SET);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Runs.gsf")) << Game_Set::Get_Load_Error();
  }
  // Probes appended to the blueprints capture this fixture, so the set is unloaded while the
  // fixture still exists, and before the file manager goes.
  void TearDown() override {
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  static const Order_Blueprint *Blueprint(const char *name) { return Order_Blueprint::Registry.Find_By_Name(name); }

  // Every sequence of the order's blueprint notes its run in the log.
  void Log_Sequences(const Order_Blueprint &blueprint) {
    const std::pair<Order_Sequence, const char *> sequences[] = {
        {Order_Sequence::INITIALISATION, "INITIALISATION"}, {Order_Sequence::START, "START"},
        {Order_Sequence::SUSPENSION, "SUSPENSION"},         {Order_Sequence::RESUMPTION, "RESUMPTION"},
        {Order_Sequence::CANCELLATION, "CANCELLATION"},     {Order_Sequence::TERMINATION, "TERMINATION"},
    };
    for (const auto &[which, name] : sequences) {
      std::string line = std::string("order ") + name;
      // The probe lives in the blueprint longer than this loop, so it takes its own copy of the
      // line.
      blueprint.Get_Sequence(which).Append(std::make_unique<Probe_Action>([this, line] { log.push_back(line); }));
    }
  }

  // The blueprint supplies the class type, flags and sequences, while the tasks come from the
  // plans alone. Task i logs under the number i.
  std::unique_ptr<Server_Order> Planned_Order(const char *name, const std::vector<Plan> &plans) {
    auto order = std::make_unique<Server_Order>(Blueprint(name), 0, &processor);
    for (size_t i = 0; i < plans.size(); ++i) {
      order->Add_Task(std::make_unique<Planned_Task>(plans[i], static_cast<int32_t>(i), log));
    }
    return order;
  }

  // The world is declared before the server that refers to it. Orders made by the tests are
  // locals, so they are gone before the processor and the log they point to.
  Temp_Directory root;
  Recording_Server_World world;
  Server server{world};
  Test_Processor processor{5};
  std::vector<std::string> log;
};

// Starting the order starts its first task. An update either updates the current task or, when
// that one has ended, starts the next and updates it in the same call. With plans that end on
// update, the first update gives update 0 and the second gives start 1 and update 1. Tasks that
// end in their start are passed over, but for no more than one round: with two of them, one update
// logs start 1 and start 0 and then terminates the order instead of looping forever.
TEST_F(Order_Run_Test, AnOrderWalksItsTasksAtMostOnceRoundPerUpdate) {
  using P = Plan;
  struct Case {
    const char *what;
    const char *order;
    std::vector<Plan> plans;
    int32_t updates;
    bool stopCycling;
    bool finishAfterCurrent;
    std::vector<std::string> expected;
    int32_t state;
    bool cycled;
  };
  const Case cases[] = {
      {"a started task is updated in the same call", "Idle", {P::ENDS_ON_UPDATE, P::RUNS}, 2, false, false,
       {"start 0", "update 0", "start 1", "update 1"}, PROCESS_ACTIVE, false},
      {"tasks ending at once are skipped", "Idle", {P::ENDS_ON_UPDATE, P::ENDS_AT_START, P::RUNS}, 2, false, false,
       {"start 0", "update 0", "start 1", "start 2", "update 2"}, PROCESS_ACTIVE, false},
      {"an all-ending cyclic order terminates", "Turn Round", {P::ENDS_AT_START, P::ENDS_AT_START}, 1, false, false,
       {"start 0", "start 1", "start 0"}, PROCESS_TERMINATED, true},
      {"a cyclic order restarts at its first task", "Turn Round", {P::ENDS_ON_UPDATE, P::ENDS_ON_UPDATE}, 3, false,
       false, {"start 0", "update 0", "start 1", "update 1", "start 0", "update 0"}, PROCESS_ACTIVE, true},
      {"a patrol told to stop cycling ends", "Patrol", {P::ENDS_ON_UPDATE, P::ENDS_ON_UPDATE}, 3, true, false,
       {"start 0", "update 0", "start 1", "update 1"}, PROCESS_TERMINATED, false},
      {"only a patrol stops cycling", "Turn Round", {P::ENDS_ON_UPDATE, P::ENDS_ON_UPDATE}, 3, true, false,
       {"start 0", "update 0", "start 1", "update 1", "start 0", "update 0"}, PROCESS_ACTIVE, true},
      {"a cancelled last task cancels the order", "Idle", {P::CANCELS_ON_UPDATE}, 2, false, false, {"start 0", "update 0"},
       PROCESS_CANCELLED, false},
      {"otherwise the order terminates", "Idle", {P::ENDS_ON_UPDATE}, 2, false, false, {"start 0", "update 0"},
       PROCESS_TERMINATED, false},
      {"finish after the current task", "Idle", {P::ENDS_ON_UPDATE, P::RUNS}, 2, false, true, {"start 0", "update 0"},
       PROCESS_TERMINATED, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    auto order = Planned_Order(c.order, c.plans);
    order->Start();
    // Stopping the cycle works for Patrol, whose class type is MOVE, and leaves Turn Round
    // cycling. Both blueprints carry the cycle flag.
    if (c.stopCycling) {
      order->Stop_Cycling();
    }
    // With this flag the order terminates once task 0 has ended, and the waiting second task is
    // never started.
    order->Set_Flag(Order::FLAG_FINISH_AFTER_CURRENT_TASK, c.finishAfterCurrent);
    for (int32_t i = 0; i < c.updates; ++i) {
      order->Update();
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(order->State(), c.state);
    EXPECT_EQ((order->Flags() & Order::FLAG_CYCLED) != 0, c.cycled);
  }
}

// Each way of ending is tried on a new order. The initialisation sequence comes before the first
// task's start and the start sequence after it.
TEST_F(Order_Run_Test, EachEndHappensOnceWithItsSequenceAndObserversHearEveryChange) {
  Log_Sequences(*Blueprint("Idle"));
  for (const int32_t end : {PROCESS_COMPLETED, PROCESS_CANCELLED, PROCESS_TERMINATED}) {
    SCOPED_TRACE(end);
    log.clear();
    auto order = Planned_Order("Idle", {Plan::RUNS, Plan::RUNS});
    Counting_Observer observer;
    Counting_Observer gone;
    order->Add_Observer(&observer);
    // Adding the same observer twice must not make it hear a change twice, as the list of two
    // states below shows. Releasing one reports true the first time and false once it is no longer
    // registered.
    order->Add_Observer(&observer);
    order->Add_Observer(&gone);
    EXPECT_TRUE(order->Release_Observer(&gone));
    EXPECT_FALSE(order->Release_Observer(&gone));
    order->Start();
    for (int32_t twice = 0; twice < 2; ++twice) {
      for (const int32_t ending : {PROCESS_COMPLETED, PROCESS_CANCELLED, PROCESS_TERMINATED}) {
        // The first pass ends the order in the one chosen way. The second pass tries all three
        // ways, and none of them may change the state, run a sequence or call an observer again.
        if (ending == end || twice == 1) {
          ending == PROCESS_COMPLETED ? order->Complete()
                                      : (ending == PROCESS_CANCELLED ? order->Cancel() : order->Terminate());
        }
      }
    }
    std::vector<std::string> expected = {"order INITIALISATION", "start 0", "order START"};
    if (end == PROCESS_CANCELLED) {
      expected.push_back("order CANCELLATION");
    } else if (end == PROCESS_TERMINATED) {
      expected.push_back("order TERMINATION");
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(order->State(), end);
    EXPECT_EQ(observer.states, (std::vector<int32_t>{PROCESS_ACTIVE, end}));
    EXPECT_TRUE(gone.states.empty());
    // Ending the order ends its tasks the same way.
    EXPECT_EQ(order->Tasks()[0]->State(), end);
    // The second task was never started, yet it takes the same final state.
    EXPECT_EQ(order->Tasks()[1]->State(), end);
  }
}

// Suspending touches the running task and leaves the one that has not started as new. In the
// second half the task terminates the order during the resumption, so the termination sequence is
// logged and the resumption sequence is not.
TEST_F(Order_Run_Test, SuspendAndResumeWalkTheTasksAndAResumptionThatEndsTheOrderRunsNoSequence) {
  Log_Sequences(*Blueprint("Idle"));
  auto order = Planned_Order("Idle", {Plan::RUNS, Plan::RUNS});
  order->Start();
  order->Suspend();
  EXPECT_EQ(order->State(), PROCESS_SUSPENDED);
  EXPECT_EQ(order->Tasks()[0]->State(), PROCESS_SUSPENDED);
  EXPECT_EQ(order->Tasks()[1]->State(), PROCESS_NEW);
  order->Resume();
  EXPECT_EQ(order->Tasks()[0]->State(), PROCESS_ACTIVE);
  EXPECT_EQ(log.back(), "order RESUMPTION");

  log.clear();
  auto ending = Planned_Order("Idle", {Plan::ENDS_ORDER_ON_RESUME});
  ending->Start();
  ending->Suspend();
  ending->Resume();
  EXPECT_EQ(log, (std::vector<std::string>{"order INITIALISATION", "start 0", "order START", "order SUSPENSION",
                                           "order TERMINATION"}));
  EXPECT_EQ(ending->State(), PROCESS_TERMINATED);
}

// An order without tasks has nothing to run and terminates at its start. An Appended Command with
// a task stays new however often it is started, and the empty log proves that its task was not
// started.
TEST_F(Order_Run_Test, StartingEndsAnOrderWithoutTasksAndLeavesAnAppendedCommandNew) {
  auto empty = Planned_Order("Idle", {});
  empty->Start();
  EXPECT_EQ(empty->State(), PROCESS_TERMINATED);
  auto appended = Planned_Order("Appended Command", {Plan::RUNS});
  appended->Start();
  appended->Start();
  EXPECT_EQ(appended->State(), PROCESS_NEW);
  EXPECT_TRUE(log.empty());
}

// The command's two sequences run ahead of everything the order does itself. They run at the first
// start only, even when the order remains new and is started again.
TEST_F(Order_Run_Test, AQueuedCommandRunsOnceWhenItsOrderFirstStartsAimedAtTheFirstTarget) {
  Command_Blueprint *const queued = Command_Blueprint::Registry.Find_By_Name("Queued");
  ASSERT_NE(queued, nullptr);
  const auto note = [this](const char *which) {
    return std::make_unique<Probe_Action>([this, which] {
      const Server_Side_Object *const target = Command_Blueprint::Current_Command_Target();
      // Writes the target's id, or -1 when the command has no target, so the expected lines show
      // whom it was aimed at.
      log.push_back(std::string(which) + " " + std::to_string(target != nullptr ? target->Network_Id() : -1));
    });
  };
  queued->Get_Start_Sequence().Append(note("command start"));
  queued->Get_Post_Order_Sequence().Append(note("command post order"));
  Log_Sequences(*Blueprint("Idle"));
  // Declared ahead of the orders that aim at it, so it outlives them.
  Test_Processor target(6);
  struct Case {
    const char *what;
    const char *order;
    bool withTasks;
    std::vector<std::string> expected;
    int32_t state;
  };
  const Case cases[] = {
      {"an appended command waits", "Appended Command", true, {"command start 6", "command post order 6"}, PROCESS_NEW},
      {"an appended command without tasks ends", "Appended Command", false,
       {"command start -1", "command post order -1"}, PROCESS_TERMINATED},
      {"an order runs after the command", "Idle", false,
       {"command start -1", "command post order -1", "order INITIALISATION", "start 0", "order START"},
       PROCESS_ACTIVE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    std::unique_ptr<Server_Order> order;
    if (c.withTasks) {
      Order_Parameters parameters;
      // Tasks created with this target let the command find object 6. The scripted tasks in the
      // other cases have no target, which is why those lines end in -1.
      parameters.serverObject = &target;
      order = std::make_unique<Server_Order>(Blueprint(c.order), 0, &processor);
      ASSERT_TRUE(order->Create_Tasks(parameters));
    } else {
      // The names are compared as strings because two char pointers would compare addresses.
      order = Planned_Order(c.order, c.order == std::string("Idle") ? std::vector<Plan>{Plan::RUNS} : std::vector<Plan>{});
    }
    order->Set_Command(queued);
    order->Start();
    order->Start();
    EXPECT_EQ(log, c.expected);
    // The current target is set only while the command runs and has to be cleared afterwards.
    EXPECT_EQ(Command_Blueprint::Current_Command_Target(), nullptr);
    EXPECT_EQ(order->State(), c.state);
  }
}

// A failed condition ends the order before its initialisation sequence and before its task is
// started, so the termination sequence is the only line in the log.
TEST_F(Order_Run_Test, AnUpgradeWhosePreConditionFailsEndsAtStart) {
  Log_Sequences(*Blueprint("Upgrade"));
  Log_Sequences(*Blueprint("Upgrade Allowed"));
  for (const auto &[name, state] : {std::pair{"Upgrade", PROCESS_TERMINATED}, std::pair{"Upgrade Allowed", PROCESS_ACTIVE}}) {
    SCOPED_TRACE(name);
    log.clear();
    auto order = Planned_Order(name, {Plan::RUNS});
    order->Start();
    EXPECT_EQ(order->State(), state);
    const std::vector<std::string> expected =
        state == PROCESS_TERMINATED ? std::vector<std::string>{"order TERMINATION"}
                                    : std::vector<std::string>{"order INITIALISATION", "start 0", "order START"};
    EXPECT_EQ(log, expected);
  }
}

// The probe completes the Done task while its initialisation sequence is still running. Creation
// then stops and returns false, the order counts as completed, and the Done task is not added to
// the list, which leaves the one Face task.
TEST_F(Order_Run_Test, ATaskThatCompletesWhileBeingSetUpCompletesTheOrder) {
  Task_Blueprint::Registry.Find_By_Name("Done")->Get_Sequence(Task_Sequence::INITIALISATION).Append(
      std::make_unique<Probe_Action>([] { Task_Blueprint::Current_Running_Task()->Complete(); }));
  Server_Order order(Blueprint("Turn Then Done"), 0, &processor);
  EXPECT_FALSE(order.Create_Tasks(Order_Parameters()));
  EXPECT_EQ(order.State(), PROCESS_COMPLETED);
  // The task made before it is ended with the order.
  ASSERT_EQ(order.Tasks().size(), 1u);
  EXPECT_EQ(order.Tasks()[0]->State(), PROCESS_COMPLETED);
}

// The order lists Move, Face and Move. Leaving Face out gives two tasks, and the last one must
// have id 1 and not 2, so ids are given to the tasks that are made and not to the blueprint's
// entries. For an owner that is not physical the character setting is not applied.
TEST_F(Order_Run_Test, FacingTasksAreLeftOutForAPhysicalObjectThatDoesNotFaceAfterMoving) {
  struct Case {
    const char *what;
    const char *blueprint;
    bool physical;
    size_t tasks;
  };
  const Case cases[] = {
      {"a statue does not turn", "Statue", true, 2},
      {"a walker turns", "Walker", true, 3},
      {"only a physical object's blueprint counts", "Statue", false, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Test_Processor owner(7, Character_Blueprint::Registry.Find_By_Name(c.blueprint), c.physical);
    Server_Order order(Blueprint("Walk And Turn"), 0, &owner);
    ASSERT_TRUE(order.Create_Tasks(Order_Parameters()));
    ASSERT_EQ(order.Tasks().size(), c.tasks);
    // The ids stay consecutive.
    EXPECT_EQ(order.Tasks().back()->Id(), c.tasks - 1);
  }
}

// The position goes to the first task alone; the second keeps 0 because this order is not a move.
// Train fails because its SPAWN task cannot be made here.
TEST_F(Order_Run_Test, TheFactoryMakesFaceTowardsTasksAndAKindWithoutTaskFailsTheOrder) {
  Order_Parameters parameters;
  parameters.positionToFace = {30.0f, 40.0f};
  Server_Order turn(Blueprint("Turn"), 0, &processor);
  ASSERT_TRUE(turn.Create_Tasks(parameters));
  ASSERT_EQ(turn.Tasks().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    void *part = nullptr;
    // Confirms the kind at run time, which the static casts below rely on and do not check
    // themselves.
    EXPECT_TRUE(turn.Tasks()[i]->Query_Interface(Task::TASK_FACE_TOWARDS_ID, &part));
    EXPECT_TRUE(turn.Tasks()[i]->Query_Interface(Task::TASK_ID, &part));
    EXPECT_EQ(turn.Tasks()[i]->Id(), i);
  }
  // Only a move hands its parameters on.
  const auto &first = static_cast<const Task_Face_Towards &>(*turn.Tasks()[0]);
  const auto &second = static_cast<const Task_Face_Towards &>(*turn.Tasks()[1]);
  EXPECT_EQ(first.Position_To_Face().x, 30.0f);
  EXPECT_EQ(second.Position_To_Face().x, 0.0f);
  Server_Order train(Blueprint("Train"), 1, &processor);
  EXPECT_FALSE(train.Create_Tasks(parameters));
}

// Follows the return values through a task's life. Ending a task that never started succeeds but
// runs no termination sequence, and ending it again is refused. Once started, it runs that
// sequence exactly once.
TEST_F(Order_Run_Test, ATasksLifeRefusesWhatItsStateDoesNotAllow) {
  std::vector<std::string> seen;
  const Task_Blueprint *const face = Task_Blueprint::Registry.Find_By_Name("Face");
  face->Get_Sequence(Task_Sequence::TERMINATION).Append(std::make_unique<Probe_Action>([&] {
    seen.push_back("terminated");
  }));
  Server_Order order(Blueprint("Turn"), 0, &processor);
  ASSERT_TRUE(order.Create_Tasks(Order_Parameters()));
  Task &fresh = *order.Tasks()[0];
  EXPECT_TRUE(fresh.Terminate());
  EXPECT_FALSE(fresh.Terminate());
  EXPECT_TRUE(seen.empty());

  Task &task = *order.Tasks()[1];
  // The qualified call skips the face towards task's own start, which could end the task at once
  // as it has no point to face.
  EXPECT_TRUE(task.Task::Start());
  EXPECT_FALSE(task.Task::Start());
  EXPECT_TRUE(task.Suspend());
  EXPECT_FALSE(task.Suspend());
  // Starting a suspended task makes it active again, whereas the second start of an active one
  // above is refused.
  EXPECT_TRUE(task.Task::Start());
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
  EXPECT_TRUE(task.Terminate());
  EXPECT_EQ(seen, (std::vector<std::string>{"terminated"}));
  EXPECT_FALSE(task.Cancel());
  EXPECT_FALSE(task.Complete());
  // A cyclic restart begins afresh.
  EXPECT_TRUE(task.Task::Start());
  EXPECT_FALSE(task.Triggers_Started());
  EXPECT_FALSE(task.Start_Sequence_Executed());
}

// The first case has no point to face, and the second has one but an owner that cannot turn. After
// a start and one update both tasks must be terminated, so neither can hold up its order.
TEST_F(Order_Run_Test, AFaceTowardsTaskEndsAtOnceWithoutAPointAndTurnsNothingThatCannotTurn) {
  struct Case {
    float x, z;
    int32_t state;
  };
  for (const Case &c : {Case{0.0f, 0.0f, PROCESS_TERMINATED}, Case{30.0f, 40.0f, PROCESS_TERMINATED}}) {
    Order_Parameters parameters;
    parameters.positionToFace = {c.x, c.z};
    Server_Order order(Blueprint("Turn Round"), 0, &processor);
    ASSERT_TRUE(order.Create_Tasks(parameters));
    order.Start();
    order.Update();
    // The plain processor cannot turn: the task ends at its first update.
    EXPECT_EQ(order.Tasks()[0]->State(), c.state);
  }
}

std::string Written(const Server_Order &order) {
  Memory_File *const file = new Memory_File();
  // This reference keeps the bytes readable after the writer has gone. The writer lives in an
  // inner scope so that it has finished before the bytes are copied out.
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Order_Keywords::Table());
    // The writer needs the trigger keywords as well as the order keywords, and the parser is given
    // the same table when reading.
    Internal_Trigger::Write_Keyword_Table(writer);
    order.Write(writer);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  return text;
}

// The order is returned even when it could not be read, with the result in the last parameter, so
// a test can look at what was kept. The text must end with an END_ORDER line, which writing an
// order does not add; callers append it.
std::unique_ptr<Server_Order> Read(const std::string &text, Server_Order_Processor &processor,
                                   const Order_Blueprint *blueprint, bool &readable) {
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Order_Keywords::Table());
  Internal_Trigger::Write_Keyword_Table(parser);
  auto order = std::make_unique<Server_Order>(blueprint, 0, &processor);
  parser.Begin_Block(Order_Keywords::END_ORDER);
  readable = order->Read_Block(parser);
  return order;
}

// The started first task is saved with state 1 and the others with 0. Only the first has a
// position, so the others have no FACE_TOWARDS line. The ids 0 to 2 are in use, which makes the
// saved unique task id 3. Writing the order that was read back must give the same text, which also
// covers the order id, since it is made with 0 and has to become 4.
TEST_F(Order_Run_Test, AnOrderSavesItsTasksAndReadsBackTheSame) {
  Order_Parameters parameters;
  parameters.positionToFace = {30.0f, 40.0f};
  Server_Order order(Blueprint("Turn"), 4, &processor);
  ASSERT_TRUE(order.Create_Tasks(parameters));
  order.Start();
  const std::string text = Written(order);
  EXPECT_EQ(text,
            "PROCESS_STATE 1 \n"
            "CYCLED 0 \n"
            "ORDER_ID 4 \n"
            "UNIQUE_TASK_ID 3 \n"
            "TASK \"Face\" \n"
            "    FACE_TOWARDS 30. 40. \n"
            "    TARGET -1 \n"
            "    TRIGGERS_STARTED 0 \n"
            "    PROCESS_STATE 1 \n"
            "    TASK_ID 0 \n"
            "    START_SEQUENCE_EXECUTED 0 \n"
            "END_TASK \n"
            "TASK \"Face\" \n"
            "    TARGET -1 \n"
            "    TRIGGERS_STARTED 0 \n"
            "    PROCESS_STATE 0 \n"
            "    TASK_ID 1 \n"
            "    START_SEQUENCE_EXECUTED 0 \n"
            "END_TASK \n"
            "TASK \"Face\" \n"
            "    TARGET -1 \n"
            "    TRIGGERS_STARTED 0 \n"
            "    PROCESS_STATE 0 \n"
            "    TASK_ID 2 \n"
            "    START_SEQUENCE_EXECUTED 0 \n"
            "END_TASK \n"
            "CURRENT_TASK 0 \n");
  bool readable = false;
  const auto back = Read(text + "END_ORDER\n", processor, Blueprint("Turn"), readable);
  EXPECT_TRUE(readable);
  EXPECT_EQ(Written(*back), text);
}

// States from 0 to 5 are accepted. A task with a state outside that range is dropped and reading
// goes on, but an order with such a state is refused as a whole.
TEST_F(Order_Run_Test, AnUnusableSavedLineDropsItsTaskOrOrder) {
  const auto task = [](const char *name, const char *state) {
    return std::string("TASK \"") + name + "\" \n    PROCESS_STATE " + state + " \n    TASK_ID 0 \nEND_TASK \n";
  };
  struct Case {
    const char *what;
    std::string text;
    bool readable;
    size_t tasks;
    int32_t stateAfterUpdate;
  };
  // The current task counts within the tasks that were kept. When the task with state 6 is
  // dropped, the one after it moves to position 0, so CURRENT_TASK 0 selects it and the order
  // stays active. With one task, the positions 1 and -1 select nothing and the next update
  // terminates the order.
  const Case cases[] = {
      {"state 5 is kept", "PROCESS_STATE 1 \n" + task("Face", "5") + "CURRENT_TASK 0 \n", true, 1, PROCESS_TERMINATED},
      {"a task state above 5 drops the task", "PROCESS_STATE 1 \n" + task("Face", "6") + task("Face", "1") +
                                                 "CURRENT_TASK 0 \n",
       true, 1, PROCESS_ACTIVE},
      {"a task state below 0 drops the task", "PROCESS_STATE 1 \n" + task("Face", "-1") + "CURRENT_TASK 0 \n", true, 0,
       PROCESS_TERMINATED},
      {"an order state above 5 drops the order", "PROCESS_STATE 6 \nCURRENT_TASK 0 \n", false, 0, PROCESS_NEW},
      {"an order state of 0 is kept", "PROCESS_STATE 0 \nCURRENT_TASK 0 \n", true, 0, PROCESS_NEW},
      {"an unknown task is skipped", "PROCESS_STATE 1 \n" + task("Nothing", "1") + task("Face", "1") +
                                        "CURRENT_TASK 0 \n",
       true, 1, PROCESS_ACTIVE},
      {"a current task past the list ends the order",
       "PROCESS_STATE 1 \n" + task("Face", "1") + "CURRENT_TASK 1 \n", true, 1, PROCESS_TERMINATED},
      {"a current task below the list ends the order",
       "PROCESS_STATE 1 \n" + task("Face", "1") + "CURRENT_TASK -1 \n", true, 1, PROCESS_TERMINATED},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    bool readable = false;
    const auto order = Read(c.text + "END_ORDER\n", processor, Blueprint("Turn"), readable);
    EXPECT_EQ(readable, c.readable);
    EXPECT_EQ(order->Tasks().size(), c.tasks);
    // A refused order is not updated, as it was only partly read.
    if (readable) {
      order->Update();
      EXPECT_EQ(order->State(), c.stateAfterUpdate);
    }
  }
}

// Wait is not among Turn's tasks, so reading has to find the task by the name saved in the text.
TEST_F(Order_Run_Test, ATasksTriggersAreSavedInsideItsBlockAndReadBackIntoFreshOnes) {
  const Task_Blueprint *const wait = Task_Blueprint::Registry.Find_By_Name("Wait");
  Server_Order order(Blueprint("Turn"), 0, &processor);
  order.Add_Task(std::make_unique<Armed_Task>(wait, 0));
  Task &task = *order.Tasks()[0];
  ASSERT_TRUE(task.Start());
  ASSERT_EQ(task.Triggers().size(), 1u);
  ASSERT_TRUE(task.Suspend());
  const Internal_Trigger *const armed = task.Triggers()[0].get();
  ASSERT_TRUE(task.Start());
  // The same address means that starting the suspended task again kept its trigger instead of
  // arming a new one.
  EXPECT_EQ(task.Triggers()[0].get(), armed);
  const std::string text = Written(order);
  const std::string block = "TASK \"Wait\" \n"
                            "    TRIGGERS_STARTED 1 \n"
                            "    TRIGGER 0 \n"
                            "        PERIOD 2. \n"
                            "        REFERENCE_TIME 0. \n"
                            "    END_TRIGGER \n"
                            "    PROCESS_STATE 1 \n"
                            "    TASK_ID 0 \n"
                            "    START_SEQUENCE_EXECUTED 0 \n"
                            "END_TASK \n";
  EXPECT_NE(text.find(block), std::string::npos) << text;

  // A block for a trigger the task lacks is skipped line by line.
  for (const int32_t index : {0, 1, -1}) {
    SCOPED_TRACE(index);
    const std::string saved = "PROCESS_STATE 1 \nTASK \"Wait\" \n    TRIGGERS_STARTED 1 \n    TRIGGER " +
                              std::to_string(index) +
                              " \n        PERIOD 7. \n    END_TRIGGER \n    PROCESS_STATE 1 \nEND_TASK \nCURRENT_TASK 0 \nEND_ORDER\n";
    bool readable = false;
    const auto back = Read(saved, processor, Blueprint("Turn"), readable);
    EXPECT_TRUE(readable);
    ASSERT_EQ(back->Tasks().size(), 1u);
    ASSERT_EQ(back->Tasks()[0]->Triggers().size(), 1u);
    // The blueprint's timer gives 2, so a period of 7 can only come from the saved text. It must
    // arrive for index 0 and be left out for 1 and -1, where the task still ends up with its one
    // trigger.
    EXPECT_EQ(Written(*back).find("PERIOD 7.") != std::string::npos, index == 0) << Written(*back);
  }
}

}  // namespace

}  // namespace order_run_test
