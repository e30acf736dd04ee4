/*
 * Lays a row-major grid of tiles over a landscape's play area and finds them by coordinate, by
 * world position or by reference. Tiles and their steepest normals sit in two parallel vectors
 * under one index, and a tile's coordinates are worked back from its address in the first. Lay_Map
 * makes new tiles, then takes the normals, then looks up the terrains; Lay_Lake_Water hands out
 * the water terrains stored there, so it has to come after.
 */
#include "terrain/Landscape_Tile_Grid.h"

#include "terrain/Landscape.h"
#include "terrain/Tile_Terrains.h"
#include "terrain/pm_scenario.h"

#include <cmath>
#include <functional>

namespace {

constexpr Vec3<float> FLAT_GROUND_NORMAL = {0.0f, 1.0f, 0.0f};
// A world coordinate times this is a tile coordinate.
constexpr float TILES_PER_UNIT = 0.2f;

}  // namespace

Landscape_Tile_Grid::Landscape_Tile_Grid(const uint32_t newColumns, const uint32_t newRows) {
  Lay_Tiles(newColumns, newRows);
}

void Landscape_Tile_Grid::Lay_Tiles(const uint32_t newColumns, const uint32_t newRows) {
  columns = newColumns;
  rows = newRows;
  // Widened before the multiplication, so that the product is not cut to 32 bits.
  const size_t count = size_t{newColumns} * newRows;
  // Tiles are not copied: an occupied one's index points into its own list.
  tiles.clear();
  // Pointers and references to the earlier tiles are invalid from here on.
  tiles.resize(count);
  steepestNormals.assign(count, FLAT_GROUND_NORMAL);
}

Landscape_Tile *Landscape_Tile_Grid::Get_Tile(const int32_t x, const int32_t z) {
  return Inside(x, z) ? &tiles[Index_Of(x, z)] : nullptr;
}

const Landscape_Tile *Landscape_Tile_Grid::Get_Tile(const int32_t x, const int32_t z) const {
  return Inside(x, z) ? &tiles[Index_Of(x, z)] : nullptr;
}

