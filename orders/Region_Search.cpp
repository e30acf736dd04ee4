/*
 * Searches for a coarse route from region to region and moves the destination where the walker
 * cannot enter it. Start prepares both ends through Begin and then runs; after BUDGET_USED,
 * Continue picks the search up again. A Region_Search object lives for one call, so the open heap,
 * the closed table, the best region so far and the result are kept in the route. Consider reuses
 * the node of a region that is already open or closed, and adds a node only for a new one.
 */
#include "orders/Region_Search.h"

#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Path_Ground.h"
#include "orders/Path_Search_Pools.h"
#include "orders/Region_Search_Node.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <limits>

namespace {

constexpr float LARGEST = std::numeric_limits<float>::max();

float Squared_Distance(const Vec2<float> &a, const Vec2<float> &b) {
  const float dx = a.x - b.x;
  const float dz = a.y - b.y;
  return dx * dx + dz * dz;
}

// Entry_Point adds two legs, and squares do not add up: legs of 3 and 4 make 7, but their squares
// make 25 and not 49.
float Distance(const Vec2<float> &a, const Vec2<float> &b) { return std::sqrt(Squared_Distance(a, b)); }

}  // namespace

Region_Search::Region_Search(Movable_Route &route, Server_Landscape &landscape, const Terrain_Region_Map &regions,
                             Server_Movable &walker, int32_t &work, const int32_t budget)
    : route(route), landscape(landscape), regions(regions), walker(walker), work(work), budget(budget) {}

int32_t Region_Search::Start(Movable_Route &route, int32_t &work, const int32_t budget) {
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr || route.requester == nullptr) {
    return NO_START_REGION;
  }
  return Region_Search(route, *landscape, Terrain_Region_Map::Instance(), *route.requester, work, budget).Begin();
}

int32_t Region_Search::Continue(Movable_Route &route, int32_t &work, const int32_t budget) {
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr || route.requester == nullptr) {
    // Without a landscape or a requester the search cannot resume, so it ends with no path instead
    // of asking for another call.
    route.regionPath = nullptr;
    route.regionPathFound = 0;
    return FINISHED;
  }
  return Region_Search(route, *landscape, Terrain_Region_Map::Instance(), *route.requester, work, budget).Run();
}

int32_t Region_Search::Begin() {
  route.startRegion = regions.Region_Record_At(route.searchStart.x, route.searchStart.y);
  route.destinationRegion = regions.Region_Record_At(route.searchDestination.x, route.searchDestination.y);
  route.startRegionId = regions.Region_At(route.searchStart.x, route.searchStart.y);
  route.searchDestinationRegionId = regions.Region_At(route.searchDestination.x, route.searchDestination.y);
  route.Clear_Region_Search();
  route.regionPath = nullptr;
  if (route.shore != 0) {
    Move_To_Shore();
  }
  // Both ids are also equal, at -1, when both ends lie off the grid, so that case finishes here,
  // ahead of the null checks. The region path stays null.
  if (route.startRegionId == route.searchDestinationRegionId) {
    return FINISHED;
  }
  if (route.startRegion == nullptr) {
    return NO_START_REGION;
  }
  if (route.destinationRegion == nullptr) {
    return NO_DESTINATION_REGION;
  }
  route.Clear_Region_Search();
  if (route.startRegion->blocked != 0) {
    route.blockedStart = 1;
  }
  if (route.destinationRegion->blocked == 0) {
    if (route.destinationCheck == 0) {
      if (route.startRegion->blocked == 0 && walker.Can_Traverse_Terrain(*route.destinationRegion->firstTile)) {
        // The result is the start point itself when no enterable tile centre of the region is
        // nearer to the destination than the start is; the exact comparison below detects that.
        Move_Destination(Nearest_Enterable_Point(*route.destinationRegion, Start_Point()));
        if (Destination() == Start_Point()) {
          return FINISHED;
        }
      }
      // The tile search leaves a blocked start on its own.
      if (route.blockedStart != 0) {
        return FINISHED;
      }
    }
  } else {
    Relocate_From_Blocked_Region();
    route.destinationCheck = 0;
  }
  Open(Make_Start_Node());
  if (route.shore == 0) {
    // A fallback exists even when no other region is reached.
    route.bestRegion = route.startRegion;
    route.bestRegionH = LARGEST;
  }
  return Run();
}

