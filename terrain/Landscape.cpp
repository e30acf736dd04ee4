#include "terrain/Landscape.h"

#include <algorithm>

namespace {

Landscape *currentLandscape = nullptr;

// Tiles left for play along one axis; an edge wider than half the grid
// leaves none rather than wrapping around.
float Playable_Extent(const uint32_t tiles, const uint32_t edge) {
  const int64_t playable = int64_t{tiles} - 2 * int64_t{edge};
  return static_cast<float>(std::max<int64_t>(playable, 0)) * Landscape::TILE_SIZE;
}

}  // namespace

Landscape *Landscape::Current() { return currentLandscape; }

void Landscape::Set_Current(Landscape *const landscape) { currentLandscape = landscape; }

void Landscape::Set_Grid_Size(const uint32_t gridWidth, const uint32_t gridHeight, const uint32_t gridEdge) {
  width = gridWidth;
  height = gridHeight;
  edge = gridEdge;
  playArea.minX = 0.0f;
  playArea.minZ = 0.0f;
  playArea.maxX = Playable_Extent(width, edge);
  playArea.maxZ = Playable_Extent(height, edge);
}
