/*
 * Cuts the two triangles of a terrain tile to a quadrilateral on the ground and writes what is
 * left as vertices and indices. Clip_Triangle passes a triangle through four cuts, one per side,
 * and returns the remaining corners as weights alone. Emit_Clipped_Tile rebuilds height, screen
 * position, colours and texture coordinates from those weights, moving the writer's pointers and
 * base as it goes. The two count functions work on the same polygons, so counts and output agree
 * only if both come from the same tile corners and quadrilateral.
 */
#include "v/Rasteriser/DirectX_8/Tile_quad_clip.h"

#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Rasteriser/DirectX_8/Renderable_terrain_tile.h"
#include "v/Structures/Terrain_tile_augmentation.h"

#include <cstring>

namespace Tile_quad_clip {

namespace {

// The place decides which side of a line a corner is on; the weights are carried through the same
// cuts so that they still describe that place.
struct Clip_corner {
  Vec2<float> place;
  Vec3<float> weights;
};

// Each cut adds one corner to a convex polygon; rounding on a nearly
// straight run of corners could ask for more, which the buffer ignores.
constexpr uint32_t BUFFER_CORNERS = 2 * MOST_CORNERS;

struct Clip_buffer {
  std::array<Clip_corner, BUFFER_CORNERS> corners{};
  uint32_t count = 0;
  void Add(const Clip_corner &corner) {
    if (count < BUFFER_CORNERS) {
      corners[count++] = corner;
    }
  }
};

// Twice the signed area of (from, to, point): zero on the line, with the sign telling the side.
// From (0, 0) to (1, 0), the point (0, 2) gives 2.
float Cross(const Vec2<float> &from, const Vec2<float> &to, const Vec2<float> &point) {
  return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
}

// Place and weights share one t, from 0 at s to 1 at e, so mixed weights still sum to 1 apart from
// rounding.
Clip_corner Between(const Clip_corner &s, const Clip_corner &e, const float t) {
  const auto mix = [t](const float a, const float b) { return a + (b - a) * t; };
  return {{mix(s.place.x, e.place.x), mix(s.place.y, e.place.y)},
          {mix(s.weights.x, e.weights.x), mix(s.weights.y, e.weights.y), mix(s.weights.z, e.weights.z)}};
}

// Keeps the part of the polygon on the inner side of the line from -> to
// (where side x cross is not negative). A corner on the line is kept once
// and makes no cut of its own, so that a tile that only touches the
// quadrilateral keeps fewer than three corners.
void Cut(const Clip_buffer &in, Clip_buffer &out, const Vec2<float> &from, const Vec2<float> &to, const float side) {
  // Emptied before in is read, so in and out must be different buffers.
  out.count = 0;
  for (uint32_t i = 0; i < in.count; ++i) {
    // The edge runs from the previous corner to this one. Adding in.count first keeps the unsigned
    // index from wrapping: with 3 corners, i = 0 gives 2.
    const Clip_corner &s = in.corners[(i + in.count - 1) % in.count];
    const Clip_corner &e = in.corners[i];
    const float ds = side * Cross(from, to, s.place);
    const float de = side * Cross(from, to, e.place);
    // Strictly opposite signs keep the divisor away from zero. With ds = 3 and de = -1 the
    // crossing lies at t = 3 / 4.
    if ((ds > 0.0f && de < 0.0f) || (ds < 0.0f && de > 0.0f)) {
      out.Add(Between(s, e, ds / (ds - de)));
    }
    // Added after the crossing on the edge that leads to it, which preserves the turning order.
    if (de >= 0.0f) {
      out.Add(e);
    }
  }
}

// A colour mixed channel by channel from three, by weights summing to 1.
uint32_t Mixed_Colour(const uint32_t (&colours)[3], const Vec3<float> &w) {
  uint32_t mixed = 0;
  for (uint32_t shift = 0; shift < 32; shift += 8) {
    const float channel = w.x * static_cast<float>((colours[0] >> shift) & 0xFFu) +
                          w.y * static_cast<float>((colours[1] >> shift) & 0xFFu) +
                          w.z * static_cast<float>((colours[2] >> shift) & 0xFFu);
    // Rounding in the weights can push a channel slightly out of range. Clamped to 255, adding 0.5
    // still truncates to 255, so nothing spills into the next byte.
    const float clamped = channel < 0.0f ? 0.0f : (channel > 255.0f ? 255.0f : channel);
    mixed |= static_cast<uint32_t>(clamped + 0.5f) << shift;
  }
  return mixed;
}

// The batch layout of a vertex without the second set of coordinates.
struct Clipped_vertex {
  // Copied byte for byte into the batch, so the field order is the vertex format: 16 bytes of
  // position, 8 of colours and 8 of texture coordinates.
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

}  // namespace

Polygon Clip_Triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c,
                      const std::array<Vec2<float>, 4> &quad) {
  Polygon result;
  float twiceArea = 0.0f;
  for (uint32_t i = 0; i < 4; ++i) {
    const Vec2<float> &p = quad[i];
    const Vec2<float> &q = quad[(i + 1) % 4];
    // The cross products sum to twice the signed area. The square (0, 0), (1, 0), (1, 1), (0, 1)
    // gives 2, and the reverse order gives -2.
    twiceArea += p.x * q.y - q.x * p.y;
  }
  if (twiceArea == 0.0f) {
    return result;
  }
  // Flips the side test for a negative area, so the inside counts as not negative in either
  // turning order.
  const float side = twiceArea > 0.0f ? 1.0f : -1.0f;
  Clip_buffer buffers[2];
  buffers[0].Add({a, {1.0f, 0.0f, 0.0f}});
  buffers[0].Add({b, {0.0f, 1.0f, 0.0f}});
  buffers[0].Add({c, {0.0f, 0.0f, 1.0f}});
  uint32_t current = 0;
  for (uint32_t i = 0; i < 4 && buffers[current].count > 0; ++i) {
    // The two buffers swap roles after each cut, so current names the latest result.
    Cut(buffers[current], buffers[1 - current], quad[i], quad[(i + 1) % 4], side);
    current = 1 - current;
  }
  const Clip_buffer &left = buffers[current];
  // A point or an edge left over is returned as count 0, not 1 or 2; Vertex_Count relies on this.
  if (left.count < 3) {
    return result;
  }
  // The working buffer has room for more corners than the result's array.
  result.count = left.count < MOST_CORNERS ? left.count : MOST_CORNERS;
  for (uint32_t i = 0; i < result.count; ++i) {
    result.weights[i] = left.corners[i].weights;
  }
  return result;
}

std::array<Polygon, 2> Clip_Tile(const std::array<Vec2<float>, 4> &corners, const std::array<Vec2<float>, 4> &quad) {
  std::array<Polygon, 2> pieces;
  for (uint32_t t = 0; t < 2; ++t) {
    const uint32_t *const at = TRIANGLE_CORNERS[t];
    pieces[t] = Clip_Triangle(corners[at[0]], corners[at[1]], corners[at[2]], quad);
  }
  return pieces;
}

void Emit_Clipped_Tile(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, const Vec3<float> *places,
                       const std::array<Vec2<float>, 4> &quad) {
  // In TRIANGLE_CORNERS order. The fourth corner is taken as the vertex right after corner01.
  const uint32_t numbers[4] = {tile.corner00, tile.corner10, tile.corner01, tile.corner01 + 1};
  Vec3<float> corners[4];
  std::array<Vec2<float>, 4> ground{};
  for (uint32_t i = 0; i < 4; ++i) {
    corners[i] = places[numbers[i]];
    ground[i] = {corners[i].x, corners[i].z};
  }
  const std::array<Polygon, 2> pieces = Clip_Tile(ground, quad);
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  for (uint32_t t = 0; t < 2; ++t) {
    const Polygon &piece = pieces[t];
    if (piece.count < 3) {
      continue;
    }
    const uint32_t *const at = TRIANGLE_CORNERS[t];
    // Picked in the order the corners went to Clip_Triangle, so that w.x, w.y and w.z each meet
    // their own corner.
    const uint32_t diffuse[3] = {writer.diffuse[at[0]], writer.diffuse[at[1]], writer.diffuse[at[2]]};
    const uint32_t specular[3] = {writer.specular[at[0]], writer.specular[at[1]], writer.specular[at[2]]};
    for (uint32_t k = 0; k < piece.count; ++k) {
      const Vec3<float> &w = piece.weights[k];
      const auto mix = [&w](const float a, const float b, const float c) { return w.x * a + w.y * b + w.z * c; };
      const Vec3<float> &p0 = corners[at[0]];
      const Vec3<float> &p1 = corners[at[1]];
      const Vec3<float> &p2 = corners[at[2]];
      const Vec3<float> point{mix(p0.x, p1.x, p2.x), mix(p0.y, p1.y, p2.y), mix(p0.z, p1.z, p2.z)};
      // Without a matrix the position stays zero, while colours and coordinates are still written.
      Vec4<float> position{};
      if (writer.matrix != nullptr) {
        if (writer.clipped) {
          kernels.Transform_Point_4x4(position, point, *writer.matrix, writer.viewport);
        } else {
          kernels.Transform_Project_Point(position, point, *writer.matrix, writer.viewport);
        }
      }
      const Vec2<float> &uv0 = writer.uv[at[0]];
      const Vec2<float> &uv1 = writer.uv[at[1]];
      const Vec2<float> &uv2 = writer.uv[at[2]];
      const Clipped_vertex vertex{position.x,
                                  position.y,
                                  position.z,
                                  position.w,
                                  Mixed_Colour(diffuse, w),
                                  Mixed_Colour(specular, w),
                                  mix(uv0.x, uv1.x, uv2.x),
                                  mix(uv0.y, uv1.y, uv2.y)};
      std::memcpy(writer.vertices, &vertex, sizeof vertex);
      // Moves by the writer's own stride, which must leave room for a whole Clipped_vertex.
      writer.vertices += writer.stride;
    }
    // A fan from the first corner keeps the triangle's turning order.
    for (uint32_t k = 1; k + 1 < piece.count; ++k) {
      // Indices count from the batch's base and must fit in 16 bits. Five corners at base 10 give
      // (10, 11, 12), (10, 12, 13) and (10, 13, 14).
      writer.indices[0] = static_cast<uint16_t>(writer.base);
      writer.indices[1] = static_cast<uint16_t>(writer.base + k);
      writer.indices[2] = static_cast<uint16_t>(writer.base + k + 1);
      writer.indices += 3;
    }
    // The next piece numbers its vertices after this one's, so the two pieces share none, even
    // along the diagonal.
    writer.base += piece.count;
  }
}

uint32_t Vertex_Count(const std::array<Polygon, 2> &pieces) { return pieces[0].count + pieces[1].count; }

uint32_t Triangle_Count(const std::array<Polygon, 2> &pieces) {
  uint32_t triangles = 0;
  for (const Polygon &piece : pieces) {
    // Testing first keeps the unsigned subtraction from wrapping for an empty piece; five corners
    // make three triangles.
    triangles += piece.count >= 3 ? piece.count - 2 : 0;
  }
  return triangles;
}

}  // namespace Tile_quad_clip
