/*
 * Finds a sample's mixer buffer by its handle's address and, on a miss, checks the format and
 * fills a new buffer from the handle's bytes.
 */
#include "sound/Sample_Buffer_Cache.h"

#include "platform/Audio_Format.h"
#include "sound/Pcm_Layout.h"
#include "sound/Sound_Handle.h"

const platform::Audio_Buffer *Sample_Buffer_Cache::Buffer_Of(const Sound_Handle &handle) {
  if (const auto found = buffers.find(&handle); found != buffers.end()) {
    return found->second.get();
  }
  const Sample_Format format = handle.Format();
  platform::Audio_Format layout;
  if (!handle.Is_Loaded() || handle.Data() == nullptr || handle.Size() == 0 ||
      !Pcm_Layout_Of(format.tag, format.channels, format.samplesPerSecond, format.blockAlign, layout)) {
    return nullptr;
  }
  auto buffer = std::make_unique<platform::Audio_Buffer>();
  if (!buffer->Create(layout, std::span<const uint8_t>(handle.Data(), handle.Size()))) {
    return nullptr;
  }
  // The map holds owning pointers, so the address returned here survives later insertions and
  // stays valid until Clear.
  return buffers.emplace(&handle, std::move(buffer)).first->second.get();
}
