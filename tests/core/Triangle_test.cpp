/*
 * Checks that a triangle is stored as a vertex and two edge vectors from it, and that a ray meets
 * it from either side, its borders included, with the distance returned in t.
 */
#include "core/Triangle.h"

#include <gtest/gtest.h>

namespace triangle_test {

TEST(Triangle, SetMeasuresEdgesFromTheVertex) {
  const Triangle triangle = Triangle_Set({1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f}, {1.0f, 3.0f, 1.0f});
  EXPECT_EQ(triangle.vertex, (Vec3<float>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(triangle.edge1, (Vec3<float>{1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(triangle.edge2, (Vec3<float>{0.0f, 2.0f, 0.0f}));
}

TEST(Triangle, IntersectRay) {
  // In the plane z = 0, legs along +x and +y.
  const Triangle triangle = Triangle_Set({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  const Vec3<float> down = {0.0f, 0.0f, -1.0f};
  const Vec3<float> up = {0.0f, 0.0f, 1.0f};
  struct Case {
    const char *what;
    Ray ray;
    bool hit;
    float t;
  };
  // t counts multiples of the direction: from z = 5 along -z, 5 - 5 = 0 puts the hit at t = 5. The
  // sign is not filtered, so a triangle behind the origin is a hit at -5. On the long edge 0.5 +
  // 0.5 = 1 is still inside, while 0.6 + 0.6 = 1.2 is not.
  const Case cases[] = {
      {"through the middle", {{0.25f, 0.25f, 5.0f}, down}, true, 5.0f},
      {"from the back face", {{0.25f, 0.25f, -5.0f}, up}, true, 5.0f},
      {"on the edge along y (u = 0)", {{0.0f, 0.5f, 5.0f}, down}, true, 5.0f},
      {"on the edge along x (v = 0)", {{0.5f, 0.0f, 5.0f}, down}, true, 5.0f},
      {"on the long edge (u + v = 1)", {{0.5f, 0.5f, 5.0f}, down}, true, 5.0f},
      {"on the long edge from the back", {{0.5f, 0.5f, -5.0f}, up}, true, 5.0f},
      {"just beside the y edge", {{-0.001f, 0.5f, 5.0f}, down}, false, 0.0f},
      {"beyond the long edge", {{0.6f, 0.6f, 5.0f}, down}, false, 0.0f},
      {"beyond the long edge from the back", {{0.6f, 0.6f, -5.0f}, up}, false, 0.0f},
      {"triangle behind the origin", {{0.25f, 0.25f, 5.0f}, up}, true, -5.0f},
      {"parallel to the triangle", {{0.25f, 0.25f, 0.0f}, {1.0f, 0.0f, 0.0f}}, false, 0.0f},
  };
  for (const Case &c : cases) {
    float t = 0.0f;
    EXPECT_EQ(Intersect_Ray_Triangle(triangle, c.ray, t), c.hit) << c.what;
    EXPECT_FLOAT_EQ(t, c.t) << c.what;
  }
}

}  // namespace triangle_test
