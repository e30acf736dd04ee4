/*
 * Works out which landscape tiles a view frustum or a flat quad covers, as one run of columns for
 * each row. Both methods first reset the spans to a default entry per landscape row, limit the
 * shape's extent to the landscape, and then walk the rows that are left. At the end firstRow and
 * rowCount enclose the rows that were given a run. The helpers cut a line by the frustum's planes,
 * bound the frustum by its corners and turn a float into a valid tile number.
 */
#include "terrain/Landscape.h"

#include "core/Frustum.h"
#include "v/Rasteriser/DirectX_8/Tile_span.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The part [a, b] of the line along x at (y, z) from x0 to x1 on the inner
// side of every plane; false when none of it is.
bool Line_Inside(const Frustum &frustum, const float y, const float z, const float x0, const float x1, float &a,
                 float &b) {
  a = x0;
  b = x1;
  for (const Plane &plane : frustum.planes) {
    // A point is inside where normal * point - d is not negative. With y and z fixed that is
    // normal.x * x + rest >= 0, so a plane with positive normal.x raises the lower end and one
    // with negative normal.x reduces the upper. For normal.x = 2 and rest = -10, x must be at
    // least 5.
    const float rest = plane.normal.y * y + plane.normal.z * z - plane.d;
    // A plane parallel to the line keeps or drops all of it, and has no crossing to divide for.
    if (plane.normal.x == 0.0f) {
      if (rest < 0.0f) {
        return false;
      }
      continue;
    }
    const float crossing = -rest / plane.normal.x;
    if (plane.normal.x > 0.0f) {
      a = std::max(a, crossing);
    } else {
      b = std::min(b, crossing);
    }
    if (a > b) {
      return false;
    }
  }
  return true;
}

// The frustum's corners, where the near and far planes meet each pair of
// neighbouring sides; false when the frustum is degenerate.
bool Corner_Extent(const Frustum &frustum, float &minX, float &minZ, float &maxX, float &maxZ) {
  static constexpr int SIDES[4][2] = {
      {Frustum::LEFT, Frustum::TOP}, {Frustum::TOP, Frustum::RIGHT}, {Frustum::RIGHT, Frustum::BOTTOM},
      {Frustum::BOTTOM, Frustum::LEFT}};
  minX = minZ = std::numeric_limits<float>::infinity();
  maxX = maxZ = -std::numeric_limits<float>::infinity();
  for (const int end : {Frustum::NEAR, Frustum::FAR}) {
    for (const auto &pair : SIDES) {
      Vec3<float> corner;
      // One bad corner fails the whole extent, since bounds from the remaining corners could cut
      // off visible tiles.
      if (!Intersect_Three_Planes(frustum.planes[end], frustum.planes[pair[0]], frustum.planes[pair[1]], corner) ||
          !std::isfinite(corner.x) || !std::isfinite(corner.z)) {
        return false;
      }
      minX = std::min(minX, corner.x);
      maxX = std::max(maxX, corner.x);
      minZ = std::min(minZ, corner.z);
      maxZ = std::max(maxZ, corner.z);
    }
  }
  return true;
}

// Tile number for a value already in tiles, held to 0 through last: with last = 99, -3 gives 0 and
// 250 gives 99. The negated test sends NaN to 0 as well.
int64_t Clamp_Tile(const float value, const int64_t last) {
  if (!(value >= 0.0f)) {
    return 0;
  }
  return std::min<int64_t>(static_cast<int64_t>(value), last);
}

}  // namespace

