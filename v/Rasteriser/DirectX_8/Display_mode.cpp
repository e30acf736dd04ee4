#include "v/Rasteriser/DirectX_8/Display_mode.h"

uint32_t Display_mode::Memory_Estimate() const {
  // Front, back and depth buffers at 16 bits; deeper modes need more.
  const uint32_t factor = bitsPerPixel == 32 ? 5u : 3u;
  return width * height * 2u * factor;
}
