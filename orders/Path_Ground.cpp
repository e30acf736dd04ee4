/*
 * Answers height and bounds questions for path searches from the landscape's ground, falling back
 * to flat ground and the full tile grid when there is none.
 */
#include "orders/Path_Ground.h"

#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"

float Path_Ground::Height_At(const Server_Landscape &landscape, const float x, const float z) {
  const Landscape *const ground = landscape.Ground();
  return ground != nullptr ? ground->Height_At(false, x, z) : 0.0f;
}

bool Path_Ground::In_Playable_Box(const Server_Landscape &landscape, const float x, const float z) {
  Landscape::Box box;
  if (const Landscape *const ground = landscape.Ground(); ground != nullptr) {
    box = ground->Play_Area();
  } else {
    // The far edge is the tile count times the tile size; the minimums keep the Box defaults.
    box.maxX = static_cast<float>(landscape.Columns()) * Landscape::TILE_SIZE;
    box.maxZ = static_cast<float>(landscape.Rows()) * Landscape::TILE_SIZE;
  }
  return x >= box.minX && x < box.maxX && z >= box.minZ && z < box.maxZ;
}
