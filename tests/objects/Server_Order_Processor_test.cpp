/*
 * Exercises the order queue of a server object: how a new order enters it in each mode, when
 * orders start, wait, are suspended or cancelled, and how the queue is saved and read back. Queue
 * shows it as pairs of order id and state. Finishing or cancelling an order only marks it;
 * Update_Orders takes marked orders out and lets the next one start, so several tests compare the
 * queue before and after that call. Made orders take their ids from the fixture's nextId, which
 * loops that compare ids set back to 0.
 */
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "objects/Server_Character.h"
#include "orders/Order_Keywords.h"
#include "orders/Task.h"
#include "tests/core/Memory_File.h"
#include "tests/objects/Processor_Save_Text.h"
#include "tests/objects/Order_Test_Fixture.h"

#include <string>

namespace server_order_processor_test {

namespace {

using States = std::vector<std::pair<int32_t, int32_t>>;

// A task that does not let its order be interrupted; it may also ask that
// an interrupting order waits for it.
class Steadfast_Task : public Task {
 public:
  explicit Steadfast_Task(const bool clearsFlag) : Task(nullptr, 0), clearsFlag(clearsFlag) {}
  const char *Get_Kind_Name() const override { return "Steadfast"; }
  // Returning false refuses the interruption. The flag is a second answer: it stays as the caller
  // set it unless this task objects, and once cleared it makes even an interrupting order wait.
  bool All_Triggers_Allow_Interruption(bool &flag) const override {
    if (clearsFlag) {
      flag = false;
    }
    return false;
  }

 private:
  bool clearsFlag;
};

// The first task of a spawn order.
class Spawn_Task : public Task {
 public:
  explicit Spawn_Task(const uint8_t id) : Task(nullptr, id) {}
  const char *Get_Kind_Name() const override { return "Spawn"; }
  int32_t Task_Interface() const override { return TASK_SPAWN_ID; }
};

// A formation keeps an order queue of its own.
class Test_Formation : public Server_Order_Processor {
 public:
  explicit Test_Formation(const int32_t networkId)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Server_Order_Processor(networkId, nullptr) {}
  // Answering SERVER_FORMATION_ID is what sets this controller apart from a plain
  // Server_Order_Processor. Other ids go on to the base class, so its answers are kept.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_FORMATION_ID) {
      *part = this;
      return true;
    }
    return Server_Order_Processor::Query_Interface(interfaceId, part);
  }
};

using Order_Queue_Test = Order_Test;

