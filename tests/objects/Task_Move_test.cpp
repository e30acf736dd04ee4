/*
 * Checks the life of a move task: starting, taking waypoints, answering route results, being
 * suspended, blocked, saved and loaded. A walker that accepts all ground stands in for a unit; it
 * carries out a route by taking all its commands at once, so no time passes and its position
 * changes only when a test sets it. The tests then play the walker's part by reporting arrival or
 * a blocked path. Probes appended to the blueprint's sequences write to a log, which shows what
 * ran and in which order.
 */
#include "objects/Task_Move.h"

#include "clientserver/Server.h"
#include "core/Game_file_manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Path_Sequencer.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Order.h"
#include "orders/Terrain_Region_Map.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Memory_File.h"
#include "tests/objects/Processor_Save_Text.h"
#include "tests/core/Temp_Directory.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace task_move_test {

namespace {

using Points = std::vector<Vec2<float>>;

// The smallest set that allows a move: one order using one task, both of class type MOVE, and a
// player.
const char *const MOVE_GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Moves\"\n"
    "ORDER \"Command Move\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Move\"\nEND_ORDER\n"
    "TASK \"Move\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
    "PLAYER \"Human\"\nEND_PLAYER\n";

// Forty tiles by four: room for points further apart than a direct walk
// may go.
const std::vector<std::string> FIELD = {
    "........................................",
    "........................................",
    "........................................",
    "........................................",
};

// An action that calls a function, so a test can see when a sequence runs.
class Probe_Action : public Action_Blueprint {
 public:
  explicit Probe_Action(std::function<void()> run) : run(std::move(run)) {}
  void Execute(Server_Side_Object *) override { run(); }

 private:
  std::function<void()> run;
};

// A body that walks anywhere: the direct attempt first, then the search, as
// characters do. It takes every command of a route at once and remembers
// where each began.
class Walker : public Server_Order_Processor, public Server_Movable {
 public:
  Walker(const int32_t networkId, const Vec2<float> &at)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Server_Order_Processor(networkId, nullptr),
        position{at.x, 0.0f, at.y} {}

  // The cast to Server_Movable matters: the caller gets a bare void pointer, and with several
  // bases that part need not lie at the object's own address.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_MOVABLE_ID) {
      *part = static_cast<Server_Movable *>(this);
      return true;
    }
    return Server_Order_Processor::Query_Interface(interfaceId, part);
  }
  bool Test_Tile_At_With_Info(const Landscape_Tile &, float &, int32_t &, int32_t, int32_t) override { return true; }
  bool Test_Tile_With_Info(const Landscape_Tile &, float &, int32_t &) override { return true; }
  bool Can_Traverse_Tile_At(const Landscape_Tile &, int32_t, int32_t) override { return true; }
  bool Can_Traverse_Tile(const Landscape_Tile &) override { return true; }
  bool Can_Traverse_Terrain(const Landscape_Tile &) override { return true; }
  float Get_Radius() override { return 1.0f; }
  const Vec3<float> *Get_Position() override { return &position; }
  // The counter belongs to the caller and chooses the attempt: 0 asks for a direct walk, 1 for a
  // search, and from 2 on it gives up by returning false.
  bool Retry_Route(int32_t *counter) override {
    const int32_t attempt = (*counter)++;
    if (attempt > 1) {
      return false;
    }
    Set_Searched(attempt == 1);
    Request_Path();
    return true;
  }
  // Notes the starting point before the commands are taken, because the loop empties the list that
  // holds it.
  bool Begin_Route() override {
    starts.push_back(Commands().front().from);
    Move_Command command;
    while (Next_Move_Command(command)) {
    }
    return true;
  }
  // Counts stops without moving the body, so a test can tell a single stop from repeated ones.
  void Stop_At(float) override { ++stops; }

  Vec3<float> position;
  Points starts;
  int32_t stops = 0;
};


