/*
 * Checks the two limits on scripted actions: at most 10000 passes for one repeat, and a budget of
 * a million steps shared by everything that runs in one tick. The tests load a small game set and
 * execute its sequence "S", or build a sequence in code, while a listener counts the actions
 * started and a sink collects the messages. Budget, listener and sink are global, so the fixture
 * swaps its own in before a test and restores the old ones afterwards.
 */
#include "Counting_Factory.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Equation_Node_Factory_List.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Repeat_Sequence_Blueprint.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace action_budget_test {

namespace {

// Counts the actions that start.
class Counting_Listener : public Action_Execution_Listener {
 public:
  void Before_Action(const Action_Blueprint &, const Server_Side_Object *, int32_t) override { ++count; }
  uint64_t count = 0;
};

// The sequence owns the action, so the count lives in a variable of the test, which must outlive
// the action.
class Counted_Action : public Action_Blueprint {
 public:
  explicit Counted_Action(uint64_t &runs) : runs(runs) {}
  void Execute(Server_Side_Object *) override { ++runs; }

 private:
  uint64_t &runs;
};

class Action_Budget_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // Values read through the equation factories.
    Equation_Node_Factory_List::Add_Factory(counting);
    previousSink = Set_Diagnostic_Sink([this](const std::string &text) { traces.push_back(text); });
    previousListener = Action_Sequence::Set_Listener(&listener);
    // The budget belongs to the class and not to one sequence, so a fresh tick gives the test all
    // of it.
    Action_Sequence::Begin_Tick();
  }
  // Undoes SetUp in reverse. The new tick keeps a budget spent here from stopping sequences in a
  // later test, and the factory must still be the last one added for its removal.
  void TearDown() override {
    Action_Sequence::Set_Listener(previousListener);
    Set_Diagnostic_Sink(previousSink);
    Action_Sequence::Begin_Tick();
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  void Load(const std::string &text) {
    Game_Set::Unload();
    Write_Game_Set_File("Budget.gsf", "VERSION 3.1\nOBJECT_FINDER_DEFINITION \"Self\"\n\tFINDER_SELF\n"
                                      "END_OBJECT_FINDER_DEFINITION\n" + text);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Budget.gsf"))) << Game_Set::Get_Load_Error();
  }
  // Runs "S" on the context; how many actions started.
  uint64_t Run() {
    listener.count = 0;
    Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Execute(&context);
    return listener.count;
  }

  Counting_Factory counting;
  Recording_Server_World world;
  Server server{world};
  Server_Side_Object context{100};
  Counting_Listener listener;
  Action_Execution_Listener *previousListener = nullptr;
  std::vector<std::string> traces;
  Diagnostic_Sink previousSink;
};

TEST_F(Action_Budget_Test, ARepeatRunsAtMostTenThousandPassesAndWarnsOnceOfTheCut) {
  struct Case {
    const char *count;
    uint64_t passes;
    size_t warnings;
  };
  const Case cases[] = {
      {"3", 3, 0},
      {"10000", 10000, 0},
      {"10001", 10000, 1},
      {"18446744073709551615", 10000, 1},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.count);
    Load(std::string("ACTION_SEQUENCE \"Pass\"\n\tACTION TRACE \"pass\"\nEND_ACTION_SEQUENCE\n") +
         "ACTION_SEQUENCE \"S\"\n\tACTION REPEAT_SEQUENCE \"Pass\" FINDER_SELF CONSTANT " + test.count +
         "\nEND_ACTION_SEQUENCE\n");
    traces.clear();
    ASSERT_EQ(Action_Sequence_Blueprint::Registry.Find_By_Name("S")->Get_Actions().Size(), 1u);
    // The repeat itself, then a TRACE a pass; run twice, warned once.
    EXPECT_EQ(Run(), 1 + test.passes);
    EXPECT_EQ(Run(), 1 + test.passes);
    ASSERT_EQ(traces.size(), test.warnings);
    if (test.warnings != 0) {
      EXPECT_NE(traces[0].find("Budget.gsf'(9)"), std::string::npos) << traces[0];
      EXPECT_NE(traces[0].find("cut to 10000"), std::string::npos) << traces[0];
    }
  }
}

