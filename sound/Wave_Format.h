#pragma once

#include <cstdint>
#include <vector>

// The "fmt " chunk of a RIFF WAVE file: the sample layout and, for formats
// other than PCM, the extra bytes that follow the common fields.
struct Wave_Format {
  static constexpr uint16_t WAVE_FORMAT_PCM = 1;

  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  // Always the count of extra; 0 for PCM.
  uint16_t extraSize = 0;
  std::vector<uint8_t> extra;
};
