/*
 * Tests how a server movable turns a list of points into a walk, from Set_Route to the report its
 * instructor gets. A searched route waits in the path queue until a test runs it, while a direct
 * one is reported within the call. The fixture draws a map from rows of characters, and two
 * recording doubles keep what the movable plays and what it reports. The clock is set by hand, so
 * expected times are exact.
 */
#include "orders/Server_Movable.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Terrain_Blueprint.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Server_Movable_Instructor.h"
#include "orders/Terrain_Region_Map.h"
#include "players/Server_Level.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server_movable_test {

namespace {

struct Executed {
  Move_Command command;
  float start = 0.0f;
  float speed = 0.0f;
};

// A movable that walks grass and dirt tiles not marked blocked, plays its
// commands by recording them, and retries as a character does: directly,
// then with a search, then not at all.
class Walk_Test_Mover : public Server_Movable {
 public:
  explicit Walk_Test_Mover(const Terrain_Blueprint *rock) : rock(rock) {}

  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return Walkable(tile); }
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t, int32_t) override { return Walkable(tile); }
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &, int32_t &) override { return Walkable(tile); }
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &, int32_t &, int32_t, int32_t) override {
    return Walkable(tile);
  }
  // Looks at the ground alone: a grass tile marked blocked passes here and still fails Walkable,
  // because the blocked state is left to the tile tests above.
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override { return tile.groundTerrain != rock; }
  float Get_Radius() override { return 1.0f; }
  float Get_Ideal_Turn_Radius() override { return turnRadius; }
  float Get_Minimum_Turn_Radius() override { return turnRadius; }
  bool Has_Ideal_Turn_Radius() override { return turnRadius > 0.0f; }
  const Vec3<float> *Get_Position() override { return &position; }

  // Plays only the first command and leaves the rest in Commands(), as nothing here moves the
  // mover along. With no command it plays nothing and still returns true.
  bool Begin_Route() override {
    Move_Command first;
    if (Next_Move_Command(first)) {
      Execute_Move_Command(first, 0.0f, 0.0f);
    }
    return true;
  }
  bool Retry_Route(int32_t *counter) override {
    // The caller's counter is read before it is raised. Starting from 0, the calls see 0, 1 and 2:
    // the first requests a path with the searched flag off, the second with it on, and the third
    // returns false without a request.
    const int32_t attempt = (*counter)++;
    if (attempt > 1) {
      return false;
    }
    Set_Searched(attempt == 1);
    Request_Path();
    return true;
  }
  void Stop_At(const float time) override { stops.push_back(time); }
  bool Execute_Move_Command(const Move_Command &command, const float start, const float speed) override {
    executed.push_back({command, start, speed});
    if (onExecute) {
      onExecute();
    }
    return true;
  }

  bool Walkable(const Landscape_Tile &tile) const {
    return tile.pathfindingState != Landscape_Tile::BLOCKED && tile.groundTerrain != rock;
  }

  Vec3<float> position{2.5f, 0.0f, 2.5f};
  float turnRadius = 0.0f;
  std::vector<Executed> executed;
  std::vector<float> stops;
  std::function<void()> onExecute;

 private:
  const Terrain_Blueprint *rock;
};

class Test_Instructor : public Server_Movable_Instructor {
 public:
  // A null point is a result that names no end, so endPoints can be shorter than results and the
  // two do not match by index.
  void Route_Result(const int32_t code, const Vec2<float> *point) override {
    results.push_back(code);
    if (point != nullptr) {
      endPoints.push_back(*point);
    }
  }
  void Movement_Completed(Server_Movable *, float time) override { completions.push_back(time); }
  void Path_Blocked() override { ++blocked; }

  std::vector<int32_t> results;
  std::vector<Vec2<float>> endPoints;
  std::vector<float> completions;
  int32_t blocked = 0;
};

class Level_Sources : public Finder_Role_Sources {
 public:
  explicit Level_Sources(Server_Side_Object *level) : level(level) {}
  Server_Side_Object *Current_Server_Level() override { return level; }

