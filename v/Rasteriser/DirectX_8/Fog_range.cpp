#include "v/Rasteriser/DirectX_8/Fog_range.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"

namespace {
// Fog is complete at this fraction of the far clip distance, so nothing is
// cut off by the far plane while still visible.
constexpr float FOG_END_OF_FAR_CLIP = 0.95f;
constexpr float FOG_START_OF_END = 0.5f;
}  // namespace

Fog_range Fog_Range_From_Options(const Engine_options &options) {
  Fog_range range;
  range.end = FOG_END_OF_FAR_CLIP * options.far_clip.Get() - options.near_clip.Get();
  range.start = range.end * FOG_START_OF_END;
  range.scale = 1.0f / (range.end - range.start);
  return range;
}
