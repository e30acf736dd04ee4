#include "v/Rasteriser/DirectX_8/Tile_quad_clip.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tile_quad_clip_test {

namespace {

using Quad = std::array<Vec2<float>, 4>;

// The 5-unit tile at the origin, by corner number.
constexpr std::array<Vec2<float>, 4> TILE = {{{0.0f, 0.0f}, {5.0f, 0.0f}, {0.0f, 5.0f}, {5.0f, 5.0f}}};

Quad Rectangle(const float x0, const float z0, const float x1, const float z1) {
  return {{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}};
}

// The ground points a piece's corners stand for.
std::vector<Vec2<float>> Places(const Tile_quad_clip::Polygon &piece, const uint32_t triangle) {
  std::vector<Vec2<float>> places;
  const uint32_t *const at = Tile_quad_clip::TRIANGLE_CORNERS[triangle];
  for (uint32_t k = 0; k < piece.count; ++k) {
    const Vec3<float> &w = piece.weights[k];
    EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-5f);
    places.push_back({w.x * TILE[at[0]].x + w.y * TILE[at[1]].x + w.z * TILE[at[2]].x,
                      w.x * TILE[at[0]].y + w.y * TILE[at[1]].y + w.z * TILE[at[2]].y});
  }
  return places;
}

// Twice the signed area of a polygon.
float Twice_Area(const std::vector<Vec2<float>> &points) {
  float sum = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2<float> &p = points[i];
    const Vec2<float> &q = points[(i + 1) % points.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

// Each case: the quadrilateral, the corners each triangle keeps and the
// area of ground the two pieces cover.
TEST(Tile_quad_clip, A_Tile_Keeps_Just_The_Ground_Under_The_Quadrilateral) {
  struct Case {
    const char *what;
    Quad quad;
    uint32_t first;
    uint32_t second;
    float area;
  };
  const float r = std::sqrt(2.0f);
  const Case cases[] = {
      {"covering the tile", Rectangle(-1.0f, -1.0f, 6.0f, 6.0f), 3, 3, 25.0f},
      {"the same, turning the other way", {{{-1.0f, -1.0f}, {-1.0f, 6.0f}, {6.0f, 6.0f}, {6.0f, -1.0f}}}, 3, 3, 25.0f},
      {"wholly inside the second triangle", Rectangle(3.0f, 0.5f, 4.5f, 1.0f), 0, 4, 0.75f},
      // The diagonal leaves a triangle of it to the first and a pentagon to
      // the second.
      {"across the diagonal", Rectangle(1.0f, 0.5f, 4.0f, 3.5f), 3, 5, 9.0f},
      {"a diamond round the middle", {{{2.5f - r, 2.5f}, {2.5f, 2.5f - r}, {2.5f + r, 2.5f}, {2.5f, 2.5f + r}}}, 4, 4,
       4.0f},
      {"beside the tile", Rectangle(6.0f, 0.0f, 9.0f, 5.0f), 0, 0, 0.0f},
      {"touching its edge only", Rectangle(5.0f, 0.0f, 9.0f, 5.0f), 0, 0, 0.0f},
      {"without area", Rectangle(1.0f, 1.0f, 4.0f, 1.0f), 0, 0, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<Tile_quad_clip::Polygon, 2> pieces = Tile_quad_clip::Clip_Tile(TILE, c.quad);
    EXPECT_EQ(pieces[0].count, c.first);
    EXPECT_EQ(pieces[1].count, c.second);
    float area = 0.0f;
    for (uint32_t t = 0; t < 2; ++t) {
      const std::vector<Vec2<float>> places = Places(pieces[t], t);
      if (places.size() >= 3) {
        // The piece turns as its triangle does: (0, 2, 3) and (0, 3, 1) both
        // turn clockwise in x, z.
        EXPECT_LT(Twice_Area(places), 0.0f);
        area += -Twice_Area(places) / 2.0f;
      }
    }
    EXPECT_NEAR(area, c.area, 1e-4f);
    EXPECT_EQ(Tile_quad_clip::Vertex_Count(pieces), c.first + c.second);
    EXPECT_EQ(Tile_quad_clip::Triangle_Count(pieces),
              (c.first >= 3 ? c.first - 2 : 0) + (c.second >= 3 ? c.second - 2 : 0));
  }
}

}  // namespace

}  // namespace tile_quad_clip_test