 private:
  Server_Side_Object *level;
};

class Server_Movable_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Finder_Role_Sources::Install(&sources);
    // The times of 3 expected below come from here.
    Time_Manager::Server_Clock().Set_Time(3.0f);
  }
  void TearDown() override {
    // The mover goes first, while the level, queue and region map still exist. The queue then runs
    // once to let go of a request left behind, before the map and landscape it was made on are
    // cleared.
    mover.reset();
    Path_Request_Queue::Instance().Run(Path_Request_Queue::DEFAULT_BUDGET);
    Terrain_Region_Map::Instance().Clear();
    landscape.reset();
    Server_Landscape::Set_Current(nullptr);
    Finder_Role_Sources::Install(nullptr);
    Time_Manager::Server_Clock().Reset();
  }

  // A new movable on a new map: the old one's requests go before the map
  // they were made on.
  void Draw(const std::vector<std::string> &lines) {
    mover = std::make_unique<Walk_Test_Mover>(&rock);
    instructor = {};
    landscape.reset();
    landscape = std::make_unique<Drawn_Landscape>(lines, terrains);
    Terrain_Region_Map::Instance().Build(*landscape);
  }
  static Vec2<float> Centre(const int32_t column, const int32_t row) {
    const Vec3<float> centre = Drawn_Landscape::Centre(column, row);
    return {centre.x, centre.z};
  }
  void Place(const Vec2<float> &at) { mover->position = {at.x, 0.0f, at.y}; }
  void Route(const std::vector<Vec2<float>> &points, const std::vector<Vec2<float>> *exits = nullptr,
             const Vec2<float> *finalDirection = nullptr) {
    mover->Set_Route(true, points, nullptr, exits, &instructor, finalDirection, false, 0.0f);
  }
  void Run_Queue() {
    // A retry may put in a new request, so one run need not be enough. The limit of 100 turns a
    // search that never ends into a failed expectation instead of a hang.
    for (int32_t runs = 0; runs < 100 && mover->Request_Pending(); ++runs) {
      Path_Request_Queue::Instance().Run(Path_Request_Queue::DEFAULT_BUDGET);
    }
  }
  size_t Claims() { return level.Claim_List().Count(); }
  // Returns the end of the route's last command. Begin_Route takes the first command out of
  // Commands(), so a route of one command leaves that list empty and is read from executed. One of
  // the two must hold a command, as back() on an empty vector is undefined.
  Vec2<float> Last_End() const {
    Vec2<float> end{};
    mover->Commands().empty() ? mover->executed.back().command.Get_Position(1.0f, end)
                              : mover->Commands().back().Get_Position(1.0f, end);
    return end;
  }

  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint dirt{"Dirt"};
  Terrain_Blueprint rock{"Rock"};
  Terrain_Blueprint water{"Water"};
  Terrain_Blueprint shallow{"Shallow Water"};
  Drawn_Terrains terrains{&grass, &dirt, &rock, &water, &shallow};
  // The order of these fields matters: sources keeps the address of level, and mover that of rock,
  // so both are built before their users and destroyed after them.
  Server_Level level{10, nullptr};
  Level_Sources sources{&level};
  std::unique_ptr<Drawn_Landscape> landscape;
  Test_Instructor instructor;
  std::unique_ptr<Walk_Test_Mover> mover = std::make_unique<Walk_Test_Mover>(&rock);
};

TEST_F(Server_Movable_Test, ARouteToWhereTheMovableStandsArrivesAtOnceWithoutAClaim) {
  Draw({"...."});
  mover->Set_Route(true, {Centre(1, 0), Centre(1, 0)}, nullptr, nullptr, &instructor, nullptr, false, 0.0f);
  EXPECT_EQ(instructor.results, std::vector<int32_t>{Server_Movable::ROUTE_FOUND});
  EXPECT_TRUE(instructor.endPoints.empty());
  EXPECT_EQ(instructor.completions, std::vector<float>{3.0f});
  EXPECT_EQ(mover->Instructor(), nullptr);
  EXPECT_EQ(Claims(), 0u);
  EXPECT_TRUE(mover->executed.empty());
}

