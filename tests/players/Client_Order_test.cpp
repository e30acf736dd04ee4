/*
 * Checks how a client-side order builds its tasks from a blueprint, and what those tasks report
 * about waypoints, routes and progress. The fixture writes a small game set to a temporary folder,
 * mounts it, loads it and creates units and buildings from it. A test then builds an order for one
 * of these owners, adds points to its move tasks where it needs them, and asks the order or a task
 * for its answer. The answers depend on the owner: waypoints on where the unit stands, progress on
 * the items a building holds.
 */
#include "core/Game_file_manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "orders/Client_Order.h"
#include "players/Client_Object_Kinds.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace client_order_test {

namespace {

// An order with a task of every type, and forges whose items stand at the
// points of progress the tests read.
const char *const CLIENT_ORDER_GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Client Orders\"\n"
    "DECLARE_ITEM \"Hit Points Of Object Being Spawned\"\n"
    "DECLARE_ITEM \"Hit Point Capacity Of Object Being Spawned\"\n"
    "TASK \"Reach\"\n\tCLASS_TYPE OBJECT_REFERENCE\nEND_TASK\n"
    "TASK \"Move\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
    "TASK \"Face\"\n\tCLASS_TYPE FACE_TOWARDS\nEND_TASK\n"
    "TASK \"Make\"\n\tCLASS_TYPE SPAWN\nEND_TASK\n"
    "TASK \"Fly\"\n\tCLASS_TYPE MISSILE\nEND_TASK\n"
    "TASK \"Hone\"\n\tCLASS_TYPE UPGRADE\nEND_TASK\n"
    "ORDER \"Everything\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Reach\"\n\tUSE_TASK \"Move\"\n\tUSE_TASK \"Face\"\n"
    "\tUSE_TASK \"Make\"\n\tUSE_TASK \"Fly\"\n\tUSE_TASK \"Hone\"\nEND_ORDER\n"
    "ORDER \"Walk Turn Walk\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Move\"\n\tUSE_TASK \"Face\"\n\tUSE_TASK \"Move\"\nEND_ORDER\n"
    "ORDER \"Walk Then Train\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Move\"\n\tUSE_TASK \"Make\"\n\tUSE_TASK \"Move\"\n"
    "END_ORDER\n"
    "CHARACTER \"Walker\"\nEND_CHARACTER\n"
    "BUILDING \"Idle Forge\"\n\tSTARTS_WITH_ITEM \"Hit Point Capacity Of Object Being Spawned\" 40\nEND_BUILDING\n"
    "BUILDING \"Quarter Forge\"\n\tSTARTS_WITH_ITEM \"Hit Points Of Object Being Spawned\" 10\n"
    "\tSTARTS_WITH_ITEM \"Hit Point Capacity Of Object Being Spawned\" 40\nEND_BUILDING\n"
    "BUILDING \"Nearly Forge\"\n\tSTARTS_WITH_ITEM \"Hit Points Of Object Being Spawned\" 39.9\n"
    "\tSTARTS_WITH_ITEM \"Hit Point Capacity Of Object Being Spawned\" 40\nEND_BUILDING\n"
    "BUILDING \"Over Forge\"\n\tSTARTS_WITH_ITEM \"Hit Points Of Object Being Spawned\" 50\n"
    "\tSTARTS_WITH_ITEM \"Hit Point Capacity Of Object Being Spawned\" 40\nEND_BUILDING\n"
    "BUILDING \"Empty Forge\"\n\tSTARTS_WITH_ITEM \"Hit Points Of Object Being Spawned\" 5\nEND_BUILDING\n";

using Points = std::vector<Vec2<float>>;

class Client_Order_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Client_Orders.gsf", CLIENT_ORDER_GAME_SET);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Client_Orders.gsf"))
        << Game_Set::Get_Load_Error();
    Install_Client_Object_Kinds();
  }
  void TearDown() override {
    // Teardown undoes setup in reverse: first the objects made from blueprints, then the game set,
    // then the file manager it was loaded through.
    objects.clear();
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  // Blueprint picks the registry to search and Kind the client class expected from it. The checks
  // are EXPECT because gtest's ASSERT can't be used in a function that returns a value. Ids start
  // at 100 and grow with the list, so they stay distinct within a test.
  template <typename Kind, typename Blueprint>
  Kind &Make(const char *name) {
    const Blueprint *const blueprint = Blueprint::Registry.Find_By_Name(name);
    EXPECT_NE(blueprint, nullptr) << name;
    Client_Side_Object *const made =
        Game_Set::Get_Current()->Create_Client_Manifestation(blueprint->Get_Id(), 100 + objects.size());
    objects.emplace_back(made);
    auto *const kind = dynamic_cast<Kind *>(made);
    EXPECT_NE(kind, nullptr) << name;
    return *kind;
  }
  Client_Character &Walker_At(const float x, const float z) {
    Client_Character &walker = Make<Client_Character, Character_Blueprint>("Walker");
    walker.Set_Place({x, 0.0f, z});
    return walker;
  }
  static std::unique_ptr<Client_Order> Order_Of(const char *name, Client_Order_Processor &owner) {
    // The order gets a plain pointer to its owner. The owner sits in the fixture's list until
    // teardown, so it outlives an order held by the test body.
    auto order = std::make_unique<Client_Order>(Order_Blueprint::Registry.Find_By_Name(name), 1, &owner);
    order->Create_Tasks();
    return order;
  }
  static Client_Task_Move &Move(const Client_Order &order, const size_t index) {
    // The cast isn't checked, so the index must be that of a Move task: 0 or 2 in both walking
    // orders. An index past the end throws from at().
    return static_cast<Client_Task_Move &>(*order.Tasks().at(index));
  }

  Temp_Directory root;
  std::vector<std::unique_ptr<Client_Side_Object>> objects;
};

