#pragma once

#include "platform/Audio_Format.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

// A piece of sound as the mixer reads it: interleaved float frames (full
// scale at 1.0) at the rate they were recorded at. Immutable once made, so
// voices on the mixing thread share it with whoever made it.
struct Audio_Samples {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  // One frame's bytes in the PCM it came from, for offsets in those bytes.
  uint32_t blockBytes = 0;
  std::vector<float> values;

  uint64_t Frames() const { return values.size() / channels; }

  // The whole blocks of pcm in format; null when the format is not playable
  // or pcm holds less than one block.
  static std::shared_ptr<const Audio_Samples> Of_Pcm(const Audio_Format &format, std::span<const uint8_t> pcm);
};

}  // namespace platform
