#pragma once

#include "core/Matrix4x4_template.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "core/Vec4.h"
#include "core/Vector_Kernels.h"

#include "v/Rasteriser/DirectX_8/Renderable_terrain_tile.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct Terrain_draw_context;

// Where a tile renderer writes one tile: the corners' attributes (corners
// 0 = (x, z), 1 = (x + 1, z), 2 = (x, z + 1), 3 = (x + 1, z + 1)) and the
// write positions in the locked batch. Vertices are the batch layout x, y,
// z, w, diffuse, specular, u, v, then u2, v2 with the second set.
struct Terrain_tile_writer {
  std::array<uint32_t, 4> diffuse{};
  std::array<uint32_t, 4> specular{};
  std::array<Vec2<float>, 4> uv{};
  std::array<Vec2<float>, 4> uv2{};
  uint32_t stride = 32;
  uint8_t *vertices = nullptr;
  uint16_t *indices = nullptr;
  // The batch number of the next vertex written.
  uint32_t base = 0;
  // The frame's transformed vertices (clip or screen space, as the batch)
  // and their grid-local positions.
  const Vec4<float> *transformed = nullptr;
  // The landscape's point heights, row after row, for the points an
  // augmented edge adds.
  const float *heights = nullptr;
  uint32_t pointsPerRow = 0;
  // Places a new grid-local point the way the frame's vertices were.
  const Matrix4x4_template<float> *matrix = nullptr;
  Viewport_record viewport{};
  bool clipped = true;
};

// The heights along an edge's line: q1 and q2 at its ends, q0 and q3 one
// step beyond them.
struct Edge_spline {
  float q0 = 0.0f;
  float q1 = 0.0f;
  float q2 = 0.0f;
  float q3 = 0.0f;
  // The height at t (0 at q1, 1 at q2) on the Catmull-Rom curve.
  float At(float t) const;
};

// Silhouette edges of convex ground are bent along a curve through the
// heights around them, with more points the nearer and the more curved.
namespace Terrain_tile_augmentation {

constexpr uint32_t MAX_EDGE_VERTICES = 31;
// The step factors of a tile edge and of its diagonal.
constexpr float EDGE_STEP = 0.2f;
constexpr float DIAGONAL_STEP = 0.14142136f;

// Sets the tile's augmentation flags from the frame's facing bytes and the
// heights around it; the context's landscape and eye are read.
void Augment_Terrain_Tile(Renderable_terrain_tile &tile, const Terrain_draw_context &context);
// Points to put on one edge whose first end is at grid-local (x, z); 0 for
// a straight edge. Not capped.
uint32_t Augmentation_Vertex_Count(const Edge_spline &heights, float step, const Vec3<float> &eye, float x, float z);
// The extra points and all triangles of an augmented tile whose corners are
// written; the vertices the tile used.
uint32_t Emit_Augmented_Tile(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, bool secondSet);
// Writes the tile's four corners and its triangles (split further when
// augmented); the writer moves past them. Inline: the tile renderers call it
// for every tile of a bucket.
inline void Emit_Terrain_Tile(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, const bool secondSet) {
  // The corner attributes follow x, y, z, w; the second pair follows the
  // whole first vertex.
  constexpr size_t ATTRIBUTES = 16;
  constexpr size_t SECOND_PAIR = 32;
  const uint32_t corners[4] = {tile.corner00, tile.corner10, tile.corner01, tile.corner01 + 1};
  // Every field is read before the first byte goes out: a byte store into
  // the batch could be the writer itself as far as the compiler knows. The
  // fields go out at the width they were written at, so that no wide read
  // waits on narrower writes still in flight.
  Vec4<float> positions[4];
  uint32_t words[4][4];
  for (uint32_t i = 0; i < 4; ++i) {
    positions[i] = writer.transformed[corners[i]];
    words[i][0] = writer.diffuse[i];
    words[i][1] = writer.specular[i];
    words[i][2] = std::bit_cast<uint32_t>(writer.uv[i].x);
    words[i][3] = std::bit_cast<uint32_t>(writer.uv[i].y);
  }
  uint32_t second[4][2] = {};
  if (secondSet) {
    for (uint32_t i = 0; i < 4; ++i) {
      second[i][0] = std::bit_cast<uint32_t>(writer.uv2[i].x);
      second[i][1] = std::bit_cast<uint32_t>(writer.uv2[i].y);
    }
  }
  uint8_t *const out = writer.vertices;
  uint16_t *const indices = writer.indices;
  const uint32_t stride = writer.stride;
  const uint32_t base = writer.base;
  for (uint32_t i = 0; i < 4; ++i) {
    uint8_t *const vertex = out + size_t{i} * stride;
    std::memcpy(vertex, &positions[i], sizeof positions[i]);
    for (uint32_t w = 0; w < 4; ++w) {
      std::memcpy(vertex + ATTRIBUTES + 4 * w, &words[i][w], 4);
    }
    if (secondSet) {
      std::memcpy(vertex + SECOND_PAIR, &second[i][0], 4);
      std::memcpy(vertex + SECOND_PAIR + 4, &second[i][1], 4);
    }
  }
  writer.vertices = out + size_t{4} * stride;
  if ((tile.flags & Renderable_terrain_tile::AUGMENTED) != 0) {
    writer.base += Emit_Augmented_Tile(tile, writer, secondSet);
    return;
  }
  // Corners (x, z), (x, z + 1), (x + 1, z + 1) and (x, z), (x + 1, z + 1),
  // (x + 1, z), packed in registers: six 16-bit numbers stored one by one
  // and read back as wider words stall on every store.
  static_assert(std::endian::native == std::endian::little);
  const uint64_t a = base & 0xFFFFu;
  const uint64_t triangleA = a | ((a + 2) & 0xFFFFu) << 16 | ((a + 3) & 0xFFFFu) << 32 | a << 48;
  const auto triangleB = static_cast<uint32_t>(((a + 3) & 0xFFFFu) | ((a + 1) & 0xFFFFu) << 16);
  std::memcpy(indices, &triangleA, sizeof triangleA);
  std::memcpy(indices + 4, &triangleB, sizeof triangleB);
  writer.indices = indices + 6;
  writer.base = base + 4;
}
// count points between corners startCorner and endCorner (0..3), grid-local
// start and end on the ground plane, heights on the spline.
void Emit_Edge_Vertices(Terrain_tile_writer &writer, const Vec2<float> &start, const Vec2<float> &end,
                        const Edge_spline &spline, uint32_t startCorner, uint32_t endCorner, uint32_t count,
                        bool secondSet);

}  // namespace Terrain_tile_augmentation
