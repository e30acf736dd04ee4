/*
 * Intersects one table of tile rows with another in place. Clip narrows the row range first, then
 * has Clip_Row narrow the columns of each row that remains.
 */
#include "v/Rasteriser/DirectX_8/Tile_span.h"

namespace {

// A row beyond the table yields an empty span, which as a limit makes Clip_Row empty the row.
Tile_span_entry Span_Of(const Tile_span &list, const uint64_t row) {
  return row < list.spans.size() ? list.spans[row] : Tile_span_entry{};
}

void Clip_Row(Tile_span_entry &span, const Tile_span_entry limit) {
  if (span.start < limit.start) {
    // Columns 2 to 7 (start 2, length 6) against 4 to 6 (start 4, length 3): cut is 2, leaving
    // start 4 and length 4, and the end test below then shortens it to 3.
    const uint32_t cut = limit.start - span.start;
    span = cut >= span.length ? Tile_span_entry{span.start, 0} : Tile_span_entry{limit.start, span.length - cut};
  }
  if (span.length == 0) {
    return;
  }
  // Summed in 64 bits, since start + length may exceed 32.
  const uint64_t limitEnd = uint64_t{limit.start} + limit.length;
  if (uint64_t{span.start} + span.length > limitEnd) {
    span.length = span.start >= limitEnd ? 0 : static_cast<uint32_t>(limitEnd - span.start);
  }
}

}  // namespace

bool Tile_span::Clip(const Tile_span &limit, Tile_span &clipped) {
  if (clipped.firstRow < limit.firstRow) {
    const uint32_t gap = limit.firstRow - clipped.firstRow;
    if (gap >= clipped.rowCount) {
      clipped.rowCount = 0;
      return false;
    }
    // Spans are indexed by absolute row, so none have to move.
    clipped.firstRow = limit.firstRow;
    clipped.rowCount -= gap;
  }
  const uint64_t limitEnd = uint64_t{limit.firstRow} + limit.rowCount;
  if (limitEnd < uint64_t{clipped.firstRow} + clipped.rowCount) {
    if (limitEnd < clipped.firstRow) {
      clipped.rowCount = 0;
      return false;
    }
    clipped.rowCount = static_cast<uint32_t>(limitEnd - clipped.firstRow);
  }
  bool any = false;
  const uint64_t end = uint64_t{clipped.firstRow} + clipped.rowCount;
  for (uint64_t row = clipped.firstRow; row < end && row < clipped.spans.size(); ++row) {
    Clip_Row(clipped.spans[row], Span_Of(limit, row));
    any = any || clipped.spans[row].length != 0;
  }
  return any;
}
