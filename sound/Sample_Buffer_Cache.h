#pragma once

#include "platform/Audio_Buffer.h"

#include <memory>
#include <unordered_map>

class Sound_Handle;

// Each sample copied into the mixer once, on its first play, and shared by
// every voice that plays it after: a battle's hundred requests of one cry
// cost one copy. The buffers go with Clear, which the device calls once no
// voice plays any of them and before its mixer closes.
class Sample_Buffer_Cache {
 public:
  // The handle's buffer, made from its loaded data when first asked; null
  // when the handle holds no playable data (nothing is remembered then).
  const platform::Audio_Buffer *Buffer_Of(const Sound_Handle &handle);
  void Clear() { buffers.clear(); }
  size_t Size() const { return buffers.size(); }

 private:
  // Keyed by handle: the sample cache keeps its handles until the device
  // has gone.
  std::unordered_map<const Sound_Handle *, std::unique_ptr<platform::Audio_Buffer>> buffers;
};
