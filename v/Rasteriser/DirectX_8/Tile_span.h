#pragma once

#include <cstdint>
#include <vector>

// A run of tiles in one row: the first column and how many follow.
struct Tile_span_entry {
  uint32_t start = 0;
  uint32_t length = 0;  // 0: the row is empty
};

// The tiles of a few consecutive rows, one span per row. The table is indexed
// by the absolute row number, so it holds at least firstRow + rowCount spans.
struct Tile_span {
  uint32_t firstRow = 0;
  uint32_t rowCount = 0;
  std::vector<Tile_span_entry> spans;

  // Cuts clipped to the rows and columns of limit. True when at least one
  // non-empty span is left. Rows missing from either table count as empty.
  static bool Clip(const Tile_span &limit, Tile_span &clipped);
};
