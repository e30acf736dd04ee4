#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"
#include "orders/Destination_Claim.h"
#include "orders/Move_Command.h"
#include "orders/Movable_Route.h"
#include "orders/Moving_List.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

struct Landscape_Tile;
class Server_Movable_Instructor;
class Server_Side_Object;

// The movement state of every walking server object. An instructor (a task,
// a formation) hands it a route as a list of points; the movable walks them
// directly when it can, else asks the path finder, smooths what it gets into
// move commands, checks them against the tiles and hands them one at a time
// to the concrete object, which plays them as timed moves. The outcome goes
// back to the instructor. While it follows a route it sits in the level's
// moving list so that terrain changes re-check it, and it holds a claim on
// the spot where it means to stop.
class Server_Movable {
 public:
  static constexpr int32_t SERVER_MOVABLE_ID = 2030;

  // Route results the instructor hears. The search's own codes are passed
  // on as they are: found, or no path (the movable then walks what the
  // search gave).
  static constexpr int32_t ROUTE_NO_PATH = 6;
  static constexpr int32_t ROUTE_NONE = 7;
  static constexpr int32_t ROUTE_FOUND = 8;
  static constexpr int32_t ROUTE_WALKED_DIRECTLY = 9;

  // Points further apart than this (squared) are never walked without a
  // search: the direct attempt would cross too much unseen ground.
  static constexpr float DIRECT_STEP_LIMIT_SQUARED = 22500.0f;

  // Smallest column and row, largest column and row of the tiles the
  // current commands cross; empty when the smallest exceed the largest.
  struct Tile_Box {
    int32_t minColumn = std::numeric_limits<int32_t>::max();
    int32_t minRow = std::numeric_limits<int32_t>::max();
    int32_t maxColumn = std::numeric_limits<int32_t>::min();
    int32_t maxRow = std::numeric_limits<int32_t>::min();

    bool Contains(int32_t column, int32_t row) const {
      return column >= minColumn && column <= maxColumn && row >= minRow && row <= maxRow;
    }
    void Widen(int32_t column, int32_t row) {
      minColumn = std::min(minColumn, column);
      minRow = std::min(minRow, row);
      maxColumn = std::max(maxColumn, column);
      maxRow = std::max(maxRow, row);
    }
  };

  // A direction the smoothed route must leave or arrive along; a strict one
  // is never dropped to make the route fit.
  struct Route_Direction {
    Vec2<float> direction = {0.0f, 0.0f};
    bool present = false;
    bool strict = false;
  };

  Server_Movable();
  Server_Movable(const Server_Movable &) = delete;
  Server_Movable &operator=(const Server_Movable &) = delete;
  // Nothing may refer to a dead movable: its queued requests are cancelled
  // and it leaves the moving and claim lists.
  virtual ~Server_Movable();

  // The movable itself for its own id; an object that carries a movable
  // answers for the rest of its parts.
  virtual bool Query_Interface(int32_t interfaceId, void **part);

  // --- What the concrete object answers (characters from their blueprint,
  // formations from their members).
  // Units per second.
  virtual float Get_Speed() { return 0.0f; }
  // Whether the movable may stand on a tile, with the upward component of
  // the tile's steeper normal and the terrain's cost. The "At" forms take
  // the tile's column and row so that nothing is looked up again.
  virtual bool Test_Tile_At_With_Info(const Landscape_Tile &, float &, int32_t &, int32_t, int32_t) { return false; }
  virtual bool Test_Tile_With_Info(const Landscape_Tile &, float &, int32_t &) { return false; }
  virtual bool Can_Traverse_Tile_At(const Landscape_Tile &, int32_t, int32_t) { return false; }
  virtual bool Can_Traverse_Tile(const Landscape_Tile &) { return false; }
  // The terrain-kind part of the tile test alone.
  virtual bool Can_Traverse_Terrain(const Landscape_Tile &) { return false; }
  virtual void Get_Facing_Direction(Vec2<float> &out) { out = {0.0f, 0.0f}; }
  virtual float Get_Radius() { return 0.0f; }
  virtual float Get_Ideal_Turn_Radius() { return 0.0f; }
  virtual float Get_Minimum_Turn_Radius() { return 0.0f; }
  virtual bool Has_Ideal_Turn_Radius() { return false; }
  // x, height, z.
  virtual const Vec3<float> *Get_Position();
  // Starts the first command of the list; false refuses the route.
  virtual bool Begin_Route() { return false; }
  // Issues the next attempt of the route, counting in *retryCounter; false
  // when there is none left.
  virtual bool Retry_Route(int32_t *) { return false; }
  // Ends the current move at the point reached at that time.
  virtual void Stop_At(float) {}
  // Speed 0 is the object's own; false when the object refuses.
  virtual bool Execute_Move_Command(const Move_Command &, float, float) { return false; }

