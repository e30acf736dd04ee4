#pragma once

#include "core/Vec3.h"
#include "terrain/Footprint_Tile.h"

#include <cstdint>
#include <vector>

// What the last footprint computation left behind, shared by the placement
// checks, the buildings and the interface. There is one for the program:
// placements are computed one at a time on the main thread.
struct Footprint_Placement_State {
  int32_t wallExtension = 0;
  // What every footprint put down adds to the wall extension; the
  // developer's stamp sets it.
  int32_t wallExtensionStep = 0;
  // Width and depth in tiles of the last computed footprint.
  int32_t extentWidth = 0;
  int32_t extentDepth = 0;
  Tile_Coordinate baseTile;
  // The two corners of a wall run: A the smaller x and z, B the larger.
  Tile_Coordinate wallEndA;
  Tile_Coordinate wallEndB;
  Vec3<float> wallAnchor = {0.0f, 0.0f, 0.0f};

  // Filled while a building applies its footprint: the tiles registered,
  // and the same with their neighbours on the grid, each once.
  std::vector<Tile_Coordinate> registeredTiles;
  std::vector<Tile_Coordinate> registeredTilesAndNeighbours;

  static Footprint_Placement_State &Get();
};
