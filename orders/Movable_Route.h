#pragma once

#include "core/Vec2.h"
#include "orders/Search_Candidate_Queue.h"
#include "orders/Tile_Search_Node.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <vector>

class Server_Movable;
class Terrain_Region_Map;
struct Landscape_Tile;
struct Region_Search_Node;
struct Tile_Region;

// What a movable and the path finder share: the movable writes its start,
// destinations and context here and submits it; the region and tile searches
// keep all their working state here, so that a search can stop when the work
// budget is spent and go on at the next run; the tiles found are left here
// for the movable to read. Each movable owns one for its whole life.
class Movable_Route {
 public:
  static constexpr float LARGEST = std::numeric_limits<float>::max();
  static constexpr int32_t NO_APPROACH = std::numeric_limits<int32_t>::max();
  // The leg region id of the leg that ends at the destination itself.
  static constexpr int32_t FINAL_LEG = -2;

  Movable_Route();
  Movable_Route(const Movable_Route &) = delete;
  Movable_Route &operator=(const Movable_Route &) = delete;
  // Gives every search node back to the pools.
  ~Movable_Route();

  // Back to the state of a route never submitted.
  void Reset();
  // Between the destinations of one request: the tiles found so far, the
  // requester and its approach stay.
  void Reset_For_Next_Leg();
  // Every tile search node leaves the open heap and the closed list, its
  // index cells are cleared and it goes back to the pool.
  void Clear_Tile_Search();
  // The same for the region search's nodes.
  void Clear_Region_Search();
  // The first tile, every tile where the step direction turns, and the last.
  void Extract_Corners();
  // Appends copies of the found node's chain, start first.
  void Append_Leg_Path(const Tile_Search_Node *found);

  // The open heap of the tile search: a min-heap on f in a vector, a tie
  // between two children going to the second. A node lowered in place keeps
  // its slot: Lower_Open_Key copies its new f into the slot without sifting.
  void Push_Open(Tile_Search_Node *node);
  Tile_Search_Node *Pop_Open();
  void Lower_Open_Key(const Tile_Search_Node &node);
  // The node's closed-index cell goes with it, so that clearing the search
  // reads no node.
  void Push_Closed(Tile_Search_Node *node, size_t cell) { closedList.push_back({node, cell}); }

  Server_Movable *requester = nullptr;
  int32_t approachDistance = NO_APPROACH;
  std::list<Tile_Search_Node> corners;
  std::list<Tile_Search_Node> tilePath;
  Vec2<float> startDirection = {0.0f, 0.0f};
  int32_t mode = 1;
  // Ground points hold z in y.
  Vec2<float> startPoint = {0.0f, 0.0f};
  // x, terrain height, z.
  Vec3<float> destination = {0.0f, 0.0f, 0.0f};
  // The points between the movable's start and its goal; when there are
  // any, the request searches them in order.
  std::vector<Vec2<float>> destinations;
  size_t destinationCursor = 0;
  int32_t destinationRegionId = -1;
  int32_t ownerIndex = 0;

  // Tile search.
  Tile_Search_Node *startNode = nullptr;
  Tile_Search_Node *foundNode = nullptr;
  // Each slot keeps its node's f beside the pointer, so that sifting reads
  // the heap's own memory instead of every node it passes.
  struct Open_Entry {
    float f;
    uint32_t cell;
    Tile_Search_Node *node;
  };
  struct Closed_Entry {
    Tile_Search_Node *node;
    size_t cell;
  };
  std::vector<Open_Entry> openHeap;
  std::vector<Closed_Entry> closedList;
  Landscape_Tile *startTile = nullptr;
  Landscape_Tile *goalTile = nullptr;
  Vec2<float> legStart = {0.0f, 0.0f};
  Vec3<float> legGoal = {0.0f, 0.0f, 0.0f};
  uint8_t found = 0;
  uint32_t nodesMade = 0;
  uint32_t nodesAtBest = 0;
  uint32_t nodeLimit = 0;
  std::vector<Tile_Search_Node *> propagationStack;
  Search_Candidate_Queue candidates;
  Tile_Search_Node *currentNode = nullptr;
  // Tile nodes taken off the open heap or restarted from, over the route's
  // life, for whoever measures the searches; no reset clears it.
  uint64_t tileNodesExpanded = 0;

  // Region search.
  std::deque<Region_Search_Node *> regionPropagationStack;
  Region_Search_Node *regionPath = nullptr;
  const Tile_Region *startRegion = nullptr;
  const Tile_Region *destinationRegion = nullptr;
  Vec2<float> searchStart = {0.0f, 0.0f};
  Vec2<float> searchDestination = {0.0f, 0.0f};
  uint8_t regionPathFound = 0;
  int32_t startRegionId = -1;
  int32_t searchDestinationRegionId = -1;
  int32_t legRegionId = -1;
  std::vector<Region_Search_Node *> regionOpenHeap;
  std::map<const Tile_Region *, Region_Search_Node *> regionOpenIndex;
  std::map<const Tile_Region *, Region_Search_Node *> regionClosed;

  // The region path as legs, start region first.
  std::list<Region_Search_Node *> legs;
  std::list<Region_Search_Node *>::iterator legCursor;

  // Fallbacks of the current destination.
  float bestH = LARGEST;
  Landscape_Tile *bestTile = nullptr;
  float bestRegionH = LARGEST;
  const Tile_Region *bestRegion = nullptr;
  float bestBlockedDistance = LARGEST;
  Landscape_Tile *blockedTile = nullptr;

  // Set by a full reset: the destination itself may be stood on. The
  // searches clear it when the path ends short of it.
  uint8_t destinationCheck = 1;
  uint8_t preferInRange = 0;
  uint8_t stopInRange = 0;
  uint8_t priority = 0;
  uint8_t shore = 0;
  uint8_t blockedStart = 0;

 private:
  void Place_Open(Terrain_Region_Map &map, size_t slot, Open_Entry entry);
};