  // --- Routes.
  // The main entry of instructors. The destination points start at the
  // route's start (normally the movable's position) and end at its goal;
  // approach points are walked before them, exit points after the goal.
  // Without findPath the movable goes straight from the first point to the
  // last at the given speed (0: its own) and claims nothing.
  void Set_Route(bool findPath, std::vector<Vec2<float>> destinationPoints,
                 const std::vector<Vec2<float>> *approachPoints, const std::vector<Vec2<float>> *exitPoints,
                 Server_Movable_Instructor *instructor, const Vec2<float> *finalDirection, bool startAlongFacing,
                 float speed);
  // From the current position to one point.
  void Move_To_Point(bool findPath, const Vec2<float> &point, Server_Movable_Instructor *instructor, float speed,
                     bool startAlongFacing);
  // Executes one given command at once.
  void Run_Single_Command(bool onRoute, const Move_Command &command, Server_Movable_Instructor *instructor,
                          float speed);
  // False, changing nothing, while the movable is inside one of its own
  // calls out.
  bool Stop();
  void Cancel_Path_Request();

  // --- The attempt cycle: the direct attempt, then the search.
  void Request_Path();
  // Also the path request queue's callback.
  virtual void On_Path_Result(int32_t code);
  // The concrete object takes the next command whenever one ends; false
  // when none is left.
  bool Next_Move_Command(Move_Command &out);
  void Notify_Instructor(int32_t code, const Vec2<float> *point);
  void Notify_Instructor_Completed(float time);

  // --- Claims: the spot where the movable means to stop.
  void Claim_Destination(const Vec2<float> &point);
  void Release_Destination_Claim();
  const Destination_Claim &Claim() const { return claim; }
  // Whether the movable could stop at a candidate: in the playable box,
  // reachable (straight from `from` when walkStraight, else the tile alone)
  // and not overlapping any claim by a disc of the radius.
  bool Test_Destination(const Vec2<float> &from, const Vec2<float> &candidate, float radius, bool walkStraight);
  // The first free spot on rings around the centre; candidates below
  // *counter are skipped, and *counter moves past the one taken.
  bool Find_Free_Destination(const Vec2<float> &centre, Vec2<float> &out, int32_t *counter);
  // What stopped the last path search short: the foreign buildings on the
  // blocked tile it noted nearest its destination; empty when it noted none
  // or no search has run since the route was last submitted.
  std::vector<Server_Side_Object *> Blocking_Objects() const;
  // The valid spot nearest the wanted point, searched on arcs around the
  // reference point.
  bool Nearest_Valid_Position_Towards(const Vec2<float> &wanted, const Vec2<float> &reference, Vec2<float> &out);

  // --- Route shaping for instructors and formations.
  bool Set_Route_Start(const Vec2<float> &point);
  void Set_Start_Direction(const Vec2<float> &direction, bool strict);
  void Clear_Start_Direction();
  void Set_Accept_Partial_Route(bool accept) { acceptPartialRoute = accept; }

