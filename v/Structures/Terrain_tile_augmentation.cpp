/*
 * Smooths the outline of terrain by adding points along tile edges where a ridge separates
 * triangles of different facing. Augment_Terrain_Tile decides first: it tests the tile's edges,
 * sizes the point count by curvature and distance from the eye, and stores the choice in the
 * tile's flags. Emit_Augmented_Tile later reads those flags, writes the extra vertices on a spline
 * through the neighbouring heights and replaces the affected triangles with fans. Both steps must
 * see the same heights, since the second one does not test its grid accesses again.
 */
#include "v/Structures/Terrain_tile_augmentation.h"

#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

// A Catmull-Rom curve: it passes through q1 at t = 0 and q2 at t = 1, while q0 and q3 only shape
// the slopes. For heights 0, 10, 10, 0 the middle gives 0.5 * (20 + 5 - 2.5) = 11.25, a bulge
// above the straight edge.
float Edge_spline::At(const float t) const {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * q1 + (q2 - q0) * t + (2.0f * q0 - 5.0f * q1 + 4.0f * q2 - q3) * t2 +
                 (3.0f * q1 - q0 - 3.0f * q2 + q3) * t3);
}

namespace Terrain_tile_augmentation {

namespace {

// How strongly curvature over distance turns into points on an edge.
constexpr float DETAIL = 352.0f;
// Corner numbers within a tile.
constexpr uint32_t A = 0;
// Bit 0 of a corner number is its step in x and bit 1 its step in z, so D = 3 lies one further in
// both. Edge decodes the numbers this way, and they also index the writer's corner arrays.
constexpr uint32_t B = 1;
constexpr uint32_t C = 2;
constexpr uint32_t D = 3;

using Tile = Renderable_terrain_tile;

// Heights belong to grid points, so a row holds width + 1 of them, whereas Facing holds width
// bytes per row, one for each tile.
struct Grid {
  std::span<const float> heights;
  uint32_t width;
  uint32_t height;
  float h(const uint32_t x, const uint32_t z) const { return heights[size_t{z} * (width + 1) + x]; }
};

struct Facing {
  const uint8_t *bytes;
  uint32_t width;
  uint32_t at(const uint32_t x, const uint32_t z) const { return bytes[size_t{z} * width + x]; }
};

// In a facing byte, bit 0 stands for the tile's B-triangle (A, D, B) and bit 1 for its C-triangle
// (A, C, D).
uint32_t Bit(const uint32_t value, const uint32_t bit) { return (value >> bit) & 1u; }

uint32_t Capped_Count(const Edge_spline &spline, const float step, const Vec3<float> &eye, const float x,
                      const float z) {
  return std::min(Augmentation_Vertex_Count(spline, step, eye, x, z), MAX_EDGE_VERTICES);
}

float Point(const uint32_t i) { return Terrain_landscape::TILE_SIZE * static_cast<float>(i); }

// The first group: an edge on the C-triangle's side (left or far).
void First_Group(Tile &tile, const Grid &g, const Facing &f, const Vec3<float> &eye) {
  const uint32_t x = tile.x;
  const uint32_t z = tile.z;
  const uint32_t mine = f.at(x, z);
  // These margins keep the four spline samples, from one point before the edge to two past its
  // start, inside the grid. They also keep the unsigned x - 1 and z - 1 from wrapping.
  const bool xin = x >= 2 && x + 3 < g.width;
  const bool zin = z >= 2 && z + 3 < g.height;
  // The edge qualifies when the triangles on its two sides differ in facing and it forms a ridge:
  // its ends sum higher than the two opposite corners, as 5 + 5 > 3 + 4. Both sums belong to the
  // same midpoint, so this compares heights at one place.
  if (x > 0 && zin && Bit(f.at(x - 1, z), 0) != Bit(mine, 1) &&
      g.h(x, z) + g.h(x, z + 1) > g.h(x - 1, z) + g.h(x + 1, z + 1)) {
    const Edge_spline spline{g.h(x, z - 1), g.h(x, z), g.h(x, z + 1), g.h(x, z + 2)};
    const uint32_t n = Capped_Count(spline, EDGE_STEP, eye, Point(x), Point(z));
    if (n != 0) {
      tile.flags = Tile::AUGMENTED | Tile::EDGE_LEFT | (n << Tile::FIRST_COUNT_SHIFT);
      return;
    }
  }
  // The second facing test looks at the right edge of the tile beyond. Second_Group prefers a
  // right edge to a near one, so a facing change there could make that tile leave this shared edge
  // plain.
  if (z + 1 < g.height && xin && Bit(mine, 1) != Bit(f.at(x, z + 1), 0) &&
      Bit(f.at(x, z + 1), 0) == Bit(f.at(x + 1, z + 1), 1) &&
      g.h(x, z + 1) + g.h(x + 1, z + 1) > g.h(x + 1, z + 2) + g.h(x, z)) {
    const Edge_spline spline{g.h(x - 1, z + 1), g.h(x, z + 1), g.h(x + 1, z + 1), g.h(x + 2, z + 1)};
    const uint32_t n = Capped_Count(spline, EDGE_STEP, eye, Point(x), Point(z + 1));
    if (n != 0) {
      tile.flags = Tile::AUGMENTED | Tile::EDGE_FAR | (n << Tile::FIRST_COUNT_SHIFT);
    }
  }
}

// A lone second-group edge stores its count in the first field; Emit_Augmented_Tile relies on the
// same convention when it reads the count back.
void Place_Second(Tile &tile, const uint32_t n, const uint32_t edgeBit) {
  if ((tile.flags & Tile::AUGMENTED) != 0) {
    tile.flags |= n << Tile::SECOND_COUNT_SHIFT;
  } else {
    tile.flags = Tile::AUGMENTED | (n << Tile::FIRST_COUNT_SHIFT);
  }
  tile.flags |= edgeBit;
}

// The second group: an edge on the B-triangle's side (right or near).
void Second_Group(Tile &tile, const Grid &g, const Facing &f, const Vec3<float> &eye) {
  const uint32_t x = tile.x;
  const uint32_t z = tile.z;
  const uint32_t mine = f.at(x, z);
  const bool xin = x >= 2 && x + 3 < g.width;
  const bool zin = z >= 2 && z + 3 < g.height;
  if (x + 1 < g.width && zin && Bit(f.at(x + 1, z), 1) != Bit(mine, 0) &&
      g.h(x + 1, z) + g.h(x + 1, z + 1) > g.h(x + 2, z + 1) + g.h(x, z)) {
    // The heights and starting point equal those First_Group uses for the left edge of tile x + 1,
    // so both sides of the shared edge arrive at the same count.
    const Edge_spline spline{g.h(x + 1, z - 1), g.h(x + 1, z), g.h(x + 1, z + 1), g.h(x + 1, z + 2)};
    const uint32_t n = Capped_Count(spline, EDGE_STEP, eye, Point(x + 1), Point(z));
    if (n != 0) {
      Place_Second(tile, n, Tile::EDGE_RIGHT);
      return;
    }
  }
  // Mirrors the far-edge case: the tile at z - 1 prefers its left edge to its far one, so a facing
  // change on that left edge rules this edge out.
  if (z > 0 && xin && Bit(mine, 0) != Bit(f.at(x, z - 1), 1) &&
      Bit(f.at(x, z - 1), 1) == Bit(f.at(x - 1, z - 1), 0) &&
      g.h(x, z) + g.h(x + 1, z) > g.h(x, z - 1) + g.h(x + 1, z + 1)) {
    const Edge_spline spline{g.h(x - 1, z), g.h(x, z), g.h(x + 1, z), g.h(x + 2, z)};
    const uint32_t n = Capped_Count(spline, EDGE_STEP, eye, Point(x), Point(z));
    if (n != 0) {
      Place_Second(tile, n, Tile::EDGE_NEAR);
    }
  }
}

void Diagonal(Tile &tile, const Grid &g, const Facing &f, const Vec3<float> &eye) {
  const uint32_t x = tile.x;
  const uint32_t z = tile.z;
  const uint32_t mine = f.at(x, z);
  const bool xin = x >= 2 && x + 3 < g.width;
  const bool zin = z >= 2 && z + 3 < g.height;
  // Here the two triangles are the tile's own, split along A-D, so the ridge test compares A + D
  // with B + C. The samples run diagonally and therefore need the margins in both directions.
  if (Bit(mine, 0) == Bit(mine, 1) || !xin || !zin ||
      g.h(x, z) + g.h(x + 1, z + 1) <= g.h(x, z + 1) + g.h(x + 1, z)) {
    return;
  }
  const Edge_spline spline{g.h(x - 1, z - 1), g.h(x, z), g.h(x + 1, z + 1), g.h(x + 2, z + 2)};
  const uint32_t n = Capped_Count(spline, DIAGONAL_STEP, eye, Point(x), Point(z));
  if (n != 0) {
    tile.flags = Tile::AUGMENTED | Tile::DIAGONAL | (n << Tile::FIRST_COUNT_SHIFT);
  }
}

// Copied byte for byte into the vertex buffer, so the field order is the vertex format. The
// optional second texture pair follows directly after it, and the stride must leave room for both.
struct Augmentation_vertex {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

void Write_Vertex(Terrain_tile_writer &writer, const Vec4<float> &position, const uint32_t diffuse,
                  const uint32_t specular, const Vec2<float> &uv, const Vec2<float> &uv2, const bool secondSet) {
  const Augmentation_vertex vertex{position.x, position.y, position.z, position.w, diffuse, specular, uv.x, uv.y};
  std::memcpy(writer.vertices, &vertex, sizeof vertex);
  if (secondSet) {
    std::memcpy(writer.vertices + sizeof vertex, &uv2, sizeof uv2);
  }
  writer.vertices += writer.stride;
}

void Triangle(Terrain_tile_writer &writer, const uint32_t a, const uint32_t b, const uint32_t c) {
  // Indices are 16 bits wide, so base plus the tile's vertices must stay within 65536 or the casts
  // would wrap.
  writer.indices[0] = static_cast<uint16_t>(a);
  writer.indices[1] = static_cast<uint16_t>(b);
  writer.indices[2] = static_cast<uint16_t>(c);
  writer.indices += 3;
}

// The fan of triangles (hub, N1 .. Nn between from and to) that replaces
// one triangle side; reversed swaps each inner pair to keep the winding.
void Fan(Terrain_tile_writer &writer, const uint32_t hub, const uint32_t from, const uint32_t first, const uint32_t n,
         const uint32_t to, const bool reversed) {
  // Needs n of at least 1, because first + n - 1 names the last inner point. With n = 2 it writes
  // three triangles: (hub, from, first), (hub, first, first + 1) and (hub, first + 1, to).
  if (!reversed) {
    Triangle(writer, hub, from, first);
    for (uint32_t k = 0; k + 1 < n; ++k) Triangle(writer, hub, first + k, first + k + 1);
    Triangle(writer, hub, first + n - 1, to);
  } else {
    Triangle(writer, hub, first, from);
    for (uint32_t k = 0; k + 1 < n; ++k) Triangle(writer, hub, first + k + 1, first + k);
    Triangle(writer, hub, to, first + n - 1);
  }
}

Edge_spline Spline_Of(const Terrain_tile_writer &writer, const uint32_t x0, const uint32_t z0, const int32_t dx,
                      const int32_t dz) {
  // Signed 64-bit arithmetic lets k = -1 step back from the start. The access is unchecked; the
  // margins tested when the edge was chosen keep it in range.
  const auto h = [&](const int64_t k) {
    const int64_t x = int64_t{x0} + k * dx;
    const int64_t z = int64_t{z0} + k * dz;
    return writer.heights[static_cast<size_t>(z) * writer.pointsPerRow + static_cast<size_t>(x)];
  };
  return {h(-1), h(0), h(1), h(2)};
}

// Writes one augmented edge of the tile between two of its corners.
void Edge(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, const uint32_t from, const uint32_t to,
          const uint32_t count, const bool secondSet) {
  const uint32_t fx = tile.x + (from & 1);
  const uint32_t fz = tile.z + (from >> 1);
  const uint32_t tx = tile.x + (to & 1);
  const uint32_t tz = tile.z + (to >> 1);
  const Edge_spline spline =
      Spline_Of(writer, fx, fz, static_cast<int32_t>(tx) - static_cast<int32_t>(fx),
                static_cast<int32_t>(tz) - static_cast<int32_t>(fz));
  Emit_Edge_Vertices(writer, {Point(fx), Point(fz)}, {Point(tx), Point(tz)}, spline, from, to, count, secondSet);
}

}  // namespace

uint32_t Augmentation_Vertex_Count(const Edge_spline &q, const float step, const Vec3<float> &eye, const float x,
                                   const float z) {
  // r1 and r2 are half the change in scaled slope at the two ends, so a straight run gives 0. With
  // step 1 and heights 0, 10, 10, 0 they are 5 and -5, wanted is 3520, and at distance 704 the
  // result is 5 points.
  const float c = step * (q.q2 - q.q1);
  const float r1 = (c + step * (q.q1 - q.q0)) / 2.0f - c;
  const float r2 = (c + step * (q.q3 - q.q2)) / 2.0f - c;
  float d[3] = {std::fabs(x - eye.x), std::fabs(q.q1 - eye.y), std::fabs(z - eye.z)};
  std::sort(d, d + 3);
  // Approximates the straight-line distance without a square root: offsets 0, 3 and 4 give 4 +
  // 0.25 * 3 = 4.75 instead of 5.
  const float distance = d[2] + 0.25f * (d[0] + d[1]);
  const float wanted = DETAIL * (std::fabs(r1) + std::fabs(r2));
  // Must come before the division: a flat edge at distance 0 would give 0 / 0, which the test
  // below would turn into the largest count.
  if (wanted == 0.0f) {
    return 0;
  }
  // An eye on the edge's corner gives no distance: as many points as
  // anything can take, capped by the caller.
  const float ratio = wanted / distance;
  // Negated so that infinity and NaN take this branch as well.
  if (!(ratio < 4.0e9f)) {
    return UINT32_MAX;
  }
  return static_cast<uint32_t>(std::lround(ratio));
}

void Augment_Terrain_Tile(Renderable_terrain_tile &tile, const Terrain_draw_context &context) {
  if (context.landscape == nullptr || context.facing == nullptr) {
    return;
  }
  const Terrain_landscape &landscape = *context.landscape;
  const Grid grid{landscape.Heights(), landscape.Width(), landscape.Height()};
  // The tile stays unchanged if it lies outside the grid or the heights are too few. The facing
  // array has no size to test, so it must hold width x height bytes.
  if (tile.x >= grid.width || tile.z >= grid.height ||
      grid.heights.size() < size_t{grid.width + 1} * (grid.height + 1)) {
    return;
  }
  const Facing facing{context.facing, grid.width};
  tile.flags &= ~0xFFFFu;
  // The order matters: Second_Group picks its count field by whether First_Group set AUGMENTED,
  // and Diagonal overwrites the flags, so it runs only when neither found an edge.
  First_Group(tile, grid, facing, context.eye);
  Second_Group(tile, grid, facing, context.eye);
  if ((tile.flags & Tile::AUGMENTED) == 0) {
    Diagonal(tile, grid, facing, context.eye);
  }
}

void Emit_Edge_Vertices(Terrain_tile_writer &writer, const Vec2<float> &start, const Vec2<float> &end,
                        const Edge_spline &spline, const uint32_t startCorner, const uint32_t endCorner,
                        const uint32_t count, const bool secondSet) {
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  for (uint32_t k = 1; k <= count; ++k) {
    // Spaces the points evenly and leaves out both ends, which are tile corners already: a count
    // of 3 gives t = 0.25, 0.5 and 0.75.
    const float t = static_cast<float>(k) / static_cast<float>(count + 1);
    // x and z run straight between the corners, with z held in the y of start and end; only the
    // height follows the spline.
    const Vec3<float> point{start.x + (end.x - start.x) * t, spline.At(t), start.y + (end.y - start.y) * t};
    Vec4<float> position{};
    if (writer.matrix != nullptr) {
      if (writer.clipped) {
        kernels.Transform_Point_4x4(position, point, *writer.matrix, writer.viewport);
      } else {
        kernels.Transform_Project_Point(position, point, *writer.matrix, writer.viewport);
      }
    }
    Colour diffuse;
    diffuse.Lerp(Colour{writer.diffuse[startCorner]}, Colour{writer.diffuse[endCorner]}, t);
    Colour specular;
    specular.Lerp(Colour{writer.specular[startCorner]}, Colour{writer.specular[endCorner]}, t);
    const auto mix = [t](const Vec2<float> &a, const Vec2<float> &b) {
      return Vec2<float>{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    Write_Vertex(writer, position, diffuse.argb, specular.argb, mix(writer.uv[startCorner], writer.uv[endCorner]),
                 mix(writer.uv2[startCorner], writer.uv2[endCorner]), secondSet);
  }
}

// The four corners are counted in the result but not written here: the caller must have them at
// base to base + 3, with writer.vertices at the slot for base + 4.
uint32_t Emit_Augmented_Tile(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, const bool secondSet) {
  const uint32_t base = writer.base;
  const uint32_t a = base + A;
  const uint32_t b = base + B;
  const uint32_t c = base + C;
  const uint32_t d = base + D;
  const uint32_t first = base + 4;
  const uint32_t n1 = tile.First_Count();
  if ((tile.flags & Tile::DIAGONAL) != 0) {
    // One row of points serves both triangles, as hubs C and B lie on opposite sides of the
    // diagonal. That is also why one of the two fans is reversed.
    Edge(tile, writer, A, D, n1, secondSet);
    Fan(writer, c, a, first, n1, d, true);
    Fan(writer, b, a, first, n1, d, false);
    return 4 + n1;
  }
  uint32_t used = 0;
  if ((tile.flags & Tile::EDGE_LEFT) != 0) {
    Edge(tile, writer, A, C, n1, secondSet);
    Fan(writer, d, a, first, n1, c, false);
    used = n1;
  } else if ((tile.flags & Tile::EDGE_FAR) != 0) {
    Edge(tile, writer, C, D, n1, secondSet);
    Fan(writer, a, c, first, n1, d, false);
    used = n1;
  } else {
    Triangle(writer, a, c, d);
  }
  // used is still 0 when the first group added nothing, and then the count sits in the first
  // field. With 3 points on the left and 2 on the right, the inner vertices are base + 4 to base +
  // 6 and base + 7 to base + 8, and the result is 9.
  const uint32_t n2 = used != 0 ? tile.Second_Count() : n1;
  const uint32_t second = first + used;
  if ((tile.flags & Tile::EDGE_RIGHT) != 0) {
    Edge(tile, writer, B, D, n2, secondSet);
    Fan(writer, a, b, second, n2, d, true);
    used += n2;
  } else if ((tile.flags & Tile::EDGE_NEAR) != 0) {
    Edge(tile, writer, A, B, n2, secondSet);
    Fan(writer, d, a, second, n2, b, true);
    used += n2;
  } else {
    Triangle(writer, a, d, b);
  }
  return 4 + used;
}

}  // namespace Terrain_tile_augmentation
