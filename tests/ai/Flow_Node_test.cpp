#include "ai/AI_Save_Keywords.h"
#include "ai/Embedded_Plan_Node.h"
#include "ai/Flow_Node.h"
#include "ai/Flow_State_Keywords.h"
#include "ai/Plan.h"
#include "clientserver/Time_Manager.h"
#include "core/Lcg_Random.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Plan_Blueprint.h"
#include "tests/core/Memory_File.h"
#include "tests/players/Player_Test_Fixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace flow_node_test {

namespace {

// Plans of the fixture run by a player of the level, on a server clock the
// test sets.
class Flow_Node_Test : public Player_Test {
 protected:
  const char *Fixture_Folder() const override { return "ai"; }
  const char *Game_Set_File() const override { return "Plans.gsf"; }

  void SetUp() override {
    Player_Test::SetUp();
    player = &Add_Player(10);
    Time_Manager::Server_Clock().Set_Time(0.0f);
  }
  void TearDown() override {
    Time_Manager::Server_Clock().Reset();
    Player_Test::TearDown();
  }

  static std::unique_ptr<Plan> Make(const char *name) {
    auto plan = std::make_unique<Plan>();
    const Plan_Blueprint *const blueprint = Plan_Blueprint::Registry.Find_By_Name(name);
    EXPECT_NE(blueprint, nullptr) << name;
    plan->Init(*blueprint);
    return plan;
  }
  int32_t Step_At(Plan &plan, const float time) {
    Time_Manager::Server_Clock().Set_Time(time);
    return plan.Step(*player);
  }
  float Count(const char *item) { return player->Get_Item(Item(item)); }
  void Set(const char *item, const float value) { player->Set_Item(Item(item), value); }

  static std::string Saved(const Plan &plan) {
    Memory_File *const file = new Memory_File();
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &AI_Save_Keywords());
      plan.Save(writer);
    }
    const std::string text(file->bytes.begin(), file->bytes.end());
    file->Release();
    return text;
  }
  // Reads the states as the computer player's block does: up to
  // END_MASTER_PLAN, after which the parser reads the next line.
  static bool Load(Plan &plan, const std::string &states, std::string *nextLine = nullptr) {
    const std::string text = states + "END_MASTER_PLAN\nMASTER_PLAN \"After\"\n";
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &AI_Save_Keywords());
    parser.Begin_Block(AI_Save_Keyword::END_MASTER_PLAN);
    const bool loaded = plan.Load(parser);
    EXPECT_EQ(parser.Get_Block_Depth(), 0) << states;
    if (nextLine != nullptr && parser.Next_Keyword()) {
      parser.Read_Quoted_String(*nextLine, CONSUME);
    }
    return loaded;
  }

  Server_Player *player = nullptr;
};

// Seeds the game's generator so that its next draw is the fraction given.
void Next_Draw_Is(const float draw) {
  constexpr uint32_t MULTIPLIER = 1664525u;
  constexpr uint32_t INCREMENT = 1013904223u;
  uint32_t inverse = MULTIPLIER;
  for (int32_t i = 0; i < 5; ++i) {
    inverse *= 2u - MULTIPLIER * inverse;
  }
  const uint32_t state = static_cast<uint32_t>(draw * 8388608.0f);
  Global_Random.Set_Seed((state - INCREMENT) * inverse);
}

TEST_F(Flow_Node_Test, AStepRunsUpToTheFirstWaitAndTheWaitEndsOnceItsTimeHasPassed) {
  std::unique_ptr<Plan> plan = Make("Waits");
  EXPECT_EQ(Step_At(*plan, 3.0f), FLOW_WAIT);
  EXPECT_EQ(Count("Steps"), 2.0f);
  EXPECT_EQ(Step_At(*plan, 13.0f), FLOW_WAIT);
  EXPECT_EQ(Count("Steps"), 2.0f);
  EXPECT_EQ(Step_At(*plan, 13.5f), FLOW_DONE);
  EXPECT_EQ(Count("Steps"), 3.0f);
  EXPECT_TRUE(plan->Is_Finished());
  // A finished list stays finished.
  EXPECT_EQ(Step_At(*plan, 20.0f), FLOW_DONE);
  EXPECT_EQ(Count("Steps"), 3.0f);
}