TEST_F(Server_Movable_Test, PointsUpTo150UnitsApartAreWalkedDirectlyFartherOnesAreSearched) {
  struct Case {
    float distance;
    bool direct;
  };
  // From x = 2.5 the goals lie at 152.5 and 152.51. The first distance equals the limit and is
  // still direct; the second is past it by 0.01 and waits for the queue.
  for (const Case &c : {Case{150.0f, true}, Case{150.01f, false}}) {
    SCOPED_TRACE(c.distance);
    Draw({std::string(40, '.')});
    const Vec2<float> from{2.5f, 2.5f};
    Place(from);
    Route({from, {from.x + c.distance, from.y}});
    EXPECT_EQ(mover->Searched(), !c.direct);
    EXPECT_EQ(mover->Request_Pending(), !c.direct);
    if (c.direct) {
      EXPECT_EQ(instructor.results, std::vector<int32_t>{Server_Movable::ROUTE_WALKED_DIRECTLY});
      EXPECT_TRUE(mover->In_Moving_List());
      ASSERT_FALSE(mover->executed.empty());
      EXPECT_FLOAT_EQ(Last_End().x, from.x + c.distance);
    } else {
      EXPECT_TRUE(instructor.results.empty());
      EXPECT_TRUE(mover->executed.empty());
      Run_Queue();
      EXPECT_EQ(instructor.results, std::vector<int32_t>{Server_Movable::ROUTE_FOUND});
    }
    // The goal is claimed in both cases.
    EXPECT_EQ(Claims(), 1u);
    EXPECT_FLOAT_EQ(mover->Claim().Point().x, from.x + c.distance);
  }
}

TEST_F(Server_Movable_Test, ASearchThroughListedPointsEndsAtTheLastOfThemFacingTheGoal) {
  // The distance forces the search; the goal itself lies beyond the listed
  // points and is not searched.
  Draw({std::string(40, '.')});
  const Vec2<float> start = Centre(0, 0);
  const Vec2<float> between = Centre(31, 0);
  const Vec2<float> goal = Centre(37, 0);
  Place(start);
  Route({start, between, goal});
  EXPECT_TRUE(mover->Request_Pending());
  Run_Queue();
  ASSERT_EQ(instructor.results, std::vector<int32_t>{Server_Movable::ROUTE_FOUND});
  ASSERT_EQ(instructor.endPoints.size(), 1u);
  EXPECT_FLOAT_EQ(instructor.endPoints[0].x, between.x);
  EXPECT_FLOAT_EQ(instructor.endPoints[0].y, between.y);
  EXPECT_FLOAT_EQ(mover->Claim().Point().x, between.x);
  EXPECT_FLOAT_EQ(Last_End().x, between.x);
  EXPECT_FLOAT_EQ(Last_End().y, between.y);
  ASSERT_TRUE(mover->Final_Direction().present);
  EXPECT_FLOAT_EQ(mover->Final_Direction().direction.x, 1.0f);
}

TEST_F(Server_Movable_Test, WithoutFindPathItGoesStraightFromFirstToLastAndClaimsNothing) {
  Draw({"....."});
  mover->Set_Route(false, {Centre(0, 0), Centre(2, 0), Centre(4, 0)}, nullptr, nullptr, &instructor, nullptr, false,
                   6.0f);
  ASSERT_EQ(mover->executed.size(), 1u);
  const Move_Command &command = mover->executed[0].command;
  EXPECT_EQ(command.kind, Move_Command::STRAIGHT);
  EXPECT_FLOAT_EQ(command.from.x, Centre(0, 0).x);
  EXPECT_FLOAT_EQ(command.to.x, Centre(4, 0).x);
  // Speed 6 and start 3 are the call's speed and the clock's time. Begin_Route would have left 0
  // and 0, so the command did not come through it.
  EXPECT_EQ(mover->executed[0].speed, 6.0f);
  EXPECT_EQ(mover->executed[0].start, 3.0f);
  EXPECT_EQ(Claims(), 0u);
  EXPECT_FALSE(mover->Is_On_Route());
  EXPECT_EQ(mover->Instructor(), &instructor);
}

