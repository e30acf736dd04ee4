#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class Movable_Route;
class Path_Search_Pools;
class Server_Landscape;
class Server_Side_Object;
class Terrain_Region_Map;
struct Landscape_Tile;
struct Tile_Search_Node;

// Finds the tiles of one leg of a path request, from the tile under the
// route's leg start to the tile under its leg goal, with the requester's own
// tile tests: every step costs 1 while the estimate is the distance in world
// units. All state stays in the route, so the search stops when the shared
// work counter passes the budget and goes on at the next call. Results are
// the path request codes: 8 found, 6 not found, 4 budget used.
class Tile_Search {
 public:
  static constexpr int32_t BUDGET_USED = 4;
  static constexpr int32_t NOT_FOUND = 6;
  static constexpr int32_t FOUND = 8;

  // The caller has reset the route's node counters and set its node limit.
  static int32_t Start(Movable_Route &route, int32_t &work, int32_t budget);
  static int32_t Continue(Movable_Route &route, int32_t &work, int32_t budget);

  // The player whose buildings a walker treats as its own: the owning
  // player's network id, -1 without one.
  static int32_t Owner_Index_Of(const Server_Side_Object &object);

 private:
  Tile_Search(Movable_Route &route, Server_Landscape &landscape, Terrain_Region_Map &regions, int32_t &work,
              int32_t budget);

  int32_t Run();
  Tile_Search_Node *Next_Node();
  Tile_Search_Node *Make_Start_Node();
  bool Expand(Tile_Search_Node &node);
  template <int32_t ARRIVAL>
  bool Expand_Row(Tile_Search_Node &node);
  template <int32_t ARRIVAL, size_t... PLACES>
  bool Expand_Places(Tile_Search_Node &node, std::index_sequence<PLACES...>);
  template <int32_t DIRECTION>
  bool Offer(Tile_Search_Node &node);
  void Queue_Rest(const Tile_Search_Node &node, int32_t arrival, int32_t first);
  bool Process_Candidates();
  void Test_Candidate(Tile_Search_Node &parent, Landscape_Tile &tile, int32_t direction, int32_t column, int32_t row);
  void Consider(Tile_Search_Node &parent, Landscape_Tile &tile, int32_t direction, int32_t column, int32_t row);
  void Improve(Tile_Search_Node &parent, Tile_Search_Node &reached, int32_t direction, float g);
  void Add_Node(Tile_Search_Node &parent, Landscape_Tile &tile, int32_t direction, int32_t column, int32_t row,
                size_t index);
  Landscape_Tile *Tile_At(int32_t column, int32_t row) const;
  size_t Cell_Of(int32_t column, int32_t row) const;
  void Note_Blocked_Tile(Landscape_Tile &tile, int32_t column, int32_t row);
  void Propagate_Improvement(Tile_Search_Node &node);
  void Resume_Propagation();
  void Improve_Successors(Tile_Search_Node &node);
  bool Spent() const { return work > budget; }

  Movable_Route &route;
  Server_Landscape &landscape;
  Terrain_Region_Map &regions;
  int32_t &work;
  int32_t budget;
  // Looked up once a run rather than once a candidate: the grid's tiles and
  // the region map's node cells, row-major, each null when there are none.
  Landscape_Tile *tiles;
  uint32_t columns;
  uint32_t rows;
  Tile_Search_Node **nodeCells;
  size_t cellColumns;
  Path_Search_Pools &pools;
};