TEST_F(Flow_Node_Test, AWaitOfNothingOrNotANumberEndsInTheStepThatReachesIt) {
  const float durations[] = {0.0f, -1.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 0.25f};
  for (const float duration : durations) {
    Set("Steps", 0.0f);
    Set("Gate", duration);
    std::unique_ptr<Plan> plan = Make("Gated Wait");
    const bool waits = duration > 0.0f;
    EXPECT_EQ(Step_At(*plan, 1.0f), waits ? FLOW_WAIT : FLOW_DONE) << duration;
    EXPECT_EQ(Count("Steps"), waits ? 0.0f : 1.0f) << duration;
  }
}

TEST_F(Flow_Node_Test, AStartConditionIsAskedBeforeEveryPassAndAnEndConditionAfter) {
  struct Case {
    const char *plan;
    float gate;
    float passesAfterFirstStep;
    int32_t firstStep;
  };
  const Case cases[] = {
      // A start condition that does not hold skips the body, and the next
      // node runs in the same step.
      {"While", 0.0f, 0.0f, FLOW_DONE},
      {"While", 1.0f, 1.0f, FLOW_WAIT},
      // An end condition lets the body run once at least.
      {"Until", 1.0f, 1.0f, FLOW_DONE},
      {"Until", 0.0f, 1.0f, FLOW_WAIT},
  };
  for (const Case &c : cases) {
    Set("Steps", 0.0f);
    Set("Passes", 0.0f);
    Set("Gate", c.gate);
    std::unique_ptr<Plan> plan = Make(c.plan);
    EXPECT_EQ(Step_At(*plan, 1.0f), c.firstStep) << c.plan << " " << c.gate;
    EXPECT_EQ(Count("Passes"), c.passesAfterFirstStep) << c.plan << " " << c.gate;
    EXPECT_EQ(Count("Steps"), c.firstStep == FLOW_DONE ? 1.0f : 0.0f) << c.plan << " " << c.gate;
  }
}

TEST_F(Flow_Node_Test, ALoopRunsOnePassAStepUntilItsConditionEndsIt) {
  for (const char *const name : {"While", "Until"}) {
    Set("Steps", 0.0f);
    Set("Passes", 0.0f);
    // Open for the while loop, closed for the until loop.
    const bool whileLoop = std::string(name) == "While";
    Set("Gate", whileLoop ? 1.0f : 0.0f);
    std::unique_ptr<Plan> plan = Make(name);
    EXPECT_EQ(Step_At(*plan, 1.0f), FLOW_WAIT);
    EXPECT_EQ(Step_At(*plan, 2.0f), FLOW_WAIT);
    EXPECT_EQ(Count("Passes"), 2.0f) << name;
    Set("Gate", whileLoop ? 0.0f : 1.0f);
    // The pass under way is finished before the condition is asked.
    EXPECT_EQ(Step_At(*plan, 3.0f), FLOW_DONE) << name;
    EXPECT_EQ(Count("Passes"), 3.0f) << name;
    EXPECT_EQ(Count("Steps"), 1.0f) << name;
  }
}

TEST_F(Flow_Node_Test, AnIfWithoutElseWhoseConditionDoesNotHoldFinishesAtOnce) {
  const float gates[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.001f, 1.0f};
  for (const float gate : gates) {
    Set("Steps", 0.0f);
    Set("Passes", 0.0f);
    Set("Gate", gate);
    std::unique_ptr<Plan> plan = Make("Choice");
    EXPECT_EQ(Step_At(*plan, 1.0f), FLOW_DONE) << gate;
    EXPECT_EQ(Count("Passes"), gate > 0.0f ? 1.0f : 0.0f) << gate;
    EXPECT_EQ(Count("Steps"), 1.0f) << gate;
  }
}

