#include "orders/Movable_Route.h"

#include "orders/Path_Search_Pools.h"
#include "orders/Region_Search_Node.h"
#include "orders/Terrain_Region_Map.h"

namespace {

// The step from one tile to the next as a direction 0 to 7; -1 when the
// second is not a neighbour of the first.
int32_t Step_Direction(const Tile_Search_Node &from, const Tile_Search_Node &to) {
  static constexpr int32_t DIRECTIONS[3][3] = {{6, 7, 0}, {5, -1, 1}, {4, 3, 2}};
  const int32_t dx = to.column - from.column;
  const int32_t dz = to.row - from.row;
  if (dx < -1 || dx > 1 || dz < -1 || dz > 1) {
    return -1;
  }
  return DIRECTIONS[dx + 1][dz + 1];
}

// A path entry: the node's place without its links into the search.
Tile_Search_Node Path_Copy(const Tile_Search_Node &node) {
  Tile_Search_Node copy;
  copy.f = node.f;
  copy.h = node.h;
  copy.g = node.g;
  copy.centre = node.centre;
  copy.tile = node.tile;
  copy.column = node.column;
  copy.row = node.row;
  return copy;
}

void Clear_Index_Cell(Terrain_Region_Map &map, const size_t cell, const Tile_Search_Node *const node) {
  // A map cleared or rebuilt since the node was made may hold another node
  // there, or no cell at all.
  const size_t cells = static_cast<size_t>(map.Columns()) * static_cast<size_t>(map.Rows());
  if (cell >= cells) {
    return;
  }
  Tile_Search_Node *&slot = map.Tile_Node(cell);
  if (slot == node) {
    slot = nullptr;
  }
}

}  // namespace

Movable_Route::Movable_Route() { Reset(); }

Movable_Route::~Movable_Route() {
  Clear_Tile_Search();
  Clear_Region_Search();
}

void Movable_Route::Reset() {
  Clear_Tile_Search();
  Clear_Region_Search();
  tilePath.clear();
  corners.clear();
  legs.clear();
  legCursor = legs.end();
  startRegionId = -1;
  searchDestinationRegionId = -1;
  legRegionId = -1;
  destinationRegionId = -1;
  mode = 1;
  startNode = nullptr;
  foundNode = nullptr;
  startTile = nullptr;
  goalTile = nullptr;
  startRegion = nullptr;
  destinationRegion = nullptr;
  currentNode = nullptr;
  requester = nullptr;
  nodesMade = 0;
  nodesAtBest = 0;
  nodeLimit = 0;
  found = 0;
  regionPathFound = 0;
  regionPath = nullptr;
  bestH = LARGEST;
  bestRegionH = LARGEST;
  bestBlockedDistance = LARGEST;
  bestTile = nullptr;
  bestRegion = nullptr;
  blockedTile = nullptr;
  approachDistance = NO_APPROACH;
  destinationCheck = 1;
  preferInRange = 0;
  stopInRange = 0;
  priority = 0;
  shore = 0;
  blockedStart = 0;
  propagationStack.clear();
  candidates.clear();
}

void Movable_Route::Reset_For_Next_Leg() {
  std::list<Tile_Search_Node> keptPath;
  std::list<Tile_Search_Node> keptCorners;
  keptPath.swap(tilePath);
  keptCorners.swap(corners);
  Server_Movable *const keptRequester = requester;
  const int32_t keptApproach = approachDistance;
  const uint8_t keptPrefer = preferInRange;
  const uint8_t keptPriority = priority;
  Reset();
  tilePath.swap(keptPath);
  corners.swap(keptCorners);
  requester = keptRequester;
  approachDistance = keptApproach;
  preferInRange = keptPrefer;
  priority = keptPriority;
  destinationCheck = 0;
}

void Movable_Route::Clear_Tile_Search() {
  Terrain_Region_Map &map = Terrain_Region_Map::Instance();
  Path_Search_Pools &pools = Path_Search_Pools::Instance();
  for (const Open_Entry &entry : openHeap) {
    Clear_Index_Cell(map, entry.cell, entry.node);
    pools.Return_Tile_Node(entry.node);
  }
  for (const Closed_Entry &entry : closedList) {
    Clear_Index_Cell(map, entry.cell, entry.node);
    pools.Return_Tile_Node(entry.node);
  }
  // Reordering costs a pass over every node made, so only a search that
  // gave back a good share of them pays for it.
  const size_t returned = openHeap.size() + closedList.size();
  if (returned > 0 && returned >= pools.Tile_Nodes_Made() / 4) {
    pools.Restore_Tile_Node_Order();
  }
  openHeap.clear();
  closedList.clear();
  startNode = nullptr;
  foundNode = nullptr;
  currentNode = nullptr;
  propagationStack.clear();
}

void Movable_Route::Clear_Region_Search() {
  Path_Search_Pools &pools = Path_Search_Pools::Instance();
  for (Region_Search_Node *const node : regionOpenHeap) {
    pools.Return_Region_Node(node);
  }
  for (const auto &[region, node] : regionClosed) {
    pools.Return_Region_Node(node);
  }
  regionOpenHeap.clear();
  regionOpenIndex.clear();
  regionClosed.clear();
  regionPropagationStack.clear();
  regionPath = nullptr;
}

