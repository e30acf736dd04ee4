/*
 * Runs the triggers of a game-set task through real order updates and counts how often they fire.
 * A test writes and loads a small game set, arms the task's triggers by bringing an order to its
 * target, moves a hand-driven clock and updates the order again. Loading has to come first,
 * because the order is made from the loaded blueprints, and the clock has to move after arming,
 * because timers measure from there. The counts collect in a vector that the loaded trigger
 * actions refer to.
 */
#include "clientserver/Server.h"
#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"
#include "gameset/Internal_Trigger_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Timer_Trigger.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "objects/Task_Object_Reference.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"
#include "tests/gameset/Internal_Trigger_Fixture.h"
#include "tests/objects/Processor_Save_Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace task_triggers_test {

namespace {

// An object that takes orders and cannot walk: it works on its target from
// where it stands, as a building does.
class Worker : public Server_Order_Processor {
 public:
  // The first two are virtual bases, so the most derived class has to initialise them itself; the
  // id must be the same in all three calls.
  explicit Worker(const int32_t networkId)
      : Server_Persistent(networkId),
        Server_Manifestation(networkId, nullptr),
        Server_Order_Processor(networkId, nullptr) {}
};

class Task_Triggers_Test : public ::testing::Test {
 protected:
  // Tests with several cases also call this by hand between loads, so it has to bear being run
  // again with nothing loaded. The order goes first, while the blueprints it was made from still
  // exist.
  void TearDown() override {
    order.reset();
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  // A game set whose one task "Work" carries the triggers, each counting
  // its firings in its own slot.
  void Load_Triggers(const std::vector<std::string> &triggerLines) {
    std::string text =
        "VERSION 3.1\nNAME \"Triggers\"\nTASK_CATEGORY \"Work\"\n"
        "ORDER \"Work\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tUSE_TASK \"Work\"\nEND_ORDER\n"
        "TASK \"Work\"\n\tCLASS_TYPE OBJECT_REFERENCE\n\tIN_TASK_CATEGORY \"Work\"\n";
    // A line may hold nested lines of its own, such as an ACTION, since END_TRIGGER is added only
    // after it.
    for (const std::string &line : triggerLines) {
      text += "\t" + line + "\n\tEND_TRIGGER\n";
    }
    text += "END_TASK\nPLAYER \"Human\"\nEND_PLAYER\n";
    root.Write("data.pmp/Quellvane Game Set/Triggers.gsf", text);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Triggers.gsf")) << Game_Set::Get_Load_Error();
    const Task_Blueprint *const work = Task_Blueprint::Registry.Find_By_Name("Work");
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->Get_Triggers().size(), triggerLines.size());
    // Sized before the loop because the actions keep references to the elements; resizing it while
    // the game set is loaded would leave them dangling.
    fired.assign(triggerLines.size(), 0);
    for (size_t i = 0; i < triggerLines.size(); ++i) {
      work->Get_Triggers()[i]->Get_Actions().Append(std::make_unique<Counting_Action>(fired[i]));
    }
  }

  // The order under way: its task has reached the target and armed its
  // triggers at the present time.
  Task &Start_Work() {
    order = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Work"), 1, &worker);
    Order_Parameters parameters;
    parameters.serverObject = &anvil;
    EXPECT_TRUE(order->Create_Tasks(parameters));
    order->Start();
    EXPECT_TRUE(order->Update());
    // The order owns the task, so the returned reference ends with the next TearDown.
    Task &task = *order->Tasks().front();
    EXPECT_TRUE(task.Triggers_Started());
    return task;
  }

  Temp_Directory root;
  Recording_Server_World world;
  Server server{world};
  Hand_Driven_Server_Clock clock;
  Worker worker{5};
  Worker anvil{6};
  // Declared after both workers, so that it is destroyed before the objects it points to.
  std::shared_ptr<Server_Order> order;
  std::vector<int32_t> fired;
};

}  // namespace