class Task_Move_Test : public ::testing::Test {
 protected:
  // The region map is built from the landscape after the game set has loaded; TearDown undoes both
  // in reverse.
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Moves.gsf", MOVE_GAME_SET);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Moves.gsf")) << Game_Set::Get_Load_Error();
    Terrain_Region_Map::Instance().Build(landscape);
  }
  // The order goes first, since it points at the walker. The walker is a member and outlives this
  // function, so its requests have to be taken out of the shared queue by hand, or they would
  // reach into the next test.
  void TearDown() override {
    order.reset();
    Path_Request_Queue::Instance().Cancel_Requests_Of(walker);
    Terrain_Region_Map::Instance().Clear();
    Server_Landscape::Set_Current(nullptr);
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  // The landscape's z becomes y on the flat map. Tiles are 5 units wide, so column 12, row 2 has
  // its centre at (62.5, 12.5).
  static Vec2<float> Centre(const int32_t column, const int32_t row) {
    const Vec3<float> centre = Drawn_Landscape::Centre(column, row);
    return {centre.x, centre.z};
  }
  static Task_Blueprint &Move_Blueprint() { return *Task_Blueprint::Registry.Find_By_Name("Move"); }

  // A "Command Move" to the point, its task made but not started.
  Task_Move &New_Move(const Vec2<float> &to, const Vec2<float> &face = {0.0f, 0.0f}) {
    order = std::make_unique<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Command Move"), 3, &walker);
    Order_Parameters parameters;
    parameters.destination = to;
    parameters.positionToFace = face;
    // Creating the tasks fills the path sequencer but walks nowhere, which lets tests add points
    // or call the task before the start.
    EXPECT_TRUE(order->Create_Tasks(parameters));
    return static_cast<Task_Move &>(*order->Tasks().front());
  }
  const Points &Destinations() const { return order->Get_Path_Sequencer()->Destinations(); }
  // The probe is added to the blueprint, not to one task, so it also fires for later tasks of that
  // blueprint until the game set is unloaded. It keeps the bare name pointer, which is fine for
  // string literals.
  void Note(const Task_Sequence which, const char *name) {
    Move_Blueprint().Get_Sequence(which).Append(std::make_unique<Probe_Action>([this, name] { log.push_back(name); }));
  }

  // The server takes a reference to the world, so the world is declared ahead of it and is
  // destroyed after it.
  Temp_Directory root;
  Recording_Server_World world;
  Server server{world};
  Drawn_Landscape landscape{FIELD, {}};
  Walker walker{5, Centre(1, 1)};
  std::unique_ptr<Server_Order> order;
  std::vector<std::string> log;
};

TEST_F(Task_Move_Test, AShortMoveWalksStraightAwayAndArrivalEndsTheTask) {
  Note(Task_Sequence::START, "start");
  Note(Task_Sequence::FIRST_CYCLIC_TASK, "first cycle");
  Note(Task_Sequence::MOVEMENT_STARTED, "movement started");
  Note(Task_Sequence::MOVEMENT_COMPLETED, "movement completed");
  Task_Move &task = New_Move(Centre(10, 2));
  order->Start();
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
  EXPECT_EQ(walker.Instructor(), &task);
  EXPECT_EQ(walker.starts, Points{Centre(1, 1)});
  // The direct walk tells no end point: the last destination stands.
  EXPECT_EQ(Destinations(), Points{Centre(10, 2)});
  // An exact comparison: it also shows that FIRST_EXECUTION has been cleared.
  EXPECT_EQ(task.Flags(), Task_Move::LAST_DESTINATION_VALID);
  // The walk begins while the task is still starting, which is why "movement started" comes before
  // "start".
  EXPECT_EQ(log, (std::vector<std::string>{"movement started", "start", "first cycle"}));

  // Arrival ends the task at once, but the order learns of it only at its next update, which
  // returns false.
  walker.Notify_Instructor_Completed(4.0f);
  EXPECT_EQ(task.State(), PROCESS_TERMINATED);
  EXPECT_EQ(log.back(), "movement completed");
  EXPECT_FALSE(order->Update());
  EXPECT_EQ(order->State(), PROCESS_TERMINATED);
  // The order's points go with it.
  EXPECT_EQ(order->Get_Path_Sequencer(), nullptr);
}

// With the goal under the walker's feet no route is asked for, and the task ends inside Start. The
// start sequence must stay silent, since it belongs to a task that goes on.
TEST_F(Task_Move_Test, AMoveToWhereThePerformerStandsEndsAtOnce) {
  Note(Task_Sequence::START, "start");
  Task_Move &task = New_Move(Centre(1, 1));
  order->Start();
  EXPECT_EQ(task.State(), PROCESS_TERMINATED);
  // Nothing runs for a task that has already ended.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(walker.Instructor(), nullptr);
}

