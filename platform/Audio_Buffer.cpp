#include "platform/Audio_Buffer.h"

#include "platform/Audio_Al_Format.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

Audio_Buffer::~Audio_Buffer() { Release(); }

bool Audio_Buffer::Create(const Audio_Format &format, const std::span<const uint8_t> pcm) {
  Release();
  const int32_t alFormat = Al_Format_Of(format);
  const uint64_t wholeBlocks = alFormat == 0 ? 0 : pcm.size() / format.Block_Bytes() * format.Block_Bytes();
  if (alFormat == 0 || wholeBlocks == 0 || wholeBlocks > INT32_MAX || alcGetCurrentContext() == nullptr) {
    return false;
  }
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    buffer = 0;
    return false;
  }
  alBufferData(buffer, alFormat, pcm.data(), static_cast<ALsizei>(wholeBlocks), static_cast<ALsizei>(format.sampleRate));
  if (alGetError() != AL_NO_ERROR) {
    Release();
    return false;
  }
  return true;
}

void Audio_Buffer::Release() {
  // Buffers die with their context; after Close there is nothing left to
  // give back.
  if (buffer != 0 && alcGetCurrentContext() != nullptr) {
    alDeleteBuffers(1, &buffer);
  }
  buffer = 0;
}

}  // namespace platform
