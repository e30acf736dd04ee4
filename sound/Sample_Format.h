#pragma once

#include <cstdint>

// The PCM layout of a loaded sample: the first 16 bytes of a WAV file's
// "fmt " chunk, field by field.
struct Sample_Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};
