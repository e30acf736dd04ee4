/*
 * Drives a Path_Request_Queue over small maps drawn as text and checks results, paths and budget
 * use. Draw builds the landscape and its region map, Aim fills a mover's route and submits it, and
 * queue.Run then searches within a budget; the result code lands in the mover's results and the
 * tiles in its route. Draw must come before Aim in the tests that search, and results pile up
 * until a test clears them. A second fixture loads task blueprints to check what submission reads
 * from an object's current task, without running a search.
 */
#include "orders/Path_Request_Queue.h"

#include "gameset/Game_Set.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Movable_Route.h"
#include "orders/Path_Search_Pools.h"
#include "orders/Server_Order.h"
#include "orders/Task.h"
#include "orders/Terrain_Region_Map.h"
#include "orders/Tile_Search_Node.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/orders/Path_Test_Mover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace path_request_queue_test {

namespace {

using Tiles = std::vector<std::pair<int32_t, int32_t>>;

// Grass, a dirt band, grass: three regions between S and G.
const std::vector<std::string> BAND = {
    "S..::...",
    "...::..G",
};

class Path_Request_Test : public ::testing::Test {
 protected:
  void TearDown() override {
    // Routes give their nodes back through the map's index grids.
    first.route.Reset();
    second.route.Reset();
    // The region map and the current landscape are global, while the landscape object belongs to
    // the fixture, so both are detached before it is destroyed.
    Terrain_Region_Map::Instance().Clear();
    Server_Landscape::Set_Current(nullptr);
  }

