/*
 * Carries a walking object from a list of points to a running queue of move commands. Set_Route
 * stores the points and starts an attempt; Request_Path either tries the points directly or
 * submits a search, and both ways end in On_Path_Result. There the waypoints are built, smoothed
 * and checked against the tiles, and the route begins or the next attempt is made. The instructor
 * is told the outcome and may start or stop routes from inside its answer, so its pointer is often
 * cleared before the call and tested again after it. The destination claim follows the goal, or
 * falls back to the object's own position on failure.
 */
#include "orders/Server_Movable.h"

#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Angle_Constants.h"
#include "orders/Movable_Level.h"
#include "orders/Path_Ground.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Server_Movable_Instructor.h"
#include "orders/Smooth_Path.h"
#include "orders/Tile_Search.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr float TILE = 5.0f;

Smoothing_Parameters Route_Smoothing(Server_Movable &movable) {
  Smoothing_Parameters parameters;
  parameters.useTurnCircles = movable.Has_Ideal_Turn_Radius();
  parameters.aimForward = true;
  parameters.aimBackward = true;
  parameters.idealRadius = movable.Get_Ideal_Turn_Radius();
  const float minimum = movable.Get_Minimum_Turn_Radius();
  // A minimum of exactly 0 is replaced by a tiny radius, so smoothing is never given a turn circle
  // of no size.
  parameters.minimumRadius = minimum == 0.0f ? 0.001f : minimum;
  parameters.pieceLength = 20.0f;
  parameters.limitSweeps = true;
  parameters.minimumPiece = 0.1f;
  parameters.sweepLimit = 3.9269907f;
  parameters.extraPass = false;
  return parameters;
}

bool Unit_Vector(const Vec2<float> &v, Vec2<float> &out) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // Written as a negated test so that a NaN length is refused along with zero. The output is left
  // unchanged then.
  if (!(length > 0.0f)) {
    return false;
  }
  out = {v.x / length, v.y / length};
  return true;
}

}  // namespace

Server_Movable::Server_Movable() : claim(this) {}

Server_Movable::~Server_Movable() {
  // The path request, the moving list and the destination claim all refer back to this object, so
  // each is withdrawn before its members go.
  dying = true;
  Cancel_Path_Request();
  Leave_Moving_List();
  Release_Destination_Claim();
}

bool Server_Movable::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == SERVER_MOVABLE_ID ? this : nullptr;
  return *part != nullptr;
}

const Vec3<float> *Server_Movable::Get_Position() {
  static const Vec3<float> origin{0.0f, 0.0f, 0.0f};
  return &origin;
}

float Server_Movable::Now() { return Time_Manager::Server_Clock().Current_Time(); }

Vec2<float> Server_Movable::Position_2D() {
  const Vec3<float> &position = *Get_Position();
  return {position.x, position.z};
}

// --- Routes.

void Server_Movable::Stop_Current_Move() {
  Leave_Moving_List();
  onRoute = false;
  // A pending request is only cancelled; Stop_At runs only when none is pending and an instructor
  // is set. The instructor is dropped without a call, so a caller that wants it told must do that
  // itself.
  if (requestPending) {
    Cancel_Path_Request();
  } else if (instructor != nullptr) {
    Stop_At(Now());
  }
  instructor = nullptr;
}

bool Server_Movable::Stop() {
  // While held, a stop is refused and nothing changes; the false result tells the caller that the
  // move goes on.
  if (held > 0) {
    return false;
  }
  Stop_Current_Move();
  return true;
}

void Server_Movable::Cancel_Path_Request() {
  if (!requestPending) {
    return;
  }
  requestPending = false;
  Path_Request_Queue::Instance().Cancel_Requests_Of(*this);
}

