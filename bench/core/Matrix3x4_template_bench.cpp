#include "core/Lcg_Random.h"
#include "core/Matrix3x4_template.h"
#include "core/Quaternion.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int POINT_COUNT = 4096;

std::vector<Vec3<float>> Scattered_Points() {
  Lcg_Random random(5);
  std::vector<Vec3<float>> points(POINT_COUNT);
  for (Vec3<float> &p : points) {
    p = {random.Next_Float() * 100.0f, random.Next_Float() * 20.0f, random.Next_Float() * 100.0f};
  }
  return points;
}

Matrix3x4_template<float> Sample_Transform() {
  Matrix3x4_template<float> m = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_From_Angles(m, 0.3f, 1.1f);
  m.m[0][3] = 10.0f;
  m.m[2][3] = -4.0f;
  return m;
}

// The scalar point transform, one call per point as a mesh without a faster
// kernel would make it.
void Transform_Points(benchmark::State &state) {
  const std::vector<Vec3<float>> points = Scattered_Points();
  std::vector<Vec3<float>> out(points.size());
  const Matrix3x4_template<float> m = Sample_Transform();
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); ++i) {
      Matrix3x4_Transform_Point(out[i], m, points[i]);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * POINT_COUNT);
}
BENCHMARK(Transform_Points);

// A world-matrix stack push: one product per scene node.
void Multiply(benchmark::State &state) {
  const Matrix3x4_template<float> a = Sample_Transform();
  Matrix3x4_template<float> b = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_Z(b, 0.2f);
  Matrix3x4_template<float> out;
  for (auto _ : state) {
    Matrix3x4_Multiply(out, a, b);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(Multiply);

// Animation playback: key-frame rotations interpolated per bone per frame.
void Slerp(benchmark::State &state) {
  const Quaternion q1 = {0.9f, 0.1f, 0.3f, 0.3f};
  const Quaternion q2 = {0.2f, 0.7f, 0.1f, 0.67f};
  float t = 0.0f;
  for (auto _ : state) {
    Quaternion r = Quaternion::Slerp(q1, q2, t);
    benchmark::DoNotOptimize(r);
    t = t < 1.0f ? t + 0.001f : 0.0f;
  }
}
BENCHMARK(Slerp);

}  // namespace