  void Draw(const std::vector<std::string> &lines) {
    landscape = std::make_unique<Drawn_Landscape>(lines, terrains);
    Terrain_Region_Map::Instance().Build(*landscape);
  }
  static Vec2<float> Centre(const int32_t column, const int32_t row) {
    // The ground plane is x and z; the Vec2 carries z in its y, and Aim puts it back into z.
    const Vec3<float> centre = Drawn_Landscape::Centre(column, row);
    return {centre.x, centre.z};
  }
  Vec2<float> Start() const { return Centre(landscape->startColumn, landscape->startRow); }
  Vec2<float> Goal() const { return Centre(landscape->goalColumn, landscape->goalRow); }
  void Aim(Path_Test_Mover &mover, const Vec2<float> &start, const Vec2<float> &goal,
           const std::vector<Vec2<float>> &between = {}) {
    // Submitting does no searching: a result appears only after a run. When between holds points,
    // submission replaces the destination set here with the first of them, so goal is then
    // ignored.
    mover.route.startPoint = start;
    mover.route.destination = {goal.x, 0.0f, goal.y};
    mover.route.destinations = between;
    queue.Submit(mover, 1, mover.route, {0.0f, 0.0f});
  }
  // Runs until the mover has its result; the number of runs it took.
  int32_t Run_Until_Result(Path_Test_Mover &mover, const int32_t budget) {
    int32_t runs = 0;
    // Ends at once with 0 runs if an old result is still there, so clear the results before reuse.
    // The cap keeps a search that does not end from hanging the test.
    while (mover.results.empty() && runs < 10000) {
      queue.Run(budget);
      ++runs;
    }
    return runs;
  }
  static Tiles Path(const std::list<Tile_Search_Node> &entries) {
    Tiles tiles;
    for (const Tile_Search_Node &entry : entries) {
      tiles.emplace_back(entry.column, entry.row);
    }
    return tiles;
  }
  // Every step of the path goes to one of the eight neighbours or stays.
  static bool Connected(const Tiles &tiles) {
    // An empty or one-tile path passes as connected, so the tests check for emptiness separately.
    for (size_t index = 1; index < tiles.size(); ++index) {
      if (std::abs(tiles[index].first - tiles[index - 1].first) > 1 ||
          std::abs(tiles[index].second - tiles[index - 1].second) > 1) {
        return false;
      }
    }
    return true;
  }

  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  Drawn_Terrains terrains{&grass, &dirt, &rock, &water, &shallow};
  std::unique_ptr<Drawn_Landscape> landscape;
  Path_Request_Queue queue;
  Path_Test_Mover first{&rock};
  Path_Test_Mover second{&rock};
};

TEST_F(Path_Request_Test, ARequestPlansOverRegionsAndLeavesTheTilesAndCornersFound) {
  Draw(BAND);
  Aim(first, Start(), Goal());
  EXPECT_EQ(queue.Queued(), 1u);
  queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
  // Here 8 comes with a path that was found; the out-of-box test below gets 6 for a request that
  // ends with no path. Comparing the whole vector also shows that the request gave just one
  // result.
  EXPECT_EQ(first.results, std::vector<int32_t>{8});
  EXPECT_EQ(queue.Queued(), 0u);
  // One leg for each region crossed: grass, dirt and grass again.
  EXPECT_EQ(first.route.legs.size(), 3u);
  const Tiles path = Path(first.route.tilePath);
  ASSERT_FALSE(path.empty());
  // Rows count upwards from the last drawn line, so S in the first of two lines is (0, 1) and G in
  // the last is (7, 0).
  EXPECT_EQ(path.front(), std::make_pair(0, 1));
  EXPECT_EQ(path.back(), std::make_pair(7, 0));
  EXPECT_TRUE(Connected(path));
  // Legs join on one tile, never on two copies of it.
  for (size_t index = 1; index < path.size(); ++index) {
    EXPECT_NE(path[index], path[index - 1]);
  }
  const Tiles corners = Path(first.route.corners);
  ASSERT_GE(corners.size(), 2u);
  EXPECT_EQ(corners.front(), path.front());
  EXPECT_EQ(corners.back(), path.back());
  EXPECT_EQ(first.route.destinationCheck, 1);
  // Tile search nodes are back in the pool once the result is given.
  EXPECT_TRUE(first.route.openHeap.empty());
  EXPECT_TRUE(first.route.closedList.empty());
}

TEST_F(Path_Request_Test, ADestinationInTheStartsRegionIsOneTileSearchLimitedByTheRegionsSize) {
  Draw({
      "S..#",
      "...G",
  });
  Aim(first, Start(), Goal());
  queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
  EXPECT_EQ(first.results, std::vector<int32_t>{8});
  EXPECT_TRUE(first.route.legs.empty());
  // Three open tiles in the upper line and four in the lower make 7; the rock tile is not counted.
  EXPECT_EQ(first.route.nodeLimit, 7u);
  EXPECT_EQ(Path(first.route.tilePath).back(), std::make_pair(3, 0));

  // A start on the goal's own tile adds no tiles.
  Aim(first, Goal(), {Goal().x + 1.0f, Goal().y - 1.0f});
  queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
  EXPECT_EQ(first.results, (std::vector<int32_t>{8, 8}));
  EXPECT_TRUE(first.route.tilePath.empty());
}

TEST_F(Path_Request_Test, TheSamePathIsFoundWhateverTheBudget) {
  Draw(BAND);
  Aim(first, Start(), Goal());
  EXPECT_EQ(Run_Until_Result(first, Path_Request_Queue::DEFAULT_BUDGET), 1);
  const Tiles reference = Path(first.route.tilePath);
  // A budget of 0 still gets some work done per run, because the budget is compared before a
  // node's work is counted; otherwise the loop would stop at its cap without a result.
  for (const int32_t budget : {0, 1, 3, 7}) {
    SCOPED_TRACE(budget);
    first.results.clear();
    Aim(first, Start(), Goal());
    EXPECT_GT(Run_Until_Result(first, budget), 1);
    EXPECT_EQ(first.results, std::vector<int32_t>{8});
    EXPECT_EQ(Path(first.route.tilePath), reference);
  }
}

// The counter is compared before a node's work is counted, so a run ends
// at most one node's work past its budget.
TEST_F(Path_Request_Test, TheBudgetGoesToTheFrontRequestFirst) {
  Draw(BAND);
  Aim(first, Start(), Goal());
  Aim(second, Start(), Goal());
  const int32_t budget = 5;
  const int32_t used = queue.Run(budget);
  // With a budget of 5 a node may still be started at a count of 5, and it adds at most 9, so the
  // run uses 6 to 14.
  EXPECT_GT(used, budget);
  EXPECT_LE(used, budget + 9);
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(second.route.startRegionId, -1);
  // The run that finishes the first request leaves the rest to the second.
  for (queue.Run(budget); first.results.empty(); queue.Run(budget)) {
    EXPECT_EQ(second.route.startRegionId, -1);
  }
  EXPECT_TRUE(second.results.empty());
  Run_Until_Result(second, budget);
  EXPECT_EQ(second.results, std::vector<int32_t>{8});
  EXPECT_EQ(Path(second.route.tilePath), Path(first.route.tilePath));
}

TEST_F(Path_Request_Test, ACancelledRequestIsDroppedWithoutAResultAndTheRunGoesOn) {
  Draw(BAND);
  Aim(first, Start(), Goal());
  Aim(second, Start(), Goal());
  queue.Cancel_Requests_Of(first);
  // Cancelling only detaches the requester. The request keeps its place, so the count stays at 2
  // until a run reaches and drops it.
  EXPECT_EQ(first.route.requester, nullptr);
  EXPECT_EQ(queue.Queued(), 2u);
  EXPECT_EQ(queue.Submitted(), 2);
  queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(second.results, std::vector<int32_t>{8});
  EXPECT_EQ(queue.Queued(), 0u);
}

// A requester's request leaves the queue by its result, by a cancel or by
// being dropped; a cancel later finds only what it has queued since.
TEST_F(Path_Request_Test, ACancelReachesOnlyTheRequestsStillQueuedForItsRequester) {
  Draw(BAND);
  Aim(first, Start(), Goal());
  Run_Until_Result(first, Path_Request_Queue::DEFAULT_BUDGET);
  Aim(second, Start(), Goal());
  // The first mover has nothing queued by now. A link left from its finished request could make
  // this cancel hit the second mover's request instead.
  queue.Cancel_Requests_Of(first);
  EXPECT_EQ(second.route.requester, &second);
  Aim(first, Start(), Goal());
  queue.Cancel_Requests_Of(second);
  queue.Cancel_Requests_Of(second);
  EXPECT_EQ(second.route.requester, nullptr);
  queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
  EXPECT_EQ(first.results, (std::vector<int32_t>{8, 8}));
  EXPECT_TRUE(second.results.empty());
  EXPECT_EQ(queue.Queued(), 0u);
  Aim(second, Start(), Goal());
  queue.Cancel_Requests_Of(second);
  queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
  EXPECT_TRUE(second.results.empty());
  EXPECT_EQ(queue.Queued(), 0u);
}

// The middle point lies inside a ring of rock: its search ends on the
// nearest tile outside the ring, and the last point is searched from there.
TEST_F(Path_Request_Test, ListedPointsAreSearchedInOrderEachFromWhereTheLastEnded) {
  Draw({
      ".......",
      ".###...",
      ".#.#...",
      ".###...",
      "S.....G",
  });
  const Vec2<float> inside = Centre(2, 2);
  Aim(first, Start(), {100.0f, 100.0f}, {inside, Goal()});
  EXPECT_EQ(first.route.destination.x, inside.x);
  queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
  EXPECT_EQ(first.results, std::vector<int32_t>{8});
  EXPECT_EQ(first.route.destination.x, Goal().x);
  EXPECT_EQ(first.route.destination.z, Goal().y);
  EXPECT_EQ(first.route.destinationCheck, 0);
  const Tiles path = Path(first.route.tilePath);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), std::make_pair(0, 0));
  EXPECT_EQ(path.back(), std::make_pair(6, 0));
  EXPECT_TRUE(Connected(path));
  // The tile that ends the first point's path begins the second's.
  size_t junction = 0;
  // Unlike the legs between regions, listed points leave the shared tile in the path twice. That
  // repeat marks the junction; 0 means none was found, as index 0 has no tile before it.
  for (size_t index = 1; index < path.size(); ++index) {
    if (path[index] == path[index - 1]) {
      junction = index;
    }
  }
  ASSERT_NE(junction, 0u);
  // The ring lies one tile away from (2, 2) on all sides, so the nearest tile outside it is two
  // away, counting the larger of the column and row distances.
  EXPECT_EQ(std::max(std::abs(path[junction].first - 2), std::abs(path[junction].second - 2)), 2);
  EXPECT_FALSE(first.route.corners.empty());
}