void Server_Movable::Set_Route(const bool findPath, std::vector<Vec2<float>> points,
                               const std::vector<Vec2<float>> *const approach,
                               const std::vector<Vec2<float>> *const exits,
                               Server_Movable_Instructor *const newInstructor, const Vec2<float> *const finalVector,
                               const bool startAlongFacing, const float speed) {
  // With only a start and a goal, the route may be over before it begins. The first approach point
  // and the last exit point stand in for the two ends where they exist, since the walk would
  // really start and finish there.
  if (points.size() == 2) {
    const Vec2<float> &first = approach != nullptr && !approach->empty() ? approach->front() : points.front();
    const Vec2<float> &last = exits != nullptr && !exits->empty() ? exits->back() : points.back();
    if (first.x == last.x && first.y == last.y) {
      // Already there: the instructor hears so at once and nothing moves.
      instructor = newInstructor;
      if (instructor != nullptr) {
        instructor->Route_Result(ROUTE_FOUND, nullptr);
      }
      // The answer to Route_Result may have set or cleared another instructor. Completion is
      // reported only if this one is still in place, and after letting go of it, so that a route
      // started from Movement_Completed is not wiped out.
      if (instructor != nullptr && instructor == newInstructor) {
        instructor = nullptr;
        newInstructor->Movement_Completed(this, Now());
      }
      return;
    }
  }
  if (held == 0) {
    Stop_Current_Move();
  }
  onRoute = findPath;
  if (points.empty()) {
    // A route without a goal leads nowhere.
    instructor = newInstructor;
    Give_Up_Route();
    return;
  }
  if (!findPath) {
    // Without path finding only the first and last points count; points between them, approach,
    // exits and directions are not used.
    Run_Single_Command(false, Move_Command::Straight(points.front(), points.back()), newInstructor, speed);
    return;
  }
  // The goal is claimed here because the points are moved away a few lines below.
  Claim_Destination(points.back());
  retryCounter = 0;
  instructor = newInstructor;
  destinationPoints = std::move(points);
  approachPoints = approach != nullptr ? *approach : std::vector<Vec2<float>>{};
  exitPoints = exits != nullptr ? *exits : std::vector<Vec2<float>>{};
  startDirection = {};
  if (startAlongFacing) {
    Vec2<float> facing{};
    Get_Facing_Direction(facing);
    // A facing of no length leaves the direction absent, so the smoothing is not constrained by
    // it.
    startDirection.present = Unit_Vector(facing, startDirection.direction);
  }
  finalDirection = {};
  if (finalVector != nullptr) {
    finalDirection.present = Unit_Vector(*finalVector, finalDirection.direction);
  }
  acceptPartialRoute = true;
  // While this is false, Request_Path tries the given points as they are instead of submitting a
  // search.
  searched = false;
  bool attempted = false;
  {
    const Hold hold(*this);
    attempted = Retry_Route(&retryCounter);
  }
  // The hold has ended by now, so the instructor's answer is not run under it. The claim goes from
  // the unreachable goal to where the object stands.
  if (!attempted) {
    Claim_Own_Position();
    Notify_Instructor(ROUTE_NONE, nullptr);
  }
}

void Server_Movable::Move_To_Point(const bool findPath, const Vec2<float> &point,
                                   Server_Movable_Instructor *const newInstructor, const float speed,
                                   const bool startAlongFacing) {
  // The order matters: with the request still pending, Stop_Current_Move would only cancel it,
  // whereas now it goes on to Stop_At. The same instructor giving a new target skips that stop,
  // and its old move is simply replaced.
  Cancel_Path_Request();
  if (instructor != nullptr && instructor != newInstructor && held == 0) {
    Stop_Current_Move();
  }
  onRoute = findPath;
  // Read after any stop above, so the new move starts from where the object stands now.
  const Vec2<float> from = Position_2D();
  if (findPath) {
    // A found route always runs at the object's own speed.
    Set_Route(true, {from, point}, nullptr, nullptr, newInstructor, nullptr, startAlongFacing, 0.0f);
    return;
  }
  const Hold hold(*this);
  instructor = newInstructor;
  Execute_Move_Command(Move_Command::Straight(from, point), Now(), speed);
}

void Server_Movable::Run_Single_Command(const bool onRouteFlag, const Move_Command &command,
                                        Server_Movable_Instructor *const newInstructor, const float speed) {
  onRoute = onRouteFlag;
  Cancel_Path_Request();
  if (instructor != nullptr && instructor != newInstructor && held == 0) {
    Stop_Current_Move();
  }
  const Hold hold(*this);
  instructor = newInstructor;
  Execute_Move_Command(command, Now(), speed);
}

// --- The attempt cycle.