TEST_F(Server_Movable_Test, StopIsRefusedFromInsideTheMovablesOwnCallsAndWorksOutside) {
  Draw({"....."});
  // Starts as true so that the test also fails if the hook never runs.
  bool stoppedInside = true;
  mover->onExecute = [&] { stoppedInside = mover->Stop(); };
  Route({Centre(0, 0), Centre(4, 0)});
  EXPECT_FALSE(stoppedInside);
  EXPECT_EQ(mover->Instructor(), &instructor);
  EXPECT_TRUE(mover->In_Moving_List());
  // The same call succeeds once Route has returned: it drops the instructor, leaves the moving
  // list and makes one Stop_At call with the clock's time.
  EXPECT_TRUE(mover->Stop());
  EXPECT_EQ(mover->Instructor(), nullptr);
  EXPECT_FALSE(mover->In_Moving_List());
  EXPECT_FALSE(mover->Is_On_Route());
  EXPECT_EQ(mover->stops, std::vector<float>{3.0f});
}

TEST_F(Server_Movable_Test, RoutesMayLeaveAnObstacleAndEnterOneWithExitPointsButNeverCrossOne) {
  struct Case {
    const char *name;
    std::string row;
    bool withExit;
    bool direct;
  };
  // The routes run along row 1, the row these strings fill. With exits, the listed points end at
  // column 3 and the exit is column 4. In "...##" column 3 is already inside the building, which
  // the exits permit, while the "#" at column 1 of ".#.##" stands apart from it and still forces a
  // search.
  const Case cases[] = {
      {"leaving a building", "##...", false, true},
      {"one in the middle", "..#..", false, false},
      {"into a building with exit points", "...##", true, true},
      {"into a building without them", "...##", false, false},
      {"through one into the exit", ".#.##", true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Draw({c.row, "....."});
    Place(Centre(0, 1));
    const std::vector<Vec2<float>> exits{Centre(4, 1)};
    if (c.withExit) {
      Route({Centre(0, 1), Centre(3, 1)}, &exits);
    } else {
      Route({Centre(0, 1), Centre(4, 1)});
    }
    EXPECT_EQ(!instructor.results.empty() && instructor.results[0] == Server_Movable::ROUTE_WALKED_DIRECTLY,
              c.direct);
    EXPECT_EQ(mover->Request_Pending(), !c.direct);
  }
}

TEST_F(Server_Movable_Test, AnUnfittingFinalDirectionIsDroppedBeforeTheRouteIsSearched) {
  // A turning circle of 4 units cannot turn back within one row of tiles.
  Draw({"........"});
  mover->turnRadius = 4.0f;
  const Vec2<float> back{-1.0f, 0.0f};
  Place(Centre(0, 0));
  // The route runs towards higher x while back points to lower x, so the mover would have to turn
  // right round at column 6. Only the direction is given up.
  Route({Centre(0, 0), Centre(6, 0)}, nullptr, &back);
  EXPECT_EQ(instructor.results, std::vector<int32_t>{Server_Movable::ROUTE_WALKED_DIRECTLY});
  EXPECT_FALSE(mover->Final_Direction().present);
}

TEST_F(Server_Movable_Test, TerrainChangesInsideTheRouteBoxAreCheckedOncePerServerTime) {
  Draw({
      "..........",
      "..........",
  });
  Place(Centre(0, 0));
  Route({Centre(0, 0), Centre(6, 0)});
  ASSERT_TRUE(mover->In_Moving_List());
  const Server_Movable::Tile_Box &box = mover->Route_Tile_Box();
  EXPECT_EQ(box.minColumn, 0);
  EXPECT_EQ(box.maxColumn, 6);
  EXPECT_EQ(box.maxRow, 0);

  // Both tiles just miss the box: column 7 is one past maxColumn 6, and row 1 one past maxRow 0.
  std::vector<Landscape_Tile *> outside{landscape->Get_Tile(7, 0), landscape->Get_Tile(3, 1)};
  EXPECT_FALSE(mover->Check_Route_Obstruction(outside));
  Time_Manager::Server_Clock().Set_Time(4.0f);
  // One tile in the box is enough: (3, 1) lies outside and (6, 0) on its last column. The return
  // value tells that a check was made, not that the way is blocked.
  std::vector<Landscape_Tile *> inside{landscape->Get_Tile(3, 1), landscape->Get_Tile(6, 0)};
  EXPECT_TRUE(mover->Check_Route_Obstruction(inside));
  EXPECT_EQ(instructor.blocked, 0) << "the tile is still walkable";
  EXPECT_FALSE(mover->Check_Route_Obstruction(inside)) << "once per server time";

  // The level's scan: a new building blocks a tile of the command being
  // walked, which the last check no longer had ahead of it.
  Time_Manager::Server_Clock().Set_Time(5.0f);
  const std::vector<Tile_Coordinate> blocked = {{4, 0}};
  landscape->Set_Pathfinding_State(blocked, Landscape_Tile::BLOCKED);
  ASSERT_EQ(landscape->Changed_Tiles().size(), 1u);
  level.Update();
  EXPECT_EQ(instructor.blocked, 1);
  EXPECT_TRUE(landscape->Changed_Tiles().empty());
}

TEST_F(Server_Movable_Test, AMovableDestroyedWhileSearchingLeavesNothingBehind) {
  // The wall leaves only column 9 open, so the direct way from row 0 to row 2 fails and a search
  // is pending when the mover goes.
  Draw({
      "..........",
      "#########.",
      "..........",
  });
  Place(Centre(0, 0));
  Route({Centre(0, 0), Centre(0, 2)});
  ASSERT_TRUE(mover->Request_Pending());
  ASSERT_EQ(Claims(), 1u);
  mover.reset();
  EXPECT_EQ(Claims(), 0u);
  Path_Request_Queue::Instance().Run(Path_Request_Queue::DEFAULT_BUDGET);
  EXPECT_EQ(Path_Request_Queue::Instance().Queued(), 0u);

  // The second half destroys a mover that walks instead of searching. Here the level's moving list
  // must lose it as well as the claim.
  mover = std::make_unique<Walk_Test_Mover>(&rock);
  Place(Centre(0, 0));
  Route({Centre(0, 0), Centre(6, 0)});
  ASSERT_TRUE(mover->In_Moving_List());
  mover.reset();
  EXPECT_TRUE(level.Moving_Movables().Empty());
  EXPECT_EQ(Claims(), 0u);
}

TEST_F(Server_Movable_Test, AGoalOffTheMapIsRetriedThenReportedAsNoRoute) {
  Draw({"....."});
  Place(Centre(0, 0));
  // The goal lies beyond the five columns drawn. Nothing is reported yet: the failure becomes a
  // result only after Retry_Route has returned false.
  Route({Centre(0, 0), {200.0f, 2.5f}});
  ASSERT_TRUE(mover->Request_Pending());
  EXPECT_TRUE(instructor.results.empty());
  Run_Queue();
  EXPECT_EQ(instructor.results, std::vector<int32_t>{Server_Movable::ROUTE_NONE});
  EXPECT_EQ(mover->Instructor(), nullptr);
  EXPECT_EQ(mover->stops, std::vector<float>{3.0f});
  // It stays where it is and holds that spot.
  EXPECT_FLOAT_EQ(mover->Claim().Point().x, Centre(0, 0).x);
}

}  // namespace

}  // namespace server_movable_test