void Region_Search::Move_To_Shore() {
  // The start's own distance is the bar: a shore counts only if it lies nearer to the destination.
  // Nearest_Shore_Point returns the start when it finds nothing, which ties with the bar and is
  // refused.
  float best = Squared_Distance(Start_Point(), Destination());
  bool kept = false;
  Vec2<float> shore = {0.0f, 0.0f};
  for (const Tile_Region *const water : regions.Water_Regions()) {
    const Vec2<float> point = Nearest_Shore_Point(*water, Start_Point());
    const float distance = Squared_Distance(point, Destination());
    if (distance < best) {
      best = distance;
      shore = point;
      kept = true;
    }
  }
  if (kept) {
    Move_Destination(shore);
    Take_Destination_Region(shore);
  }
}

// The budget is tested after Expand, so a call with a node left expands it even when the budget is
// spent. At the stop that node is already closed and its neighbours considered, which lets
// Continue begin with Next_Node. With work 5 and budget 5, one expansion raises work to 6 and the
// second one stops the run.
int32_t Region_Search::Run() {
  Region_Search_Node *node = Next_Node();
  while (node != nullptr) {
    // True at once for the start node when a relocation has put the destination into the start's
    // region.
    if (node->region == route.destinationRegion) {
      route.regionPath = node;
      route.regionPathFound = 1;
      return FINISHED;
    }
    Expand(*node);
    if (work > budget) {
      return BUDGET_USED;
    }
    ++work;
    node = Next_Node();
  }
  route.regionPathFound = 0;
  route.regionPath = nullptr;
  route.destinationCheck = 0;
  return FINISHED;
}

// Takes the top of the heap and files it as closed before it is expanded, so that neighbours
// leading back to it find it there. An empty heap leads to Fall_Back while a best region is noted;
// otherwise null ends the run.
Region_Search_Node *Region_Search::Next_Node() {
  if (!route.regionOpenHeap.empty()) {
    Region_Search_Node *const node = Pop_Open(route.regionOpenHeap);
    route.regionOpenIndex.erase(node->region);
    route.regionClosed[node->region] = node;
    return node;
  }
  if (route.bestRegion == nullptr) {
    route.destinationCheck = 0;
    return nullptr;
  }
  return Fall_Back();
}

// Once per destination: the search runs again towards the region that came
// closest, from a start node that is already closed.
Region_Search_Node *Region_Search::Fall_Back() {
  route.Clear_Region_Search();
  const Tile_Region &best = *route.bestRegion;
  // Needed already here because Relocate_In_Region walks this region's tiles;
  // Take_Destination_Region sets it again from the final point.
  route.destinationRegion = &best;
  const Vec2<float> point = Nearest_Enterable_Point(best, Start_Point());
  const bool atStart = point == Start_Point();
  if (point == Destination()) {
    Relocate_In_Region();
  } else if (!atStart) {
    Move_Destination(point);
  }
  route.destinationCheck = 0;
  Region_Search_Node &node = Make_Start_Node();
  // Closed and not opened, because Run expands the returned node itself.
  route.regionClosed[node.region] = &node;
  // Cleared so that the next empty heap ends the search, unless Consider has noted a new best by
  // then.
  route.bestRegion = nullptr;
  Take_Destination_Region(atStart ? Destination() : point);
  return &node;
}

Region_Search_Node &Region_Search::Make_Start_Node() {
  Region_Search_Node &node = *Path_Search_Pools::Instance().Take_Region_Node();
  node.entryX = Start_Point().x;
  node.entryZ = Start_Point().y;
  node.region = route.startRegion;
  node.g = 0.0f;
  node.h = Squared_Distance(Start_Point(), Destination());
  node.f = node.h;
  return node;
}