void Server_Movable::Request_Path() {
  // Commands left by an earlier attempt would otherwise be mixed with the new route's.
  commands.clear();
  hasCurrentCommand = false;
  if (!searched) {
    // The direct attempt is judged inside this call. If its points fail, On_Path_Result asks for
    // the next attempt before this method returns.
    On_Path_Result(ROUTE_WALKED_DIRECTLY);
    return;
  }
  if (destinationPoints.empty()) {
    On_Path_Result(ROUTE_NONE);
    return;
  }
  const Vec2<float> &first = destinationPoints.front();
  const Vec2<float> &last = destinationPoints.back();
  const Server_Landscape *const landscape = Server_Landscape::Current();
  const float height = landscape != nullptr ? Path_Ground::Height_At(*landscape, last.x, last.y) : 0.0f;
  route.startPoint = first;
  route.destination = {last.x, height, last.y};
  firstPoint = first;
  // The goal as asked for is kept apart from route.destination, so that a route ending elsewhere
  // can still be made to face it.
  goalPoint = last;
  route.destinations.clear();
  if (destinationPoints.size() > 2) {
    // Only the points between the ends are passed on: A, B, C, D gives A as the start, D as the
    // destination and B, C here.
    route.destinations.assign(destinationPoints.begin() + 1, destinationPoints.end() - 1);
  }
  // A route set from inside a callback leaves the old request queued; two
  // requests must never share the route.
  Cancel_Path_Request();
  // On_Path_Result clears this flag, so it is set before submitting; set afterwards, it would undo
  // a result delivered during the call.
  requestPending = true;
  const Vec2<float> direction = startDirection.present ? startDirection.direction : Vec2<float>{0.0f, 0.0f};
  Path_Request_Queue::Instance().Submit(*this, 1, route, direction);
}

bool Server_Movable::Build_Waypoints(const int32_t code, std::vector<Vec2<float>> &points) {
  const auto append = [&points](const Vec2<float> &point) {
    // Only a repeat of the point just added is dropped, so a route may still come back to an
    // earlier place. This joins approach, path and exits without steps of no length where they
    // share an end point.
    if (points.empty() || points.back().x != point.x || points.back().y != point.y) {
      points.push_back(point);
    }
  };
  for (const Vec2<float> &point : approachPoints) {
    append(point);
  }
  if (code == ROUTE_WALKED_DIRECTLY) {
    for (size_t i = 0; i < destinationPoints.size(); ++i) {
      if (i > 0) {
        const float dx = destinationPoints[i].x - destinationPoints[i - 1].x;
        const float dz = destinationPoints[i].y - destinationPoints[i - 1].y;
        // One step longer than the limit rejects the whole direct route, and On_Path_Result then
        // moves on to the next attempt. Squared lengths are compared, which needs no root.
        if (dx * dx + dz * dz > DIRECT_STEP_LIMIT_SQUARED) {
          return false;
        }
      }
      append(destinationPoints[i]);
    }
  } else {
    const bool reachesGoal = route.destinationCheck != 0;
    append(firstPoint);
    const auto &corners = route.corners;
    size_t index = 0;
    for (auto corner = corners.begin(); corner != corners.end(); ++corner, ++index) {
      // Tile centres give way to the exact end points. Corners c0, c1, c2, c3 become start, c1,
      // c2, goal when the goal is reached, and start, c1, c2, c3 when the route ends short.
      if (index == 0 || (reachesGoal && index + 1 == corners.size())) {
        continue;
      }
      append({corner->centre.x, corner->centre.z});
    }
    if (reachesGoal) {
      append(goalPoint);
    } else if (!corners.empty() && !finalDirection.present) {
      // Ending short of the goal, the unit still arrives facing it.
      const Vec2<float> towards{goalPoint.x - corners.back().centre.x, goalPoint.y - corners.back().centre.z};
      // Not strict, so Smooth_And_Check may give this facing up if no route fits with it.
      finalDirection.strict = false;
      finalDirection.present = Unit_Vector(towards, finalDirection.direction);
    }
  }
  for (const Vec2<float> &point : exitPoints) {
    append(point);
  }
  // Fewer than two distinct points make no route to smooth.
  return points.size() >= 2;
}

