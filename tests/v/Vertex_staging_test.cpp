/*
 * Checks that the two factory functions fill a Vertex_staging with the plain or the projecting
 * routines of the vector kernel table and leave its camera null, then sends one point through
 * each.
 */
#include "v/Rasteriser/DirectX_8/Vertex_staging.h"

#include <gtest/gtest.h>

#include <memory>

namespace vertex_staging_test {

TEST(Vertex_staging, TransformersTakeTheirRoutinesFromTheTable) {
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  const std::unique_ptr<Vertex_staging> plain(Create_Point_Transformer());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->camera, nullptr);
  EXPECT_EQ(plain->transform_point, kernels.Transform_Point_4x4);
  EXPECT_EQ(plain->transform_points, kernels.Transform_Points_4x4);

  const std::unique_ptr<Vertex_staging> projecting(Create_Projecting_Point_Transformer());
  ASSERT_NE(projecting, nullptr);
  EXPECT_EQ(projecting->camera, nullptr);
  EXPECT_EQ(projecting->transform_point, kernels.Transform_Project_Point);
  EXPECT_EQ(projecting->transform_points, kernels.Transform_Project_Points);

  // The projecting pair divides by w and maps onto the viewport.
  projecting->viewport = {100.0f, 50.0f, 100.0f, 50.0f};
  // Only the last element differs from the identity, so the point keeps x, y and z and gets w = 2.
  Matrix4x4_template<float> doubleW = Matrix4x4_template<float>::Identity;
  doubleW.m[3][3] = 2.0f;
  Vec4<float> out;
  projecting->transform_point(out, {1.0f, 1.0f, 4.0f}, doubleW, projecting->viewport);
  // x is 1 / 2 = 0.5 and lands at 250; y is turned over and lands at 75; z is 4 / 2 = 2, and the
  // last value is 1 / w = 0.5.
  EXPECT_EQ(out, (Vec4<float>{(0.5f + 1.0f) * 100.0f + 100.0f, (1.0f - 0.5f) * 50.0f + 50.0f, 2.0f, 0.5f}));
  // The plain routine leaves w = 2 in the result and divides nothing.
  plain->transform_point(out, {1.0f, 1.0f, 4.0f}, doubleW, plain->viewport);
  EXPECT_EQ(out, (Vec4<float>{1.0f, 1.0f, 4.0f, 2.0f}));
}

}  // namespace vertex_staging_test
