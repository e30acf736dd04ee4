#pragma once

#include <cstdint>
#include <span>

namespace DirectX_8 {

// The viewport mapping of projected vertices: x' = (x/w + 1) halfWidth +
// left, y' = (1 - y/w) halfHeight + top.
struct Clip_viewport {
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  float left = 0.0f;
  float top = 0.0f;
};

// The clip-space rectangle within which the device may draw unclipped.
struct Guard_band {
  bool on = false;
  float xMin = -1.0f;
  float xMax = 1.0f;
  float yMin = -1.0f;
  float yMax = 1.0f;
};

// Clips an indexed triangle list of clip-space vertices (x, y, z, w first)
// against the view volume in place, appending the vertices and triangles
// that clipping makes, then projects every vertex to the screen. Triangles
// reaching beyond the far plane are dropped whole. One clipper exists per
// vertex format that batches are drawn in.
class Clipper {
 public:
  // Vertices one clip may handle, those made by clipping included.
  static constexpr uint32_t OUTCODE_CAPACITY = 20000;

  virtual ~Clipper() = default;

  // vertices holds room for as many records as fit; indices three per
  // triangle of room. Counts are updated in place. A triangle whose
  // clipping would need more room than there is is dropped and counted.
  virtual void Clip(std::span<uint8_t> vertices, std::span<uint16_t> indices, uint32_t &vertexCount,
                    uint32_t &triangleCount, const Clip_viewport &viewport, const Guard_band &guard) = 0;

  // The clipper of a vertex format, or null for a format without one.
  static Clipper *For_Format(uint32_t fvf);
  // Triangles dropped for want of room since the program started.
  static uint64_t Dropped_Triangles();
};

}  // namespace DirectX_8
