/*
 * Turns a distance from the camera into a fog byte by a straight ramp, and for terrain also dims
 * vertices beyond an inner box. The constructor and Set_Fog_Range store the reciprocal of the
 * ramp's width in fogScale, so the start, end and scale must change together.
 */
#include "v/Structures/Atmosphere.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <algorithm>
#include <cmath>

namespace {

// The border strip never gets lighter than this, so the edge of the map
// stays visibly dimmed even right beside the camera.
constexpr float BORDER_FOG_CEILING = 239.0f;

}  // namespace

Atmosphere::Atmosphere(const Engine_options &options) {
  fogEnd = 0.95f * options.far_clip.Get() - options.near_clip.Get();
  fogStart = fogEnd * 0.5f;
  fogScale = 1.0f / (fogEnd - fogStart);
}

void Atmosphere::Set_Fog_Range(const float near, const float far) {
  // Near 0 and far 1024 give a start of 512 and an end of 1024. Distance 896 is then 0.25 of the
  // ramp from its end, and Fog_Byte rounds 63.75 to 64.
  const float d = far - near;
  fogStart = d * 0.5f;
  fogEnd = d;
  fogScale = 1.0f / (fogEnd - fogStart);
}

uint8_t Atmosphere::Fog_Byte(const float d) const {
  const float f = (fogEnd - d) * fogScale;
  // Negated so that a NaN also ends here and never reaches the conversion to an integer.
  if (!(f > 0.0f)) {
    return 0;
  }
  if (f >= 1.0f) {
    return 255;
  }
  return static_cast<uint8_t>(std::lround(f * 255.0f));
}

void Atmosphere::Vertex_Fog(const std::span<uint8_t> out, const std::span<const Vec3<float>> positions,
                            const Vec3<float> &eye, const Bounds &bounds, const float border) const {
  const float e = border * 0.9f;
  const float k = 255.0f / e;
  const float x0 = bounds.minX + (e - 2.0f);
  const float x1 = bounds.maxX + (e + 2.0f);
  const float z0 = bounds.minZ + (e - 2.0f);
  const float z1 = bounds.maxZ + (e + 2.0f);
  const size_t count = std::min(out.size(), positions.size());
  for (size_t i = 0; i < count; ++i) {
    const Vec3<float> &p = positions[i];
    const float dx = p.x - eye.x;
    const float dy = p.y - eye.y;
    const float dz = p.z - eye.z;
    out[i] = Fog_Byte(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1) {
      continue;
    }
    const float m = p.x < x0 ? x0 - p.x : (p.x > x1 ? p.x - x1 : 0.0f);
    const float o = p.z < z0 ? z0 - p.z : (p.z > z1 ? p.z - z1 : 0.0f);
    // The larger overshoot counts, so corners are not dimmed twice. With border 100, e is 90, and
    // a vertex 30 outside the box gets 170.
    const float r = std::clamp(std::round(k * (e - std::max(m, o))), 0.0f, BORDER_FOG_CEILING);
    out[i] = std::min(out[i], static_cast<uint8_t>(r));
  }
}
