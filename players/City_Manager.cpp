/*
 * Decides whether a building may be placed by planning the wall that would enclose it and judging
 * what that wall meets. Check_Building_Placement clears the shared work state, gathers the walls
 * concerned and has the planner lay out four runs. The planner asks back through Accept, and
 * Test_City_Cell sorts the cells into outside, inside and edge and records pieces in the way.
 * Decide then reads those counts and lists, so its answer means something only after a walk for
 * the same candidate.
 */
#include "players/City_Manager.h"

#include "core/CStringTable.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "players/City.h"
#include "players/Placement_Work_State.h"
#include "terrain/Cardinal_Angles.h"

#include <array>

namespace {

using City_Building_Type = Building_Blueprint::Building_Type;

// The wall runs round a perimeter: east along its low row, north up its
// high column, west along its high row, south down its low column.
constexpr float HEADING_EAST = 0.0f;
constexpr float HEADING_NORTH = 1.5707964f;
constexpr float HEADING_WEST = 3.1415927f;
constexpr float HEADING_SOUTH = 4.712389f;

// Diagonals are included, so a piece with a single neighbour outside the city, even at a corner,
// still counts as exposed.
constexpr std::array<Tile_Coordinate, 8> NEIGHBOURS = {
    {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};

bool Along_X(const float angle) { return Angle_Near_Zero(angle) || Angle_Near_Pi(angle); }
bool Along_Z(const float angle) { return Angle_Near_Half_Pi(angle) || Angle_Near_Three_Half_Pi(angle); }

// An existing piece on a city edge that the planned wall would run into.
void Note_Conflict(const City_Manager::Building_Facts &facts, const float heading, const Tile_Coordinate cell,
                   Placement_Work_State &state) {
  switch (facts.type) {
    case City_Building_Type::WALL:
      // Only the axis matters, not the direction: a wall facing west conflicts with a run heading
      // east, while one facing north is merely crossed and is not recorded. Corner and crossroads
      // pieces below conflict whatever their facing.
      if ((Along_X(facts.facing) && Along_X(heading)) || (Along_Z(facts.facing) && Along_Z(heading))) {
        state.wallConflictCells.push_back(cell);
      }
      break;
    case City_Building_Type::WALL_CORNER_IN:
    case City_Building_Type::WALL_CORNER_OUT:
    case City_Building_Type::WALL_CROSSROADS:
      state.wallConflictCells.push_back(cell);
      break;
    case City_Building_Type::GATEHOUSE:
      if (!Angles_Same_Cardinal(facts.facing, heading)) {
        state.gatehouseConflictCells.push_back(cell);
      }
      break;
    default:
      break;
  }
}

}  // namespace

City_Manager::~City_Manager() { Placement_Work_State::Get().gatehouseConflictCells.clear(); }

// Where cities overlap, the one with the lowest index is returned; the same holds for
// Find_City_At.
City *City_Manager::Find_City_Inside(const Tile_Coordinate cell) const {
  for (int32_t i = 0; i < City_Count(); ++i) {
    if (City_At(i).Contains_Cell_Inside(cell)) {
      return &City_At(i);
    }
  }
  return nullptr;
}

City *City_Manager::Find_City_At(const Tile_Coordinate cell) const {
  for (int32_t i = 0; i < City_Count(); ++i) {
    if (City_At(i).Contains_Cell(cell)) {
      return &City_At(i);
    }
  }
  return nullptr;
}

bool City_Manager::Test_City_Cell(const Tile_Coordinate cell, const float heading, const bool isEnd) {
  // Cells off the grid are turned down uncounted, so the three counters cover playable cells only.
  if (!City::Is_Valid_Cell(cell.x, cell.z)) {
    return false;
  }
  Placement_Work_State &state = Placement_Work_State::Get();
  City *const city = Find_City_At(cell);
  // Only a cell outside every city is accepted for a new wall piece. The other cells are refused
  // but still counted, because Decide needs to know how the perimeter touches the cities.
  if (city == nullptr) {
    ++state.cellsOutside;
    return true;
  }
  // This may be true of another city than the one found above, when that one has the cell on its
  // edge. The cell then counts as inside, but the first city found is the one noted.
  if (Find_City_Inside(cell) != nullptr) {
    ++state.cellsInside;
    state.Add_City(city);
    return false;
  }
  ++state.cellsOnEdge;
  Building_Facts facts;
  // The end cell of a run is counted like the others, but a piece standing there is not recorded
  // as a conflict.
  if (!isEnd && Find_Own_Building_At(cell, facts)) {
    Note_Conflict(facts, heading, cell, state);
  }
  state.Add_City(city);
  return false;
}

void City_Manager::Collect_Footprint_Walls(const std::vector<Tile_Coordinate> &tiles) {
  for (int32_t i = 0; i < City_Count(); ++i) {
    for (const Tile_Coordinate tile : tiles) {
      City_At(i).Visit_Cell(tile);
    }
  }
}

// Each city is asked on its own: a piece counts as enclosed when some city,
// grown by the rectangle, holds all eight of its neighbours.
bool City_Manager::Would_Enclose_Wall_Piece(const Tile_Coordinate a, const Tile_Coordinate b) {
  const Placement_Work_State &state = Placement_Work_State::Get();
  if (state.touchedCities.empty() || state.wallConflictCells.empty()) {
    return false;
  }
  for (int32_t i = 0; i < City_Count(); ++i) {
    City &city = City_At(i);
    // Added on trial, without touching the bounds, and taken out again below. If the city refuses
    // the rectangle, it is judged as it stands and nothing is removed, since the removal could
    // otherwise take an equal rectangle that was there before.
    const bool added = city.Add_Rectangle({a.x, a.z, b.x, b.z}, false);
    size_t exposed = 0;
    for (const Tile_Coordinate cell : state.wallConflictCells) {
      for (const Tile_Coordinate offset : NEIGHBOURS) {
        const Tile_Coordinate next = {static_cast<int16_t>(cell.x + offset.x), static_cast<int16_t>(cell.z + offset.z)};
        if (!city.Contains_Cell(next)) {
          // One neighbour outside settles it. Leaving the loop here counts a piece once at most,
          // which the comparison below relies on: with 3 pieces and 2 exposed, one is enclosed and
          // the answer is true.
          ++exposed;
          break;
        }
      }
    }
    if (added) {
      city.Remove_Rectangle_Exact(a, b);
    }
    if (exposed != state.wallConflictCells.size()) {
      return true;
    }
  }
  return false;
}

bool City_Manager::Has_Rural_Building_In(const Tile_Coordinate a, const Tile_Coordinate b) const {
  // Border cells are searched too, so a rural building right under the planned wall counts as well
  // as one inside it.
  for (int32_t x = a.x; x <= b.x; ++x) {
    for (int32_t z = a.z; z <= b.z; ++z) {
      const Tile_Coordinate cell = {static_cast<int16_t>(x), static_cast<int16_t>(z)};
      if (Has_Building_Of_Type_At(cell, City_Building_Type::RURAL) ||
          Has_Building_Of_Type_At(cell, City_Building_Type::RURAL_CENTER)) {
        return true;
      }
    }
  }
  return false;
}

void City_Manager::Walk_Footprint_Perimeter(const Tile_Coordinate a, const Tile_Coordinate b, Wall &wall) {
  // Each run starts where the one before ended, so the loop closes. For a = (2, 3) and b = (6, 8)
  // it goes (2, 3), (6, 3), (6, 8), (2, 8) and back to (2, 3).
  wall.Lay_Out_Segment({a.x, a.z}, {b.x, a.z}, HEADING_EAST, this);
  wall.Lay_Out_Segment({b.x, a.z}, {b.x, b.z}, HEADING_NORTH, this);
  wall.Lay_Out_Segment({b.x, b.z}, {a.x, b.z}, HEADING_WEST, this);
  wall.Lay_Out_Segment({a.x, b.z}, {a.x, a.z}, HEADING_SOUTH, this);
  wall.Report_Blocked_Cells();
}

const char *City_Manager::Check_Building_Placement(const std::vector<Tile_Coordinate> &footprintTiles, Wall &wall,
                                                   std::wstring *const text) {
  Placement_Work_State &state = Placement_Work_State::Get();
  const Footprint_Placement_State &perimeter = Footprint_Placement_State::Get();
  // The walk only adds to these counters and lists, so anything left from the previous candidate
  // would be judged as part of this one.
  state.cellsOutside = 0;
  state.cellsInside = 0;
  state.cellsOnEdge = 0;
  state.gatehouseConflictCells.clear();
  state.wallConflictCells.clear();
  wall.Reset();
  Show_Wall_Highlight(false);
  Clear_Wall_Lists();
  Collect_Enclosed_Walls(perimeter.wallEndA, perimeter.wallEndB);
  // Must follow the call above, which empties each city's wall list before it collects; in the
  // other order the walls found under the footprint would be lost.
  Collect_Footprint_Walls(footprintTiles);
  Walk_Footprint_Perimeter(perimeter.wallEndA, perimeter.wallEndB, wall);
  Show_Wall_Highlight(true);
  const char *const key = Decide();
  if (key != nullptr && text != nullptr) {
    *text = Global_String_Table().LookupNarrow(key);
  }
  return key;
}

// The first rule that applies ends the check, so when several would refuse, their order decides
// which message the player sees.
const char *City_Manager::Decide() {
  Placement_Work_State &state = Placement_Work_State::Get();
  const Footprint_Placement_State &perimeter = Footprint_Placement_State::Get();
  const int32_t type = state.candidateType;
  // The whole perimeter already lies within cities.
  if (state.cellsOutside == 0 && (type == City_Building_Type::CIVIC_CENTER || type == City_Building_Type::CIVIC)) {
    state.createGatehouse = false;
    return nullptr;
  }
  // Only a civic centre whose perimeter meets no city may found one.
  if (state.cellsInside == 0 && (type != City_Building_Type::CIVIC_CENTER || state.cellsOnEdge > 0)) {
    // With no cell inside a city, a civic centre with 2 cells on an edge is refused, while one
    // with none on an edge goes on to the rules below. Other types are refused in both cases.
    return MUST_BE_CONNECTED;
  }
  if (Would_Enclose_Wall_Piece(perimeter.wallEndA, perimeter.wallEndB)) {
    return MUST_BE_CONNECTED;
  }
  if (City_Count() == 0 && type == City_Building_Type::CIVIC) {
    return MUST_BE_CONNECTED;
  }
  if (Has_Rural_Building_In(perimeter.wallEndA, perimeter.wallEndB)) {
    return RURAL_INSIDE;
  }
  if (!state.gatehouseConflictCells.empty()) {
    return WALL_OVER_GATEHOUSE;
  }
  // Exactly one wall building caught by the extension is refused; more
  // than one are demolished as the city grows.
  if (state.cellsOnEdge > 0 && Enclosed_Wall_Count() == 1) {
    return CANNOT_BUILD_HERE;
  }
  return nullptr;
}