TEST_F(Flow_Node_Test, ARandomChoiceTakesTheAlternativeTheDrawFallsOn) {
  struct Case {
    float draw;
    float passes;
  };
  const Case cases[] = {{0.0f, 1.0f}, {0.33f, 1.0f}, {0.34f, 10.0f}, {0.5f, 10.0f}, {0.99f, 100.0f}};
  for (const Case &c : cases) {
    Set("Passes", 0.0f);
    // The draw is taken when the node is reached: here, when the plan starts.
    Next_Draw_Is(c.draw);
    std::unique_ptr<Plan> plan = Make("Draw");
    Global_Random.Set_Seed(GLOBAL_RANDOM_SEED);
    EXPECT_EQ(Step_At(*plan, 1.0f), FLOW_DONE) << c.draw;
    EXPECT_EQ(Count("Passes"), c.passes) << c.draw;
  }
}

TEST_F(Flow_Node_Test, APlanSavedOnAWaitResumesTheWaitFromItsStartTime) {
  std::unique_ptr<Plan> plan = Make("Waits");
  Step_At(*plan, 3.0f);
  const std::string saved = Saved(*plan);
  EXPECT_EQ(saved, "ACTION \nACTION \nWAIT_FOR 3. \n");
  std::unique_ptr<Plan> loaded = Make("Waits");
  ASSERT_TRUE(Load(*loaded, saved));
  EXPECT_EQ(Step_At(*loaded, 13.0f), FLOW_WAIT);
  EXPECT_EQ(Count("Steps"), 2.0f);
  EXPECT_EQ(Step_At(*loaded, 13.5f), FLOW_DONE);
  EXPECT_EQ(Count("Steps"), 3.0f);
}

TEST_F(Flow_Node_Test, ASelectorNotYetSteppedIsSavedAsResetAndReadsBackUnchosen) {
  std::unique_ptr<Plan> plan = Make("Choice");
  EXPECT_EQ(Saved(*plan), "SELECTOR RESET \n");
  // Between the passes of a loop its body's first node is fresh again.
  std::unique_ptr<Plan> loop = Make("Choices");
  Set("Gate", 1.0f);
  Step_At(*loop, 1.0f);
  const std::string saved = Saved(*loop);
  EXPECT_EQ(saved, "LOOP \n    SELECTOR RESET \nEND_LOOP \n");
  std::unique_ptr<Plan> loaded = Make("Choices");
  ASSERT_TRUE(Load(*loaded, saved));
  Set("Gate", 0.0f);
  Step_At(*loaded, 2.0f);
  EXPECT_EQ(Count("Passes"), 1.0f);
  EXPECT_EQ(Saved(*loaded), saved);
}

TEST_F(Flow_Node_Test, StatesAtEveryDepthReadBackAsTheyWereWritten) {
  std::unique_ptr<Plan> plan = Make("Nested");
  Set("Gate", 0.0f);
  // Into the loop: the embedded plan has run, the selector chose ELSE and
  // the random choice waits.
  Next_Draw_Is(0.2f);
  Step_At(*plan, 1.0f);
  Step_At(*plan, 12.0f);
  const std::string saved = Saved(*plan);
  EXPECT_EQ(saved,
            "EMBEDDED_PLAN EXHAUSTED \n"
            "LOOP \n"
            "    SELECTOR ELSE \n"
            "        CHOOSE_AT_RANDOM SELECTED_INDEX 0 \n"
            "            WAIT_FOR 12. \n"
            "        END_CHOOSE_AT_RANDOM \n"
            "    END_SELECTOR \n"
            "END_LOOP \n");
  std::unique_ptr<Plan> loaded = Make("Nested");
  std::string next;
  ASSERT_TRUE(Load(*loaded, saved, &next));
  EXPECT_EQ(next, "After");
  EXPECT_EQ(Saved(*loaded), saved);
}