TEST_F(Task_Triggers_Test, TimersAndAssessmentsFireFromTheTasksUpdate) {
  struct Case {
    const char *trigger;
    uint32_t milliseconds;
    int32_t expected;
  };
  // With a period of 2, 5000 ms holds firings at 2 s and 4 s. Exactly 2000 ms fires nothing, so a
  // period must be exceeded, not just reached. Periods of 0 and -3 give 2 firings in 2.5 s, as a
  // period of one second would. An assessment fires once per update when its value is 1, however
  // much time has passed.
  const Case cases[] = {
      {"TRIGGER TIMER CONSTANT 2", 5000, 2},
      {"TRIGGER TIMER CONSTANT 2", 2000, 0},
      {"TRIGGER TIMER CONSTANT 2", 2002, 1},
      {"TRIGGER TIMER CONSTANT 0", 2500, 2},
      {"TRIGGER TIMER CONSTANT -3", 2500, 2},
      {"TRIGGER CONSTANT_ASSESSMENT CONSTANT 0", 1000, 0},
      {"TRIGGER CONSTANT_ASSESSMENT CONSTANT 1", 1000, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + " after " + std::to_string(c.milliseconds) + " ms");
    Load_Triggers({c.trigger});
    Start_Work();
    // Arming fires nothing.
    EXPECT_EQ(fired[0], 0);
    clock.Tick(c.milliseconds);
    EXPECT_TRUE(order->Update());
    EXPECT_EQ(fired[0], c.expected);
    TearDown();
  }
}

// A period of 0.001 s makes about 5000 firings due after 5 s. The update stops at 1000 and moves
// the reference time up to the present, so the rest are not made up later.
TEST_F(Task_Triggers_Test, ATimerFiresAThousandTimesAtMostInOneUpdateAndDropsTheRest) {
  Load_Triggers({"TRIGGER TIMER CONSTANT 0.001"});
  const Task &task = Start_Work();
  clock.Tick(5000);
  order->Update();
  EXPECT_EQ(fired[0], 1000);
  const auto &timer = dynamic_cast<const Timer_Trigger &>(*task.Triggers().front());
  EXPECT_EQ(timer.Get_Reference_Time(), Time_Manager::Server_Clock().Current_Time());
  // A thousand periods and a half: all fire and the half carries over; one
  // period more is dropped with the half.
  struct Case {
    uint32_t milliseconds;
    float carried;
  };
  // 1000.5 s gives 1000 firings and leaves the reference half a second behind the clock. At 1001.5
  // s a 1001st is due, the limit cuts it off and the reference jumps to the present.
  for (const Case c : {Case{1000500, 0.5f}, Case{1001500, 0.0f}}) {
    SCOPED_TRACE(c.milliseconds);
    TearDown();
    Load_Triggers({"TRIGGER TIMER CONSTANT 1"});
    const Task &work = Start_Work();
    clock.Tick(c.milliseconds);
    order->Update();
    EXPECT_EQ(fired[0], 1000);
    EXPECT_NEAR(dynamic_cast<const Timer_Trigger &>(*work.Triggers().front()).Get_Reference_Time(),
                Time_Manager::Server_Clock().Current_Time() - c.carried, 0.01f);
  }
}

TEST_F(Task_Triggers_Test, AnUninterruptibleTimerHoldsTheOrderUntilDueWhileTheOtherTriggersFire) {
  Load_Triggers({"TRIGGER UNINTERRUPTIBLE_TIMER CONSTANT 2", "TRIGGER TIMER CONSTANT 0.5"});
  Start_Work();
  bool flag = false;
  EXPECT_FALSE(order->All_Tasks_Accept(flag));
  clock.Tick(1000);
  EXPECT_TRUE(order->Update());
  EXPECT_FALSE(order->All_Tasks_Accept(flag));
  // The half-second timer fires once, not twice, at 1 s: its second period is only just reached.
  EXPECT_EQ(fired, (std::vector<int32_t>{0, 1}));
  clock.Tick(1100);
  // Accepted before the update that fires the timer, so the answer follows the clock and not the
  // firing.
  EXPECT_TRUE(order->All_Tasks_Accept(flag));
  EXPECT_TRUE(order->Update());
  EXPECT_EQ(fired, (std::vector<int32_t>{1, 4}));
}

