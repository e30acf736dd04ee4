/*
 * Finds where a line segment strikes the terrain by walking the tiles beneath it and intersecting
 * two triangles in each. Ray_Pick clips the segment's ground projection to the play area, then
 * Walk_Tiles offers tiles to Pick_Tile until one reports a hit. The clipped ends only choose
 * tiles: intersections use the caller's own origin and direction, so t keeps its meaning along the
 * whole segment. Ray_Pick_Through_Camera builds such a segment from a screen point and puts the
 * hit back on the ground.
 */
#include "terrain/Landscape.h"

#include "core/Matrix3x4_template.h"
#include "v/Structures/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Segment ends are pulled this far inside the play area before the walk.
constexpr float PICK_INSET = 0.01f;

Vec3<float> Cross(const Vec3<float> &a, const Vec3<float> &b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Clips the 2D segment from a to b to the box; false when nothing is left.
bool Clip_To_Box(float &ax, float &az, float &bx, float &bz, const Landscape::Box &box) {
  // Each side of the box narrows the surviving range [t0, t1]. For x from -5 to 15 and a box from
  // 0 to 10, dx is 20, so t0 becomes 5/20 = 0.25 and t1 becomes 15/20 = 0.75, giving ends at 0 and
  // 10.
  float t0 = 0.0f;
  float t1 = 1.0f;
  const float dx = bx - ax;
  const float dz = bz - az;
  const float p[4] = {-dx, dx, -dz, dz};
  const float q[4] = {ax - box.minX, box.maxX - ax, az - box.minZ, box.maxZ - az};
  for (int i = 0; i < 4; i++) {
    // A segment parallel to this side cannot be divided by p; it lies either wholly outside the
    // side or is not limited by it.
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) {
        return false;
      }
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0.0f) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) {
    return false;
  }
  // The far end goes first, because both ends are measured from the original ax and az.
  bx = ax + t1 * dx;
  bz = az + t1 * dz;
  ax = ax + t0 * dx;
  az = az + t0 * dz;
  return true;
}

// Where the segment meets the plane through three points, as its parameter
// t in [0, 1]; false when parallel or outside.
bool Segment_Plane(const Vec3<float> &origin, const Vec3<float> &direction, const Vec3<float> &p0,
                   const Vec3<float> &p1, const Vec3<float> &p2, float &t) {
  const Vec3<float> n = Cross({p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z});
  const float denominator = n.Dot(direction);
  // Also zero when the three points lie in one line. The normal needs no unit length, since its
  // length cancels in the division below.
  if (denominator == 0.0f) {
    return false;
  }
  t = n.Dot({p0.x - origin.x, p0.y - origin.y, p0.z - origin.z}) / denominator;
  return t >= 0.0f && t <= 1.0f;
}

float Fraction(const float value) { return value - std::floor(value); }

}  // namespace

bool Landscape::Ray_Pick(const Vec3<float> &origin, const Vec3<float> &direction, Vec3<float> &hit,
                         std::vector<Tile_Coord> *tiles) const {
  if (!built || playArea.maxX <= playArea.minX || playArea.maxZ <= playArea.minZ) {
    return false;
  }
  // Without the inset, an end on the far border would floor to a tile outside: with maxX at 50, 50
  // / 5 is tile 10, while 49.99 / 5 stays in tile 9.
  const Box inset = {playArea.minX + PICK_INSET, playArea.minZ + PICK_INSET, playArea.maxX - PICK_INSET,
                     playArea.maxZ - PICK_INSET};
  float ax = origin.x;
  float az = origin.z;
  float bx = origin.x + direction.x;
  float bz = origin.z + direction.z;
  if (!Clip_To_Box(ax, az, bx, bz, inset)) {
    return false;
  }
  // A vertical segment stays in one tile and would give Walk_Tiles a slope of 0 / 0.
  if (direction.x == 0.0f && direction.z == 0.0f) {
    return direction.y != 0.0f && Pick_Tile(static_cast<int32_t>(std::floor(ax * 0.2f)),
                                            static_cast<int32_t>(std::floor(az * 0.2f)), origin, direction, hit, tiles);
  }
  return Walk_Tiles(ax, az, bx, bz, origin, direction, hit, tiles);
}