// A request that cannot be searched still gets its answer, on the next run,
// like any search that found nothing.
TEST_F(Path_Request_Test, RequestsOutsideThePlayableBoxEndWithNoPathOnTheNextRun) {
  Draw({"....", "...."});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2<float> start;
    Vec2<float> goal;
    int32_t code;
  };
  // Four by two tiles of 5 units give a box from 0 to 20 in x and 0 to 10 in z. The lower edges
  // belong to it and the upper ones do not: 0 and 19.99 pass, -0.01 and 20 fail. An ordered
  // comparison with NaN is false, so a check for being outside, such as x < 0 or x >= 20, would
  // let it through.
  const Case cases[] = {
      {{0.0f, 0.0f}, {17.5f, 2.5f}, 8},    {{-0.01f, 2.5f}, {17.5f, 2.5f}, 6}, {{2.5f, -0.01f}, {17.5f, 2.5f}, 6},
      {{2.5f, 2.5f}, {19.99f, 9.99f}, 8},  {{2.5f, 2.5f}, {20.0f, 2.5f}, 6},   {{2.5f, 2.5f}, {2.5f, 10.0f}, 6},
      {{nan, 2.5f}, {17.5f, 2.5f}, 6},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(testing::Message() << entry.start.x << ", " << entry.start.y << " to " << entry.goal.x << ", "
                                    << entry.goal.y);
    first.results.clear();
    Aim(first, entry.start, entry.goal);
    EXPECT_EQ(queue.Queued(), 1u);
    EXPECT_TRUE(first.results.empty());
    const int32_t used = queue.Run(Path_Request_Queue::DEFAULT_BUDGET);
    EXPECT_EQ(first.results, std::vector<int32_t>{entry.code});
    EXPECT_EQ(queue.Queued(), 0u);
    if (entry.code == 6) {
      // A refused request costs nothing of the budget.
      EXPECT_EQ(used, 0);
      EXPECT_EQ(first.route.destinationCheck, 0);
    }
  }
}

