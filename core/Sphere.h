#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Vec3.h"

struct Sphere {
  Vec3<float> centre;
  float radius;
};

// Moves the centre by the matrix and scales the radius by the largest of the
// three diagonal elements (a cheap bound for the scaled rotations that scene
// objects carry, not a column length).
void Sphere_Transform(Sphere &sphere, const Matrix3x4_template<float> &matrix);