void Movable_Route::Extract_Corners() {
  corners.clear();
  if (tilePath.empty()) {
    return;
  }
  auto entry = tilePath.begin();
  corners.push_back(Path_Copy(*entry));
  auto previous = entry++;
  int32_t direction = entry != tilePath.end() ? Step_Direction(*previous, *entry) : -1;
  for (; entry != tilePath.end(); previous = entry++) {
    const int32_t step = Step_Direction(*previous, *entry);
    if (step != direction) {
      corners.push_back(Path_Copy(*previous));
      direction = step;
    }
  }
  corners.push_back(Path_Copy(tilePath.back()));
}

void Movable_Route::Append_Leg_Path(const Tile_Search_Node *found) {
  std::list<Tile_Search_Node> leg;
  for (const Tile_Search_Node *node = found; node != nullptr; node = node->parent) {
    leg.push_front(Path_Copy(*node));
  }
  tilePath.splice(tilePath.end(), leg);
}

void Movable_Route::Push_Open(Tile_Search_Node *const node) {
  Terrain_Region_Map &map = Terrain_Region_Map::Instance();
  // A node off the grid gets a cell past it: no index cell, no slot kept.
  const uint32_t cell = node->column < 0 || node->row < 0 || node->column >= map.Columns()
                            ? UINT32_MAX
                            : static_cast<uint32_t>(node->column) +
                                  static_cast<uint32_t>(node->row) * static_cast<uint32_t>(map.Columns());
  const Open_Entry entry = {node->f, cell, node};
  size_t hole = openHeap.size();
  openHeap.push_back(entry);
  while (hole > 0) {
    const size_t parent = (hole - 1) / 2;
    if (!(openHeap[parent].f > entry.f)) {
      break;
    }
    Place_Open(map, hole, openHeap[parent]);
    hole = parent;
  }
  Place_Open(map, hole, entry);
}

Tile_Search_Node *Movable_Route::Pop_Open() {
  if (openHeap.empty()) {
    return nullptr;
  }
  Terrain_Region_Map &map = Terrain_Region_Map::Instance();
  Tile_Search_Node *const root = openHeap.front().node;
  const Open_Entry last = openHeap.back();
  openHeap.pop_back();
  const size_t count = openHeap.size();
  if (count == 0) {
    return root;
  }
  // The hole left by the root sinks to the bottom, then the last element
  // rises from there.
  size_t hole = 0;
  // Two levels at a time while all four grandchildren are there: both
  // grandchild pairs are compared while the children are, and the pair
  // under the smaller child is picked after, so that each step waits on
  // one comparison instead of two in a row. It picks what the one-level
  // step below would.
  while (4 * hole + 6 < count) {
    const size_t first = 2 * hole + 1;
    const size_t second = static_cast<size_t>(openHeap[first + 1].f <= openHeap[first].f);
    const size_t left = 2 * first + 1;
    const size_t underLeft = static_cast<size_t>(openHeap[left + 1].f <= openHeap[left].f);
    const size_t underRight = static_cast<size_t>(openHeap[left + 3].f <= openHeap[left + 2].f);
    // Picked by arithmetic: a branch here would be a coin toss too.
    const size_t child = first + second;
    const size_t under = underLeft ^ ((underLeft ^ underRight) & (0 - second));
    const size_t grandchild = left + 2 * second + under;
    Place_Open(map, hole, openHeap[child]);
    Place_Open(map, child, openHeap[grandchild]);
    hole = grandchild;
  }
  for (size_t child = 2 * hole + 1; child < count; child = 2 * hole + 1) {
    // Which child is smaller is a coin toss the processor cannot guess:
    // the choice is added in, not branched on.
    if (child + 1 < count) {
      child += static_cast<size_t>(openHeap[child + 1].f <= openHeap[child].f);
    }
    Place_Open(map, hole, openHeap[child]);
    hole = child;
  }
  while (hole > 0) {
    const size_t parent = (hole - 1) / 2;
    if (!(openHeap[parent].f > last.f)) {
      break;
    }
    Place_Open(map, hole, openHeap[parent]);
    hole = parent;
  }
  Place_Open(map, hole, last);
  return root;
}

void Movable_Route::Lower_Open_Key(const Tile_Search_Node &node) {
  Terrain_Region_Map &map = Terrain_Region_Map::Instance();
  const size_t cell = static_cast<size_t>(node.column) + static_cast<size_t>(node.row) * static_cast<size_t>(map.Columns());
  if (node.column >= 0 && node.row >= 0 && node.column < map.Columns() && cell < map.Index_Cells()) {
    const int32_t slot = map.Open_Slot(cell);
    if (slot >= 0 && static_cast<size_t>(slot) < openHeap.size() && openHeap[static_cast<size_t>(slot)].node == &node) {
      openHeap[static_cast<size_t>(slot)].f = node.f;
    }
    return;
  }
  // Off the grid no slot is kept: only a search started by hand gets here.
  for (Open_Entry &entry : openHeap) {
    if (entry.node == &node) {
      entry.f = node.f;
      return;
    }
  }
}

void Movable_Route::Place_Open(Terrain_Region_Map &map, const size_t slot, const Open_Entry entry) {
  openHeap[slot] = entry;
  if (entry.cell < map.Index_Cells()) {
    map.Open_Slot(entry.cell) = static_cast<int32_t>(slot);
  }
}
