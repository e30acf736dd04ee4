#pragma once

#include "core/Vector_Kernels.h"

class Camera;

// The point transformer of the Direct3D driver: the camera and viewport it was
// last primed with, and the two routines of the vector kernel table that carry
// points through a 4x4 matrix, either into clip space or on to the screen.
class Vertex_staging {
 public:
  // Takes the routine pair from the table: transform_only chooses the pair
  // that stops in clip space, otherwise the pair that projects onto the
  // viewport. The camera is reset to none.
  void Initialise(bool transform_only);

  const Camera *camera = nullptr;
  // Filled when the driver primes the transformer.
  Viewport_record viewport = {};
  Vector_Kernels::Transform_Point_4x4_Function transform_point = nullptr;
  Vector_Kernels::Transform_Points_4x4_Function transform_points = nullptr;
};

// A new transformer owned by the caller; null when there is no memory for it.
// The first stops in clip space, the second projects.
Vertex_staging *Create_Point_Transformer();
Vertex_staging *Create_Projecting_Point_Transformer();
