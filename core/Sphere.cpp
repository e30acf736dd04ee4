/*
 * Carries a sphere through a matrix by transforming its centre in place and scaling its radius
 * with one factor.
 */
#include "core/Sphere.h"

#include "core/Vector_Kernels.h"

#include <algorithm>

void Sphere_Transform(Sphere &sphere, const Matrix3x4_template<float> &matrix) {
  Get_Vector_Kernels().Matrix3x4_Transform_Point(sphere.centre, matrix, sphere.centre);
  sphere.radius *= std::max({matrix.m[0][0], matrix.m[1][1], matrix.m[2][2]});
}
