/*
 * Checks the link between a performer's task and its target from both ends. The tests build task
 * references over a small world of server objects, then ask the target side who acts on it, or
 * destroy the target and look at what the task still holds.
 */
#include "gameset/Task_Blueprint.h"
#include "objects/Task_Object_Reference.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <vector>

namespace task_object_reference_test {

namespace {

using Ids = std::vector<int32_t>;
using W = Finder_Test_World;

class Task_Object_Reference_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // blueprints without a null check.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Finders.gsf"))) << Game_Set::Get_Load_Error();
    reap = Task_Blueprint::Registry.Find_By_Name("Reap");
    mend = Task_Blueprint::Registry.Find_By_Name("Mend");
    ASSERT_NE(reap, nullptr);
    ASSERT_NE(mend, nullptr);
  }

  const Task_Blueprint *reap = nullptr;
  const Task_Blueprint *mend = nullptr;
  W world;
};

}  // namespace

TEST_F(Task_Object_Reference_Test, TheTargetKnowsThePerformersOfTheTasksOfEachCategory) {
  const Task_Object_Reference byA(reap, 0, &world.Server_Object(W::A), &world.Server_Object(W::D));
  const Task_Object_Reference byB(mend, 0, &world.Server_Object(W::B), &world.Server_Object(W::D));
  const Task_Object_Reference byE(reap, 1, &world.Server_Object(W::E), &world.Server_Object(W::D));
  EXPECT_EQ(byA.Task_Interface(), Task::TASK_OBJECT_REFERENCE_ID);
  EXPECT_EQ(byA.Get_Target(), &world.Server_Object(W::D));
  // B also targets D, but through Mend, so it is left out.
  EXPECT_EQ(world.Find(false, "Harvesters", W::D), (Ids{W::A, W::E}));
  EXPECT_EQ(world.Find(false, "Harvesters", W::A), Ids{});
}

TEST_F(Task_Object_Reference_Test, ATaskLetsGoOfATargetThatGoesAway) {
  auto target = std::make_unique<Test_Server_Object>(50);
  const Task_Object_Reference task(reap, 0, &world.Server_Object(W::A), target.get());
  EXPECT_EQ(target->Count_Back_References(Game_Set::Get_Current()->Get_Task_Category_Reason_Id(reap->Get_Category())),
            1);
  // The task outlives its target here, so its pointer must be cleared from the target's side.
  target.reset();
  EXPECT_EQ(task.Get_Target(), nullptr);
  EXPECT_EQ(Safe_Reference_Target::Refused_Release_Count(), 0);
}

}  // namespace task_object_reference_test
