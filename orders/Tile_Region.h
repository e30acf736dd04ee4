#pragma once

#include <cstdint>
#include <map>
#include <vector>

struct Landscape_Tile;

// One connected region of tiles that behave alike, as a region map keeps it.
// Tiles are borrowed from the server landscape the map was built from.
struct Tile_Region {
  // Ascending tile order, no duplicates.
  std::vector<Landscape_Tile *> tiles;
  // For each neighbouring region's id, this region's tiles that touch it,
  // once per touching tile of the other region.
  std::map<int32_t, std::vector<Landscape_Tile *>> neighbours;
  int32_t id = 0;
  // -1 until the map is built.
  float tileCount = -1.0f;
  float representativeColumn = -1.0f;
  float representativeRow = -1.0f;
  Landscape_Tile *firstTile = nullptr;
  Landscape_Tile *lastTile = nullptr;
  // The middle tile of the set, a stand-in for the whole region.
  Landscape_Tile *representativeTile = nullptr;
  uint8_t blocked = 0;
};
