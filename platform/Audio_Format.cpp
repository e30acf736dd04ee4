#include "platform/Audio_Format.h"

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

}  // namespace platform
