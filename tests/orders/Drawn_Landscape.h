#pragma once

#include "core/Vec3.h"
#include "terrain/Server_Landscape.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class Terrain_Blueprint;

// The terrains a drawing's characters stand for; a lake tile has "Water"
// over grass, a ford tile "Shallow Water" over grass.
struct Drawn_Terrains {
  Terrain_Blueprint *grass = nullptr;
  Terrain_Blueprint *dirt = nullptr;
  Terrain_Blueprint *rock = nullptr;
  Terrain_Blueprint *water = nullptr;
  Terrain_Blueprint *shallowWater = nullptr;
};

// A flat server landscape laid from a map drawn in text, one line per row
// with the top row (the highest z) first, one character per tile:
//   '.' grass   ':' dirt   '#' rock   '~' water over grass
//   '=' shallow water over grass   '^' grass too steep to stand on
//   'S' and 'G' grass, remembered as the start and the goal.
// It becomes the current server landscape while it lives. Every line must be
// as long as the first; another character throws.
class Drawn_Landscape : public Server_Landscape {
 public:
  // The upward normal component of a '^' tile: a 60 degree slope.
  static constexpr float STEEP_NORMAL_Y = 0.5f;

  Drawn_Landscape(const std::vector<std::string> &lines, const Drawn_Terrains &terrains, const int32_t networkId = 2)
      : Server_Persistent(networkId), Server_Landscape(networkId, nullptr) {
    const uint32_t rows = static_cast<uint32_t>(lines.size());
    const uint32_t columns = lines.empty() ? 0 : static_cast<uint32_t>(lines.front().size());
    Lay_Tiles(columns, rows);
    Set_Water_Terrains(terrains.water, terrains.shallowWater);
    for (uint32_t line = 0; line < rows; ++line) {
      if (lines[line].size() != columns) {
        throw std::invalid_argument("ragged line " + std::to_string(line + 1));
      }
      const int32_t z = static_cast<int32_t>(rows - 1 - line);
      for (uint32_t column = 0; column < columns; ++column) {
        Lay(static_cast<int32_t>(column), z, lines[line][column], terrains);
      }
    }
    Set_Current(this);
  }

  // The centre of a tile in world units.
  static Vec3<float> Centre(const int32_t column, const int32_t row) { return Get_Tile_Centre_At(column, row); }

  int32_t startColumn = -1;
  int32_t startRow = -1;
  int32_t goalColumn = -1;
  int32_t goalRow = -1;

 private:
  void Lay(const int32_t x, const int32_t z, const char mark, const Drawn_Terrains &terrains) {
    Landscape_Tile &tile = *Get_Tile(x, z);
    tile.groundTerrain = terrains.grass;
    switch (mark) {
      case '.': break;
      case ':': tile.groundTerrain = terrains.dirt; break;
      case '#': tile.groundTerrain = terrains.rock; break;
      case '~': tile.overrideTerrain = terrains.water; break;
      case '=': tile.overrideTerrain = terrains.shallowWater; break;
      case '^': Set_Steepest_Normal(x, z, {0.8660254f, STEEP_NORMAL_Y, 0.0f}); break;
      case 'S': startColumn = x; startRow = z; break;
      case 'G': goalColumn = x; goalRow = z; break;
      default: throw std::invalid_argument(std::string("unknown map character ") + mark);
    }
  }
};
