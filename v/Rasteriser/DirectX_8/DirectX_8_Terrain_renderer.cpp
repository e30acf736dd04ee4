/*
 * Limits a terrain bucket to what one geometry batch takes, at three vertices for each triangle.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Terrain_renderer.h"

#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"

namespace DirectX_8 {

uint32_t Terrain_renderer::Vertex_Limit() const { return 3 * Geometry_batcher::FILL_LIMIT; }

uint32_t Terrain_renderer::Triangle_Limit() const { return Geometry_batcher::FILL_LIMIT; }

}  // namespace DirectX_8