TEST_F(Path_Request_Test, PoolsGrowByTwoHundredAndHandBackRecordsAsNew) {
  Path_Search_Pools pools;
  EXPECT_EQ(pools.Requests().Made(), 200u);
  std::vector<Path_Request *> taken;
  for (int32_t index = 0; index < 200; ++index) {
    taken.push_back(pools.Take_Request());
  }
  EXPECT_EQ(pools.Requests().Made(), 200u);
  EXPECT_EQ(pools.Requests().Free(), 0u);
  taken.push_back(pools.Take_Request());
  EXPECT_EQ(pools.Requests().Made(), 400u);
  // The 201st request brings in 200 more and takes one of them.
  EXPECT_EQ(pools.Requests().Free(), 199u);

  Tile_Search_Node *const node = pools.Take_Tile_Node();
  node->g = 3.0f;
  node->successorCount = 2;
  pools.Return_Tile_Node(node);
  // The node just returned is the next one handed out, with its fields reset although they were
  // changed above.
  EXPECT_EQ(pools.Take_Tile_Node(), node);
  EXPECT_EQ(node->g, 0.0f);
  EXPECT_EQ(node->successorCount, 0u);
  EXPECT_EQ(pools.Tile_Nodes_Made(), 200u);
  for (Path_Request *const request : taken) {
    pools.Return_Request(request);
  }
  // The 199 still free plus the 201 returned.
  EXPECT_EQ(pools.Requests().Free(), 400u);
}

}  // namespace

namespace {

// An object with an order queue, standing behind a mover.
class Queue_Object : public Server_Order_Processor {
 public:
  explicit Queue_Object(const int32_t networkId)
      : Server_Persistent(networkId), Server_Manifestation(networkId, nullptr), Server_Order_Processor(networkId, nullptr) {}
};

// A player's command cannot wait behind every other search, but the front
// request may be half-way through its own.
TEST_F(Path_Request_Test, ARequestForAPlayersCommandIsQueuedSecond) {
  Draw(BAND);
  Queue_Object commanded(40);
  auto order = std::make_shared<Server_Order>(nullptr, 1, &commanded);
  order->Order::Start();
  order->Set_Flag(Order::FLAG_ISSUED_BY_COMMAND, true);
  ASSERT_TRUE(commanded.Order_Processor::Add_Order(order, Order_Processor::MODE_APPEND));
  Path_Test_Mover third(&rock);
  // Submission reads the command flag from the current order of this object; the other two movers
  // are given no object here and get priority 0.
  third.object = &commanded;

  Aim(first, Start(), Goal());
  Aim(second, Start(), Goal());
  Aim(third, Start(), Goal());
  EXPECT_EQ(third.route.priority, 1);
  EXPECT_EQ(second.route.priority, 0);
  std::vector<const Path_Test_Mover *> finished;
  while (finished.size() < 3) {
    // A budget of 1 lets the requests finish in different runs. Were they all done in one run, the
    // loop below would list them in its own order, whatever the queue did.
    queue.Run(1);
    for (const Path_Test_Mover *mover : {&first, &second, &third}) {
      if (!mover->results.empty() && std::find(finished.begin(), finished.end(), mover) == finished.end()) {
        finished.push_back(mover);
      }
    }
  }
  EXPECT_EQ(finished, (std::vector<const Path_Test_Mover *>{&first, &third, &second}));
}

}  // namespace