// Steps along the longer axis of the ground projection one tile at a time,
// taking the tiles the shorter axis crosses into on the way.
bool Landscape::Walk_Tiles(const float startX, const float startZ, const float endX, const float endZ,
                           const Vec3<float> &origin, const Vec3<float> &direction, Vec3<float> &hit,
                           std::vector<Tile_Coord> *tiles) const {
  int32_t c = static_cast<int32_t>(std::floor(startX * 0.2f));
  int32_t r = static_cast<int32_t>(std::floor(startZ * 0.2f));
  const int32_t ce = static_cast<int32_t>(std::floor(endX * 0.2f));
  const int32_t re = static_cast<int32_t>(std::floor(endZ * 0.2f));
  const int32_t sx = ce - c < 0 ? -1 : 1;
  const int32_t sz = re - r < 0 ? -1 : 1;
  int32_t steps = std::max(std::abs(ce - c), std::abs(re - r));
  const bool alongX = std::abs(re - r) < std::abs(ce - c);
  // Tiles crossed on the shorter axis per tile of the longer one. It can be infinite when the
  // segment stays in one tile with direction.z at zero; that does no harm, as the shorter axis is
  // then already at its end.
  const float slope = alongX ? std::abs(direction.z / direction.x) : std::abs(direction.x / direction.z);
  // Progress through the current tile in the direction of travel: walking towards lower z from
  // fraction 0.3 starts at 0.7, so 0.3 remains before the crossing.
  float f = alongX ? Fraction(startZ * 0.2f) : Fraction(startX * 0.2f);
  if ((alongX ? sz : sx) < 0) {
    f = 1.0f - f;
  }
  int32_t &major = alongX ? c : r;
  int32_t &minor = alongX ? r : c;
  const int32_t majorStep = alongX ? sx : sz;
  const int32_t minorStep = alongX ? sz : sx;
  const int32_t minorEnd = alongX ? re : ce;
  const auto test = [&](const int32_t column, const int32_t row) {
    return Pick_Tile(column, row, origin, direction, hit, tiles);
  };
  while (true) {
    if (test(c, r)) {
      return true;
    }
    f += slope;
    if (f >= 1.0f) {
      f -= 1.0f;
      // Stops rounding in f from carrying the walk past the segment's last tile.
      if (minor != minorEnd) {
        // The crossing may fall before or after the next step of the longer axis, so both tiles
        // beside the corner are tested. From (0, 0) with f reaching 1 on a walk along x, these are
        // (1, 0), then (0, 1).
        if (steps > 0 && (alongX ? test(c + sx, r) : test(c, r + sz))) {
          return true;
        }
        minor += minorStep;
        if (test(c, r)) {
          return true;
        }
      }
    }
    if (steps == 0) {
      return false;
    }
    steps--;
    major += majorStep;
  }
}

bool Landscape::Pick_Tile(const int32_t column, const int32_t row, const Vec3<float> &origin,
                          const Vec3<float> &direction, Vec3<float> &hit, std::vector<Tile_Coord> *tiles) const {
  // Play-area tiles only, which also keeps the four corner reads inside the grid. The 64-bit sums
  // go negative instead of wrapping when the edges are wider than the grid.
  if (column < 0 || row < 0 || int64_t{column} >= int64_t{width} - 2 * int64_t{edge} ||
      int64_t{row} >= int64_t{height} - 2 * int64_t{edge}) {
    return false;
  }
  if (tiles != nullptr) {
    tiles->push_back({static_cast<int16_t>(column), static_cast<int16_t>(row)});
  }
  const uint32_t gx = static_cast<uint32_t>(column) + edge;
  const uint32_t gz = static_cast<uint32_t>(row) + edge;
  float h00 = Point_Height(gx, gz);
  float h10 = Point_Height(gx + 1, gz);
  float h01 = Point_Height(gx, gz + 1);
  float h11 = Point_Height(gx + 1, gz + 1);
  // A lake turns the whole tile into one level plane, so the ray stops at the surface and not at
  // the bed.
  if (const Lake_Map::Lake *const lake = Lakes_Enabled() ? lakeMap.Get_Lake(gx, gz) : nullptr) {
    h00 = h10 = h01 = h11 = lake->level;
  }
  const float x0 = TILE_SIZE * static_cast<float>(column);
  const float x1 = x0 + TILE_SIZE;
  const float z0 = TILE_SIZE * static_cast<float>(row);
  const float z1 = z0 + TILE_SIZE;
  // The other diagonal than the heights': from (x1, z0) to (x0, z1).
  const Vec3<float> corner00 = {x0, h00, z0};
  const Vec3<float> corner10 = {x1, h10, z0};
  const Vec3<float> corner01 = {x0, h01, z1};
  const Vec3<float> corner11 = {x1, h11, z1};
  const auto inside = [&](const float t, const bool first) {
    const float hx = origin.x + t * direction.x;
    const float hz = origin.z + t * direction.z;
    if (hx < x0 || hx > x1 || hz < z0 || hz > z1) {
      return false;
    }
    // Both halves include the diagonal, so no ray slips between them. An offset of (1, 1) into the
    // tile gives 4 >= 1, the first triangle; (4, 4) gives 1 <= 4, the second.
    return first ? z1 - hz >= hx - x0 : z1 - hz <= hx - x0;
  };
  float t = 0.0f;
  const bool found = (Segment_Plane(origin, direction, corner00, corner10, corner01, t) && inside(t, true)) ||
                     (Segment_Plane(origin, direction, corner10, corner11, corner01, t) && inside(t, false));
  if (found) {
    hit = {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
  }
  return found;
}

bool Landscape::Ray_Pick_Through_Camera(const float screenX, const float screenY, const Camera &camera,
                                        const float aspect, Vec3<float> &hit) const {
  if (aspect == 0.0f) {
    return false;
  }
  const float a = std::tan(camera.Field_Of_View() / 2.0f);
  const auto at_distance = [&](const float distance) {
    // The field of view spans the screen's height, so x is widened by the aspect: at 0.75 the
    // right border lies 1.33 times as far out as the top.
    const Vec3<float> local = {a * distance * screenX / aspect, a * distance * screenY, distance};
    Vec3<float> world;
    Matrix3x4_Transform_Point(world, camera.Get_Matrix(), local);
    return world;
  };
  const Vec3<float> nearPoint = at_distance(camera.Near());
  const Vec3<float> farPoint = at_distance(camera.Far());
  const Vec3<float> direction = {farPoint.x - nearPoint.x, farPoint.y - nearPoint.y, farPoint.z - nearPoint.z};
  if (!Ray_Pick(nearPoint, direction, hit)) {
    return false;
  }
  hit.y = Height_Local(hit.x + edgeOffset, hit.z + edgeOffset);
  return true;
}
