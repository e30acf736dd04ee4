#pragma once

#include "core/Plane.h"

#include <cstdint>
#include <vector>

class Landscape;
struct Tile_span;

// The landscape cut into blocks of 8 x 8 tiles, each with the lowest and
// highest ground (or lake surface) over it, padded by 5 units: every frame
// the blocks under the visible rows learn whether they lie wholly inside
// the view, so that the terrain renderer draws their tiles unclipped.
class Landscape_block_bounds {
 public:
  static constexpr uint32_t BLOCK_SHIFT = 3;
  static constexpr uint32_t BLOCK_TILES = 1u << BLOCK_SHIFT;

  // Borrowed; sized and filled from the landscape as it is now.
  explicit Landscape_block_bounds(const Landscape &landscape);

  // Every block's heights again (built, lakes or ground changed).
  void Recompute();
  // The blocks under the rows: flag 0 when all eight corners of the block
  // lie on the inner side of the four planes (world space), else 1. Blocks
  // not under the rows need clipping.
  void Compute_Flags(const Tile_span &spans, const Plane (&planes)[4]);

  // Grid tile; true outside the blocks.
  bool Tile_Needs_Clipping(uint32_t x, uint32_t z) const;
  uint32_t Blocks_Across() const { return across; }
  uint32_t Blocks_Down() const { return down; }
  float Lowest(uint32_t bx, uint32_t bz) const { return blocks[bz * across + bx].lowest; }
  float Highest(uint32_t bx, uint32_t bz) const { return blocks[bz * across + bx].highest; }

 private:
  struct Block {
    float lowest = 0.0f;
    float highest = 0.0f;
    uint8_t clipped = 1;
  };

  void Fill(uint32_t bx, uint32_t bz);
  bool Inside(uint32_t bx, uint32_t bz, const Plane (&planes)[4]) const;

  const Landscape &landscape;
  uint32_t across;
  uint32_t down;
  std::vector<Block> blocks;
};
