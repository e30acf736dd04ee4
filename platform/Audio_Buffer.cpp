#include "platform/Audio_Buffer.h"

#include "platform/Audio_Al_Format.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

namespace platform {

namespace {

// The samples as the mixer's floats (full scale at 1.0), converted exactly
// as the mixer would convert them on every pass.
std::vector<float> Floats_Of_Pcm(const Audio_Format &format, const std::span<const uint8_t> pcm) {
  std::vector<float> floats(pcm.size() / (format.bitsPerSample / 8u));
  if (format.bitsPerSample == 8) {
    for (size_t i = 0; i < floats.size(); ++i) {
      floats[i] = static_cast<float>(static_cast<int32_t>(pcm[i]) - 128) * (1.0f / 128.0f);
    }
    return floats;
  }
  for (size_t i = 0; i < floats.size(); ++i) {
    const auto sample = static_cast<int16_t>(static_cast<uint16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8)));
    floats[i] = static_cast<float>(sample) * (1.0f / 32768.0f);
  }
  return floats;
}

}  // namespace

Audio_Buffer::~Audio_Buffer() { Release(); }

bool Audio_Buffer::Create(const Audio_Format &format, const std::span<const uint8_t> pcm) {
  Release();
  const int32_t alFormat = Al_Format_Of(format);
  const uint64_t wholeBlocks = alFormat == 0 ? 0 : pcm.size() / format.Block_Bytes() * format.Block_Bytes();
  if (alFormat == 0 || wholeBlocks == 0 || alcGetCurrentContext() == nullptr) {
    return false;
  }
  // Held as floats, the samples take two or four times the memory, but the
  // mixer reads each of them on every pass without converting it, which
  // saves about a sixth of its work per voice.
  const bool asFloats = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  const uint64_t bytes = asFloats ? wholeBlocks / (format.bitsPerSample / 8u) * sizeof(float) : wholeBlocks;
  if (bytes > INT32_MAX) {
    return false;
  }
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    buffer = 0;
    return false;
  }
  const auto rate = static_cast<ALsizei>(format.sampleRate);
  if (asFloats) {
    const std::vector<float> floats = Floats_Of_Pcm(format, pcm.first(wholeBlocks));
    alBufferData(buffer, format.channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, floats.data(),
                 static_cast<ALsizei>(bytes), rate);
  } else {
    alBufferData(buffer, alFormat, pcm.data(), static_cast<ALsizei>(bytes), rate);
  }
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
