/*
 * Moves a formation along a route as one body: it chooses where a route request starts, turns the
 * found route into segments, cuts them back when the formation halts, and answers tile tests for
 * the whole group. Retry_Route makes a different attempt for each value of its counter.
 * Begin_Route takes over the found commands and sends idle members off through Next_Step. Stop_At
 * and Trim_Segments keep only the stretch the members occupy, which Continue_Kept_Route may extend
 * later. The flag routeRebuildPending links request and result: when set, Begin_Route replaces the
 * old segments, otherwise it appends to them.
 */
#include "players/Server_Formation.h"

#include "clientserver/Time_Manager.h"
#include "objects/Server_Character.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// Side of one tile in world units; the footprint code divides by it to turn positions into columns
// and rows.
constexpr float TILE = 5.0f;

// The three tile tests movement asks of a movable.
enum Footprint_Kind : int32_t { TILE_WITH_INFO = 1, TRAVERSE_TILE = 2, TRAVERSE_TERRAIN = 3 };

float Dot(const Vec2<float> &a, const Vec2<float> &b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// The first member's speed stands for the whole formation, and a formation without members has
// speed 0.
float Server_Formation::Get_Speed() {
  Server_Character *const first = First_Unit();
  return first != nullptr ? first->Get_Speed() * maximumRelativeSpeed : 0.0f;
}

// --- Start of movement.

bool Server_Formation::Retry_Route(int32_t *const retryCounter) {
  // Raised before any attempt, so a caller that starts at 0 gets attempt 1. Attempts skipped below
  // are written back too: if attempt 1 falls through to 3 and then to 4, the next call makes
  // attempt 5.
  ++*retryCounter;
  if (!formedUp) {
    Cancel_Path_Request();
    Report_Stopped();
    Form_Up(TYPE_LOOSE, true);
  }
  // Both branches below need a goal, and back() must not be called on an empty vector.
  if (Destination_Points().empty()) {
    return false;
  }
  const Vec2<float> destination = Destination_Points().back();
  if (type == TYPE_LOOSE) {
    // Every member goes its own way to a free spot of its own near the goal.
    Release_Destination_Claim();
    // Declared outside the loop, so what one member's search leaves in it is passed on to the next
    // member's search.
    int32_t candidate = 0;
    for (Formation_Member_Record &record : records) {
      std::vector<Vec2<float>> route = Destination_Points();
      // The member's copy of the route begins at its own position and ends at its own spot. With a
      // single point, front and back are the same element and the spot, written last, wins.
      route.front() = {record.unit->position.x, record.unit->position.z};
      // Starts as the common goal, which stands if the search leaves it untouched.
      Vec2<float> spot = destination;
      record.unit->Find_Free_Destination(destination, spot, &candidate);
      route.back() = spot;
      record.unit->Claim_Destination(spot);
      record.action = Formation_Member_Record::TO_FREE_SPOT;
      record.unit->Set_Route(true, route, nullptr, nullptr, this, nullptr, false, 0.0f);
    }
    Notify_Instructor(ROUTE_FOUND, nullptr);
    return true;
  }
  // Attempts 1 and 2 extend the kept segments; Start_Attempt sets the flag again for the later
  // ones.
  routeRebuildPending = false;
  if (*retryCounter == 1) {
    Trim_Segments();
    // Zero makes Footprint_Test fall back on half the width of the layout.
    footprintRadius = 0.0f;
    // The pending type is taken out of its field before Form_Up runs, so the change is carried out
    // once and not found again there.
    if (pendingType != TYPE_UNSET) {
      const int32_t pending = pendingType;
      pendingType = TYPE_UNSET;
      Form_Up(pending, false);
    }
    // When the kept route can't be continued, the counter jumps to 3 and Start_Attempt runs within
    // this same call.
    if (Continue_Kept_Route(destination)) {
      return true;
    }
    *retryCounter = 3;
  }
  // Follows an attempt 1 that did make its request, since a failed one moves the counter past 2.
  // The start point is left as it was and only the search setting changes.
  if (*retryCounter == 2) {
    Set_Searched(true);
    Request_Path();
    return true;
  }
  return Start_Attempt(destination, retryCounter);
}

// The new route is appended to the kept segments when the destination lies
// ahead of the front and the formation can stand where the front ends.
bool Server_Formation::Continue_Kept_Route(const Vec2<float> &destination) {
  // Ending free motion sends members back towards their route places, so this attempt is given up
  // and a later one starts from where the members are.
  if (freeMotionMode) {
    End_Free_Motion();
    return false;
  }
  // Members still on their way to a slot aren't standing on the route yet, so the kept stretch
  // counts only once every one has finished forming up.
  const int32_t front = Front_Segment();
  if (front == Formation_Member_Record::NO_SEGMENT ||
      !std::all_of(records.begin(), records.end(), [](const auto &record) { return record.finishedFormUp; })) {
    return false;
  }
  const Move_Command &last = segments[static_cast<size_t>(front)].command;
  const Move_Command &first = segments.front().command;
  Vec2<float> endPoint = last.to;
  Vec2<float> endDirection = {1.0f, 0.0f};
  Vec2<float> startPoint = first.from;
  Vec2<float> startDirection = {1.0f, 0.0f};
  last.Get_Position(1.0f, endPoint);
  last.Get_Direction(1.0f, endDirection);
  first.Get_Position(0.0f, startPoint);
  first.Get_Direction(0.0f, startDirection);
  // With the route running from (60,0) to (100,0), a goal at (130,0) gives behind = -70 and is
  // accepted. One at (80,0) gives -20 and is accepted too, while (50,0) gives behind = 10 and
  // ahead = -50 and is refused. If a bent route makes both positive, the goal must be at least as
  // far behind the start as ahead of the end.
  const float ahead = Dot({destination.x - endPoint.x, destination.y - endPoint.y}, endDirection);
  const float behind = -Dot({destination.x - startPoint.x, destination.y - startPoint.y}, startDirection);
  if (!(behind <= 0.0f || (ahead >= 0.0f && behind >= ahead)) || !Can_Enter_Position(endPoint)) {
    return false;
  }
  // The request starts at the end of the kept segments, so the commands Begin_Route appends join
  // on to them.
  Set_Route_Start(endPoint);
  Set_Start_Direction(endDirection, true);
  Set_Searched(false);
  Request_Path();
  return true;
}

// The later attempts start from the members' front towards the goal, then
// search from where the route starts, then from a free spot by the centre.
bool Server_Formation::Start_Attempt(const Vec2<float> &destination, int32_t *const retryCounter) {
  const Vec2<float> centre = Members_Centre();
  Vec2<float> towards = {destination.x - centre.x, destination.y - centre.y};
  const float length = std::hypot(towards.x, towards.y);
  // When the centre is already on the goal the direction stays (0,0), which avoids a division by
  // zero and makes the front equal the centre.
  if (length > 0.0f) {
    towards = {towards.x / length, towards.y / length};
  }
  // The largest distance of a member from the centre, measured along the direction of travel. With
  // centre (10,10) and direction (0,1), a member at (12,16) gives 6 and the front lies at (10,16).
  // Starting from 0 keeps the front from falling behind the centre.
  float reach = 0.0f;
  for (const Formation_Member_Record &record : records) {
    reach = std::max(reach, Dot({record.unit->position.x - centre.x, record.unit->position.z - centre.y}, towards));
  }
  // These attempts don't start at the end of the kept route, so Begin_Route must drop the old
  // segments and re-form the members.
  routeRebuildPending = true;
  if (*retryCounter == 3) {
    const Vec2<float> front = {centre.x + reach * towards.x, centre.y + reach * towards.y};
    if (Can_Enter_Position(front)) {
      Set_Route_Start(front);
      Set_Start_Direction(towards, true);
      Set_Searched(false);
      Request_Path();
      return true;
    }
    *retryCounter = 4;
  }
  if (*retryCounter == 4) {
    Set_Searched(true);
    Request_Path();
    return true;
  }
  if (*retryCounter == 5) {
    Vec2<float> start = centre;
    int32_t candidate = 0;
    Find_Free_Destination(centre, start, &candidate);
    Set_Route_Start(start);
    Clear_Start_Direction();
    Set_Searched(true);
    Request_Path();
    return true;
  }
  // Past attempt 5 there is nothing left to try.
  return false;
}

// --- The route is ready.

bool Server_Formation::Begin_Route() {
  // All commands are collected first, because the lead-in and the re-forming need the start and
  // direction of the first one before anything is appended.
  std::vector<Move_Command> route;
  Move_Command command;
  while (Next_Move_Command(command)) {
    route.push_back(command);
  }
  if (route.empty()) {
    return true;
  }
  Vec2<float> first = route.front().from;
  Vec2<float> direction = {1.0f, 0.0f};
  route.front().Get_Position(0.0f, first);
  route.front().Get_Direction(0.0f, direction);
  // A rebuilt route gets a straight lead-in as long as the formation is deep, so that the rear
  // ranks have route under them. With the first point at (20,0), direction (1,0) and depth 8, it
  // runs from (12,0) to (20,0).
  if (routeRebuildPending) {
    Delete_Segments();
    const float depth = Get_Depth();
    Append_Segment(Move_Command::Straight({first.x - depth * direction.x, first.y - depth * direction.y}, first));
    segments.back().endDistance = depth;
  }
  for (const Move_Command &each : route) {
    Append_Segment(each);
  }
  // Re-forming comes after the whole route is in place. If it fails, the formation halts and turns
  // loose.
  if (routeRebuildPending && !Re_Form(first, std::atan2(direction.y, direction.x), true, true, false)) {
    Report_Stopped();
    Form_Up(TYPE_LOOSE, true);
  }
  const float now = Time_Manager::Server_Clock().Current_Time();
  // Both lists are checked anew for each member, since a step can notify the instructor.
  for (size_t i = 0; !segments.empty() && i < records.size(); ++i) {
    Formation_Member_Record &record = records[i];
    // Members already walking are left alone; they reach the new segments when their present move
    // completes.
    if (record.action == Formation_Member_Record::WAITING || record.action == Formation_Member_Record::STOPPED) {
      Next_Step(record, now);
    }
  }
  return true;
}

// --- Stopped.

void Server_Formation::Stop_At(const float time) {
  // This orders members back to their places, so it must come before the loop, which then halts
  // those moves.
  if (freeMotionMode) {
    End_Free_Motion();
  }
  for (Formation_Member_Record &record : records) {
    if (record.action == Formation_Member_Record::ON_ROUTE) {
      const Timed_Move &move = record.unit->Current_Move();
      // Walk_Route sets progress to the end of a stretch as soon as the walk begins, so the true
      // place is worked out here: start 10, extent 20 and a quarter of the move done give 15. It
      // must be read before Stop ends the move. A member under another instructor is put back at
      // the start of its stretch.
      const float share = record.unit->Instructor() == this ? std::clamp(move.Fraction_At(time), 0.0f, 1.0f) : 0.0f;
      record.progress = record.movedStart + share * record.movedExtent;
    }
    if (record.action == Formation_Member_Record::WAITING) {
      continue;
    }
    if (record.action != Formation_Member_Record::ON_ROUTE && record.action != Formation_Member_Record::STOPPED) {
      record.inFreeMotion = false;
    }
    // A member that now takes its moves from another instructor is not halted.
    if (record.unit->Instructor() == this) {
      record.unit->Stop();
    }
    record.action = Formation_Member_Record::STOPPED;
  }
  if (formedUp && type != TYPE_LOOSE) {
    Trim_Segments();
  }
}

// Keeps only the stretch of route the members stand on, with no schedule.
void Server_Formation::Trim_Segments() {
  const int32_t front = Front_Segment();
  const int32_t rear = Rear_Segment();
  if (front == Formation_Member_Record::NO_SEGMENT) {
    return;
  }
  // The small starting value keeps the front cut from leaving a segment of no length; the rear
  // starts at the full length and can only shrink.
  float frontmost = 0.001f;
  float rearmost = segments[static_cast<size_t>(rear)].Length();
  for (Formation_Member_Record &record : records) {
    // Stop_At has already taken members out of these states, but a call from Retry_Route can find
    // them still walking on segments about to be cut.
    if (record.action == Formation_Member_Record::ON_ROUTE || record.action == Formation_Member_Record::ROUND_OBSTACLE) {
      record.unit->Stop();
    }
    if (record.currentSegment == front) {
      frontmost = std::max(frontmost, record.progress);
    }
    if (record.currentSegment == rear) {
      rearmost = std::min(rearmost, record.progress);
    }
  }
  // The tail goes first because erasing the head shifts every index. With rear 2 and front 4 of
  // seven segments, 5 and 6 go, then 0 and 1, and a member on 3 is renumbered to 1.
  segments.erase(segments.begin() + front + 1, segments.end());
  segments.erase(segments.begin(), segments.begin() + rear);
  for (Formation_Member_Record &record : records) {
    if (record.currentSegment != Formation_Member_Record::NO_SEGMENT) {
      record.currentSegment -= rear;
    }
  }
  Move_Segment &frontSegment = segments.back();
  const float frontLength = frontSegment.Length();
  if (frontLength > 0.0f && frontmost < frontLength) {
    frontSegment.command.Cut_At(frontmost / frontLength, false);
  }
  Move_Segment &rearSegment = segments.front();
  // With a single segment the front cut has already shortened the command. For length 40 and
  // members between 10 and 30, the front is cut at 0.75, the rear at 10/30 of what is left, and
  // the members' progress becomes 0 to 20.
  const float rearLength = segments.size() == 1 ? std::min(frontmost, rearSegment.Length()) : rearSegment.Length();
  if (rearLength > 0.0f && rearmost > 0.0f) {
    rearSegment.command.Cut_At(std::min(1.0f, rearmost / rearLength), true);
    for (Formation_Member_Record &record : records) {
      if (record.currentSegment == 0) {
        record.progress = std::max(0.0f, record.progress - rearmost);
      }
    }
  }
  // Distances are summed again from the cut commands, so the kept stretch starts at 0 and
  // Route_End matches what is left.
  float distance = 0.0f;
  for (Move_Segment &segment : segments) {
    segment.Forget_Schedule();
    segment.startDistance = distance;
    distance += segment.command.Get_Length();
    segment.endDistance = distance;
  }
}

// --- The footprint: a disc as wide as the layout.

bool Server_Formation::Footprint_Test(const int32_t kind, const int32_t column, const int32_t row) {
  // The first member judges each tile on behalf of all, and every tile under the disc must pass.
  // Without a member or a landscape the answer is no.
  Server_Character *const first = First_Unit();
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (first == nullptr || landscape == nullptr) {
    return false;
  }
  // The disc is centred 2 units into the tile, so column 10 gives x = 52.
  const float x = static_cast<float>(column) * TILE + 2.0f;
  const float z = static_cast<float>(row) * TILE + 2.0f;
  const float r = footprintRadius != 0.0f ? footprintRadius : width * 0.5f;
  const auto tested = [&](const int32_t c, const int32_t j) {
    Landscape_Tile *const tile = landscape->Get_Tile(c, j);
    // A tile off the landscape counts as blocked, which keeps the disc inside the map.
    if (tile == nullptr) {
      return false;
    }
    float slope = 0.0f;
    int32_t terrain = 0;
    switch (kind) {
      case TILE_WITH_INFO:
        return first->Test_Tile_At_With_Info(*tile, slope, terrain, c, j);
      case TRAVERSE_TILE:
        return first->Can_Traverse_Tile_At(*tile, c, j);
      default:
        return first->Can_Traverse_Terrain(*tile);
    }
  };
  bool previousChord = false;
  int32_t previousLow = 0;
  int32_t previousHigh = 0;
  // Each row is measured at its far edge and joined with the chord of the row before, which is its
  // near edge. For a centre of 52 on both axes and radius 6, rows 9 to 11 are visited. Rows 9 and
  // 10 have chords covering columns 9 to 11; the far edge of row 11 lies outside the disc, so it
  // reuses the previous columns.
  for (auto j = static_cast<int32_t>((z - r) / TILE); j <= static_cast<int32_t>((z + r) / TILE); ++j) {
    const float dz = static_cast<float>(j + 1) * TILE - z;
    const float left = r * r - dz * dz;
    const bool chord = left >= 0.0f;
    int32_t low = 0;
    int32_t high = 0;
    if (chord) {
      const float h = std::sqrt(left);
      low = static_cast<int32_t>((x - h) / TILE);
      high = static_cast<int32_t>((x + h) / TILE);
    }
    int32_t from = low;
    int32_t to = high;
    if (chord && previousChord) {
      from = std::min(low, previousLow);
      to = std::max(high, previousHigh);
    } else if (previousChord) {
      from = previousLow;
      to = previousHigh;
    } else if (!chord) {
      // Neither edge of the row meets the disc, as when a small disc lies within one row, so its
      // full width is taken.
      from = static_cast<int32_t>((x - r) / TILE);
      to = static_cast<int32_t>((x + r) / TILE);
    }
    for (int32_t c = from; c <= to; ++c) {
      if (!tested(c, j)) {
        return false;
      }
    }
    previousChord = chord;
    previousLow = low;
    previousHigh = high;
  }
  return true;
}

// The tile and the two outputs are ignored: column and row place the disc, and slope and terrain
// are not passed back.
bool Server_Formation::Test_Tile_At_With_Info(const Landscape_Tile &, float &, int32_t &, const int32_t column,
                                              const int32_t row) {
  return Footprint_Test(TILE_WITH_INFO, column, row);
}

bool Server_Formation::Can_Traverse_Tile_At(const Landscape_Tile &, const int32_t column, const int32_t row) {
  return Footprint_Test(TRAVERSE_TILE, column, row);
}

namespace {

// Finds column and row for the tests that are handed only a tile; without a landscape those tests
// fail.
bool Coordinates_Of(const Landscape_Tile &tile, int32_t &column, int32_t &row) {
  const Server_Landscape *const landscape = Server_Landscape::Current();
  return landscape != nullptr && landscape->Get_Tile_Coordinates(tile, column, row);
}

}  // namespace

bool Server_Formation::Test_Tile_With_Info(const Landscape_Tile &tile, float &, int32_t &) {
  int32_t column = 0;
  int32_t row = 0;
  return Coordinates_Of(tile, column, row) && Footprint_Test(TILE_WITH_INFO, column, row);
}

bool Server_Formation::Can_Traverse_Tile(const Landscape_Tile &tile) {
  int32_t column = 0;
  int32_t row = 0;
  return Coordinates_Of(tile, column, row) && Footprint_Test(TRAVERSE_TILE, column, row);
}

bool Server_Formation::Can_Traverse_Terrain(const Landscape_Tile &tile) {
  int32_t column = 0;
  int32_t row = 0;
  return Coordinates_Of(tile, column, row) && Footprint_Test(TRAVERSE_TERRAIN, column, row);
}
