#pragma once

#include <cstdint>

class Terrain_Blueprint_List;

// A tile of the 5 x 5 game grid, or an offset between two tiles.
struct Tile_Coordinate {
  int16_t x = 0;
  int16_t z = 0;

  friend bool operator==(const Tile_Coordinate &, const Tile_Coordinate &) = default;
};

// What a building does to one tile under it.
struct Footprint_Tile {
  // What is done to the ground under the tile.
  enum Deformation : int32_t { LEAVE_AS_IS = 0, FLATTEN = 1 };
  // The pathfinding state the tile is left in; UNKNOWN_PATHFINDING stands
  // for a word the game set misspelt.
  enum Pathfinding : int32_t {
    UNKNOWN_PATHFINDING = -1,
    BLOCKED = 0,
    CANNOT_BE_CONSTRUCTED_UPON = 1,
    BLOCKED_BY_CITY_PERIMETER = 2,
    HAS_FORMATION = 3,
    PASSABLE = 4,
  };
  enum Flag : uint32_t { SPAWN_POINT = 1u << 0, WALL_GAP = 1u << 1 };

  Tile_Coordinate offset;
  int32_t deformation = FLATTEN;
  int32_t pathfinding = BLOCKED;
  // Not owned; null allows every terrain.
  const Terrain_Blueprint_List *allowedTerrains = nullptr;
  uint32_t flags = 0;
};
