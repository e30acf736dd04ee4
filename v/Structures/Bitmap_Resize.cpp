/*
 * Resamples an image by giving every target pixel the weighted mean of the source area it covers.
 * Resize works out the footprints once per column and once per row, and Weighted_Means multiplies
 * the two for each pixel. Palettised images are first expanded to colours, averaged there, and
 * matched back to the unchanged palette. The new pixels replace the old only when all are done.
 */
#include "v/Structures/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The source pixels one target pixel covers along one axis, with the length
// of each one's overlap. A footprint inside a single pixel weighs exactly 1,
// so that enlarging copies values unchanged.
struct Footprint {
  uint32_t first = 0;
  std::vector<float> weights;
};

// Both counts must be at least 1, which Resize checks. Going from 5 pixels to 2, the scale is 2.5:
// the first footprint starts at pixel 0 with weights 1, 1 and 0.5, the second at pixel 2 with 0.5,
// 1 and 1.
std::vector<Footprint> Footprints(const uint32_t from, const uint32_t to) {
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  std::vector<Footprint> footprints(to);
  for (uint32_t t = 0; t < to; ++t) {
    const float start = static_cast<float>(t) * scale;
    const float end = static_cast<float>(t + 1) * scale;
    Footprint &footprint = footprints[t];
    footprint.first = std::min(static_cast<uint32_t>(start), from - 1);
    if (static_cast<uint32_t>(start) == static_cast<uint32_t>(end)) {
      footprint.weights.push_back(1.0f);
      continue;
    }
    // An end exactly on a boundary does not take in the next pixel. The limit of from - 1 also
    // stops float rounding from reaching past the source.
    const uint32_t last = std::min(static_cast<uint32_t>(std::ceil(end)) - 1, from - 1);
    for (uint32_t s = footprint.first; s <= last; ++s) {
      const float overlap = std::min(end, static_cast<float>(s + 1)) - std::max(start, static_cast<float>(s));
      footprint.weights.push_back(std::max(overlap, 0.0f));
    }
  }
  return footprints;
}

// Weighted means of each of a pixel's channels over a footprint, truncated.
void Weighted_Means(const uint8_t *const source, const uint32_t sourceWidth, const uint32_t channels,
                    const Footprint &across, const Footprint &down, float *const means) {
  // Room for four channels, so channels must not exceed 4.
  float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float total = 0.0f;
  for (size_t j = 0; j < down.weights.size(); ++j) {
    const size_t row = static_cast<size_t>(down.first + j) * sourceWidth;
    for (size_t i = 0; i < across.weights.size(); ++i) {
      const float weight = across.weights[i] * down.weights[j];
      const uint8_t *const p = &source[(row + across.first + i) * channels];
      for (uint32_t c = 0; c < channels; ++c) {
        sums[c] += weight * static_cast<float>(p[c]);
      }
      total += weight;
    }
  }
  // Dividing by the weights actually summed makes partial footprints count in full. Values 10 and
  // 20 with weights 1 and 0.5 give 20 / 1.5, truncated to 13.
  const float reciprocal = total > 0.0f ? 1.0f / total : 0.0f;
  for (uint32_t c = 0; c < channels; ++c) {
    means[c] = std::min(std::trunc(sums[c] * reciprocal), 255.0f);
  }
}

uint8_t Nearest_Palette_Entry(const std::span<const uint8_t> palette, const int32_t r, const int32_t g,
                              const int32_t b) {
  uint32_t best = 0;
  int32_t bestDistance = std::numeric_limits<int32_t>::max();
  for (uint32_t entry = 0; entry < 256; ++entry) {
    const int32_t dr = palette[entry * 3] - r;
    const int32_t dg = palette[entry * 3 + 1] - g;
    const int32_t db = palette[entry * 3 + 2] - b;
    // Distances are cut to whole numbers, so squared distances of 25 and 35 both count as 5. The
    // strict comparison below then keeps the lower index.
    const int32_t distance = static_cast<int32_t>(std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db)));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = entry;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

void Bitmap::Resize(const uint32_t newWidth, const uint32_t newHeight) {
  const uint32_t bytesPerPixel = format.Bytes_Per_Pixel();
  // Sizes that cannot be made leave the bitmap as it was, with no sign to the caller.
  if (bytesPerPixel == 0 || width == 0 || height == 0 || (newWidth == width && newHeight == height) ||
      newWidth == 0 || newHeight == 0 || newWidth > MAX_SIDE || newHeight > MAX_SIDE) {
    return;
  }
  const std::vector<Footprint> across = Footprints(width, newWidth);
  const std::vector<Footprint> down = Footprints(height, newHeight);
  const bool palettised = format.type == Pixel_format::PALETTISED;
  // Palettised pixels average the colours their indices stand for.
  std::vector<uint8_t> colours;
  if (palettised) {
    // Indices cannot be averaged themselves, as neighbouring entries may hold unrelated colours.
    colours.resize(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
      std::copy_n(&palette[static_cast<size_t>(pixels[i]) * 3], 3, &colours[i * 3]);
    }
  }
  const uint8_t *const source = palettised ? colours.data() : pixels.data();
  const uint32_t channels = palettised ? 3 : bytesPerPixel;

  std::vector<uint8_t> resized(static_cast<size_t>(newWidth) * newHeight * bytesPerPixel);
  float means[4];
  for (uint32_t y = 0; y < newHeight; ++y) {
    for (uint32_t x = 0; x < newWidth; ++x) {
      Weighted_Means(source, width, channels, across[x], down[y], means);
      const size_t target = (static_cast<size_t>(y) * newWidth + x) * bytesPerPixel;
      if (palettised) {
        // Searches all 256 entries for each target pixel, which makes palettised images the slow
        // case.
        resized[target] = Nearest_Palette_Entry(palette, static_cast<int32_t>(means[0]),
                                                static_cast<int32_t>(means[1]), static_cast<int32_t>(means[2]));
        continue;
      }
      for (uint32_t c = 0; c < channels; ++c) {
        resized[target + c] = static_cast<uint8_t>(means[c]);
      }
    }
  }
  width = newWidth;
  height = newHeight;
  pixels = std::move(resized);
}
