/*
 * Converts PCM into shared samples, dropping the earlier ones first, so a failed call leaves the
 * buffer empty.
 */
#include "platform/Audio_Buffer.h"

#include "platform/Audio_Mixer.h"

namespace platform {

bool Audio_Buffer::Create(const Audio_Format &format, const std::span<const uint8_t> pcm) {
  Release();
  if (Audio_Mixer::Current() == nullptr) {
    return false;
  }
  samples = Audio_Samples::Of_Pcm(format, pcm);
  return samples != nullptr;
}

}  // namespace platform
