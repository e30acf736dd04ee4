/*
 * Turns 8-bit or 16-bit PCM into floats from -1.0 to just under 1.0, keeping the recorded rate and
 * channel order.
 */
#include "platform/Audio_Samples.h"

namespace platform {

std::shared_ptr<const Audio_Samples> Audio_Samples::Of_Pcm(const Audio_Format &format,
                                                           const std::span<const uint8_t> pcm) {
  // Checking the layout first also keeps Block_Bytes above zero for the division below.
  if (!format.Is_Playable() || pcm.size() < format.Block_Bytes()) {
    return nullptr;
  }
  auto samples = std::make_shared<Audio_Samples>();
  samples->channels = format.channels;
  samples->sampleRate = format.sampleRate;
  samples->blockBytes = format.Block_Bytes();
  // Drops a trailing partial block: 10 bytes of 16-bit stereo make 2 frames.
  const size_t frames = pcm.size() / format.Block_Bytes();
  std::vector<float> &values = samples->values;
  values.resize(frames * format.channels);
  if (format.bitsPerSample == 8) {
    for (size_t i = 0; i < values.size(); ++i) {
      // Unsigned samples centre on 128, so 0 becomes -1.0 and 255 becomes 127/128.
      values[i] = static_cast<float>(static_cast<int32_t>(pcm[i]) - 128) * (1.0f / 128.0f);
    }
    return samples;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const auto sample = static_cast<int16_t>(static_cast<uint16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8)));
    values[i] = static_cast<float>(sample) * (1.0f / 32768.0f);
  }
  return samples;
}

}  // namespace platform