TEST_F(Order_Queue_Test, EachModeMeetsAnActiveAndAWaitingOrder) {
  struct Case {
    int32_t mode;
    bool queued;
    States after;
    States afterTick;
  };
  // State 0 is new, 1 running, 2 suspended and 4 cancelled. Order 0 is active and order 1 waits
  // when order 2 comes. Mode 0 cancels both and starts the new one; mode 1 leaves it waiting at
  // the end; mode 2 also puts it at the end but starts it beside the active one; mode 3 puts it
  // first and suspends order 0. Modes 4 and -1 are refused and leave the queue as it was.
  const Case cases[] = {
      {0, true, {{0, 4}, {1, 4}, {2, 1}}, {{2, 1}}},
      {1, true, {{0, 1}, {1, 0}, {2, 0}}, {{0, 1}, {1, 0}, {2, 0}}},
      {2, true, {{0, 1}, {1, 0}, {2, 1}}, {{0, 1}, {1, 0}, {2, 1}}},
      {3, true, {{2, 1}, {0, 2}, {1, 0}}, {{2, 1}, {0, 2}, {1, 0}}},
      {4, false, {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
      {-1, false, {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    nextId = 0;
    Waiting_Walker processor(5, peasant);
    ASSERT_TRUE(processor.Queue_Order(Make_Order("Work", processor), 0));
    ASSERT_TRUE(processor.Queue_Order(Make_Order("Work", processor), 1));
    EXPECT_EQ(processor.Queue_Order(Make_Order("Work", processor), c.mode), c.queued);
    EXPECT_EQ(Queue(processor), c.after);
    processor.Update_Orders();
    EXPECT_EQ(Queue(processor), c.afterTick);
  }
}

TEST_F(Order_Queue_Test, AnOrderPutFirstHandsBackToTheSuspendedOneWhenPurged) {
  Waiting_Walker processor(5, peasant);
  processor.Queue_Order(Make_Order("Work", processor), 0);
  processor.Queue_Order(Make_Order("Work", processor), 3);
  EXPECT_EQ(Queue(processor), (States{{1, 1}, {0, 2}}));
  // Order 0 must go from suspended (2) back to running (1) once order 1 is gone, or it would block
  // the front of the queue.
  processor.Remove_Order_By_Id(1);
  processor.Update_Orders();
  EXPECT_EQ(Queue(processor), (States{{0, 1}}));
}

TEST_F(Order_Queue_Test, AnUninterruptibleOrderKeepsOutOnlyWhatWouldReplaceOrPrecedeIt) {
  struct Case {
    const char *active;
    const char *next;
    int32_t mode;
    bool accepted;
  };
  // Guard Post does not let itself be interrupted. Modes 0 and 3 would replace or precede it, so
  // Work is refused, while modes 1 and 2 only add behind it. Flee gets through all the same, and
  // with an empty queue there is nothing to protect.
  const Case cases[] = {
      {"Guard Post", "Work", 0, false}, {"Guard Post", "Work", 3, false}, {"Guard Post", "Work", 1, true},
      {"Guard Post", "Work", 2, true},  {"Guard Post", "Flee", 0, true},  {"Guard Post", "Flee", 3, true},
      {"Work", "Work", 0, true},        {"Work", "Work", 3, true},        {nullptr, "Work", 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.active ? c.active : "none") + " then " + c.next + " mode " + std::to_string(c.mode));
    Waiting_Walker processor(5, peasant);
    if (c.active != nullptr) {
      processor.Queue_Order(Make_Order(c.active, processor), 0);
    }
    EXPECT_EQ(processor.Accepts_Order(Blueprint(c.next), c.mode, nullptr), c.accepted);
    // Assess_Order takes the mode by reference and may change it, so it gets a copy of the table's
    // value.
    int32_t mode = c.mode;
    EXPECT_EQ(processor.Assess_Order(Blueprint(c.next), mode, nullptr, false), c.accepted);
  }
}

TEST_F(Order_Queue_Test, AnOrderThatMayNotInterruptWaitsAtTheEnd) {
  struct Case {
    const char *name;
    const char *next;
    bool interrupt;
    bool taskClearsFlag;
    bool waits;
  };
  // The active Work order's task refuses interruption in every row. Without the interrupt flag a
  // new order then waits, except Flee. With it, Command Move goes ahead unless the task clears the
  // flag, but another Work order waits even though the flag is left alone.
  const Case cases[] = {
      {"without the interrupt flag", "Flee", false, false, false},
      {"without the interrupt flag", "Command Move", false, false, true},
      {"interrupting another order", "Command Move", true, false, false},
      {"interrupting, the task objecting", "Command Move", true, true, true},
      {"interrupting an order of its own kind", "Work", true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.next);
    Waiting_Walker processor(5, peasant);
    auto active = std::make_shared<Server_Order>(Blueprint("Work"), 0, &processor);
    active->Add_Task(std::make_unique<Steadfast_Task>(c.taskClearsFlag));
    processor.Queue_Order(active, 0);
    int32_t mode = 0;
    EXPECT_EQ(processor.Evaluate_Order(Blueprint(c.next), mode, nullptr, nullptr, c.interrupt), ORDER_AVAILABLE);
    // Waiting turns mode 0 into 1, and the active order is told to finish after its current task.
    // The interrupt is pending only if the new order asked to interrupt, so the second row waits
    // without one.
    EXPECT_EQ(mode, c.waits ? 1 : 0);
    EXPECT_EQ((active->Flags() & Order::FLAG_FINISH_AFTER_CURRENT_TASK) != 0, c.waits);
    EXPECT_EQ(processor.Is_Interrupt_Pending(), c.waits && c.interrupt);
  }
}

TEST_F(Order_Queue_Test, TheWaitingOrderFollowsTheInterruptedOneAndTheOthersAreCancelled) {
  Waiting_Walker processor(5, peasant);
  auto active = std::make_shared<Server_Order>(Blueprint("Work"), 0, &processor);
  active->Add_Task(std::make_unique<Steadfast_Task>(true));
  active->Add_Waypoint(3.0f, 4.0f);
  processor.Queue_Order(active, 0);
  nextId = 1;
  processor.Queue_Order(Make_Order("Work", processor), 1);
  int32_t mode = 0;
  // The mode comes back as 1 and has to be passed on to Queue_Order. Order 2 therefore lands
  // behind order 1, yet it is the one that will follow order 0.
  ASSERT_TRUE(processor.Assess_Order(Blueprint("Command Move"), mode, nullptr, true));
  processor.Queue_Order(Make_Order("Command Move", processor), mode);
  processor.Update_Orders();
  EXPECT_EQ(Queue(processor), (States{{0, 1}, {1, 0}, {2, 0}}));
  // The active order ends with its current task, not going on to the move.
  active->Current_Task()->Complete();
  // This tick finishes order 0 (5) and cancels order 1 (4), but order 2 is still new. The next one
  // purges both and starts it, so the change-over takes two calls.
  processor.Update_Orders();
  EXPECT_EQ(Queue(processor), (States{{0, 5}, {1, 4}, {2, 0}}));
  processor.Update_Orders();
  EXPECT_EQ(Queue(processor), (States{{2, 1}}));
}

TEST_F(Order_Queue_Test, ASpawnOrderStartsOnlyAtTheFront) {
  for (const int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    nextId = 0;
    Waiting_Walker processor(5, peasant);
    processor.Queue_Order(Make_Order("Work", processor), 1);
    processor.Queue_Order(Make_Order("Train", processor), mode);
    // In mode 0 another order would start at once. The spawn order stays new because the replaced
    // Work order holds place 0 until the purge.
    EXPECT_EQ(processor.Get_Order_At(1)->State(), PROCESS_NEW);
    processor.Update_Orders();
    if (mode == 1) {
      EXPECT_EQ(Queue(processor), (States{{0, 1}, {1, 0}}));
      static_cast<Server_Order *>(processor.Get_Order_At(0))->Complete();
      processor.Update_Orders();
    }
    EXPECT_EQ(Queue(processor), (States{{1, 1}}));
  }
}

TEST_F(Order_Queue_Test, CancellingASpawnByTaskIdTakesTheLastSuchSpawnOnly) {
  Waiting_Walker processor(5, peasant);
  const auto spawn = [&](const char *name, const uint8_t taskId) {
    auto order = std::make_shared<Server_Order>(Blueprint(name), nextId++, &processor);
    order->Add_Task(std::make_unique<Spawn_Task>(taskId));
    processor.Queue_Order(order, 1);
  };
  // These get ids 0 to 3. Orders 0 and 1 both match task 4 and the later one goes. Order 2 has the
  // same task but is a Work order, so it does not count although it stands further back.
  spawn("Train", 4);
  spawn("Train", 4);
  spawn("Work", 4);
  spawn("Train", 6);
  processor.Cancel_Spawn_Order_By_Task_Id(4);
  EXPECT_EQ(Queue(processor), (States{{0, 0}, {1, 4}, {2, 0}, {3, 0}}));
  processor.Cancel_Spawn_Order_By_Task_Id(-1);
  processor.Cancel_Spawn_Order_By_Task_Id(5);
  EXPECT_EQ(Queue(processor), (States{{0, 0}, {1, 4}, {2, 0}, {3, 0}}));
}

TEST_F(Order_Queue_Test, TheActiveOrderAndItsCurrentTaskTellWhatTheObjectIsDoing) {
  const int32_t labour = Game_Set::Order_Categories.Find("Labour", true);
  const int32_t walking = Game_Set::Task_Categories.Find("Walking", true);
  Waiting_Walker processor(5, peasant);
  EXPECT_FALSE(processor.Is_Doing_Order_Category(labour));
  EXPECT_FALSE(processor.Is_Doing_Task(walking));
  processor.Queue_Order(Make_Order("Guard Post", processor), 0);
  // The category is asked of the order and the task of its current task, so a Guard Post that is
  // walking gives two different answers.
  EXPECT_FALSE(processor.Is_Doing_Order_Category(labour));
  EXPECT_TRUE(processor.Is_Doing_Task(walking));
  // A waiting order does not count.
  processor.Queue_Order(Make_Order("Work", processor), 1);
  EXPECT_FALSE(processor.Is_Doing_Order_Category(labour));
  // Accepts_Order refuses Work in mode 3 against an active Guard Post, but Queue_Order takes it. A
  // caller who wants that rule kept must ask first.
  processor.Queue_Order(Make_Order("Work", processor), 3);
  EXPECT_TRUE(processor.Is_Doing_Order_Category(labour));
  auto still = std::make_shared<Server_Order>(Blueprint("Work"), nextId++, &processor);
  still->Add_Task(std::make_unique<Spawn_Task>(0));
  processor.Queue_Order(still, 0);
  EXPECT_TRUE(processor.Is_Doing_Order_Category(labour));
  EXPECT_FALSE(processor.Is_Doing_Task(walking));
}

TEST_F(Order_Queue_Test, ThePurgeThatEmptiesTheQueueMakesTheObjectIdleUnlessItsFormationHasOrders) {
  Test_Formation formation(30);
  Server_Order_Processor member(5, peasant);
  Server_Order_Processor loner(6, peasant);
  // The controller makes the difference: both queues end up empty, but the member's formation
  // still has an order, so the member stays busy.
  member.Set_Controller(&formation);
  formation.Queue_Order(Make_Order("Work", formation), 0);
  for (Server_Order_Processor *processor : {&member, &loner}) {
    processor->Queue_Order(Make_Order("Work", *processor), 0);
    EXPECT_FALSE(processor->Is_Idle());
    static_cast<Server_Order *>(processor->Get_Order_At(0))->Complete();
    EXPECT_TRUE(processor->Is_Purge_Pending());
    processor->Update_Orders();
    EXPECT_EQ(processor->Order_Count(), 0);
    EXPECT_FALSE(processor->Is_Purge_Pending());
  }
  EXPECT_FALSE(member.Is_Idle());
  EXPECT_TRUE(loner.Is_Idle());
  member.Release_From_Controller();
}

// The answer is remembered per kind: a plain controller asked again after a
// formation still is no formation.
TEST_F(Order_Queue_Test, ACharacterBecomingBusyMakesItsFormationBusyAndNoOtherController) {
  Server_Order_Processor settlement(31, peasant);
  Test_Formation formation(30);
  Server_Order_Processor laterSettlement(32, peasant);
  Server_Character walker(7, peasant);
  for (Server_Order_Processor *const controller :
       std::initializer_list<Server_Order_Processor *>{&settlement, &formation, &laterSettlement}) {
    SCOPED_TRACE(controller->Network_Id());
    walker.Set_Controller(controller);
    walker.Set_Idle(false);
    EXPECT_EQ(controller->Is_Idle(), controller != &formation);
    // Idle again, so that the next controller also sees a change from idle to busy.
    walker.Set_Idle(true);
  }
  walker.Release_From_Controller();
}

TEST_F(Order_Queue_Test, AQueueOfFinishedOrdersSavesOnlyItsNextId) {
  Waiting_Walker processor(5, peasant);
  EXPECT_EQ(Saved(processor), "");
  // Orders without tasks end as soon as they start.
  ASSERT_NE(processor.Issue_Order_On(Blueprint("Work"), 1, nullptr), nullptr);
  ASSERT_NE(processor.Issue_Order_On(Blueprint("Work"), 1, nullptr), nullptr);
  // The first order is done (5) but not yet purged, so the second never started and is cancelled
  // (4). A finished order keeps its state.
  processor.Cancel_All_Orders();
  EXPECT_EQ(Queue(processor), (States{{0, 5}, {1, 4}}));
  // Issue_Order_On numbers orders from the processor's own counter, which two orders leave at 2.
  // It is saved even without orders, so that ids already given out are not used again after
  // loading.
  EXPECT_EQ(Saved(processor),
            "ORDER_CONFIGURATION \n"
            "    UNIQUE_ORDER_ID 2 \n"
            "END_ORDER_CONFIGURATION \n\n");
}

TEST_F(Order_Queue_Test, ASavedQueueReadsBackBusyWithItsOrdersAndRoutes) {
  Waiting_Walker processor(5, peasant);
  processor.Queue_Order(Make_Order("Work", processor), 0);
  // The id 7 shows that ids are saved as they are, not counted anew. Both waypoints extend one
  // Move task, hence one TASK with two DESTINATION lines.
  auto move = std::make_shared<Server_Order>(Blueprint("Command Move"), 7, &processor);
  move->Add_Waypoint(10.5f, 20.0f);
  move->Add_Waypoint(-3.0f, 4.25f);
  processor.Queue_Order(move, 1);
  auto finished = Make_Order("Work", processor);
  processor.Queue_Order(finished, 1);
  finished->Cancel();
  const std::string text = Saved(processor);
  // UNIQUE_ORDER_ID is 0 because these ids do not come from the processor's counter. The cancelled
  // order is left out of the text.
  EXPECT_EQ(text,
            "ORDER_CONFIGURATION \n"
            "    UNIQUE_ORDER_ID 0 \n"
            "    ORDER \"Work\" \n"
            "        PROCESS_STATE 1 \n"
            "        CYCLED 0 \n"
            "        ORDER_ID 0 \n"
            "        UNIQUE_TASK_ID 1 \n"
            "        TASK \"Move\" \n"
            "            DESTINATION 1. 2. \n"
            "            FIRST_EXECUTION 0 \n"
            "            LAST_DESTINATION_VALID 0 \n"
            "            TRIGGERS_STARTED 1 \n"
            "            PROCESS_STATE 1 \n"
            "            TASK_ID 0 \n"
            "            START_SEQUENCE_EXECUTED 1 \n"
            "        END_TASK \n"
            "        CURRENT_TASK 0 \n"
            "    END_ORDER \n"
            "    ORDER \"Command Move\" \n"
            "        PROCESS_STATE 0 \n"
            "        CYCLED 0 \n"
            "        ORDER_ID 7 \n"
            "        UNIQUE_TASK_ID 1 \n"
            "        TASK \"Move\" \n"
            "            DESTINATION 10.5 20. \n"
            "            DESTINATION -3. 4.25 \n"
            "            FIRST_EXECUTION 1 \n"
            "            LAST_DESTINATION_VALID 0 \n"
            "            TRIGGERS_STARTED 0 \n"
            "            PROCESS_STATE 0 \n"
            "            TASK_ID 0 \n"
            "            START_SEQUENCE_EXECUTED 0 \n"
            "        END_TASK \n"
            "        CURRENT_TASK 0 \n"
            "    END_ORDER \n"
            "END_ORDER_CONFIGURATION \n\n");
  Waiting_Walker loaded(6, peasant);
  Load(text, loaded);
  EXPECT_EQ(Queue(loaded), (States{{0, 1}, {7, 0}}));
  EXPECT_FALSE(loaded.Is_Idle());
  EXPECT_EQ(Saved(loaded), text);
}

TEST_F(Order_Queue_Test, ASavedOrderIsKeptOnlyWhileUnfinishedAndAnUnknownStateCountsAsFinished) {
  const struct {
    const char *state;
    bool kept;
  } cases[] = {{"0", true}, {"2", true}, {"3", false}, {"5", false}, {"6", false}, {"-1", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    Waiting_Walker processor(5, peasant);
    // The second order names an unknown blueprint and adds nothing to the count. The next id is
    // read as 4 whether or not an order is kept.
    Load(std::string("ORDER_CONFIGURATION\n UNIQUE_ORDER_ID 4\n ORDER \"Work\"\n  PROCESS_STATE ") + c.state +
             "\n  ORDER_ID 3\n  TASK \"Move\"\n   DESTINATION 1 2\n  END_TASK\n END_ORDER\n"
             " ORDER \"Nothing Known\"\n  PROCESS_STATE 0\n END_ORDER\nEND_ORDER_CONFIGURATION\n",
         processor);
    EXPECT_EQ(processor.Order_Count(), c.kept ? 1 : 0);
    EXPECT_EQ(processor.Next_Order_Id(), 4);
  }
}

// A saved queue takes no more orders than a running one: the orders past
// the limit are left out with one warning as the object's block ends,
// naming the first one's line and how many followed it, however many the
// file holds; the ids stay apart.
TEST_F(Order_Queue_Test, ASavedQueueLoadsUpToTheMostOrdersAndWarnsOnceOfThoseLeftOut) {
  constexpr auto MOST = static_cast<int32_t>(Order_Processor::MOST_ORDERS);
  constexpr int32_t LINES_PER_ORDER = 7;
  const struct {
    int32_t saved;
    const char *told;
  } cases[] = {
      {MOST, nullptr},
      {MOST + 1, "the order is left out\n"},
      {MOST + 2, "this order and the 1 after it are left out\n"},
      {MOST + 4000, "this order and the 3999 after it are left out\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.saved);
    std::string text = "ORDER_CONFIGURATION\n";
    for (int32_t i = 0; i < c.saved; ++i) {
      text += " ORDER \"Work\"\n  PROCESS_STATE 0\n  ORDER_ID " + std::to_string(i % 256) +
              "\n  TASK \"Move\"\n   DESTINATION 1 2\n  END_TASK\n END_ORDER\n";
    }
    text += "END_ORDER_CONFIGURATION\n";
    Waiting_Walker processor(5, peasant);
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Order_Keywords::Table());
    Server_Order_Processor::Add_Keyword_Table(parser);
    Server_Persistent::Add_Keyword_Table(parser);
    // The configuration's end closes the block as an object's END line would.
    ASSERT_TRUE(parser.Next_Keyword());
    ASSERT_TRUE(parser.Begin_Block(Order_Keywords::END_ORDER_CONFIGURATION));
    testing::internal::CaptureStderr();
    const bool read = processor.Read_Block(parser);
    // The capture ends before the assertion, so a failed read does not leave standard error
    // redirected for later tests.
    const std::string warnings = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(read);
    EXPECT_EQ(processor.Order_Count(), MOST);
    EXPECT_EQ(processor.Get_Order_At(MOST - 1)->Id(), MOST - 1);
    if (c.told == nullptr) {
      EXPECT_EQ(warnings, "");
      continue;
    }
    // The whole captured text is compared, so a second warning would fail too. Of MOST + 4000
    // orders, 4000 are left out: the one named and 3999 after it.
    EXPECT_EQ(warnings, "quellvane: warning: 'memory'(" + std::to_string(2 + MOST * LINES_PER_ORDER) +
                            ") :  ORDER \"Work\" : network id 5 already holds the most orders a queue takes (255); " +
                            c.told);
  }
}

// The file's name is shown escaped in that warning: a C1 control, and the
// ANSI bytes of "\u00E2\u20AC\u00AE", which a UTF-8 terminal would take
// for the override that turns a line around.
TEST_F(Order_Queue_Test, TheWarningOfOrdersLeftOutShowsTheFileNameEscaped) {
  constexpr auto MOST = static_cast<int32_t>(Order_Processor::MOST_ORDERS);
  std::string text = "ORDER_CONFIGURATION\n";
  // The loop includes MOST itself, which gives one order too many, just enough to bring out the
  // warning.
  for (int32_t i = 0; i <= MOST; ++i) {
    text += " ORDER \"Work\"\n  PROCESS_STATE 0\n  ORDER_ID " + std::to_string(i % 256) +
            "\n  TASK \"Move\"\n   DESTINATION 1 2\n  END_TASK\n END_ORDER\n";
  }
  text += "END_ORDER_CONFIGURATION\n";
  Waiting_Walker processor(5, peasant);
  Text_File_Parser parser(
      new Memory_File(std::vector<uint8_t>(text.begin(), text.end()), 0, L"evil\u0081\u00E2\u20AC\u00AE.sav"),
      &Order_Keywords::Table());
  Server_Order_Processor::Add_Keyword_Table(parser);
  Server_Persistent::Add_Keyword_Table(parser);
  ASSERT_TRUE(parser.Next_Keyword());
  ASSERT_TRUE(parser.Begin_Block(Order_Keywords::END_ORDER_CONFIGURATION));
  testing::internal::CaptureStderr();
  const bool read = processor.Read_Block(parser);
  const std::string warnings = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(read);
  // In Windows-1252 the three characters before .sav are the bytes E2 80 AE, which is UTF-8 for
  // U+202E, so they come out as one escape. The comparison stops before the line number, as the
  // test above covers the rest.
  EXPECT_EQ(warnings.substr(0, warnings.find('(')), "quellvane: warning: 'evil\\x81\\u202E.sav'");
}

}  // namespace

}  // namespace server_order_processor_test