  // --- Tile tests over the server's tiles.
  bool Can_Enter_Position(const Vec2<float> &point);
  bool Can_Traverse_Command(const Move_Command &command);
  bool Can_Walk_Straight(const Vec2<float> &from, const Vec2<float> &to);
  // The route may start inside an obstacle and, when exitAllowed, end in
  // one, but never cross one; testTiles asks the movable's own tile test,
  // else only that the tiles exist.
  bool Check_Route_Tiles(bool exitAllowed, bool testTiles);
  // The level's question after the terrain changed: true when the change
  // touched this route (at most once per server time); a route the change
  // blocks tells its instructor.
  bool Check_Route_Obstruction(const std::vector<Landscape_Tile *> &changedTiles);
  void Leave_Moving_List();
  bool In_Moving_List() const { return movingLink.linked; }

  // A move direction as a (pitch, heading) pair and back.
  static void Direction_To_Facing(const Vec2<float> &direction, float facing[2]);
  static Vec2<float> Facing_To_Direction(const float facing[2]);

  // --- State.
  Server_Movable_Instructor *Instructor() const { return instructor; }
  bool Is_On_Route() const { return onRoute; }
  bool Is_Held() const { return held > 0; }
  bool Is_Dying() const { return dying; }
  bool Request_Pending() const { return requestPending; }
  bool Searched() const { return searched; }
  int32_t Retry_Count() const { return retryCounter; }
  const Movable_Route &Route() const { return route; }
  const std::deque<Move_Command> &Commands() const { return commands; }
  bool Has_Current_Command() const { return hasCurrentCommand; }
  const Move_Command &Current_Command() const { return currentCommand; }
  const Tile_Box &Route_Tile_Box() const { return routeTileBox; }
  const Route_Direction &Start_Direction() const { return startDirection; }
  const Route_Direction &Final_Direction() const { return finalDirection; }
  const std::vector<Vec2<float>> &Destination_Points() const { return destinationPoints; }
  const std::vector<Vec2<float>> &Approach_Points() const { return approachPoints; }
  const std::vector<Vec2<float>> &Exit_Points() const { return exitPoints; }

 protected:
  // The concrete object's route driver counts its attempts here.
  int32_t *Retry_Counter() { return &retryCounter; }
  void Set_Searched(bool value) { searched = value; }
  // Instructors outlive nothing: the movable lets go of one without a word.
  void Detach_Instructor() { instructor = nullptr; }

 private:
  // Raised around every call out that may re-enter the movable.
  class Hold {
   public:
    explicit Hold(Server_Movable &movable) : movable(movable) { ++movable.held; }
    ~Hold() { --movable.held; }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

   private:
    Server_Movable &movable;
  };

  void Stop_Current_Move();
  void Give_Up_Route();
  bool Build_Waypoints(int32_t code, std::vector<Vec2<float>> &points);
  bool Smooth_And_Check(int32_t code, const std::vector<Vec2<float>> &points);
  void Claim_Own_Position();
  void Join_Moving_List();
  void Widen_Tile_Box(const Move_Command &command);
  Vec2<float> Position_2D();
  static float Now();

  bool onRoute = false;
  int32_t held = 0;
  bool dying = false;
  int32_t retryCounter = 0;
  Server_Movable_Instructor *instructor = nullptr;
  bool requestPending = false;
  Destination_Claim claim;
  Moving_Link movingLink;
  Tile_Box routeTileBox;
  Movable_Route route;
  std::deque<Move_Command> commands;
  bool hasCurrentCommand = false;
  Move_Command currentCommand;
  float obstructionCheckTime = -1.0f;
  bool acceptPartialRoute = true;
  Route_Direction startDirection;
  Route_Direction finalDirection;
  bool searched = false;
  std::vector<Vec2<float>> destinationPoints;
  std::vector<Vec2<float>> approachPoints;
  std::vector<Vec2<float>> exitPoints;
  Vec2<float> firstPoint = {0.0f, 0.0f};
  Vec2<float> goalPoint = {0.0f, 0.0f};
};