// An embedded plan is made when its node is first stepped: one not reached
// yet costs nothing, and is saved as an empty block that reads back fresh.
TEST_F(Flow_Node_Test, AnEmbeddedPlanIsMadeWhenFirstSteppedAndSavedEmptyBefore) {
  std::unique_ptr<Plan> plan = Make("Gated Twice");
  const auto embedded = [&plan](const size_t index) {
    return dynamic_cast<const Embedded_Plan_Node &>(plan->Get_Flow_Controller().Get_Node(index)).Get_Plan();
  };
  EXPECT_EQ(embedded(0), nullptr);
  EXPECT_EQ(embedded(1), nullptr);
  const std::string fresh = "EMBEDDED_PLAN \nEND_EMBEDDED_PLAN \n";
  EXPECT_EQ(Saved(*plan), fresh);
  Set("Gate", 0.0f);
  Set("Steps", 0.0f);
  EXPECT_EQ(Step_At(*plan, 1.0f), FLOW_WAIT);
  ASSERT_NE(embedded(0), nullptr);
  EXPECT_EQ(embedded(0)->Get_Flow_Controller().Size(), 2u);
  EXPECT_EQ(embedded(1), nullptr);
  EXPECT_EQ(Saved(*plan), "EMBEDDED_PLAN \n    WAIT_UNTIL \nEND_EMBEDDED_PLAN \n");

  std::unique_ptr<Plan> loaded = Make("Gated Twice");
  ASSERT_TRUE(Load(*loaded, fresh));
  EXPECT_EQ(Saved(*loaded), "EMBEDDED_PLAN \n    WAIT_UNTIL \nEND_EMBEDDED_PLAN \n");
  Set("Gate", 1.0f);
  EXPECT_EQ(Step_At(*loaded, 2.0f), FLOW_DONE);
  EXPECT_EQ(Count("Steps"), 2.0f);
}

TEST_F(Flow_Node_Test, AStateThatDoesNotFitFailsAndTheReadingGoesOnAfterTheBlock) {
  const char *const states[] = {
      // Another node's word.
      "WAIT_FOR 1. \n",
      // An index out of the three alternatives.
      "CHOOSE_AT_RANDOM SELECTED_INDEX 3 \n    ACTION \nEND_CHOOSE_AT_RANDOM \n",
      "CHOOSE_AT_RANDOM SELECTED_INDEX -1 \n    ACTION \nEND_CHOOSE_AT_RANDOM \n",
      // An alternative whose state does not fit, and a missing end word.
      "CHOOSE_AT_RANDOM SELECTED_INDEX 2 \n    WAIT_FOR 1. \nEND_CHOOSE_AT_RANDOM \n",
      "CHOOSE_AT_RANDOM SELECTED_INDEX 2 \n    ACTION \n",
      // More states than the plan has nodes.
      "CHOOSE_AT_RANDOM EXHAUSTED \nACTION \n",
  };
  for (const char *const state : states) {
    std::unique_ptr<Plan> plan = Make("Draw");
    std::string next;
    EXPECT_FALSE(Load(*plan, state, &next)) << state;
    EXPECT_EQ(next, "After") << state;
  }
  // The last of the three alternatives reads.
  std::unique_ptr<Plan> plan = Make("Draw");
  EXPECT_TRUE(Load(*plan, "CHOOSE_AT_RANDOM SELECTED_INDEX 2 \n    ACTION \nEND_CHOOSE_AT_RANDOM \n"));
  Set("Passes", 0.0f);
  Step_At(*plan, 1.0f);
  EXPECT_EQ(Count("Passes"), 100.0f);
}

}  // namespace

}  // namespace flow_node_test
