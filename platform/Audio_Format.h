#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The layout of PCM samples handed to the audio layer: interleaved channels,
// 8-bit unsigned or 16-bit signed little-endian samples.
struct Audio_Format {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;

  // True for the layouts the mixer takes: 1 or 2 channels of 8 or 16 bits
  // at a positive rate.
  bool Is_Playable() const;
  uint32_t Block_Bytes() const { return static_cast<uint32_t>(channels) * (bitsPerSample / 8u); }
};

// Hundredths of a decibel (-10000 silent .. 0 full) as a linear gain.
float Gain_Of_Volume(int32_t hundredthsOfDecibel);

// The mixer's float samples (full scale at 1.0) as 16-bit ones: rounded to
// the nearest step (halves to even), clamped to the 16-bit range, NaN as the
// bottom of it. Converts min(mix.size(), out.size()) samples.
void Pcm16_Of_Mix(std::span<const float> mix, std::span<int16_t> out);

}  // namespace platform