// Each row's near and far edges are cut by the frustum at the lowest and at
// the highest ground; the row spans every column any of those four lines
// keeps, and one more on each side for the ground between them.
void Landscape::Visible_Tile_Spans(const Frustum &worldFrustum, Tile_span &spans) const {
  spans.firstRow = 0;
  spans.rowCount = 0;
  spans.spans.assign(height, Tile_span_entry{});
  if (!built) {
    return;
  }
  Frustum frustum = worldFrustum;
  // The rows and columns below count from 0 at the landscape's own corner, so a copy is shifted
  // and the caller's frustum stays as it was.
  frustum.Translate({edgeOffset, 0.0f, edgeOffset});
  float minX = 0.0f;
  float minZ = 0.0f;
  float maxX = TILE_SIZE * static_cast<float>(width);
  float maxZ = TILE_SIZE * static_cast<float>(height);
  float cornerMinX = 0.0f;
  float cornerMinZ = 0.0f;
  float cornerMaxX = 0.0f;
  float cornerMaxZ = 0.0f;
  // When the corners cannot be had, the extent stays the whole landscape and the cuts along each
  // grid line do all the narrowing.
  if (Corner_Extent(frustum, cornerMinX, cornerMinZ, cornerMaxX, cornerMaxZ)) {
    minX = std::max(minX, cornerMinX);
    minZ = std::max(minZ, cornerMinZ);
    maxX = std::min(maxX, cornerMaxX);
    maxZ = std::min(maxZ, cornerMaxZ);
  }
  // Besides a frustum that lies off the landscape, this stops a landscape without width or height
  // before width - 1 and height - 1 are used.
  if (!(minX < maxX && minZ < maxZ)) {
    return;
  }
  // A minX of 12 gives 2.4 and column 2; a maxX of 31 gives 6.2 and column 7, one beyond the
  // column that holds it.
  const int64_t firstColumn = Clamp_Tile(std::floor(minX * 0.2f), width - 1);
  const int64_t lastColumn = Clamp_Tile(std::ceil(maxX * 0.2f), width - 1);
  const int64_t firstRow = Clamp_Tile(std::floor(minZ * 0.2f), height - 1);
  const int64_t lastRow = Clamp_Tile(std::ceil(maxZ * 0.2f), height - 1);
  const float x0 = TILE_SIZE * static_cast<float>(firstColumn);
  const float x1 = TILE_SIZE * static_cast<float>(lastColumn + 1);
  // The columns the lines along one grid line z keep; false for none.
  const auto edge_columns = [&](const int64_t line, int64_t &lower, int64_t &upper) {
    bool any = false;
    for (const float y : {lowest, highest}) {
      float a = 0.0f;
      float b = 0.0f;
      if (!Line_Inside(frustum, y, TILE_SIZE * static_cast<float>(line), x0, x1, a, b)) {
        continue;
      }
      // The first line kept sets both bounds and the second can only widen them. Without the test
      // on any, the caller's initial 0 would count as a column and stretch the run to the left
      // end.
      lower = any ? std::min(lower, static_cast<int64_t>(std::floor(a * 0.2f)))
                  : static_cast<int64_t>(std::floor(a * 0.2f));
      upper = any ? std::max(upper, static_cast<int64_t>(std::floor(b * 0.2f)))
                  : static_cast<int64_t>(std::floor(b * 0.2f));
      any = true;
    }
    return any;
  };
  int64_t farLower = 0;
  int64_t farUpper = 0;
  // Row r lies between grid lines r and r + 1. The walk goes down from lastRow, so the near edge
  // of one row is carried over as the far edge of the next and each line is cut just once; this
  // call supplies the far edge of the first row walked.
  bool farSeen = edge_columns(lastRow + 1, farLower, farUpper);
  int64_t first = -1;
  int64_t last = -1;
  for (int64_t row = lastRow; row >= firstRow; row--) {
    int64_t lower = 0;
    int64_t upper = 0;
    const bool nearSeen = edge_columns(row, lower, upper);
    int64_t rowLower = nearSeen ? lower : farLower;
    int64_t rowUpper = nearSeen ? upper : farUpper;
    // Near columns 4 to 9 and far columns 3 to 7 give 3 to 9, which the margin below widens to 2
    // to 10 before the limits apply.
    if (nearSeen && farSeen) {
      rowLower = std::min(rowLower, farLower);
      rowUpper = std::max(rowUpper, farUpper);
    }
    if (nearSeen || farSeen) {
      rowLower = std::max<int64_t>(rowLower - 1, firstColumn);
      rowUpper = std::min<int64_t>(rowUpper + 1, lastColumn);
      if (rowUpper >= rowLower) {
        spans.spans[static_cast<size_t>(row)] = {static_cast<uint32_t>(rowLower),
                                                 static_cast<uint32_t>(rowUpper - rowLower + 1)};
        first = row;
        // Rows come in falling order: the first one kept is the last of the range, while first is
        // overwritten until the lowest.
        last = last < 0 ? row : last;
      }
    }
    farLower = lower;
    farUpper = upper;
    farSeen = nearSeen;
  }
  if (first >= 0) {
    spans.firstRow = static_cast<uint32_t>(first);
    spans.rowCount = static_cast<uint32_t>(last - first + 1);
  }
}