// Tries to fit the route with its end directions and gives up one non-strict direction after each
// failure. With both present and neither strict, the passes use both, then only the final one,
// then none, and only then is the result false. A direction given up here stays absent for later
// attempts too.
bool Server_Movable::Smooth_And_Check(const int32_t code, const std::vector<Vec2<float>> &points) {
  const Smoothing_Parameters parameters = Route_Smoothing(*this);
  for (;;) {
    std::vector<Smoothing_Waypoint> waypoints;
    for (const Vec2<float> &point : points) {
      Append_Waypoint(waypoints, point.x, point.y);
    }
    // Smoothing overwrites the directions it is given with the route's own.
    Vec2<float> start = startDirection.direction;
    Vec2<float> final = finalDirection.direction;
    std::vector<Move_Command> smoothed;
    // A searched route without directions has only its tiles' existence checked; given points and
    // curves bent to fit a direction are tested tile by tile. It is worked out on each pass
    // because a dropped direction can change it.
    const bool testTiles = code == ROUTE_WALKED_DIRECTLY || startDirection.present || finalDirection.present;
    if (Smooth_Path(waypoints, smoothed, startDirection.present ? &start : nullptr,
                    finalDirection.present ? &final : nullptr, parameters)) {
      commands.assign(smoothed.begin(), smoothed.end());
      if (Check_Route_Tiles(!exitPoints.empty(), testTiles)) {
        return true;
      }
    }
    commands.clear();
    hasCurrentCommand = false;
    if (startDirection.present && !startDirection.strict) {
      startDirection.present = false;
    } else if (finalDirection.present && !finalDirection.strict) {
      finalDirection.present = false;
    } else {
      return false;
    }
  }
}

void Server_Movable::On_Path_Result(const int32_t code) {
  // The direct attempt made no request, so there is none to mark as answered.
  if (code != ROUTE_WALKED_DIRECTLY) {
    requestPending = false;
  }
  const bool searchResult = code == ROUTE_NO_PATH || code == ROUTE_FOUND;
  const bool endsShort = searchResult && route.destinationCheck == 0;
  std::vector<Vec2<float>> points;
  // The order of these tests counts: the corners are read only for a code that comes with a search
  // result, and smoothing needs the points that Build_Waypoints has just filled. A result that
  // stops short passes only while partial routes are accepted.
  const bool usable = (code == ROUTE_WALKED_DIRECTLY || route.destinationCheck != 0 || acceptPartialRoute) &&
                      (searchResult || code == ROUTE_WALKED_DIRECTLY) && Build_Waypoints(code, points) &&
                      Smooth_And_Check(code, points);
  if (!usable) {
    bool attempted = false;
    {
      const Hold hold(*this);
      attempted = Retry_Route(&retryCounter);
    }
    // When another attempt was made it has its own outcome, so this result must not touch the
    // route any further.
    if (!attempted) {
      Give_Up_Route();
    }
    return;
  }
  // This is read from the route, not from goalPoint, because a search can move the destination.
  // When the route ends short, the claim and the instructor both get this point.
  const Vec2<float> end{route.destination.x, route.destination.z};
  if (endsShort) {
    Claim_Destination(end);
  }
  bool begun = false;
  {
    const Hold hold(*this);
    begun = Begin_Route();
  }
  if (!begun) {
    Give_Up_Route();
    return;
  }
  if (instructor != nullptr) {
    instructor->Route_Result(code, endsShort ? &end : nullptr);
  }
  // An instructor that stopped the route from inside its answer leaves
  // nothing for terrain changes to check.
  if (instructor != nullptr) {
    Join_Moving_List();
  }
}

void Server_Movable::Give_Up_Route() {
  Claim_Own_Position();
  // The object stops while the instructor is still set; it is cleared only afterwards.
  Stop_At(Now());
  // Let go first: whatever the instructor starts from inside its answer is
  // its new route, not this one.
  Server_Movable_Instructor *const told = instructor;
  instructor = nullptr;
  if (told != nullptr) {
    told->Route_Result(ROUTE_NONE, nullptr);
  }
}

// Lists the buildings on the tile that blocked the search, leaving out those whose owner index is
// the route's own. Empty when no tile was recorded.
std::vector<Server_Side_Object *> Server_Movable::Blocking_Objects() const {
  std::vector<Server_Side_Object *> found;
  if (route.blockedTile == nullptr) {
    return found;
  }
  for (Network_Aware_Object *const occupant : route.blockedTile->Occupants()) {
    Server_Side_Object *const object = occupant->Server_Object();
    void *part = nullptr;
    if (object != nullptr && object->Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part) &&
        Tile_Search::Owner_Index_Of(*object) != route.ownerIndex) {
      found.push_back(object);
    }
  }
  return found;
}

