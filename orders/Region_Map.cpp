/*
 * Splits a landscape's tile grid into connected regions of one class and answers which region a
 * position or tile lies in. Build_Regions labels and merges block by block, then sorts the tiles,
 * links neighbours and computes totals; the links need the final ids and the totals need the
 * sorted order. The grid holds a region id per tile while the map owns the records, so a change to
 * one must be matched in the other.
 */
#include "orders/Region_Map.h"

#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A tile is 5 world units wide: x = 12 gives 2.4, which is column 2.
constexpr float TILES_PER_UNIT = 0.2f;

}  // namespace

void Region_Map::Let_Go(const Server_Landscape &source) {
  if (landscape == &source) {
    Clear();
  }
}

void Region_Map::Clear() {
  regions.clear();
  grid.clear();
  grid.shrink_to_fit();
  // With no columns or rows, the bounds checks answer -1 before the empty grid is read.
  columns = 0;
  rows = 0;
  blockWidth = BLOCK_SIZE;
  blockHeight = BLOCK_SIZE;
  // Ids start at 1 because Label_Of returns 0 for no match and the grid holds -1 before labelling.
  nextId = 1;
  landscape = nullptr;
}

int32_t Region_Map::Region_At(const float x, const float z) const {
  // Floor rather than a plain cast: x = -2 gives -0.4 and floors to -1, which is outside, where a
  // cast would give column 0.
  const float column = std::floor(x * TILES_PER_UNIT);
  const float row = std::floor(z * TILES_PER_UNIT);
  // Written so that positions that are not numbers fail too, before any
  // conversion to an index.
  if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(columns) && row < static_cast<float>(rows))) {
    return -1;
  }
  return Cell(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

int32_t Region_Map::Region_Id_Of_Tile(const int32_t column, const int32_t row) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) {
    return -1;
  }
  return Cell(column, row);
}

const Tile_Region *Region_Map::Region_By_Id(const int32_t id) const { return Find_Region(id); }

Tile_Region *Region_Map::Find_Region(const int32_t id) const {
  const auto found = regions.find(id);
  return found == regions.end() ? nullptr : found->second.get();
}

void Region_Map::Build_Regions(Server_Landscape &source) {
  // The kinds have cleared their own state and set up what labelling needs.
  Region_Map::Clear();
  landscape = &source;
  columns = static_cast<int32_t>(source.Columns());
  rows = static_cast<int32_t>(source.Rows());
  grid.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), -1);
  blockWidth = std::min(BLOCK_SIZE, columns);
  blockHeight = std::min(BLOCK_SIZE, rows);
  if (columns == 0 || rows == 0) {
    return;
  }
  for (int32_t z0 = 0; z0 < rows; z0 += blockHeight) {
    for (int32_t x0 = 0; x0 < columns; x0 += blockWidth) {
      // Blocks at the far edge are cut short: 2500 columns give blocks from 0, 1000 and 2000, the
      // last 500 wide.
      const int32_t x1 = std::min(x0 + blockWidth, columns);
      const int32_t z1 = std::min(z0 + blockHeight, rows);
      Label_Block(x0, z0, x1, z1);
      Merge_Block(x0, z0, x1, z1);
    }
  }
  // Merges append the moved tiles out of order.
  for (auto &[id, region] : regions) {
    std::sort(region->tiles.begin(), region->tiles.end(), std::less<Landscape_Tile *>());
  }
  for (auto &[id, region] : regions) {
    List_Neighbours(*region);
  }
  for (auto &[id, region] : regions) {
    Total(*region);
  }
}

// The id a tile takes from an already labelled tile of its class below or
// left of it in the block; 0 when it starts a region of its own.
int32_t Region_Map::Label_Of(const int32_t x, const int32_t z, const int32_t x0, const int32_t z0, const int32_t x1,
                             const int32_t z1) const {
  // The scan runs row by row, so just these four neighbours can already have a label from this
  // block.
  static constexpr int32_t STEPS[4][2] = {{0, -1}, {-1, -1}, {1, -1}, {-1, 0}};
  const Landscape_Tile &tile = *landscape->Get_Tile(x, z);
  for (const auto &step : STEPS) {
    const int32_t nx = x + step[0];
    const int32_t nz = z + step[1];
    if (nx < x0 || nx >= x1 || nz < z0 || nz >= z1) {
      continue;
    }
    const int32_t id = Cell(nx, nz);
    if (id > 0 && Same_Class(tile, *landscape->Get_Tile(nx, nz))) {
      return id;
    }
  }
  return 0;
}

