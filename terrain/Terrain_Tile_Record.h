#pragma once

#include <cstdint>

// What a terrain file says of one tile: the texture it shows and how.
struct Terrain_Tile_Record {
  // -1 names no texture.
  int32_t textureId = -1;
  // Quarter turns, 0 to 3.
  int32_t rotation = 0;
  uint8_t flip1 = 0;
  uint8_t flip2 = 0;
  // Index in the texture database's group-name table.
  int32_t groupIndex = 0;
};