void Region_Search::Open(Region_Search_Node &node) {
  Push_Open(route.regionOpenHeap, &node);
  route.regionOpenIndex[node.region] = &node;
}

void Region_Search::Expand(Region_Search_Node &node) {
  for (const auto &[id, tiles] : node.region->neighbours) {
    const Tile_Region *const region = regions.Region_By_Id(id);
    if (region != nullptr && region->blocked == 0 && walker.Can_Traverse_Terrain(*region->firstTile)) {
      Consider(node, *region);
    }
  }
}

// Here g counts region steps: 0 at the start, 1 for its neighbours, 2 for theirs. A region already
// open or closed keeps its node and changes parent only for a smaller g; otherwise a node is made
// and opened. The parent notes the node as a successor in each case, since Propagate_Improvement
// follows those links later.
void Region_Search::Consider(Region_Search_Node &parent, const Tile_Region &region) {
  const float g = parent.g + 1.0f;
  if (const auto open = route.regionOpenIndex.find(&region); open != route.regionOpenIndex.end()) {
    Region_Search_Node &node = *open->second;
    parent.successors.push_back(&node);
    if (g < node.g) {
      node.parent = &parent;
      node.g = g;
      node.f = g + node.h;
    }
    return;
  }
  if (const auto closed = route.regionClosed.find(&region); closed != route.regionClosed.end()) {
    Region_Search_Node &node = *closed->second;
    parent.successors.push_back(&node);
    if (g < node.g) {
      node.parent = &parent;
      node.g = g;
      node.f = g + node.h;
      Propagate_Improvement(node);
    }
    return;
  }
  const Vec2<float> from = {parent.entryX, parent.entryZ};
  Region_Search_Node &node = *Path_Search_Pools::Instance().Take_Region_Node();
  node.region = &region;
  node.h = Squared_Distance(Nearest_Enterable_Point(region, from), Destination());
  node.g = g;
  node.f = g + node.h;
  node.parent = &parent;
  const Vec2<float> entry = Entry_Point(region, from);
  node.entryX = entry.x;
  node.entryZ = entry.y;
  Open(node);
  parent.successors.push_back(&node);
  if (node.h < route.bestRegionH) {
    route.bestRegion = &region;
    route.bestRegionH = node.h;
  }
}

// Passes a lower g down through the successors, with a stack in place of recursion. If the node's
// g falls from 6 to 3, a successor at 7 becomes 4 and is pushed, while one at 4 stays and ends
// that branch. A node is pushed only when its g drops, so the loop ends even where regions link in
// circles.
void Region_Search::Propagate_Improvement(Region_Search_Node &node) {
  auto improve = [this](Region_Search_Node &from) {
    for (Region_Search_Node *const successor : from.successors) {
      if (successor->g > from.g + 1.0f) {
        successor->g = from.g + 1.0f;
        successor->f = successor->g + successor->h;
        successor->parent = &from;
        route.regionPropagationStack.push_back(successor);
      }
    }
  };
  improve(node);
  while (!route.regionPropagationStack.empty()) {
    Region_Search_Node *const next = route.regionPropagationStack.back();
    route.regionPropagationStack.pop_back();
    improve(*next);
  }
}

Vec2<float> Region_Search::Nearest_Enterable_Point(const Tile_Region &region, const Vec2<float> &fallback) const {
  const Vec2<float> destination = Destination();
  // Starting from the fallback's distance, a tile must be strictly nearer to replace it. Distance
  // is tested first, so the walker is asked only about tiles that would win.
  float best = Squared_Distance(fallback, destination);
  Vec2<float> point = fallback;
  for (Landscape_Tile *const tile : region.tiles) {
    int32_t column = 0;
    int32_t row = 0;
    const Vec2<float> centre = Centre_Of(*tile, column, row);
    const float distance = Squared_Distance(centre, destination);
    if (distance < best && walker.Can_Traverse_Tile_At(*tile, column, row)) {
      best = distance;
      point = centre;
    }
  }
  return point;
}

