/*
 * Turns the fields of a WAV format into a mixer layout, writing the result only on success.
 */
#include "sound/Pcm_Layout.h"

#include "sound/Wave_Format.h"

bool Pcm_Layout_Of(const uint16_t formatTag, const uint16_t channels, const uint32_t samplesPerSecond,
                   const uint16_t blockAlign, platform::Audio_Format &layout) {
  if (formatTag != Wave_Format::WAVE_FORMAT_PCM || channels == 0 || blockAlign % channels != 0) {
    return false;
  }
  platform::Audio_Format candidate;
  candidate.channels = channels;
  candidate.sampleRate = samplesPerSecond;
  // Stereo in 4-byte blocks gives 4 / 2 * 8 = 16 bits.
  candidate.bitsPerSample = static_cast<uint16_t>(blockAlign / channels * 8u);
  if (!candidate.Is_Playable()) {
    return false;
  }
  layout = candidate;
  return true;
}
