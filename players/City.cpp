/*
 * Keeps a city's territory as a plain list of rectangles and answers questions about a cell by
 * going through that list, so overlapping rectangles never have to be merged or split. The methods
 * that add all end in one check of corner order and of the playable grid. The bounds are kept
 * beside the list and only grow: removing a rectangle leaves them as they are.
 */
#include "players/City.h"

#include "terrain/Landscape.h"

#include <algorithm>

namespace {

bool Is_Edge_Of(const Tile_Rect &rect, const Tile_Coordinate cell) {
  const bool onRow = (cell.z == rect.z0 || cell.z == rect.z1) && cell.x >= rect.x0 && cell.x <= rect.x1;
  const bool onColumn = (cell.x == rect.x0 || cell.x == rect.x1) && cell.z >= rect.z0 && cell.z <= rect.z1;
  return onRow || onColumn;
}

}  // namespace

bool City::Is_Valid_Cell(const int32_t x, const int32_t z) {
  const Landscape *const landscape = Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  // The edge comes off both sides: a width of 100 with an edge of 10 leaves x from 0 to 79.
  // Doubling in 64 bits cannot overflow.
  const int64_t edges = 2 * int64_t{landscape->Edge()};
  return x >= 0 && z >= 0 && x < int64_t{landscape->Width()} - edges && z < int64_t{landscape->Height()} - edges;
}

bool City::Add_Rectangle(const Tile_Rect &rect, const bool updateBounds) {
  // Two opposite corners are enough, since each axis is judged on its own and the other two
  // corners share their values. The strict comparisons also refuse a rectangle one cell wide.
  if (rect.x0 >= rect.x1 || rect.z0 >= rect.z1 || !Is_Valid_Cell(rect.x0, rect.z0) ||
      !Is_Valid_Cell(rect.x1, rect.z1)) {
    return false;
  }
  // A rectangle added only on trial comes with false, so that taking it out again leaves no trace
  // in the bounds.
  if (updateBounds) {
    if (!hasBounds) {
      bounds = {rect.z1, rect.z0, rect.x1, rect.x0};
      hasBounds = true;
    } else {
      bounds.maxZ = std::max(bounds.maxZ, rect.z1);
      bounds.minZ = std::min(bounds.minZ, rect.z0);
      bounds.maxX = std::max(bounds.maxX, rect.x1);
      bounds.minX = std::min(bounds.minX, rect.x0);
    }
  }
  rectangles.push_back(rect);
  return true;
}

bool City::Add_Rectangle_Corners(const Tile_Coordinate a, const Tile_Coordinate b) {
  return Add_Rectangle({a.x, a.z, b.x, b.z}, true);
}

bool City::Add_Rectangle_Bounds(const int16_t x0, const int16_t z0, const int16_t x1, const int16_t z1) {
  return Add_Rectangle({x0, z0, x1, z1}, true);
}

bool City::Remove_Rectangle_At(const Tile_Coordinate cell) {
  const auto found =
      std::find_if(rectangles.begin(), rectangles.end(), [cell](const Tile_Rect &rect) { return Is_Edge_Of(rect, cell); });
  if (found == rectangles.end()) {
    return false;
  }
  rectangles.erase(found);
  return true;
}

bool City::Remove_Rectangle_Exact(const Tile_Coordinate a, const Tile_Coordinate b) {
  const auto found = std::find(rectangles.begin(), rectangles.end(), Tile_Rect{a.x, a.z, b.x, b.z});
  if (found == rectangles.end()) {
    return false;
  }
  rectangles.erase(found);
  return true;
}

bool City::Contains_Cell(const Tile_Coordinate cell) const {
  return std::any_of(rectangles.begin(), rectangles.end(), [cell](const Tile_Rect &rect) {
    return rect.x0 <= cell.x && cell.x <= rect.x1 && rect.z0 <= cell.z && cell.z <= rect.z1;
  });
}

// Each rectangle is asked separately. Where one ends at x 4 and the next begins there, a cell with
// x 4 is inside neither, though the city contains it.
bool City::Contains_Cell_Inside(const Tile_Coordinate cell) const {
  return std::any_of(rectangles.begin(), rectangles.end(), [cell](const Tile_Rect &rect) {
    return rect.x0 < cell.x && cell.x < rect.x1 && rect.z0 < cell.z && cell.z < rect.z1;
  });
}

bool City::Is_On_Edge(const Tile_Coordinate cell) const {
  return std::any_of(rectangles.begin(), rectangles.end(), [cell](const Tile_Rect &rect) { return Is_Edge_Of(rect, cell); });
}

bool City::Covers_Border(const int16_t x0, const int16_t z0, const int16_t x1, const int16_t z1) const {
  // The counter is wider than the coordinates, so that a last column of 32767 still ends the loop.
  for (int32_t x = x0; x <= x1; ++x) {
    const auto column = static_cast<int16_t>(x);
    if (!Contains_Cell({column, z0}) || !Contains_Cell({column, z1})) {
      return false;
    }
  }
  for (int32_t z = z0; z <= z1; ++z) {
    const auto row = static_cast<int16_t>(z);
    if (!Contains_Cell({x0, row}) || !Contains_Cell({x1, row})) {
      return false;
    }
  }
  return true;
}

void City::For_Each_Inner_Cell(const Tile_Coordinate a, const Tile_Coordinate b) {
  for (int32_t x = int32_t{a.x} + 1; x < b.x; ++x) {
    for (int32_t z = int32_t{a.z} + 1; z < b.z; ++z) {
      Visit_Cell({static_cast<int16_t>(x), static_cast<int16_t>(z)});
    }
  }
}
