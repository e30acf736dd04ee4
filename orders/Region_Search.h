#pragma once

#include "core/Vec2.h"

#include <cstdint>
#include <vector>

class Movable_Route;
class Server_Landscape;
class Server_Movable;
class Terrain_Region_Map;
struct Landscape_Tile;
struct Region_Search_Node;
struct Tile_Region;

// Plans a path request over the terrain regions before any tile is
// searched: a best-first search from the start's region to the
// destination's across the regions' neighbours, leaving a chain of nodes
// with the point where each region is entered. On the way it moves a
// destination that cannot be used where it lies (to a shore, out of a
// blocked region, to the nearest point the walker can stand on), and when
// the destination's region cannot be reached it falls back once to the
// region that came closest. All state stays in the route, so the search
// stops when the shared work counter passes the budget and goes on at the
// next call.
class Region_Search {
 public:
  static constexpr int32_t NO_START_REGION = 0;
  static constexpr int32_t NO_DESTINATION_REGION = 1;
  static constexpr int32_t BUDGET_USED = 4;
  // Finished, with or without a region path.
  static constexpr int32_t FINISHED = 8;

  // Over the current server landscape and its terrain regions.
  static int32_t Start(Movable_Route &route, int32_t &work, int32_t budget);
  static int32_t Continue(Movable_Route &route, int32_t &work, int32_t budget);

  // The open heap: a min-heap on f in a vector, a tie between two children
  // going to the second. A node lowered in place keeps its slot.
  static void Push_Open(std::vector<Region_Search_Node *> &heap, Region_Search_Node *node);
  static Region_Search_Node *Pop_Open(std::vector<Region_Search_Node *> &heap);

 private:
  Region_Search(Movable_Route &route, Server_Landscape &landscape, const Terrain_Region_Map &regions,
                Server_Movable &walker, int32_t &work, int32_t budget);

  int32_t Begin();
  int32_t Run();
  Region_Search_Node *Next_Node();
  Region_Search_Node *Fall_Back();
  void Expand(Region_Search_Node &node);
  void Consider(Region_Search_Node &parent, const Tile_Region &region);
  void Propagate_Improvement(Region_Search_Node &node);
  void Open(Region_Search_Node &node);
  Region_Search_Node &Make_Start_Node();

  Vec2<float> Nearest_Enterable_Point(const Tile_Region &region, const Vec2<float> &fallback) const;
  Vec2<float> Entry_Point(const Tile_Region &region, const Vec2<float> &fallback) const;
  void Relocate_In_Region();
  Vec2<float> Nearest_Shore_Point(const Tile_Region &water, const Vec2<float> &fallback) const;
  void Relocate_From_Blocked_Region();
  void Move_To_Shore();
  void List_Tile_Neighbours(int32_t column, int32_t row, std::vector<Landscape_Tile *> &tiles,
                            std::vector<Vec2<float>> &centres) const;

  Vec2<float> Centre_Of(const Landscape_Tile &tile, int32_t &column, int32_t &row) const;
  Vec2<float> Start_Point() const;
  Vec2<float> Destination() const;
  void Move_Destination(const Vec2<float> &point);
  void Take_Destination_Region(const Vec2<float> &point);

  Movable_Route &route;
  Server_Landscape &landscape;
  const Terrain_Region_Map &regions;
  Server_Movable &walker;
  int32_t &work;
  int32_t budget;
};
