/*
 * Works out a height range for each block of ground and turns it into a clip flag. The constructor
 * and Recompute fill the heights from the landscape; Compute_Flags derives the flags anew on each
 * call from the visible rows and the view planes, reading those heights through Inside.
 * Tile_Needs_Clipping only looks a flag up, so its answer belongs to the last Compute_Flags call.
 * Blocks lie row by row in one vector, at bz * across + bx.
 */
#include "terrain/Landscape_block_bounds.h"

#include "terrain/Landscape.h"
#include "v/Rasteriser/DirectX_8/Tile_span.h"

#include <algorithm>

namespace {

// Keeps a block's box clear of the ground's own bumps and of models
// standing on it.
constexpr float BLOCK_PADDING = 5.0f;
constexpr float BLOCK_SIDE = Landscape::TILE_SIZE * Landscape_block_bounds::BLOCK_TILES;

}  // namespace

// A grid of w tiles has w + 1 points, hence the rounding: a width of 64 gives (64 + 8) / 8 = 9
// blocks, the ninth holding point column 64 alone. The vector's size uses across and down, so
// those must stay declared before it.
Landscape_block_bounds::Landscape_block_bounds(const Landscape &landscape)
    : landscape(landscape),
      across((landscape.Width() + BLOCK_TILES) / BLOCK_TILES),
      down((landscape.Height() + BLOCK_TILES) / BLOCK_TILES),
      blocks(size_t{across} * down) {
  Recompute();
}

void Landscape_block_bounds::Recompute() {
  for (uint32_t bz = 0; bz < down; bz++) {
    for (uint32_t bx = 0; bx < across; bx++) {
      Fill(bx, bz);
    }
  }
}

void Landscape_block_bounds::Fill(const uint32_t bx, const uint32_t bz) {
  Block &block = blocks[size_t{bz} * across + bx];
  const uint32_t w = landscape.Width();
  const uint32_t h = landscape.Height();
  const uint32_t x1 = std::min(bx * BLOCK_TILES + BLOCK_TILES, w + 1);
  const uint32_t z1 = std::min(bz * BLOCK_TILES + BLOCK_TILES, h + 1);
  float lowest = landscape.Point_Height(bx * BLOCK_TILES, bz * BLOCK_TILES);
  float highest = lowest;
  for (uint32_t z = bz * BLOCK_TILES; z < z1; z++) {
    for (uint32_t x = bx * BLOCK_TILES; x < x1; x++) {
      const float height = landscape.Point_Height(x, z);
      lowest = std::min(lowest, height);
      highest = std::max(highest, height);
      // Lakes are looked up by tile, so the last point row and column borrow the tile before them.
      // A lake can only raise the top of the range.
      const Lake_Map::Lake *const lake = landscape.Lakes().Get_Lake(std::min(x, w - 1), std::min(z, h - 1));
      if (lake != nullptr) {
        highest = std::max(highest, lake->level);
      }
    }
  }
  block.lowest = lowest - BLOCK_PADDING;
  block.highest = highest + BLOCK_PADDING;
}

void Landscape_block_bounds::Compute_Flags(const Tile_span &spans, const Plane (&planes)[4]) {
  // Starting from 1 keeps a block that has left the view from holding on to an old 0.
  for (Block &block : blocks) {
    block.clipped = 1;
  }
  const uint64_t end = std::min<uint64_t>(uint64_t{spans.firstRow} + spans.rowCount, spans.spans.size());
  for (uint64_t first = spans.firstRow; first < end;) {
    const uint64_t blockRow = first >> BLOCK_SHIFT;
    // Rows are taken in groups that share a block row: rows 5 to 14 split into 5 to 7 and 8 to 14.
    const uint64_t groupEnd = std::min(end, (blockRow + 1) << BLOCK_SHIFT);
    uint64_t lowest = UINT64_MAX;
    uint64_t highest = 0;
    for (uint64_t row = first; row < groupEnd; row++) {
      const Tile_span_entry &span = spans.spans[row];
      if (span.length != 0) {
        lowest = std::min<uint64_t>(lowest, span.start);
        highest = std::max<uint64_t>(highest, uint64_t{span.start} + span.length);
      }
    }
    if (lowest != UINT64_MAX && blockRow < down) {
      // The end is exclusive, hence the - 1: columns 6 to 16 give highest 17 and blocks 0 to 2.
      const uint64_t lastColumn = std::min<uint64_t>((highest - 1) >> BLOCK_SHIFT, across - 1);
      for (uint64_t bx = lowest >> BLOCK_SHIFT; bx <= lastColumn; bx++) {
        const auto column = static_cast<uint32_t>(bx);
        const auto row = static_cast<uint32_t>(blockRow);
        blocks[size_t{row} * across + column].clipped = Inside(column, row, planes) ? 0 : 1;
      }
    }
    first = groupEnd;
  }
}

bool Landscape_block_bounds::Inside(const uint32_t bx, const uint32_t bz, const Plane (&planes)[4]) const {
  const Block &block = blocks[size_t{bz} * across + bx];
  const float offset = Landscape::TILE_SIZE * static_cast<float>(landscape.Edge());
  const float x0 = BLOCK_SIDE * static_cast<float>(bx) - offset;
  const float z0 = BLOCK_SIDE * static_cast<float>(bz) - offset;
  // Bits 1, 2 and 4 of the corner number pick the far x, the top and the far z. A box is convex,
  // so eight corners inside a plane put the whole box inside it.
  for (uint32_t corner = 0; corner < 8; corner++) {
    const Vec3<float> point = {x0 + ((corner & 1) != 0 ? BLOCK_SIDE : 0.0f),
                               (corner & 2) != 0 ? block.highest : block.lowest,
                               z0 + ((corner & 4) != 0 ? BLOCK_SIDE : 0.0f)};
    for (const Plane &plane : planes) {
      if (plane.normal.Dot(point) < plane.d) {
        return false;
      }
    }
  }
  return true;
}

bool Landscape_block_bounds::Tile_Needs_Clipping(const uint32_t x, const uint32_t z) const {
  const uint32_t bx = x >> BLOCK_SHIFT;
  const uint32_t bz = z >> BLOCK_SHIFT;
  return bx >= across || bz >= down || blocks[size_t{bz} * across + bx].clipped != 0;
}