// The tile a walker passes through on the shortest way from the start to
// the destination; of equally short ways, the one ending nearer.
Vec2<float> Region_Search::Entry_Point(const Tile_Region &region, const Vec2<float> &fallback) const {
  const Vec2<float> start = Start_Point();
  const Vec2<float> destination = Destination();
  float bestSum = LARGEST;
  float nearest = LARGEST;
  Vec2<float> point = fallback;
  for (Landscape_Tile *const tile : region.tiles) {
    if (!walker.Can_Traverse_Tile(*tile)) {
      continue;
    }
    int32_t column = 0;
    int32_t row = 0;
    const Vec2<float> centre = Centre_Of(*tile, column, row);
    const float toDestination = Distance(centre, destination);
    // With the start at (0, 0) and the destination at (10, 0), a centre at (5, 0) sums to 10 and
    // one at (5, 5) to about 14.1, so the first wins.
    const float sum = Distance(centre, start) + toDestination;
    if (sum < bestSum) {
      bestSum = sum;
      nearest = std::min(nearest, toDestination);
      point = centre;
    } else if (sum == bestSum && toDestination < nearest) {
      point = centre;
    }
  }
  return point;
}

// Ranks tiles by distance to the start, where Nearest_Enterable_Point ranks by distance to the
// destination. Nothing moves unless an enterable tile is nearer to the start than the destination
// is.
void Region_Search::Relocate_In_Region() {
  const Vec2<float> start = Start_Point();
  float best = Squared_Distance(Destination(), start);
  bool kept = false;
  Vec2<float> point = {0.0f, 0.0f};
  for (Landscape_Tile *const tile : route.destinationRegion->tiles) {
    int32_t column = 0;
    int32_t row = 0;
    const Vec2<float> centre = Centre_Of(*tile, column, row);
    const float distance = Squared_Distance(centre, start);
    if (distance < best && walker.Can_Traverse_Tile_At(*tile, column, row)) {
      best = distance;
      point = centre;
      kept = true;
    }
  }
  if (kept) {
    Move_Destination(point);
  }
}

// The water tiles beside land the shore walker accepts, nearest to the
// destination.
Vec2<float> Region_Search::Nearest_Shore_Point(const Tile_Region &water, const Vec2<float> &fallback) const {
  const Vec2<float> destination = Destination();
  float best = LARGEST;
  Vec2<float> point = fallback;
  for (const auto &[id, tiles] : water.neighbours) {
    const Tile_Region *const land = regions.Region_By_Id(id);
    if (land == nullptr || land->firstTile->groundTerrain == nullptr ||
        (land->firstTile->groundTerrain->Get_Mask() & regions.Shore_Terrain_Mask()) == 0) {
      continue;
    }
    // These are the water region's own tiles along that land, as Region_Map lists them, so the
    // chosen point lies in the water region.
    for (Landscape_Tile *const tile : tiles) {
      if (regions.Is_Dry_Steep_Tile(*tile)) {
        continue;
      }
      int32_t column = 0;
      int32_t row = 0;
      const Vec2<float> centre = Centre_Of(*tile, column, row);
      const float distance = Squared_Distance(centre, destination);
      if (distance < best) {
        best = distance;
        point = centre;
      }
    }
  }
  return point;
}

// A destination on a cliff moves to the walkable tile beside the cliff's
// border that is nearest to the start.
void Region_Search::Relocate_From_Blocked_Region() {
  const Vec2<float> start = Start_Point();
  float best = Squared_Distance(Destination(), start);
  bool kept = false;
  Vec2<float> point = {0.0f, 0.0f};
  std::vector<Landscape_Tile *> around;
  std::vector<Vec2<float>> centres;
  for (const auto &[id, tiles] : route.destinationRegion->neighbours) {
    // The border tiles belong to the blocked region itself. The candidates are the tiles around
    // them, which may lie in different regions, hence the fresh region lookup at the end.
    for (Landscape_Tile *const border : tiles) {
      if (border->pathfindingState == Landscape_Tile::BLOCKED) {
        continue;
      }
      int32_t column = 0;
      int32_t row = 0;
      Centre_Of(*border, column, row);
      List_Tile_Neighbours(column, row, around, centres);
      for (size_t index = 0; index < around.size(); ++index) {
        const float distance = Squared_Distance(centres[index], start);
        if (distance < best && walker.Can_Traverse_Tile(*around[index])) {
          best = distance;
          point = centres[index];
          kept = true;
        }
      }
    }
  }
  if (kept) {
    Move_Destination(point);
    Take_Destination_Region(point);
  }
}

