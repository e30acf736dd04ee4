#pragma once

#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <span>

class Engine_options;

// The fog of a scene pass: models and terrain fade out between the fog
// start and end, measured from the camera.
struct Atmosphere {
  // The playable part of the map as the terrain passes it (its grid space).
  struct Bounds {
    float minX, minZ, maxX, maxZ;
  };

  // Fog from the clip options until the first pass sets it from its camera.
  explicit Atmosphere(const Engine_options &options);

  void Set_Fog_Range(float near, float far);
  // 255 clear, 0 fully fogged.
  uint8_t Fog_Byte(float distance) const;
  // One fog byte per terrain vertex; beyond the inner box of the border
  // strip the vertices also darken towards the map's edge. The spans have
  // the same length.
  void Vertex_Fog(std::span<uint8_t> out, std::span<const Vec3<float>> positions, const Vec3<float> &eye,
                  const Bounds &bounds, float border) const;

  Colour colour{0x00C8C8C8u};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  float fogScale = 0.0f;
  uint32_t reserved = 0;
  Colour secondColour{0x000000FFu};
  float distance = 300.0f;
  float reciprocalDistance = 1.0f / 300.0f;
};