void Server_Movable::Claim_Own_Position() { Claim_Destination(Position_2D()); }

void Server_Movable::Claim_Destination(const Vec2<float> &point) {
  Movable_Level *const level = Movable_Level::Current();
  // Without a level the claim stays as it was.
  if (level != nullptr) {
    claim.Claim(level->Claim_List(), point, Get_Radius());
  }
}

void Server_Movable::Release_Destination_Claim() { claim.Release(); }

void Server_Movable::Join_Moving_List() {
  Movable_Level *const level = Movable_Level::Current();
  if (level != nullptr) {
    level->Moving_Movables().Append(movingLink, *this);
  }
}

void Server_Movable::Leave_Moving_List() { Moving_List::Unlink(movingLink); }

bool Server_Movable::Next_Move_Command(Move_Command &out) {
  if (commands.empty()) {
    return false;
  }
  // The command is copied out before it leaves the queue, because Check_Route_Obstruction must
  // still test the one being walked.
  currentCommand = commands.front();
  commands.pop_front();
  hasCurrentCommand = true;
  out = currentCommand;
  return true;
}

void Server_Movable::Notify_Instructor(const int32_t code, const Vec2<float> *const point) {
  if (code == ROUTE_NONE) {
    Stop_At(Now());
  }
  Server_Movable_Instructor *const told = instructor;
  // Only ROUTE_NONE ends the instructor's part; after any other code it stays for later news. It
  // is cleared before the call, so one set from inside the answer survives.
  if (code == ROUTE_NONE) {
    instructor = nullptr;
  }
  if (told != nullptr) {
    told->Route_Result(code, point);
  }
}

void Server_Movable::Notify_Instructor_Completed(const float time) {
  // The object leaves the list even when nobody is to be told, so terrain changes no longer check
  // a finished route.
  Leave_Moving_List();
  Server_Movable_Instructor *const told = instructor;
  if (told == nullptr) {
    return;
  }
  instructor = nullptr;
  told->Movement_Completed(this, time);
}

// --- Route shaping.

bool Server_Movable::Set_Route_Start(const Vec2<float> &point) {
  // Only the start is exchanged and later points stay. In an empty list the point becomes both
  // start and goal, since Request_Path reads the front and the back.
  if (destinationPoints.empty()) {
    destinationPoints.push_back(point);
  } else {
    destinationPoints.front() = point;
  }
  return true;
}

void Server_Movable::Set_Start_Direction(const Vec2<float> &direction, const bool strict) {
  // The direction is stored as given, without scaling to unit length. A strict one is never given
  // up by Smooth_And_Check, which fails instead.
  startDirection.direction = direction;
  startDirection.present = true;
  startDirection.strict = strict;
}

void Server_Movable::Clear_Start_Direction() { startDirection.present = false; }

// --- Tile tests.

bool Server_Movable::Can_Enter_Position(const Vec2<float> &point) {
  Server_Landscape *const landscape = Server_Landscape::Current();
  Landscape_Tile *const tile = landscape != nullptr ? landscape->Get_Tile_At_Position(point.x, point.y) : nullptr;
  // A point off the map has no tile and cannot be entered.
  return tile != nullptr && Can_Traverse_Tile(*tile);
}

bool Server_Movable::Can_Traverse_Command(const Move_Command &command) {
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  std::vector<Move_Command::Cell> cells;
  command.List_Tiles(cells, TILE, TILE);
  for (const auto &[column, row] : cells) {
    Landscape_Tile *const tile = landscape->Get_Tile(column, row);
    // A cell outside the map blocks the command just as a closed tile does.
    if (tile == nullptr || !Can_Traverse_Tile(*tile)) {
      return false;
    }
  }
  return true;
}

bool Server_Movable::Can_Walk_Straight(const Vec2<float> &from, const Vec2<float> &to) {
  return Can_Traverse_Command(Move_Command::Straight(from, to));
}

