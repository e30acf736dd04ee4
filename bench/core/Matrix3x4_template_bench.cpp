#include "core/Lcg_Random.h"
#include "core/Matrix3x4_template.h"
#include "core/Quaternion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace matrix3x4_template_bench {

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

// The reference: the same points through the same twelve numbers, the
// product written out inline over plain arrays.
void Reference_Transform_Points_Inline(benchmark::State &state) {
  const std::vector<Vec3<float>> points = Scattered_Points();
  std::vector<Vec3<float>> out(points.size());
  const Matrix3x4_template<float> m = Sample_Transform();
  float r[3][4];
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      r[row][column] = m.m[row][column];
    }
  }
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec3<float> &p = points[i];
      out[i] = {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z + r[0][3],
                r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z + r[1][3],
                r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z + r[2][3]};
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * POINT_COUNT);
}
BENCHMARK(Reference_Transform_Points_Inline);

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

// The reference: the same product of the same matrices over plain arrays,
// B applied first and row (0, 0, 0, 1) below each.
void Reference_Multiply_Inline(benchmark::State &state) {
  const Matrix3x4_template<float> sampleA = Sample_Transform();
  Matrix3x4_template<float> sampleB = Matrix3x4_template<float>::Identity;
  Matrix3x4_Set_Rotation_Z(sampleB, 0.2f);
  float a[3][4];
  float b[3][4];
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      a[row][column] = sampleA.m[row][column];
      b[row][column] = sampleB.m[row][column];
    }
  }
  float out[3][4];
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        const float translation = column == 3 ? a[row][3] : 0.0f;
        out[row][column] = a[row][0] * b[0][column] + a[row][1] * b[1][column] + a[row][2] * b[2][column] + translation;
      }
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(Reference_Multiply_Inline);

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

// The reference: the same blend of the same rotations, the spherical formula
// written out over four floats (both lie far enough apart that Slerp takes
// the same branch).
void Reference_Slerp_Inline(benchmark::State &state) {
  const float q1[4] = {0.9f, 0.1f, 0.3f, 0.3f};
  const float q2[4] = {0.2f, 0.7f, 0.1f, 0.67f};
  float t = 0.0f;
  for (auto _ : state) {
    const float d = q1[0] * q2[0] + q1[1] * q2[1] + q1[2] * q2[2] + q1[3] * q2[3];
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    const float weight1 = std::sin((1.0f - t) * theta);
    const float weight2 = std::sin(t * theta);
    float r[4];
    for (int i = 0; i < 4; ++i) {
      r[i] = (q1[i] * weight1 + q2[i] * weight2) / sinTheta;
    }
    benchmark::DoNotOptimize(r);
    t = t < 1.0f ? t + 0.001f : 0.0f;
  }
}
BENCHMARK(Reference_Slerp_Inline);

}  // namespace

}  // namespace matrix3x4_template_bench