Landscape_Tile *Landscape_Tile_Grid::Get_Tile_At_Position(const float x, const float z) {
  // Floored, as a cast alone cuts toward zero: x = -1 gives -0.2, which floors to -1 and is
  // refused below, where a cast would make it column 0.
  const float column = std::floor(x * TILES_PER_UNIT);
  const float row = std::floor(z * TILES_PER_UNIT);
  // Written so that positions that are not numbers fail too, before any
  // conversion to an index.
  if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(columns) && row < static_cast<float>(rows))) {
    return nullptr;
  }
  return Get_Tile(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

bool Landscape_Tile_Grid::Index_Of_Tile(const Landscape_Tile &tile, size_t &index) const {
  // std::less orders any two pointers, also of different arrays.
  const std::less<const Landscape_Tile *> before;
  if (tiles.empty() || before(&tile, tiles.data()) || !before(&tile, tiles.data() + tiles.size())) {
    return false;
  }
  index = static_cast<size_t>(&tile - tiles.data());
  return true;
}

bool Landscape_Tile_Grid::Get_Tile_Coordinates(const Landscape_Tile &tile, int32_t &x, int32_t &z) const {
  size_t index = 0;
  if (!Index_Of_Tile(tile, index)) {
    return false;
  }
  // With 10 columns, index 23 is tile (3, 2). A tile was found, so columns cannot be zero here.
  x = static_cast<int32_t>(index % columns);
  z = static_cast<int32_t>(index / columns);
  return true;
}

Landscape_Tile *Landscape_Tile_Grid::Neighbour_Of(const Landscape_Tile &tile, const int32_t dx, const int32_t dz) {
  int32_t x = 0;
  int32_t z = 0;
  if (!Get_Tile_Coordinates(tile, x, z)) {
    return nullptr;
  }
  // A step off the grid needs no check of its own: column -1 becomes a huge unsigned number in
  // Inside, and Get_Tile returns null.
  return Get_Tile(x + dx, z + dz);
}

Vec3<float> Landscape_Tile_Grid::Get_Steepest_Normal(const Landscape_Tile &tile) const {
  size_t index = 0;
  return Index_Of_Tile(tile, index) ? steepestNormals[index] : FLAT_GROUND_NORMAL;
}

Vec3<float> Landscape_Tile_Grid::Get_Steepest_Normal_At(const int32_t x, const int32_t z) const {
  return Inside(x, z) ? steepestNormals[Index_Of(x, z)] : FLAT_GROUND_NORMAL;
}

void Landscape_Tile_Grid::Set_Steepest_Normal(const int32_t x, const int32_t z, const Vec3<float> &normal) {
  if (Inside(x, z)) {
    steepestNormals[Index_Of(x, z)] = normal;
  }
}

void Landscape_Tile_Grid::Take_Steepest_Normals(const Landscape &landscape) {
  const uint32_t edge = landscape.Edge();
  // Playable tile (0, 0) is landscape tile (edge, edge), with a border on both sides: a height of
  // 100 and an edge of 8 give rows 0 to 83. Tiles beyond the landscape's play area keep the normal
  // they had.
  for (uint32_t z = 0; z < rows && z + 2 * edge < landscape.Height(); z++) {
    for (uint32_t x = 0; x < columns && x + 2 * edge < landscape.Width(); x++) {
      const Vec3<float> &a = landscape.Normal_A(x + edge, z + edge);
      const Vec3<float> &b = landscape.Normal_B(x + edge, z + edge);
      steepestNormals[Index_Of(static_cast<int32_t>(x), static_cast<int32_t>(z))] = a.y <= b.y ? a : b;
    }
  }
}

void Landscape_Tile_Grid::Set_Water_Terrains(Terrain_Blueprint *const waterTerrain,
                                             Terrain_Blueprint *const shallowWaterTerrain) {
  water = waterTerrain;
  shallowWater = shallowWaterTerrain;
}

void Landscape_Tile_Grid::Lay_Map(const pm_scenario &scenario, const Landscape &ground) {
  const uint32_t edge = ground.Edge();
  Lay_Tiles(ground.Width() - 2 * edge, ground.Height() - 2 * edge);
  Take_Steepest_Normals(ground);
  Tile_Terrains *const kinds = Tile_Terrains::Installed();
  // With no terrains installed the tiles and normals still stand, every groundTerrain stays null,
  // and the water terrains of an earlier map are dropped.
  if (kinds == nullptr) {
    Set_Water_Terrains(nullptr, nullptr);
    return;
  }
  Set_Water_Terrains(kinds->Find_Terrain("Water"), kinds->Find_Terrain("Shallow Water"));
  kinds->Map_Texture_Groups(scenario.Texture_Database().Group_Names());
  const Scenario_Terrain *const terrain = scenario.Data().terrain.get();
  if (terrain == nullptr) {
    return;
  }
  for (int32_t z = 0; z < static_cast<int32_t>(rows); ++z) {
    for (int32_t x = 0; x < static_cast<int32_t>(columns); ++x) {
      const Terrain_Tile_Record *const record =
          terrain->Get_Tile(x + static_cast<int32_t>(edge), z + static_cast<int32_t>(edge));
      // A tile without a record keeps the null groundTerrain that Lay_Tiles gave it.
      if (record != nullptr) {
        Get_Tile_Unchecked(x, z)->groundTerrain = kinds->For_Texture_Group(record->groupIndex);
      }
    }
  }
}

void Landscape_Tile_Grid::Lay_Lake_Water(const Landscape &ground) {
  const int64_t edge = ground.Edge();
  for (int32_t z = 0; z < static_cast<int32_t>(rows); ++z) {
    for (int32_t x = 0; x < static_cast<int32_t>(columns); ++x) {
      const Lake_Map::Tile_Class kind = ground.Lakes().Classify_Tile(x + edge, z + edge);
      // Dry tiles are written too, so a second run after the lakes changed clears the water from
      // tiles that fell dry.
      Get_Tile_Unchecked(x, z)->overrideTerrain =
          kind == Lake_Map::SHALLOW ? shallowWater : (kind == Lake_Map::DEEP ? water : nullptr);
    }
  }
}
