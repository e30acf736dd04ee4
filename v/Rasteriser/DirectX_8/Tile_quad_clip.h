#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"

#include <array>
#include <cstdint>

struct Renderable_terrain_tile;
struct Terrain_tile_writer;

// A ground texture (a decal, a shadow blob) covers only its own rectangle:
// each of a tile's two triangles is cut down to the part inside the
// texture's quadrilateral on the ground plane (x, z) before it is drawn.
namespace Tile_quad_clip {

// A triangle cut by the four sides of a quadrilateral keeps at most seven
// corners.
constexpr uint32_t MOST_CORNERS = 7;

// The corners left, each as weights of the triangle's three corners (they
// sum to 1), in the triangle's own turning order.
struct Polygon {
  std::array<Vec3<float>, MOST_CORNERS> weights{};
  uint32_t count = 0;
};

// The part of triangle (a, b, c) inside the convex quadrilateral (either
// turning order); fewer than three corners when nothing of it is inside or
// the quadrilateral has no area.
Polygon Clip_Triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c,
                      const std::array<Vec2<float>, 4> &quad);

// A tile's triangles as the tile emitter writes them, by corner number
// (0 = (x, z), 1 = (x + 1, z), 2 = (x, z + 1), 3 = (x + 1, z + 1)).
constexpr uint32_t TRIANGLE_CORNERS[2][3] = {{0, 2, 3}, {0, 3, 1}};

// The two triangles of the tile whose corners lie at the four points (by
// corner number), cut to the quadrilateral.
std::array<Polygon, 2> Clip_Tile(const std::array<Vec2<float>, 4> &corners, const std::array<Vec2<float>, 4> &quad);

// Vertices and triangles the clipped tile adds to its batch.
uint32_t Vertex_Count(const std::array<Polygon, 2> &pieces);
uint32_t Triangle_Count(const std::array<Polygon, 2> &pieces);

// Writes a clipped tile whose corner attributes are in the writer: each
// corner left is placed on the tile's ground (places: the frame's
// grid-local vertex positions, by vertex number), its colours and texture
// coordinates mixed from the triangle's corners; the writer moves past
// them. The tile's piece counts must be those Clip_Tile gives now.
void Emit_Clipped_Tile(const Renderable_terrain_tile &tile, Terrain_tile_writer &writer, const Vec3<float> *places,
                       const std::array<Vec2<float>, 4> &quad);

}  // namespace Tile_quad_clip
