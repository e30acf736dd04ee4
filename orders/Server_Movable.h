#pragma once

#include <cstdint>

struct Landscape_Tile;

// The movement state of every walking server object, as far as the path
// finder calls it: the requester's own tile tests, its size and turning
// radii, and the callback that hands it the result of a path request. The
// objects that walk (characters, formations) answer these from their
// blueprints.
class Server_Movable {
 public:
  static constexpr int32_t SERVER_MOVABLE_ID = 2030;

  Server_Movable() = default;
  Server_Movable(const Server_Movable &) = delete;
  Server_Movable &operator=(const Server_Movable &) = delete;
  virtual ~Server_Movable() = default;

  // The movable itself for its own id; an object that carries a movable
  // answers for the rest of its parts.
  virtual bool Query_Interface(int32_t interfaceId, void **part) {
    *part = interfaceId == SERVER_MOVABLE_ID ? this : nullptr;
    return *part != nullptr;
  }

  // Whether the movable may stand on a tile, with the upward component of
  // the tile's steeper normal and the terrain's cost. The "At" forms take
  // the tile's column and row so that nothing is looked up again.
  virtual bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId, int32_t column,
                                      int32_t row) = 0;
  virtual bool Test_Tile_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId) = 0;
  virtual bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t column, int32_t row) = 0;
  virtual bool Can_Traverse_Tile(const Landscape_Tile &tile) = 0;
  // The terrain-kind part of the tile test alone.
  virtual bool Can_Traverse_Terrain(const Landscape_Tile &tile) = 0;

  virtual float Get_Radius() = 0;
  virtual float Get_Ideal_Turn_Radius() = 0;
  virtual float Get_Minimum_Turn_Radius() = 0;
  virtual bool Has_Ideal_Turn_Radius() = 0;

  // A submitted path request has ended with a result code; the tiles found
  // are in the route the movable submitted.
  virtual void On_Path_Result(int32_t code) = 0;
};
