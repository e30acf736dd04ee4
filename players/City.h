#pragma once

#include "terrain/Footprint_Tile.h"

#include <cstdint>
#include <vector>

// An inclusive rectangle of playable cells. The cells of its first and last
// column and row are its edges, where wall pieces stand; the rest is inside.
struct Tile_Rect {
  int16_t x0 = 0;
  int16_t z0 = 0;
  int16_t x1 = 0;
  int16_t z1 = 0;

  friend bool operator==(const Tile_Rect &, const Tile_Rect &) = default;
};

// A city's territory: a perimeter on the playable tile grid made of the
// union of rectangles, which may overlap. Both sides derive their city from
// it and collect wall buildings on cells it visits.
class City {
 public:
  // The extent of the rectangles added with the bounds flag.
  struct Bounds {
    int16_t maxZ = 0;
    int16_t minZ = 0;
    int16_t maxX = 0;
    int16_t minX = 0;
  };

  virtual ~City() = default;

  // Refused (nothing stored) unless x0 < x1, z0 < z1 and all four lie on the
  // playable grid of the current landscape; without a landscape every
  // rectangle is refused.
  virtual bool Add_Rectangle(const Tile_Rect &rect, bool updateBounds);
  // Adds the rectangle between the corners with the bounds flag.
  virtual bool Add_Rectangle_Corners(Tile_Coordinate a, Tile_Coordinate b);
  // Removes the first rectangle that has the cell on one of its edges.
  virtual bool Remove_Rectangle_At(Tile_Coordinate cell);
  // Each side collects the player's wall buildings standing on the cell.
  virtual void Visit_Cell(Tile_Coordinate cell) = 0;

  bool Add_Rectangle_Bounds(int16_t x0, int16_t z0, int16_t x1, int16_t z1);
  // The first rectangle equal to the corners goes.
  bool Remove_Rectangle_Exact(Tile_Coordinate a, Tile_Coordinate b);
  // Edges included.
  bool Contains_Cell(Tile_Coordinate cell) const;
  // Strictly inside some rectangle.
  bool Contains_Cell_Inside(Tile_Coordinate cell) const;
  bool Is_On_Edge(Tile_Coordinate cell) const;
  // Every cell of the border of the rectangle lies in the city.
  bool Covers_Border(int16_t x0, int16_t z0, int16_t x1, int16_t z1) const;
  // Visits the cells strictly between the corners, x outermost.
  void For_Each_Inner_Cell(Tile_Coordinate a, Tile_Coordinate b);

  const std::vector<Tile_Rect> &Rectangles() const { return rectangles; }
  // Meaningful once a rectangle was added with the bounds flag.
  const Bounds &Get_Bounds() const { return bounds; }
  bool Has_Bounds() const { return hasBounds; }

  // Whether the cell lies on the current landscape's playable grid.
  static bool Is_Valid_Cell(int32_t x, int32_t z);

 private:
  std::vector<Tile_Rect> rectangles;
  Bounds bounds;
  bool hasBounds = false;
};
