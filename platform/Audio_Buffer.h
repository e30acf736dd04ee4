#pragma once

#include "platform/Audio_Format.h"

#include <cstdint>
#include <span>

namespace platform {

// A sound's samples copied once into the mixer, for any number of sources
// to play at the same time. Needs an open Audio_Device, and must outlive
// the sources it is attached to: the mixer keeps an attached buffer.
class Audio_Buffer {
 public:
  Audio_Buffer() = default;
  ~Audio_Buffer();
  Audio_Buffer(const Audio_Buffer &) = delete;
  Audio_Buffer &operator=(const Audio_Buffer &) = delete;

  // Copies pcm (whole blocks of format) into the mixer; false when no device
  // is open, the format is not playable or pcm holds less than one block.
  bool Create(const Audio_Format &format, std::span<const uint8_t> pcm);
  bool Is_Created() const { return buffer != 0; }
  // The mixer's name of the buffer; 0 when not created.
  uint32_t Id() const { return buffer; }
  void Release();

 private:
  uint32_t buffer = 0;
};

}  // namespace platform