TEST_F(Client_Order_Test, EachTaskTypeGetsItsClientKindWithConsecutiveIds) {
  Client_Character &walker = Walker_At(0.0f, 0.0f);
  const std::unique_ptr<Client_Order> order = Order_Of("Everything", walker);
  struct Expected {
    const char *name;
    int32_t id;
  };
  // Follows the USE_TASK order of "Everything". Reach and Fly have no client class of their own
  // and come out as a plain Client_Task.
  const Expected expected[] = {
      {"Client_Task", Client_Task::CLIENT_TASK_ID},
      {"Client_Task_Move", Client_Task::CLIENT_TASK_MOVE_ID},
      {"Client_Task_Face_Towards", Client_Task::CLIENT_TASK_FACE_TOWARDS_ID},
      {"Client_Task_Spawn", Client_Task::CLIENT_TASK_SPAWN_ID},
      {"Client_Task", Client_Task::CLIENT_TASK_ID},
      {"Client_Task_Upgrade", Client_Task::CLIENT_TASK_UPGRADE_ID},
  };
  ASSERT_EQ(order->Tasks().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    Client_Task &task = *order->Tasks()[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(task.Get_Kind_Name(), expected[i].name);
    EXPECT_EQ(task.Id(), i);
    void *part = nullptr;
    EXPECT_TRUE(task.Query_Interface(expected[i].id, &part));
    EXPECT_TRUE(task.Query_Interface(Client_Task::CLIENT_TASK_ID, &part));
    // Only the Make task may answer to the spawn interface, which shows that a task doesn't claim
    // an interface of another kind.
    EXPECT_EQ(task.Query_Interface(Client_Task::CLIENT_TASK_SPAWN_ID, &part),
              expected[i].id == Client_Task::CLIENT_TASK_SPAWN_ID);
  }
  EXPECT_EQ(order->Find_Task_By_Id(3), order->Tasks()[3].get());
  // The six tasks have ids 0 to 5, so 6 is the first id that finds nothing.
  EXPECT_EQ(order->Find_Task_By_Id(6), nullptr);
  EXPECT_EQ(order->Get_First_Task(), order->Tasks()[0].get());

  order->Start();
  order->Cancel();
  EXPECT_EQ(order->State(), PROCESS_CANCELLED);
  EXPECT_EQ(order->Tasks().size(), std::size(expected));
}

TEST_F(Client_Order_Test, TheNextWaypointIsTheNearestOneTheUnitHasNotPassed) {
  // A point is passed once the unit stands beyond it on the leg leaving it.
  const Points route = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  struct Case {
    Vec2<float> at;
    size_t next;
  };
  // The unit at (5, 1) has gone beyond (0, 0) along the leg to (10, 0), so point 1 is next, and
  // its sideways offset of 1 makes no difference. At (12, 0) it is also beyond (10, 0) on the leg
  // to (20, 0), so point 2 is next, although point 1 is nearer.
  const Case cases[] = {
      {{-5, 0}, 0},  // behind the first point
      {{5, 1}, 1},   // on the first leg
      {{12, 0}, 2},  // just past the second point
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    Client_Character &walker = Walker_At(c.at.x, c.at.y);
    const std::unique_ptr<Client_Order> order = Order_Of("Walk Turn Walk", walker);
    for (const Vec2<float> &point : route) {
      Move(*order, 0).Add_Point(point);
    }
    ASSERT_NE(Move(*order, 0).Next_Waypoint(), nullptr);
    EXPECT_EQ(*Move(*order, 0).Next_Waypoint(), route[c.next]);
  }
  // A single point and a unit standing behind it: the first point.
  Client_Character &walker = Walker_At(-3.0f, 0.0f);
  const std::unique_ptr<Client_Order> order = Order_Of("Walk Turn Walk", walker);
  // A move without points has no waypoint, so callers must expect null.
  EXPECT_EQ(Move(*order, 0).Next_Waypoint(), nullptr);
  Move(*order, 0).Add_Point({4, 4});
  EXPECT_EQ(*Move(*order, 0).Next_Waypoint(), (Vec2<float>{4, 4}));
}

TEST_F(Client_Order_Test, TheRouteRunsFromTheNextWaypointThroughMovesAndStopsAtOtherWork) {
  Client_Character &walker = Walker_At(5.0f, 0.0f);
  const std::unique_ptr<Client_Order> turning = Order_Of("Walk Turn Walk", walker);
  EXPECT_FALSE(turning->Has_Route_Points());
  for (const Vec2<float> &point : Points{{0, 0}, {10, 0}, {20, 0}}) {
    Move(*turning, 0).Add_Point(point);
  }
  Move(*turning, 2).Add_Point({20, 20});
  EXPECT_TRUE(turning->Has_Route_Points());
  Points route = {{-1, -1}};
  // With the unit at x = 5, the point (0, 0) is already passed and left out. The Face task between
  // the two moves adds nothing but doesn't end the route, so (20, 20) follows. Points are
  // appended, and the (-1, -1) put in beforehand stays in front.
  turning->Collect_Route(route);
  EXPECT_EQ(route, (Points{{-1, -1}, {10, 0}, {20, 0}, {20, 20}}));

  const std::unique_ptr<Client_Order> training = Order_Of("Walk Then Train", walker);
  Move(*training, 0).Add_Point({10, 0});
  Move(*training, 2).Add_Point({30, 30});
  route = {{-1, -1}};
  // Here a spawn task stands between the moves. The result is not the part of the route before it
  // but an empty list, and even the (-1, -1) already there is removed.
  training->Collect_Route(route);
  EXPECT_TRUE(route.empty());
}

TEST_F(Client_Order_Test, ProgressIsTheShareOfTheCapacityMadeNeverAboveAHundred) {
  struct Case {
    const char *forge;
    int32_t percent;
  };
  // Percent is hit points made over capacity. Quarter is 10 / 40 = 25, Nearly is 39.9 / 40 = 99.75
  // and is cut to 99, so 100 isn't shown too early, and Over is 50 / 40 = 125, held at 100. Idle
  // has a capacity but no hit points and gives 0. Empty has no capacity to divide by and counts as
  // 100.
  const Case cases[] = {
      {"Idle Forge", 0}, {"Quarter Forge", 25}, {"Nearly Forge", 99}, {"Over Forge", 100}, {"Empty Forge", 100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.forge);
    Client_Building &forge = Make<Client_Building, Building_Blueprint>(c.forge);
    const std::unique_ptr<Client_Order> order = Order_Of("Everything", forge);
    EXPECT_EQ(order->Tasks()[3]->Get_Progress_Percent(), c.percent);
    EXPECT_EQ(order->Tasks()[5]->Get_Progress_Percent(), c.percent);
    // A move has no progress to show and says so with -1, which can't be mistaken for 0 percent.
    EXPECT_EQ(order->Tasks()[1]->Get_Progress_Percent(), -1);
  }
}

}  // namespace

}  // namespace client_order_test