// Both lists are rebuilt together and a step without a tile adds to neither, so equal indexes
// belong to the same tile.
void Region_Search::List_Tile_Neighbours(const int32_t column, const int32_t row, std::vector<Landscape_Tile *> &tiles,
                                         std::vector<Vec2<float>> &centres) const {
  static constexpr int32_t STEPS[8][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  tiles.clear();
  centres.clear();
  for (const auto &step : STEPS) {
    Landscape_Tile *const tile = landscape.Get_Tile(column + step[0], row + step[1]);
    if (tile != nullptr) {
      const Vec3<float> centre = Server_Landscape::Get_Tile_Centre_At(column + step[0], row + step[1]);
      tiles.push_back(tile);
      centres.push_back({centre.x, centre.z});
    }
  }
}

Vec2<float> Region_Search::Centre_Of(const Landscape_Tile &tile, int32_t &column, int32_t &row) const {
  landscape.Get_Tile_Coordinates(tile, column, row);
  const Vec3<float> centre = Server_Landscape::Get_Tile_Centre_At(column, row);
  return {centre.x, centre.z};
}

Vec2<float> Region_Search::Start_Point() const { return route.startPoint; }

Vec2<float> Region_Search::Destination() const { return {route.destination.x, route.destination.z}; }

// Writes both copies of the destination, the first with the ground height. The region fields keep
// their old values until Take_Destination_Region is called.
void Region_Search::Move_Destination(const Vec2<float> &point) {
  route.destination = {point.x, Path_Ground::Height_At(landscape, point.x, point.y), point.y};
  route.searchDestination = point;
}

void Region_Search::Take_Destination_Region(const Vec2<float> &point) {
  route.destinationRegion = regions.Region_Record_At(point.x, point.y);
  route.searchDestinationRegionId = regions.Region_At(point.x, point.y);
}

// Lifts a hole from the end instead of swapping nodes. Pushing f 2 onto 3, 5, 4 moves 5 and then 3
// down and gives 2, 3, 4, 5. An equal f stops the climb.
void Region_Search::Push_Open(std::vector<Region_Search_Node *> &heap, Region_Search_Node *const node) {
  size_t hole = heap.size();
  heap.push_back(node);
  while (hole > 0) {
    const size_t parent = (hole - 1) / 2;
    if (!(heap[parent]->f > node->f)) {
      break;
    }
    heap[hole] = heap[parent];
    hole = parent;
  }
  heap[hole] = node;
}

// Sinks a hole from the root to a leaf along the smaller children, the right one on a tie, then
// lifts the former last node from there. Popping from 2, 3, 4, 5 moves 3 to the root and puts 5 in
// its place, leaving 3, 5, 4. The heap must not be empty, which Next_Node checks first.
Region_Search_Node *Region_Search::Pop_Open(std::vector<Region_Search_Node *> &heap) {
  Region_Search_Node *const root = heap.front();
  Region_Search_Node *const last = heap.back();
  heap.pop_back();
  if (heap.empty()) {
    return root;
  }
  const size_t count = heap.size();
  size_t hole = 0;
  for (size_t child = 1; child < count; child = 2 * hole + 1) {
    if (child + 1 < count && heap[child + 1]->f <= heap[child]->f) {
      ++child;
    }
    heap[hole] = heap[child];
    hole = child;
  }
  while (hole > 0) {
    const size_t parent = (hole - 1) / 2;
    if (!(heap[parent]->f > last->f)) {
      break;
    }
    heap[hole] = heap[parent];
    hole = parent;
  }
  heap[hole] = last;
  return root;
}
