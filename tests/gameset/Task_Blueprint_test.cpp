/*
 * Checks how task blocks of a game set are read and how the resulting blueprints behave on an
 * object. The fixture loads Order_Blocks.gsf before each test, and Task fetches a blueprint from
 * the registry by name. Walk is the fully filled task and Hold the contrasting one, with fallbacks
 * and no triggers. One test swaps in a set of its own to see a task with nothing but a class type.
 */
#include "gameset/Animation_Selector_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Internal_Trigger_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace task_blueprint_test {

namespace {

class Task_Blueprint_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Order_Blocks.gsf"))) << Game_Set::Get_Load_Error();
  }

  // The name must belong to the set loaded at the time of the call, since the lookup is made
  // afresh each time.
  static const Task_Blueprint &Task(const char *name) {
    const Task_Blueprint *const task = Task_Blueprint::Registry.Find_By_Name(name);
    EXPECT_NE(task, nullptr) << name;
    return *task;
  }
};

TEST_F(Task_Blueprint_Test, EveryLineOfTheTaskBlockIsRead) {
  const Task_Blueprint &walk = Task("Walk");
  EXPECT_EQ(walk.Get_Class_Type(), ORDER_CLASS_MOVE);
  EXPECT_EQ(walk.Get_Category(), Game_Set::Task_Categories.Find("Walking", true));
  // The whole value is compared, so a flag set without being asked for fails the test just as a
  // missing one does.
  EXPECT_EQ(walk.Get_Flags(), Task_Blueprint::USE_PREVIOUS_TASK_TARGET | Task_Blueprint::IDENTIFY_TARGET_EACH_CYCLE |
                                  Task_Blueprint::REQUIRE_CLEAR_LINE_OF_SIGHT | Task_Blueprint::PATHFIND_TO_SHORE |
                                  Task_Blueprint::REEVALUATE_IF_MOVABLE_TARGET_BLOCKED |
                                  Task_Blueprint::TERMINATE_ENTIRE_ORDER_IF_NO_TARGET |
                                  Task_Blueprint::REJECT_TARGET_IF_IT_IS_TERMINATED |
                                  Task_Blueprint::USES_ATTACHMENT_PATH | Task_Blueprint::HAS_PATH_BLOCKED_SEQUENCE);
  EXPECT_EQ(walk.Get_Attachment_Path_Category(), ATTACHMENT_ENTRY_EXIT);
  EXPECT_EQ(walk.Get_Source_Attachment_Path_Category(), ATTACHMENT_DELIVERY);
  ASSERT_NE(walk.Get_Target_Finder(), nullptr);
  // An assertion and not an expectation, because the next line reads element 0.
  ASSERT_EQ(walk.Get_Filter_Conditions().size(), 1u) << "the unknown equation is dropped";
  EXPECT_EQ(walk.Get_Filter_Conditions()[0]->Get_Name(), "Holds");
  ASSERT_NE(walk.Get_Animation_Selector(), nullptr);
  EXPECT_EQ(walk.Get_Animation_Selector()->Get_Default_Tag(), Game_Set::Animation_Tags.Find("Work", true));
  EXPECT_FALSE(walk.Get_Loop_Animation());
  EXPECT_EQ(walk.Get_Tooltip_Key(), "TT_WALK");
  Test_Server_Object object(100);
  float proximity = 0.0f;
  EXPECT_TRUE(walk.Get_Proximity_Value(object, proximity));
  EXPECT_EQ(proximity, 2.5f);
  size_t actions = 0;
  // Each sequence must hold something, and the sum must be 13. An action filed under the wrong
  // sequence can leave the sum right, and the first check then catches it only if a sequence is
  // left empty.
  for (int32_t i = 0; i < static_cast<int32_t>(Task_Sequence::COUNT); ++i) {
    EXPECT_FALSE(walk.Get_Sequence(static_cast<Task_Sequence>(i)).Empty()) << i;
    actions += walk.Get_Sequence(static_cast<Task_Sequence>(i)).Size();
  }
  EXPECT_EQ(actions, 13u);
  // Trigger kinds that exist are kept with their actions, in block order.
  ASSERT_EQ(walk.Get_Triggers().size(), 2u);
  EXPECT_EQ(walk.Get_Triggers()[0]->Get_Actions().Size(), 1u);
  // A trigger without actions is still kept; Create_Triggers makes an object for it too.
  EXPECT_EQ(walk.Get_Triggers()[1]->Get_Actions().Size(), 0u);
}

