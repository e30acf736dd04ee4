#include "orders/Tile_Search.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "orders/Movable_Route.h"
#include "orders/Path_Ground.h"
#include "orders/Path_Search_Pools.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "orders/Tile_Region.h"
#include "terrain/Landscape_Tile.h"
#include "terrain/Server_Landscape.h"

#include <cmath>

namespace {

constexpr int32_t STEP_X[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int32_t STEP_Z[8] = {1, 1, 1, 0, -1, -1, -1, 0};

// The directions a node offers, by the direction it was reached in (-1 for
// a start node): never back the way it came.
struct Candidate_Row {
  int32_t count;
  int32_t directions[8];
};
constexpr Candidate_Row START_CANDIDATES = {8, {0, 2, 4, 6, 1, 3, 5, 7}};
constexpr Candidate_Row CANDIDATES[8] = {
    {5, {0, 2, 6, 1, 7}}, {5, {0, 1, 2, 3, 7}}, {5, {0, 1, 2, 4, 3}}, {5, {2, 3, 4, 1, 5}},
    {5, {2, 4, 6, 3, 5}}, {5, {6, 5, 4, 3, 7}}, {5, {0, 4, 6, 5, 7}}, {5, {0, 7, 6, 1, 5}},
};

constexpr const Candidate_Row &Row_Of(const int32_t arrival) {
  return arrival >= 0 && arrival < 8 ? CANDIDATES[arrival] : START_CANDIDATES;
}

constexpr bool Is_Diagonal(const int32_t direction) { return direction % 2 == 0; }

float Distance(const Vec3<float> &a, const Vec3<float> &b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The tile's centre with the ground's height there.
Vec3<float> Tile_Centre(const Server_Landscape &landscape, const int32_t column, const int32_t row) {
  const float x = static_cast<float>(column) * Landscape_Tile_Grid::TILE_SIZE + 0.5f * Landscape_Tile_Grid::TILE_SIZE;
  const float z = static_cast<float>(row) * Landscape_Tile_Grid::TILE_SIZE + 0.5f * Landscape_Tile_Grid::TILE_SIZE;
  return {x, Path_Ground::Height_At(landscape, x, z), z};
}

}  // namespace

Tile_Search::Tile_Search(Movable_Route &route, Server_Landscape &landscape, Terrain_Region_Map &regions,
                         int32_t &work, const int32_t budget)
    : route(route),
      landscape(landscape),
      regions(regions),
      work(work),
      budget(budget),
      tiles(landscape.Get_Tile(0, 0)),
      columns(landscape.Columns()),
      rows(landscape.Rows()),
      nodeCells(regions.Index_Cells() > 0 ? &regions.Tile_Node(0) : nullptr),
      cellColumns(static_cast<size_t>(regions.Columns())),
      pools(Path_Search_Pools::Instance()) {}

// The tile at the coordinates, null outside the grid: the search asks for
// tens of thousands a run.
Landscape_Tile *Tile_Search::Tile_At(const int32_t column, const int32_t row) const {
  if (static_cast<uint32_t>(column) >= columns || static_cast<uint32_t>(row) >= rows) {
    return nullptr;
  }
  return tiles + static_cast<size_t>(row) * columns + static_cast<uint32_t>(column);
}

size_t Tile_Search::Cell_Of(const int32_t column, const int32_t row) const {
  return static_cast<size_t>(column) + static_cast<size_t>(row) * cellColumns;
}

int32_t Tile_Search::Owner_Index_Of(const Server_Side_Object &object) {
  const Server_Side_Object *const controller = object.Controller();
  return controller != nullptr ? controller->Network_Id() : -1;
}

int32_t Tile_Search::Start(Movable_Route &route, int32_t &work, const int32_t budget) {
  Server_Landscape *const landscape = Server_Landscape::Current();
  route.Clear_Tile_Search();
  if (landscape == nullptr) {
    route.destinationCheck = 0;
    return NOT_FOUND;
  }
  route.startTile = landscape->Get_Tile_At_Position(route.legStart.x, route.legStart.y);
  route.goalTile = landscape->Get_Tile_At_Position(route.legGoal.x, route.legGoal.z);
  // Points off the grid have no tiles to walk; the queue refuses them before
  // they get here, so this only guards a search started by hand.
  if (route.startTile == nullptr || route.goalTile == nullptr) {
    route.destinationCheck = 0;
    return NOT_FOUND;
  }
  if (route.startTile == route.goalTile) {
    route.startNode = nullptr;
    route.foundNode = nullptr;
    return FOUND;
  }
  // The search keeps its nodes in the region map's cells, one a tile: a map
  // not built over this landscape (the program never installed the region
  // maps) has no cell for it, and the path is not found.
  Terrain_Region_Map &regions = Terrain_Region_Map::Instance();
  if (regions.Landscape() != landscape) {
    Diagnostic_Trace("The path search has no region map of the landscape: the region maps are not installed\n");
    route.destinationCheck = 0;
    return NOT_FOUND;
  }
  Tile_Search search(route, *landscape, regions, work, budget);
  Tile_Search_Node *const start = search.Make_Start_Node();
  route.Push_Open(start);
  search.nodeCells[search.Cell_Of(start->column, start->row)] = start;
  route.startNode = start;
  route.foundNode = nullptr;
  const int32_t result = search.Run();
  if (result == FOUND || result == BUDGET_USED) {
    return result;
  }
  route.destinationCheck = 0;
  return NOT_FOUND;
}

int32_t Tile_Search::Continue(Movable_Route &route, int32_t &work, const int32_t budget) {
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr) {
    route.destinationCheck = 0;
    return NOT_FOUND;
  }
  // The nodes so far stand in the region map's cells: a map cleared or
  // built over another landscape since has none of them.
  Terrain_Region_Map &regions = Terrain_Region_Map::Instance();
  if (regions.Landscape() != landscape) {
    route.destinationCheck = 0;
    return NOT_FOUND;
  }
  Tile_Search search(route, *landscape, regions, work, budget);
  return search.Run();
}

Tile_Search_Node *Tile_Search::Make_Start_Node() {
  int32_t column = 0;
  int32_t row = 0;
  landscape.Get_Tile_Coordinates(*route.startTile, column, row);
  int32_t goalColumn = 0;
  int32_t goalRow = 0;
  landscape.Get_Tile_Coordinates(*route.goalTile, goalColumn, goalRow);
  Tile_Search_Node *const node = pools.Take_Tile_Node();
  node->centre = Tile_Centre(landscape, column, row);
  node->g = 0.0f;
  node->h = Distance(node->centre, Tile_Centre(landscape, goalColumn, goalRow));
  node->f = node->h;
  node->tile = route.startTile;
  node->column = column;
  node->row = row;
  node->arrivalDirection = -1;
  return node;
}

int32_t Tile_Search::Run() {
  if (!route.propagationStack.empty()) {
    Resume_Propagation();
  }
  if (Spent() || !Process_Candidates()) {
    return BUDGET_USED;
  }
  for (Tile_Search_Node *node = Next_Node(); node != nullptr; node = Next_Node()) {
    const bool inRange = route.stopInRange != 0 && static_cast<float>(route.approachDistance) > node->h;
    if (node->tile == route.goalTile || inRange) {
      route.legStart = {node->centre.x, node->centre.z};
      route.found = 1;
      route.foundNode = node;
      if (node->tile != route.goalTile) {
        route.destinationCheck = 0;
      }
      return FOUND;
    }
    if (route.blockedStart != 0) {
      const Tile_Region *const region = regions.Region_Record_At(node->centre.x, node->centre.z);
      if (region != nullptr && region->blocked == 0) {
        route.blockedStart = 0;
      }
    }
    route.currentNode = node;
    if (!Expand(*node) || Spent()) {
      return BUDGET_USED;
    }
  }
  route.currentNode = nullptr;
  route.propagationStack.clear();
  route.candidates.clear();
  route.found = 0;
  route.destinationCheck = 0;
  if (route.startTile == route.goalTile) {
    route.foundNode = nullptr;
    return FOUND;
  }
  return NOT_FOUND;
}

Tile_Search_Node *Tile_Search::Next_Node() {
  if (!route.openHeap.empty() && route.nodesMade <= route.nodeLimit) {
    Tile_Search_Node *const node = route.Pop_Open();
    ++route.tileNodesExpanded;
    const size_t index = Cell_Of(node->column, node->row);
    node->closed = 1;
    route.Push_Closed(node, index);
    nodeCells[index] = node;
    return node;
  }
  if (route.bestTile == nullptr) {
    route.destinationCheck = 0;
    return nullptr;
  }
  // Run dry or too long: start again towards the best tile reached, once.
  route.Clear_Tile_Search();
  if (route.stopInRange != 0) {
    route.goalTile = route.blockedTile != nullptr ? route.blockedTile : route.bestTile;
    route.stopInRange = 0;
  } else {
    route.goalTile = route.bestTile;
    route.bestTile = nullptr;
  }
  if (route.nodesAtBest <= route.nodeLimit) {
    route.nodeLimit = route.nodesAtBest + 16;
  }
  int32_t goalColumn = 0;
  int32_t goalRow = 0;
  landscape.Get_Tile_Coordinates(*route.goalTile, goalColumn, goalRow);
  const Vec3<float> goal = Tile_Centre(landscape, goalColumn, goalRow);
  if (route.legRegionId == Movable_Route::FINAL_LEG) {
    route.destination = goal;
  } else {
    route.legGoal = goal;
  }
  if (route.startTile == route.goalTile) {
    return nullptr;
  }
  Tile_Search_Node *const start = Make_Start_Node();
  route.startNode = start;
  const size_t startIndex = Cell_Of(start->column, start->row);
  start->closed = 1;
  route.Push_Closed(start, startIndex);
  nodeCells[startIndex] = start;
  route.destinationCheck = 0;
  route.nodesMade = 0;
  route.nodesAtBest = 0;
  ++route.tileNodesExpanded;
  return start;
}

// Inlined at each candidate's place in each listing: whether the tile has
// a node already is then guessed place by place (straight ahead is mostly
// new ground, the sides mostly not) instead of at one branch for all.
[[gnu::always_inline]] inline void Tile_Search::Consider(Tile_Search_Node &parent, Landscape_Tile &tile,
                                                         const int32_t direction, const int32_t column,
                                                         const int32_t row) {
  ++work;
  const float g = parent.g + 1.0f;
  const size_t index = Cell_Of(column, row);
  Tile_Search_Node *const reached = nodeCells[index];
  if (reached == nullptr) {
    Add_Node(parent, tile, direction, column, row, index);
    return;
  }
  parent.Add_Successor(direction);
  if (g < reached->g) {
    Improve(parent, *reached, direction, g);
  }
}

// The candidate's tile tests, then the node for its tile: inlined into the
// expansion, which runs them for every neighbour of every node.
[[gnu::always_inline]] inline void Tile_Search::Test_Candidate(Tile_Search_Node &parent, Landscape_Tile &tile,
                                                               const int32_t direction, const int32_t column,
                                                               const int32_t row) {
  if (route.blockedStart != 0) {
    if (tile.pathfindingState != Landscape_Tile::BLOCKED) {
      Consider(parent, tile, direction, column, row);
    }
    return;
  }
  Server_Movable &requester = *route.requester;
  float slope = 0.0f;
  int32_t terrain = 0;
  if (!requester.Test_Tile_At_With_Info(tile, slope, terrain, column, row)) {
    Note_Blocked_Tile(tile, column, row);
    return;
  }
  if (Is_Diagonal(direction)) {
    // The two straight neighbours that flank the diagonal step.
    Landscape_Tile *const alongZ = Tile_At(parent.column, row);
    Landscape_Tile *const alongX = Tile_At(column, parent.row);
    if (alongZ == nullptr || alongX == nullptr || !requester.Can_Traverse_Tile_At(*alongZ, parent.column, row) ||
        !requester.Can_Traverse_Tile_At(*alongX, column, parent.row)) {
      return;
    }
  }
  Consider(parent, tile, direction, column, row);
}

// Tests the node's candidates as they are listed; only a budget spent part
// way leaves the rest in the route's queue, for Process_Candidates to go on
// with at the next run. Each way a node can be reached has its own copy of
// the listing, its directions known when compiled: whether a candidate is a
// diagonal step is then no branch the processor has to guess.
bool Tile_Search::Expand(Tile_Search_Node &node) {
  route.candidates.clear();
  switch (node.arrivalDirection) {
    case 0: return Expand_Row<0>(node);
    case 1: return Expand_Row<1>(node);
    case 2: return Expand_Row<2>(node);
    case 3: return Expand_Row<3>(node);
    case 4: return Expand_Row<4>(node);
    case 5: return Expand_Row<5>(node);
    case 6: return Expand_Row<6>(node);
    case 7: return Expand_Row<7>(node);
    default: return Expand_Row<-1>(node);
  }
}

template <int32_t ARRIVAL>
bool Tile_Search::Expand_Row(Tile_Search_Node &node) {
  return Expand_Places<ARRIVAL>(node, std::make_index_sequence<static_cast<size_t>(Row_Of(ARRIVAL).count)>());
}

template <int32_t ARRIVAL, size_t... PLACES>
bool Tile_Search::Expand_Places(Tile_Search_Node &node, std::index_sequence<PLACES...>) {
  int32_t offered = 0;
  if ((... && (++offered, Offer<Row_Of(ARRIVAL).directions[PLACES]>(node)))) {
    return true;
  }
  Queue_Rest(node, ARRIVAL, offered);
  return false;
}

// False when the candidate spent the budget.
template <int32_t DIRECTION>
[[gnu::always_inline]] inline bool Tile_Search::Offer(Tile_Search_Node &node) {
  const int32_t column = node.column + STEP_X[DIRECTION];
  const int32_t row = node.row + STEP_Z[DIRECTION];
  Landscape_Tile *const tile = Tile_At(column, row);
  if (tile == nullptr) {
    return true;
  }
  Test_Candidate(node, *tile, DIRECTION, column, row);
  return !Spent();
}

void Tile_Search::Queue_Rest(const Tile_Search_Node &node, const int32_t arrival, const int32_t first) {
  const Candidate_Row &row = Row_Of(arrival);
  for (int32_t i = first; i < row.count; ++i) {
    const int32_t direction = row.directions[i];
    const int32_t column = node.column + STEP_X[direction];
    const int32_t tileRow = node.row + STEP_Z[direction];
    if (Landscape_Tile *const tile = Tile_At(column, tileRow)) {
      route.candidates.push_back({tile, direction, column, tileRow});
    }
  }
}

bool Tile_Search::Process_Candidates() {
  while (!route.candidates.empty()) {
    const Search_Candidate candidate = route.candidates.front();
    Test_Candidate(*route.currentNode, *candidate.tile, candidate.direction, candidate.column, candidate.row);
    route.candidates.pop_front();
    if (Spent()) {
      return false;
    }
  }
  return true;
}

void Tile_Search::Improve(Tile_Search_Node &parent, Tile_Search_Node &reached, const int32_t direction,
                          const float g) {
  reached.parent = &parent;
  reached.arrivalDirection = direction;
  reached.g = g;
  reached.f = g + reached.h;
  if (reached.closed == 0) {
    route.Lower_Open_Key(reached);
  } else {
    Propagate_Improvement(reached);
  }
}

void Tile_Search::Add_Node(Tile_Search_Node &parent, Landscape_Tile &tile, const int32_t direction,
                           const int32_t column, const int32_t row, const size_t index) {
  const float g = parent.g + 1.0f;
  // Worked out before the node is taken, so that the node is written once,
  // with no call between its reset and its fields.
  const Vec3<float> centre = Tile_Centre(landscape, column, row);
  const float h = Distance(centre, route.legGoal);
  const bool inRange = route.preferInRange != 0 && static_cast<float>(route.approachDistance) > h;
  Tile_Search_Node *const node = pools.Take_Tile_Node();
  node->centre = centre;
  node->column = column;
  node->row = row;
  node->tile = &tile;
  node->g = g;
  node->h = h;
  node->parent = &parent;
  node->arrivalDirection = direction;
  node->f = inRange ? h : g + h;
  // The node's expansion tests the tiles around it, mostly ones the search
  // has not touched yet. Asking memory for the tile straight ahead now
  // brings its line in while the search works on, instead of stalling the
  // tests when the node comes off the heap. (Fetching every candidate's
  // tile here measured slower: more fetch work than stall saved.)
  if (Landscape_Tile *const ahead = Tile_At(column + STEP_X[direction], row + STEP_Z[direction])) {
    __builtin_prefetch(ahead);
  }
  route.Push_Open(node);
  nodeCells[index] = node;
  parent.Add_Successor(direction);
  if (node->h < route.bestH) {
    route.bestTile = &tile;
    route.bestH = node->h;
    route.nodesAtBest = route.nodesMade + 1;
  }
  ++route.nodesMade;
}

void Tile_Search::Note_Blocked_Tile(Landscape_Tile &tile, const int32_t column, const int32_t row) {
  if (tile.pathfindingState != Landscape_Tile::BLOCKED) {
    return;
  }
  bool foreignBuilding = false;
  for (Network_Aware_Object *const occupant : tile.Occupants()) {
    Server_Side_Object *const object = occupant->Server_Object();
    void *building = nullptr;
    if (object != nullptr && object->Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &building) &&
        Owner_Index_Of(*object) != route.ownerIndex) {
      foreignBuilding = true;
      break;
    }
  }
  if (!foreignBuilding) {
    return;
  }
  const float distance = Distance(Tile_Centre(landscape, column, row), route.destination);
  if (distance < route.bestBlockedDistance) {
    route.bestBlockedDistance = distance;
    route.blockedTile = &tile;
    if (route.preferInRange != 0) {
      route.nodesAtBest = route.nodesMade + 1;
    }
  }
}

void Tile_Search::Improve_Successors(Tile_Search_Node &node) {
  for (uint32_t i = 0; i < node.successorCount; ++i) {
    const int32_t direction = node.Successor_Direction(i);
    Tile_Search_Node *const successor = nodeCells[Cell_Of(node.column + STEP_X[direction], node.row + STEP_Z[direction])];
    if (successor != nullptr && node.g + 1.0f < successor->g) {
      successor->g = node.g + 1.0f;
      successor->f = successor->g + successor->h;
      route.Lower_Open_Key(*successor);
      successor->parent = &node;
      route.propagationStack.push_back(successor);
    }
  }
}

void Tile_Search::Propagate_Improvement(Tile_Search_Node &node) {
  if (route.propagationStack.empty()) {
    Improve_Successors(node);
  }
  Resume_Propagation();
}

void Tile_Search::Resume_Propagation() {
  while (!route.propagationStack.empty()) {
    Tile_Search_Node *const node = route.propagationStack.back();
    route.propagationStack.pop_back();
    Improve_Successors(*node);
    ++work;
    if (Spent()) {
      return;
    }
  }
}
