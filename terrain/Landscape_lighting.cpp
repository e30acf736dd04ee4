/*
 * Samples the ground's vertex colours and fog shade at a world position to light a model there.
 * The position is shifted onto the grid, its tile and triangle are found, and the values at that
 * triangle's corners are interpolated. Colour is then scaled by shade and dimmed, while the shade
 * itself is returned as the intensity.
 */
#include "terrain/Landscape_lighting.h"

#include "terrain/Landscape.h"

#include <cmath>

namespace {

uint32_t Channel(const uint32_t colour, const uint32_t shift) { return colour >> shift & 0xFF; }

float Lerp(const float a, const float b, const float t) { return a + (b - a) * t; }

// Channel by channel, each channel rounded down.
uint32_t Lerp_Colour(const uint32_t a, const uint32_t b, const float t) {
  // Only the low three bytes are blended; the top byte of the result is 0. Halfway from 10 to 21
  // is 15.5, kept as 15.
  uint32_t out = 0;
  for (const uint32_t shift : {0u, 8u, 16u}) {
    const float value = Lerp(static_cast<float>(Channel(a, shift)), static_cast<float>(Channel(b, shift)), t);
    out |= static_cast<uint32_t>(value) << shift;
  }
  return out;
}

}  // namespace

Colour &Landscape_lighting::colour_at(Colour &out, const float x, const float z, uint8_t &intensity) const {
  const float gx = x + Landscape::TILE_SIZE * static_cast<float>(landscape.Edge());
  const float gz = z + Landscape::TILE_SIZE * static_cast<float>(landscape.Edge());
  const float extentX = Landscape::TILE_SIZE * static_cast<float>(landscape.Width());
  const float extentZ = Landscape::TILE_SIZE * static_cast<float>(landscape.Height());
  out = Colour(0u);
  intensity = 0;
  // Written as a negated test so that a NaN position, which fails every comparison, also returns
  // black.
  if (!landscape.Is_Built() || !(gx >= 0.0f && gx < extentX && gz >= 0.0f && gz < extentZ)) {
    return out;
  }
  // The factor 0.2 is one over a 5-unit tile and has to change along with TILE_SIZE.
  const auto c = static_cast<uint32_t>(gx * 0.2f);
  const auto r = static_cast<uint32_t>(gz * 0.2f);
  const float fx = (gx - Landscape::TILE_SIZE * static_cast<float>(c)) / Landscape::TILE_SIZE;
  const float fz = (gz - Landscape::TILE_SIZE * static_cast<float>(r)) / Landscape::TILE_SIZE;
  const uint32_t v00 = landscape.Vertex_Colour(c, r);
  const uint32_t v10 = landscape.Vertex_Colour(c + 1, r);
  const uint32_t v01 = landscape.Vertex_Colour(c, r + 1);
  const uint32_t v11 = landscape.Vertex_Colour(c + 1, r + 1);
  const float s00 = landscape.Fog_Shade(c, r);
  const float s10 = landscape.Fog_Shade(c + 1, r);
  const float s01 = landscape.Fog_Shade(c, r + 1);
  const float s11 = landscape.Fog_Shade(c + 1, r + 1);
  uint32_t colour = 0;
  float shade = 0.0f;
  // Triangle B lies on the side of the diagonal where fx < fz.
  if (fx < fz) {
    // This triangle uses v00, v01 and v11: first along the far edge by fx, then from v00 towards
    // that point by fz.
    colour = Lerp_Colour(v00, Lerp_Colour(v01, v11, fx), fz);
    shade = s00 + (s01 + (s11 - s01) * fx - s00) * fz;
  } else {
    // The other triangle uses v00, v10 and v11: along the near edge by fx, then towards v11 by fz.
    colour = Lerp_Colour(Lerp_Colour(v00, v10, fx), v11, fz);
    const float m = s00 + (s10 - s00) * fx;
    shade = m + (s11 - m) * fz;
  }
  const auto g = static_cast<uint32_t>(std::lround(shade));
  uint32_t lit = 0;
  for (const uint32_t shift : {0u, 8u, 16u}) {
    // A shade of 256 would be full light. Channel 200 at shade 128 becomes 100, then 50 + 25 = 75.
    const uint32_t channel = Channel(colour, shift) * g / 256;
    lit |= (channel / 2 + channel / 4) << shift;
  }
  out = Colour(lit);
  // Capped because 256 would wrap to 0 in a byte.
  intensity = static_cast<uint8_t>(std::min<uint32_t>(g, 255));
  return out;
}

Colour &Landscape_lighting::ambient(Colour &out) const {
  out = Colour(0x00FFFFFFu);
  return out;
}