TEST_F(Task_Move_Test, WaypointsJoinBeforeTheStartAndWhileTheSearchIsQueuedButNotLater) {
  Task_Move &task = New_Move(Centre(35, 1));
  EXPECT_TRUE(order->Add_Waypoint(Centre(38, 3).x, Centre(38, 3).y));
  EXPECT_EQ(Destinations(), (Points{Centre(35, 1), Centre(38, 3)}));
  EXPECT_EQ(walker.Instructor(), nullptr);

  // Too far for a direct walk: the route waits for the path finder.
  order->Start();
  ASSERT_TRUE(walker.Request_Pending());
  // A point added while the request is queued makes a new request through all points, still
  // beginning where the walker stands.
  EXPECT_TRUE(task.Add_Waypoint(Centre(30, 0), false));
  EXPECT_EQ(Destinations(), (Points{Centre(35, 1), Centre(38, 3), Centre(30, 0)}));
  ASSERT_TRUE(walker.Request_Pending());
  EXPECT_EQ(walker.Destination_Points(), (Points{Centre(1, 1), Centre(35, 1), Centre(38, 3), Centre(30, 0)}));

  // One run may not finish the search, so the queue is run until the request has been answered.
  while (walker.Request_Pending()) {
    Path_Request_Queue::Instance().Run(60000);
  }
  ASSERT_EQ(task.State(), PROCESS_ACTIVE);
  // Once the route is found, new points are refused both by the task and through the order.
  EXPECT_FALSE(task.Add_Waypoint(Centre(20, 2), false));
  EXPECT_FALSE(order->Add_Waypoint(Centre(20, 2).x, Centre(20, 2).y));
  // A search through listed points ends at the last of them, and that is
  // where the task now goes.
  EXPECT_EQ(Destinations().size(), 1u);
  EXPECT_EQ(task.Flags() & Task_Move::LAST_DESTINATION_VALID, 0u);
}

