#pragma once

#include <cstdint>

class Terrain_Blueprint;

// One tile of a landscape grid, as the server or the client keeps it.
struct Landscape_Tile {
  // A new tile holds 4; 0 marks a tile that movement must not consider.
  int32_t pathfindingState = 4;
  Terrain_Blueprint *groundTerrain = nullptr;
  // Set on the few tiles whose ground is covered by another terrain.
  Terrain_Blueprint *overrideTerrain = nullptr;
};