// The y of a corner is the z on the ground, and the quad is taken in the landscape's own
// coordinates, without the shift by edgeOffset. Corners must follow one another around the quad,
// in either direction. False means that no row was given a run.
bool Landscape::Quad_Tile_Spans(const std::array<Vec2<float>, 4> &quad, Tile_span &spans) const {
  spans.firstRow = 0;
  spans.rowCount = 0;
  spans.spans.assign(height, Tile_span_entry{});
  if (!built) {
    return false;
  }
  float minZ = quad[0].y;
  float maxZ = quad[0].y;
  for (const Vec2<float> &corner : quad) {
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) {
      return false;
    }
    minZ = std::min(minZ, corner.y);
    maxZ = std::max(maxZ, corner.y);
  }
  const float extentX = TILE_SIZE * static_cast<float>(width);
  const float extentZ = TILE_SIZE * static_cast<float>(height);
  // Clamp_Tile would pull a quad lying wholly beyond either end onto the outermost row, so it is
  // turned away first.
  if (maxZ < 0.0f || minZ >= extentZ) {
    return false;
  }
  const int64_t firstRow = Clamp_Tile(std::floor(minZ * 0.2f), height - 1);
  const int64_t lastRow = Clamp_Tile(std::floor(maxZ * 0.2f), height - 1);
  int64_t first = -1;
  int64_t last = -1;
  for (int64_t row = firstRow; row <= lastRow; row++) {
    const float z0 = TILE_SIZE * static_cast<float>(row);
    const float z1 = z0 + TILE_SIZE;
    // The quad's x extent inside the strip: its corners in it and where
    // its edges cross the strip's two sides.
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < 4; i++) {
      const Vec2<float> &a = quad[i];
      const Vec2<float> &b = quad[(i + 1) % 4];
      if (a.y >= z0 && a.y <= z1) {
        low = std::min(low, a.x);
        high = std::max(high, a.x);
      }
      for (const float line : {z0, z1}) {
        if ((a.y - line) * (b.y - line) < 0.0f) {
          const float x = a.x + (b.x - a.x) * (line - a.y) / (b.y - a.y);
          low = std::min(low, x);
          high = std::max(high, x);
        }
      }
    }
    // A strip the quad does not touch still has low above high. The other two tests keep
    // Clamp_Tile from moving a run beside the landscape onto its border column.
    if (!(low <= high) || high < 0.0f || low >= extentX) {
      continue;
    }
    const int64_t lower = Clamp_Tile(std::floor(low * 0.2f), width - 1);
    const int64_t upper = Clamp_Tile(std::floor(high * 0.2f), width - 1);
    spans.spans[static_cast<size_t>(row)] = {static_cast<uint32_t>(lower), static_cast<uint32_t>(upper - lower + 1)};
    first = first < 0 ? row : first;
    last = row;
  }
  if (first < 0) {
    return false;
  }
  spans.firstRow = static_cast<uint32_t>(first);
  spans.rowCount = static_cast<uint32_t>(last - first + 1);
  return true;
}