// Calls Route_Result on tasks that were never started, so each code is tested apart from the path
// finder. A result that keeps the walk replaces the destination with the end point, if there is
// one, and then clears LAST_DESTINATION_VALID, because the walk no longer leads to the ordered
// goal. Without an end point the goal and the flag stay.
TEST_F(Task_Move_Test, RouteResultsKeepTheWalkOrEndTheTask) {
  struct Case {
    const char *what;
    int32_t code;
    bool withEndPoint;
    bool ends;
    Points destinations;
    uint32_t lastDestinationValid;
  };
  const Vec2<float> end = Centre(9, 3);
  const Case cases[] = {
      {"found, ending short", Server_Movable::ROUTE_FOUND, true, false, {end}, 0},
      {"found, reaching the goal", Server_Movable::ROUTE_FOUND, false, false, {Centre(12, 2)},
       Task_Move::LAST_DESTINATION_VALID},
      {"no path, walking what there is", Server_Movable::ROUTE_NO_PATH, true, false, {end}, 0},
      {"walked directly", Server_Movable::ROUTE_WALKED_DIRECTLY, false, false, {Centre(12, 2)},
       Task_Move::LAST_DESTINATION_VALID},
      {"no route", Server_Movable::ROUTE_NONE, false, true, {Centre(12, 2)}, 0},
      {"cancelled", 10, false, true, {Centre(12, 2)}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Task_Move &task = New_Move(Centre(12, 2));
    // An exit point is planted to show who drops it: a walk that goes on has taken it over, while
    // a task that ends leaves it in place.
    order->Ensure_Path_Sequencer().Add_Exit_Point(Centre(2, 2));
    task.Route_Result(c.code, c.withEndPoint ? &end : nullptr);
    EXPECT_EQ(task.Is_Finished(), c.ends);
    EXPECT_EQ(Destinations(), c.destinations);
    EXPECT_EQ(order->Get_Path_Sequencer()->Exit_Points_Empty(), !c.ends);
    EXPECT_EQ(task.Flags() & Task_Move::LAST_DESTINATION_VALID, c.lastDestinationValid);
  }
}

TEST_F(Task_Move_Test, ResumingWalksOnFromWhereThePerformerStopped) {
  Task_Move &task = New_Move(Centre(12, 2));
  order->Start();
  order->Suspend();
  EXPECT_EQ(task.State(), PROCESS_SUSPENDED);
  EXPECT_EQ(walker.Instructor(), nullptr);
  EXPECT_EQ(walker.stops, 1);
  // Moved while suspended, so the second start shows that resuming plans from the present position
  // and not from the old route.
  walker.position = {Centre(5, 2).x, 0.0f, Centre(5, 2).y};
  order->Resume();
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
  EXPECT_EQ(walker.Instructor(), &task);
  EXPECT_EQ(walker.starts, (Points{Centre(1, 1), Centre(5, 2)}));
  EXPECT_EQ(walker.Destination_Points().back(), Centre(12, 2));
}

TEST_F(Task_Move_Test, ABlockedPathIsWalkedAgainFromHere) {
  Task_Move &task = New_Move(Centre(12, 2));
  order->Start();
  walker.position = {Centre(4, 0).x, 0.0f, Centre(4, 0).y};
  // The task itself asks for the new route: it stays active, keeps the walker, and begins at (4,
  // 0) with the same goal.
  task.Path_Blocked();
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
  EXPECT_EQ(walker.Instructor(), &task);
  EXPECT_EQ(walker.starts.back(), Centre(4, 0));
  EXPECT_EQ(walker.Destination_Points(), (Points{Centre(4, 0), Centre(12, 2)}));
}

// A performer that cannot walk either runs the blueprint's answer to a
// blocked path or gives up.
TEST_F(Task_Move_Test, ABlockedPathThatCannotBeWalkedAgainRunsItsSequenceOrEnds) {
  // The case without a sequence has to come first, because a noted probe stays on the blueprint
  // for the rest of the test.
  for (const bool withSequence : {false, true}) {
    SCOPED_TRACE(withSequence);
    if (withSequence) {
      Note(Task_Sequence::PATH_BLOCKED, "path blocked");
    }
    // A plain order processor offers no movable part, so no new walk can be tried.
    Server_Order_Processor statue(6, nullptr);
    Server_Order still(Order_Blueprint::Registry.Find_By_Name("Command Move"), 1, &statue);
    Order_Parameters parameters;
    parameters.destination = Centre(3, 3);
    ASSERT_TRUE(still.Create_Tasks(parameters));
    auto &task = static_cast<Task_Move &>(*still.Tasks().front());
    task.Path_Blocked();
    EXPECT_EQ(task.Is_Finished(), !withSequence);
    EXPECT_EQ(log.size(), withSequence ? 1u : 0u);
  }
}

TEST_F(Task_Move_Test, AWalkingMoveIsSavedAndWalksOnAfterLoading) {
  New_Move(Centre(12, 2), Centre(14, 0));
  // The queue shares ownership of its orders, so the order moves from the fixture into a shared
  // pointer.
  std::shared_ptr<Server_Order> walking = std::move(order);
  walker.Queue_Order(walking, 0);
  walker.Update_Orders();
  ASSERT_EQ(walker.Instructor(), static_cast<Task_Move *>(walking->Current_Task()));
  const std::string text = Saved(walker);
  // The goal is tile (12, 2), thus 12 * 5 + 2.5 = 62.5 and 2 * 5 + 2.5 = 12.5; the point to face
  // is tile (14, 0), thus 72.5 and 2.5.
  EXPECT_NE(text.find("            DESTINATION 62.5 12.5 \n"
                      "            FACE_TOWARDS 72.5 2.5 \n"
                      "            FIRST_EXECUTION 0 \n"
                      "            LAST_DESTINATION_VALID 1 \n"),
            std::string::npos)
      << text;

  // The same unit, loaded where the save left it a little further on.
  Walker loaded(7, Centre(6, 1));
  Load(text, loaded);
  ASSERT_EQ(loaded.Order_Count(), 1);
  const Server_Order &move = *loaded.Server_Order_At(0);
  ASSERT_EQ(move.State(), PROCESS_ACTIVE);
  const auto &task = static_cast<const Task_Move &>(*move.Current_Task());
  EXPECT_EQ(task.State(), PROCESS_ACTIVE);
  EXPECT_EQ(task.Position_To_Face(), Centre(14, 0));
  // A loaded task must count its start as done, or its start sequence would run a second time.
  EXPECT_TRUE(task.Start_Sequence_Executed());
  EXPECT_EQ(task.Flags() & Task_Move::FIRST_EXECUTION, 0u);
  EXPECT_EQ(move.Get_Path_Sequencer()->Destinations(), Points{Centre(12, 2)});
  EXPECT_EQ(loaded.Instructor(), &task);
  // The route is planned anew from where the loaded unit stands, (6, 1), and not from the saved
  // walker's (1, 1).
  EXPECT_EQ(loaded.Destination_Points(), (Points{Centre(6, 1), Centre(12, 2)}));
  // Both queues are emptied here, while the game set and the walkers their orders use still exist.
  loaded.Delete_All_Orders();
  walker.Delete_All_Orders();
}

}  // namespace

}  // namespace task_move_test
