#include "gameset/Task_Blueprint.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Movable_Instructor.h"
#include "orders/Task_Face_Towards.h"
#include "tests/objects/Order_Test_Fixture.h"

#include <memory>

namespace task_face_towards_route_test {

namespace {

// Holds the walker's route in the test's stead.
class Route_Holder : public Server_Movable_Instructor {
 public:
  void Route_Result(int32_t, const Vec2<float> *) override {}
  void Movement_Completed(Server_Movable *, float) override {}
  void Path_Blocked() override {}
};

using Task_Face_Towards_Route_Test = Order_Test;

// A plain walker cannot turn: a turn it is asked for ends the task, so the
// task still running shows the turn was skipped.
TEST_F(Task_Face_Towards_Route_Test, AWalkerOnARouteIsNotTurnedAndIsStoppedWhenTheTaskEnds) {
  Waiting_Walker walker(5, peasant);
  Route_Holder holder;
  struct Case {
    bool walking;
    int32_t stateAfterUpdate;
  };
  for (const Case c : {Case{true, PROCESS_ACTIVE}, Case{false, PROCESS_TERMINATED}}) {
    SCOPED_TRACE(c.walking ? "walking" : "standing");
    if (c.walking) {
      walker.Move_To_Point(false, {30.0f, 30.0f}, &holder, 1.0f, false);
      ASSERT_EQ(walker.Instructor(), &holder);
    }
    Server_Order order(nullptr, 0, &walker);
    auto task = std::make_unique<Task_Face_Towards>(nullptr, 0);
    task->Attach(&order);
    Order_Parameters parameters;
    parameters.positionToFace = {50.0f, 50.0f};
    ASSERT_TRUE(task->Initialise(parameters));
    ASSERT_TRUE(task->Start());
    task->Update();
    EXPECT_EQ(task->State(), c.stateAfterUpdate);
    if (c.walking) {
      EXPECT_TRUE(task->Terminate());
      EXPECT_EQ(walker.Instructor(), nullptr) << "the walk was stopped";
    }
  }
}

}  // namespace

}  // namespace task_face_towards_route_test
