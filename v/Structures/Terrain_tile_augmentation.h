#pragma once

#include "core/Matrix4x4_template.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "core/Vec4.h"
#include "core/Vector_Kernels.h"

#include <array>
#include <cstdint>

struct Renderable_terrain_tile;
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
// Writes the tile's four corners and its triangles (split further when
// augmented); the writer moves past them.
void Emit_Terrain_Tile(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, bool secondSet);
// The extra points and all triangles of an augmented tile whose corners are
// written; the vertices the tile used.
uint32_t Emit_Augmented_Tile(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, bool secondSet);
// count points between corners startCorner and endCorner (0..3), grid-local
// start and end on the ground plane, heights on the spline.
void Emit_Edge_Vertices(Terrain_tile_writer &writer, const Vec2<float> &start, const Vec2<float> &end,
                        const Edge_spline &spline, uint32_t startCorner, uint32_t endCorner, uint32_t count,
                        bool secondSet);

}  // namespace Terrain_tile_augmentation