void Region_Map::Label_Block(const int32_t x0, const int32_t z0, const int32_t x1, const int32_t z1) {
  for (int32_t z = z0; z < z1; ++z) {
    for (int32_t x = x0; x < x1; ++x) {
      Landscape_Tile *const tile = landscape->Get_Tile(x, z);
      const int32_t id = Label_Of(x, z, x0, z0, x1, z1);
      if (id != 0) {
        Tile_Region &region = *regions.at(id);
        region.tiles.push_back(tile);
        region.lastTile = tile;
        Cell(x, z) = id;
        continue;
      }
      auto region = std::make_unique<Tile_Region>();
      region->id = nextId++;
      region->tiles.push_back(tile);
      region->firstTile = tile;
      region->lastTile = tile;
      region->blocked = Starts_Blocked(*tile) ? 1 : 0;
      Cell(x, z) = region->id;
      regions.emplace(region->id, std::move(region));
    }
  }
}

// Label_Of takes the first match, so one connected area can end up with two ids. With a row A B A
// and then a row A A A, the ends of the first row get 1 and 3; from the middle of the second row
// the step right finds 3 beside 1, and the smaller region 3 joins region 1.
void Region_Map::Merge_Block(const int32_t x0, const int32_t z0, const int32_t x1, const int32_t z1) {
  // The steps to the left are left out: the tile on that side meets the same pair by a step to the
  // right.
  static constexpr int32_t STEPS[5][2] = {{1, 0}, {0, -1}, {0, 1}, {1, 1}, {1, -1}};
  for (int32_t z = z0; z < z1; ++z) {
    for (int32_t x = x0; x < x1; ++x) {
      const Landscape_Tile &tile = *landscape->Get_Tile(x, z);
      for (const auto &step : STEPS) {
        const int32_t nx = x + step[0];
        const int32_t nz = z + step[1];
        if (nx < x0 || nx >= x1 || nz < z0 || nz >= z1) {
          continue;
        }
        // Read again for each neighbour: a merge may have moved the tile.
        const int32_t a = Cell(x, z);
        const int32_t b = Cell(nx, nz);
        if (a != b && a != 0 && b != 0 && Same_Class(tile, *landscape->Get_Tile(nx, nz))) {
          Merge(a, b);
        }
      }
    }
  }
}

// The smaller region moves into the larger; on equal sizes the examined
// tile's region keeps its id.
void Region_Map::Merge(const int32_t a, const int32_t b) {
  Tile_Region &first = *regions.at(a);
  Tile_Region &second = *regions.at(b);
  if (second.tiles.size() <= first.tiles.size()) {
    Move_Tiles(second, first);
    // Erased only after the move, which still reads its tiles. The id is not given out again
    // before the next Clear.
    regions.erase(b);
  } else {
    Move_Tiles(first, second);
    regions.erase(a);
  }
}

void Region_Map::Move_Tiles(Tile_Region &from, Tile_Region &into) {
  for (Landscape_Tile *const tile : from.tiles) {
    int32_t x = 0;
    int32_t z = 0;
    landscape->Get_Tile_Coordinates(*tile, x, z);
    // Without the new id in the grid, a later merge would look up an erased region and throw.
    Cell(x, z) = into.id;
    into.tiles.push_back(tile);
  }
  const std::less<Landscape_Tile *> before;
  if (before(from.firstTile, into.firstTile)) {
    into.firstTile = from.firstTile;
  }
  if (before(into.lastTile, from.lastTile)) {
    into.lastTile = from.lastTile;
  }
}

void Region_Map::List_Neighbours(Tile_Region &region) {
  static constexpr int32_t STEPS[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (Landscape_Tile *const tile : region.tiles) {
    int32_t x = 0;
    int32_t z = 0;
    landscape->Get_Tile_Coordinates(*tile, x, z);
    for (const auto &step : STEPS) {
      Note_Adjacent(region, tile, x, z, step[0], step[1]);
    }
  }
}

// Lists the region's own border tile under the neighbour's id, once per step that reaches it, so a
// tile may appear several times. A blocked region is not listed as a neighbour, yet it lists its
// own open ones.
void Region_Map::Note_Adjacent(Tile_Region &region, Landscape_Tile *const tile, const int32_t x, const int32_t z,
                               const int32_t dx, const int32_t dz) {
  const int32_t id = Region_Id_Of_Tile(x + dx, z + dz);
  if (id == region.id || id <= 0) {
    return;
  }
  const Tile_Region *const other = Find_Region(id);
  if (other == nullptr || other->blocked != 0) {
    return;
  }
  // A diagonal pair touches only at a corner; the two tiles beside that
  // corner decide whether anything can pass between them.
  if (dx != 0 && dz != 0 &&
      !Corner_Open(*landscape->Get_Tile(x + dx, z), *landscape->Get_Tile(x, z + dz))) {
    return;
  }
  region.neighbours[id].push_back(tile);
}

void Region_Map::Total(Tile_Region &region) const {
  const size_t count = region.tiles.size();
  region.tileCount = static_cast<float>(count);
  // In range because a region starts with a tile: 5 tiles give index 2, and 4 give 2 as well.
  region.representativeTile = region.tiles[count / 2];
  int32_t x = 0;
  int32_t z = 0;
  landscape->Get_Tile_Coordinates(*region.representativeTile, x, z);
  region.representativeColumn = static_cast<float>(x);
  region.representativeRow = static_cast<float>(z);
}
