#pragma once

#include "platform/Audio_Format.h"
#include "platform/Audio_Samples.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

// A sound's samples converted once for the mixer, for any number of sources
// to play at the same time. The voices share the samples, so a buffer may
// go while a source still plays it.
class Audio_Buffer {
 public:
  // Converts pcm (whole blocks of format); false when no device is open, the
  // format is not playable or pcm holds less than one block.
  bool Create(const Audio_Format &format, std::span<const uint8_t> pcm);
  bool Is_Created() const { return samples != nullptr; }
  const std::shared_ptr<const Audio_Samples> &Samples() const { return samples; }
  void Release() { samples.reset(); }

 private:
  std::shared_ptr<const Audio_Samples> samples;
};

}  // namespace platform
