#include "platform/Audio_Format.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rates outside this range are no sound anybody recorded; they only come
// from a damaged header.
constexpr uint32_t LOWEST_RATE = 1000;
constexpr uint32_t HIGHEST_RATE = 192000;

}  // namespace

bool Audio_Format::Is_Playable() const {
  return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
         sampleRate >= LOWEST_RATE && sampleRate <= HIGHEST_RATE;
}

float Gain_Of_Volume(const int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= -10000) {
    return 0.0f;
  }
  if (hundredthsOfDecibel >= 0) {
    return 1.0f;
  }
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

void Pcm16_Of_Mix(const std::span<const float> mix, const std::span<int16_t> out) {
  // Adding 1.5 * 2^23 rounds a float of at most 2^22 to a whole number
  // (halves to even), which then sits in the float's mantissa. Unlike lrint,
  // rounding and clamping in that shifted range let the compiler turn the
  // loop into vector instructions.
  constexpr float SHIFT = 12582912.0f;
  constexpr float LOWEST = SHIFT - 32768.0f;
  constexpr float HIGHEST = SHIFT + 32767.0f;
  const size_t count = std::min(mix.size(), out.size());
  for (size_t i = 0; i < count; ++i) {
    float shifted = mix[i] * 32768.0f + SHIFT;
    // Comparisons that are false for NaN, so NaN ends at the bottom.
    shifted = LOWEST < shifted ? shifted : LOWEST;
    shifted = shifted < HIGHEST ? shifted : HIGHEST;
    out[i] = static_cast<int16_t>(static_cast<int32_t>(shifted) - static_cast<int32_t>(SHIFT));
  }
}

}  // namespace platform