bool Server_Movable::Check_Route_Tiles(const bool exitAllowed, const bool testTiles) {
  // Blocked tiles may lead the route (it starts inside a building) and,
  // with an exit, end it (it goes into one); between them it must be free.
  enum class Stretch { LEADING_BLOCKED, FREE, TRAILING_BLOCKED };
  // The box is rebuilt from nothing, and the loop runs on after a failure so that it covers the
  // whole route.
  routeTileBox = {};
  Server_Landscape *const landscape = Server_Landscape::Current();
  Stretch stretch = Stretch::LEADING_BLOCKED;
  bool passes = true;
  std::vector<Move_Command::Cell> cells;
  for (const Move_Command &command : commands) {
    cells.clear();
    command.List_Tiles(cells, TILE, TILE);
    for (const auto &[column, row] : cells) {
      routeTileBox.Widen(column, row);
      Landscape_Tile *const tile = landscape != nullptr ? landscape->Get_Tile(column, row) : nullptr;
      // Without tile tests a tile counts as free as soon as it exists.
      const bool free = tile != nullptr && (!testTiles || Can_Traverse_Tile(*tile));
      if (free) {
        if (stretch == Stretch::TRAILING_BLOCKED) {
          passes = false;
        }
        stretch = stretch == Stretch::LEADING_BLOCKED ? Stretch::FREE : stretch;
      } else if (stretch == Stretch::FREE) {
        // Blocked, free, free, blocked passes only with an exit allowed. Free, blocked, free fails
        // either way, because the free tile after the blocked one shows that the block lay in the
        // middle.
        passes = passes && exitAllowed;
        stretch = Stretch::TRAILING_BLOCKED;
      }
    }
  }
  return passes;
}

void Server_Movable::Widen_Tile_Box(const Move_Command &command) {
  std::vector<Move_Command::Cell> cells;
  command.List_Tiles(cells, TILE, TILE);
  for (const auto &[column, row] : cells) {
    routeTileBox.Widen(column, row);
  }
}

// Uses the route's tile box as a cheap filter before walking the route again. True means that the
// route was checked again, not that it was found blocked; the instructor learns that through
// Path_Blocked.
bool Server_Movable::Check_Route_Obstruction(const std::vector<Landscape_Tile *> &changedTiles) {
  const float now = Now();
  if (instructor == nullptr || obstructionCheckTime == now) {
    return false;
  }
  obstructionCheckTime = now;
  const Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  bool touched = false;
  for (const Landscape_Tile *const tile : changedTiles) {
    int32_t column = 0;
    int32_t row = 0;
    if (tile != nullptr && landscape->Get_Tile_Coordinates(*tile, column, row) &&
        routeTileBox.Contains(column, row)) {
      touched = true;
      break;
    }
  }
  if (!touched) {
    return false;
  }
  const bool routeFree = Check_Route_Tiles(false, true);
  // The re-check measured only the commands still to come; the one being
  // walked stays in the box, or the next change on its tiles would go
  // unnoticed.
  bool commandFree = true;
  if (hasCurrentCommand) {
    commandFree = Can_Traverse_Command(currentCommand);
    Widen_Tile_Box(currentCommand);
  }
  if (!routeFree || !commandFree) {
    // This comes last because the instructor may replace the route from inside the call.
    instructor->Path_Blocked();
  }
  return true;
}

// --- Facings.

void Server_Movable::Direction_To_Facing(const Vec2<float> &direction, float facing[2]) {
  // The angle is brought to 0 or above and then turned a quarter further: (1, 0) gives pi/2, while
  // (0, -1) goes from -pi/2 to 3pi/2 and ends at 2pi. Facings can therefore exceed a full turn.
  float angle = std::atan2(direction.y, direction.x);
  if (angle < 0.0f) {
    angle += TWO_PI;
  }
  facing[0] = 0.0f;
  facing[1] = angle + std::numbers::pi_v<float> / 2.0f;
}

Vec2<float> Server_Movable::Facing_To_Direction(const float facing[2]) {
  // Undoes the quarter turn. Facings above a full turn need no wrapping, since sine and cosine
  // repeat, and facing[0] plays no part.
  const float angle = facing[1] - std::numbers::pi_v<float> / 2.0f;
  return {std::cos(angle), std::sin(angle)};
}