TEST_F(Action_Budget_Test, OneTickRunsAMillionActionsThenStopsTheRunningSequencesOnce) {
  uint64_t runs = 0;
  Action_Sequence sequence;
  sequence.Append(std::make_unique<Counted_Action>(runs));
  sequence.Append(std::make_unique<Counted_Action>(runs));
  for (uint64_t i = 0; i < Action_Sequence::MAX_ACTIONS_PER_TICK / 2; ++i) {
    sequence.Execute(&context);
  }
  EXPECT_EQ(runs, Action_Sequence::MAX_ACTIONS_PER_TICK);
  // Taking the last step does not mark the budget as spent; that happens when one more action is
  // asked for.
  EXPECT_TRUE(traces.empty());
  EXPECT_FALSE(Action_Sequence::Tick_Budget_Spent());

  // The first call finds the budget used up and reports it; the second must neither run an action
  // nor report again.
  sequence.Execute(&context);
  sequence.Execute(&context);
  EXPECT_EQ(runs, Action_Sequence::MAX_ACTIONS_PER_TICK);
  EXPECT_TRUE(Action_Sequence::Tick_Budget_Spent());
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("more than 1000000 actions in one tick"), std::string::npos) << traces[0];

  // The next tick runs scripts again.
  Action_Sequence::Begin_Tick();
  sequence.Execute(&context);
  EXPECT_EQ(runs, Action_Sequence::MAX_ACTIONS_PER_TICK + 2);
}

TEST_F(Action_Budget_Test, AnEndlessRepeatStopsAtTheTickBudget) {
  Load("ACTION_SEQUENCE \"Hundred\"\n" + [] {
    std::string lines;
    for (int i = 0; i < 200; ++i) {
      lines += "\tACTION TRACE \"t\"\n";
    }
    return lines;
  }() + "END_ACTION_SEQUENCE\nACTION_SEQUENCE \"S\"\n\tACTION REPEAT_SEQUENCE \"Hundred\" FINDER_SELF CONSTANT 1e30\n"
        "\tACTION REPEAT_SEQUENCE \"Hundred\" FINDER_SELF CONSTANT 1e30\nEND_ACTION_SEQUENCE\n");
  // Each pass of 200 actions costs one step more: after the repeat, 4975
  // whole passes and 23 actions of the next reach the budget.
  EXPECT_EQ(Run(), 1u + 4975u * 200u + 23u);
  // One message for the first repeat's count, which is cut to 10000, and one for the tick. The
  // second repeat never starts, so it adds no message.
  EXPECT_EQ(traces.size(), 2u);
}

// Passes of a sequence with no actions are work too: nested repeats of an
// empty one would otherwise hold the tick for 10000 x 10000 passes and more.
TEST_F(Action_Budget_Test, PassesOfAnEmptySequenceCountAgainstTheTickBudget) {
  // Counts of exactly 10000 are not cut, so only the tick's message is expected. The outer repeat
  // costs 1 step and 99 whole outer passes cost 99 x 10002, 990199 in all; the 100th pass still
  // starts its middle repeat, which gives 1 + 100 actions.
  Load("ACTION_SEQUENCE \"Empty\"\nEND_ACTION_SEQUENCE\n"
       "ACTION_SEQUENCE \"Middle\"\n\tACTION REPEAT_SEQUENCE \"Empty\" FINDER_SELF CONSTANT 10000\n"
       "END_ACTION_SEQUENCE\n"
       "ACTION_SEQUENCE \"S\"\n\tACTION REPEAT_SEQUENCE \"Middle\" FINDER_SELF CONSTANT 10000\nEND_ACTION_SEQUENCE\n");
  // Each outer pass costs itself, a middle repeat and its 10000 passes:
  // the budget ends in the 100th.
  EXPECT_EQ(Run(), 101u);
  EXPECT_TRUE(Action_Sequence::Tick_Budget_Spent());
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("more than 1000000 actions in one tick"), std::string::npos) << traces[0];
}

}  // namespace

}  // namespace action_budget_test
