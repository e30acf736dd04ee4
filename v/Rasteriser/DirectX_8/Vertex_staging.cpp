/*
 * Creates point transformers on the heap and gives each its pair of kernel routines, chosen by one
 * flag.
 */
#include "v/Rasteriser/DirectX_8/Vertex_staging.h"

#include <new>

namespace {

Vertex_staging *Create_Transformer(const bool transform_only) {
  // The nothrow form gives null when memory runs out, hence the test before Initialise.
  Vertex_staging *const staging = new (std::nothrow) Vertex_staging;
  if (staging != nullptr) {
    staging->Initialise(transform_only);
  }
  return staging;
}

}  // namespace

// Single and batch routines are set together so that both end in the same space. The viewport
// keeps its old contents.
void Vertex_staging::Initialise(const bool transform_only) {
  const Vector_Kernels &kernels = Get_Vector_Kernels();
  camera = nullptr;
  if (transform_only) {
    transform_point = kernels.Transform_Point_4x4;
    transform_points = kernels.Transform_Points_4x4;
  } else {
    transform_point = kernels.Transform_Project_Point;
    transform_points = kernels.Transform_Project_Points;
  }
}

Vertex_staging *Create_Point_Transformer() { return Create_Transformer(true); }

Vertex_staging *Create_Projecting_Point_Transformer() { return Create_Transformer(false); }