TEST_F(Task_Blueprint_Test, OfFittingAndHoldingTheAnimationTheFirstLineCountsAndAHeldAnimationNeverLoops) {
  const Task_Blueprint &walk = Task("Walk");
  // Of the two settings just one is ever set here: Walk keeps the fit duration and Hold the
  // synchronising fraction.
  EXPECT_NE(walk.Get_Fit_Duration(), nullptr);
  EXPECT_EQ(walk.Get_Synchronising_Fraction(), nullptr);
  const Task_Blueprint &hold = Task("Hold");
  EXPECT_EQ(hold.Get_Fit_Duration(), nullptr);
  EXPECT_NE(hold.Get_Synchronising_Fraction(), nullptr);
  EXPECT_FALSE(hold.Get_Loop_Animation()) << "without PLAY_ANIMATION_ONCE";
}

TEST_F(Task_Blueprint_Test, AnUnknownAttachmentCategoryIsPointToPointWithoutAPath) {
  const Task_Blueprint &hold = Task("Hold");
  EXPECT_EQ(hold.Get_Attachment_Path_Category(), ATTACHMENT_POINT_TO_POINT);
  // Only this bit is looked at, so the other flags of Hold do not matter.
  EXPECT_EQ(hold.Get_Flags() & Task_Blueprint::USES_ATTACHMENT_PATH, 0u);
}

TEST_F(Task_Blueprint_Test, TheTargetIsTheFirstObjectFoundAndNoneWithoutAFinder) {
  Test_Server_Object object(100);
  EXPECT_EQ(Task("Walk").Find_Target_Server(object), &object);
  EXPECT_EQ(Task("Hold").Find_Target_Server(object), &object) << "FINDER_RESULTS names the finder";
  Write_Game_Set_File("Plain.gsf", "VERSION 3.1\nTASK \"Plain\"\n\tCLASS_TYPE MOVE\nEND_TASK\n");
  // The old set has to go before Plain.gsf is loaded; from then on Task finds only what the new
  // file defines.
  Game_Set::Unload();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Plain.gsf")));
  // A value the call must leave alone: without a proximity it returns false and does not write to
  // its argument.
  float proximity = 7.0f;
  EXPECT_EQ(Task("Plain").Find_Target_Server(object), nullptr);
  EXPECT_FALSE(Task("Plain").Get_Proximity_Value(object, proximity));
  EXPECT_EQ(proximity, 7.0f);
}

TEST_F(Task_Blueprint_Test, CreatingTriggersReplacesTheListWithOneTriggerPerDeclarationInOrder) {
  Test_Server_Object object(100);
  std::vector<std::unique_ptr<Internal_Trigger>> triggers;
  // The second round passes the vector already filled by the first. It must hold 2 triggers again,
  // not 4, which shows that the old ones are replaced.
  for (int32_t round = 0; round < 2; ++round) {
    Task("Walk").Create_Triggers(object, triggers);
    ASSERT_EQ(triggers.size(), 2u) << round;
    EXPECT_EQ(triggers[0]->Get_Kind(), Internal_Trigger_Kind::TIMER);
    EXPECT_EQ(triggers[1]->Get_Kind(), Internal_Trigger_Kind::COLLISION);
  }
  // Hold declares no triggers, so the call has to empty the vector that Walk left filled.
  Task("Hold").Create_Triggers(object, triggers);
  EXPECT_TRUE(triggers.empty());
}

}  // namespace

}  // namespace task_blueprint_test