TEST_F(Task_Triggers_Test, ATimersStateIsSavedWithItsTaskAndReadBack) {
  Load_Triggers({"TRIGGER TIMER CONSTANT 2"});
  server.Register_Object(&anvil);
  std::shared_ptr<Server_Order> working =
      std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Work"), 1, &worker);
  Order_Parameters parameters;
  parameters.serverObject = &anvil;
  ASSERT_TRUE(working->Create_Tasks(parameters));
  worker.Queue_Order(working, 0);
  // Queued orders need two updates to get as far as Start_Work does with Start and one update.
  worker.Update_Orders();
  worker.Update_Orders();
  ASSERT_TRUE(working->Tasks().front()->Triggers_Started());
  clock.Tick(3000);
  worker.Update_Orders();
  ASSERT_EQ(fired[0], 1);
  const std::string text = Saved(worker);
  // One firing has moved the reference a period past the arming time, so a timer merely armed
  // afresh on loading would not match it.
  const float reference =
      dynamic_cast<const Timer_Trigger &>(*working->Tasks().front()->Triggers().front()).Get_Reference_Time();
  EXPECT_NE(text.find("TRIGGER 0 \n"), std::string::npos) << text;
  EXPECT_NE(text.find("PERIOD 2. \n"), std::string::npos) << text;
  EXPECT_NE(text.find("REFERENCE_TIME "), std::string::npos) << text;

  Worker loaded(7);
  Load(text, loaded);
  ASSERT_EQ(loaded.Order_Count(), 1);
  const Task &task = *loaded.Server_Order_At(0)->Current_Task();
  ASSERT_EQ(task.Triggers().size(), 1u);
  const auto &timer = dynamic_cast<const Timer_Trigger &>(*task.Triggers().front());
  EXPECT_EQ(timer.Get_Period(), 2.0f);
  EXPECT_FLOAT_EQ(timer.Get_Reference_Time(), reference);
  loaded.Delete_All_Orders();
  // The worker outlives TearDown, which unloads the game set, so its orders are dropped here while
  // their blueprints still stand.
  worker.Delete_All_Orders();
}

// A trigger's actions run as the task's own: TERMINATE_THIS_TASK ends the
// task that fired it, and its later triggers fire no more.
TEST_F(Task_Triggers_Test, ATriggersTerminateThisTaskEndsItsTaskBeforeTheNextTriggerFires) {
  Load_Triggers({"TRIGGER TIMER CONSTANT 1\n\t\tACTION TERMINATE_THIS_TASK", "TRIGGER TIMER CONSTANT 1"});
  const Task &task = Start_Work();
  clock.Tick(1500);
  order->Update();
  // Both timers are due at 1.5 s, so only the first one's action can have kept the second from
  // firing.
  EXPECT_EQ(fired, (std::vector<int32_t>{1, 0}));
  EXPECT_TRUE(task.Is_Finished());
}

// While its timer waits, a task's assessment is still tested on every
// update; the timer fires once its period has passed.
TEST_F(Task_Triggers_Test, AWaitingTimerLeavesTheTasksOtherTriggersTestedOnEveryUpdate) {
  Load_Triggers({"TRIGGER TIMER CONSTANT 2", "TRIGGER CONSTANT_ASSESSMENT CONSTANT 1"});
  Start_Work();
  for (int32_t update = 1; update <= 4; ++update) {
    clock.Tick(600);
    order->Update();
  }
  // The updates come at 0.6, 1.2, 1.8 and 2.4 s; only the last lies beyond the period of 2.
  EXPECT_EQ(fired, (std::vector<int32_t>{1, 4}));
}

}  // namespace task_triggers_test
