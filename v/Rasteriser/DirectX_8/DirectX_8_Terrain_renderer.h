#pragma once

#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"

namespace DirectX_8 {

// The terrain renderer of the Direct3D driver: a bucket is drawn before it
// passes what one geometry batch takes.
class Terrain_renderer : public ::Terrain_renderer {
 public:
  using ::Terrain_renderer::Terrain_renderer;
  // Three vertices per triangle of the batcher's fill limit.
  uint32_t Vertex_Limit() const override;
  uint32_t Triangle_Limit() const override;
};

}  // namespace DirectX_8
