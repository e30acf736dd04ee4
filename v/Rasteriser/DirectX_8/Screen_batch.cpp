/*
 * Collects vertices that share one primitive type and format, then draws them together. Accepts
 * must be asked before Append, which checks nothing itself; Draw and Discard both leave the batch
 * empty and open to a new format.
 */
#include "v/Rasteriser/DirectX_8/Screen_batch.h"

#include "platform/Render_Device.h"

namespace DirectX_8 {

bool Screen_batch::Accepts(const platform::Primitive_Type newType, const uint32_t newFvf,
                           const uint32_t newVertices) const {
  if (Empty()) {
    return newVertices <= MAX_VERTICES;
  }
  // With 16380 vertices held, 4 more fit but 6 do not.
  return newType == type && newFvf == fvf && vertexCount + newVertices <= MAX_VERTICES;
}

void Screen_batch::Append(const platform::Primitive_Type newType, const uint32_t newFvf, const uint32_t newStride,
                          const std::span<const uint8_t> vertices, const uint32_t count) {
  if (Empty()) {
    type = newType;
    fvf = newFvf;
    stride = newStride;
    bytes.clear();
    vertexCount = 0;
  }
  bytes.insert(bytes.end(), vertices.begin(), vertices.end());
  // The stride is the first append's; Accepts does not compare it.
  vertexCount += static_cast<uint32_t>(vertices.size() / stride);
  primitives += count;
}

bool Screen_batch::Draw(platform::Render_Device &device) {
  if (Empty()) {
    return true;
  }
  device.Set_Vertex_Shader(fvf);
  const bool drawn = device.Draw_Primitive_Up(type, primitives, bytes, stride) == platform::Render_Result::Ok;
  // Emptied even when the draw failed.
  Discard();
  return drawn;
}

void Screen_batch::Discard() {
  primitives = 0;
  vertexCount = 0;
  bytes.clear();
}

}  // namespace DirectX_8