namespace {

// A task of the game set's kind answering as a plain task or as one that
// references an object.
class Context_Task : public Task {
 public:
  Context_Task(const Task_Blueprint *blueprint, const int32_t interface) : Task(blueprint, 0), interface(interface) {}
  int32_t Task_Interface() const override { return interface; }
  const char *Get_Kind_Name() const override { return "Context"; }

 private:
  int32_t interface;
};

class Path_Request_Context_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Tasks.gsf", R"(VERSION 3.1
TASK "Charge"
	CLASS_TYPE ATTACK
	PROXIMITY_REQUIREMENT CONSTANT 12.7
END_TASK
TASK "Reach Far"
	CLASS_TYPE ATTACK
	PROXIMITY_REQUIREMENT CONSTANT 2147483520
END_TASK
TASK "Reach Too Far"
	CLASS_TYPE ATTACK
	PROXIMITY_REQUIREMENT CONSTANT 2147483648
END_TASK
TASK "Wade"
	CLASS_TYPE MOVE
	PATHFIND_TO_SHORE
END_TASK
)");
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Tasks.gsf"))) << Game_Set::Get_Load_Error();
  }
};

// What the object's current task asks of the search is read at submission.
TEST_F(Path_Request_Context_Test, TheCurrentTaskSetsTheApproachAndTheShore) {
  struct Case {
    const char *task;
    int32_t interface;
    uint8_t inRange;
    int32_t approach;
    uint8_t shore;
  };
  // 12.7 is cut to 12, and without the object reference the approach falls back to 1. 2147483520
  // is the largest float below 2^31 and fits an int32_t; 2^31 itself does not, so the expected
  // value is the maximum, as C++ leaves such a conversion undefined. Wade has no proximity
  // requirement: its approach is 1 and it sets the shore instead.
  const Case cases[] = {
      {"Charge", Task::TASK_OBJECT_REFERENCE_ID, 1, 12, 0},
      {"Charge", 0, 1, 1, 0},
      {"Reach Far", Task::TASK_OBJECT_REFERENCE_ID, 1, 2147483520, 0},
      {"Reach Too Far", Task::TASK_OBJECT_REFERENCE_ID, 1, std::numeric_limits<int32_t>::max(), 0},
      {"Wade", Task::TASK_OBJECT_REFERENCE_ID, 0, 1, 1},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(testing::Message() << entry.task << " " << entry.interface);
    Queue_Object object(41);
    auto order = std::make_shared<Server_Order>(nullptr, 1, &object);
    order->Add_Task(std::make_unique<Context_Task>(Task_Blueprint::Registry.Find_By_Name(entry.task), entry.interface));
    order->Start();
    ASSERT_NE(order->Current_Task(), nullptr);
    ASSERT_TRUE(object.Order_Processor::Add_Order(order, Order_Processor::MODE_APPEND));
    Path_Test_Mover mover(nullptr);
    mover.object = &object;
    Path_Request_Queue queue;
    // No map is drawn and the queue is never run, as the fields checked below are filled in by
    // Submit.
    queue.Submit(mover, 1, mover.route, {0.0f, 0.0f});
    EXPECT_EQ(mover.route.stopInRange, entry.inRange);
    EXPECT_EQ(mover.route.preferInRange, entry.inRange);
    EXPECT_EQ(mover.route.approachDistance, entry.approach);
    EXPECT_EQ(mover.route.shore, entry.shore);
    // The order lacks the command flag, so having an object alone does not raise the priority.
    EXPECT_EQ(mover.route.priority, 0);
  }
}

}  // namespace

}  // namespace path_request_queue_test
