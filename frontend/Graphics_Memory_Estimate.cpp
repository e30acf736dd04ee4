/*
 * Adds up texture, shadow and screen-buffer bytes for one set of graphics settings; the two
 * comparisons both rest on that sum.
 */
#include "frontend/Graphics_Memory_Estimate.h"

#include "v/Rasteriser/DirectX_8/Graphics_settings.h"

namespace {

// Bytes a texture set takes per texel of the largest square texture.
constexpr uint64_t TEXTURE_SET_BYTES_PER_TEXEL = 120;
constexpr uint64_t DYNAMIC_SHADOW_BYTES = 4096;

}  // namespace

uint64_t Graphics_Memory_Estimate::Of(const Graphics_settings &settings) {
  // Exponent 10 gives a side of 1024 and a set of 125,829,120 bytes; from 32 up the texture share
  // is zero.
  const uint64_t side = settings.textureExponent < 32 ? uint64_t{1} << settings.textureExponent : 0;
  const uint64_t textureSet = TEXTURE_SET_BYTES_PER_TEXEL * side * side;
  uint64_t estimate = (settings.optionBits & Graphics_settings::BUMP_MAPS) != 0 ? 2 * textureSet : textureSet;
  // Added, not multiplied: bump maps and static shadows together make four sets, not six.
  if ((settings.optionBits & Graphics_settings::STATIC_SHADOWS) != 0) {
    estimate += 2 * textureSet;
  }
  if ((settings.optionBits & Graphics_settings::DYNAMIC_SHADOWS) != 0) {
    estimate += DYNAMIC_SHADOW_BYTES;
  }
  const uint64_t bytesPerPixel = settings.bitsPerPixel == 32 ? 5 : 3;
  return estimate + uint64_t{settings.width} * settings.height * 2 * bytesPerPixel;
}

bool Graphics_Memory_Estimate::Needs_Less_Memory(const Graphics_settings &a, const Graphics_settings &b) {
  return Of(a) < Of(b);
}

uint64_t Graphics_Memory_Estimate::Difference(const Graphics_settings &a, const Graphics_settings &b) {
  const uint64_t first = Of(a);
  const uint64_t second = Of(b);
  // The smaller is taken from the larger because an unsigned result cannot go below zero.
  return first > second ? first - second : second - first;
}
