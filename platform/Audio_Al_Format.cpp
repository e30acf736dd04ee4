/*
 * Maps a playable layout to one of four OpenAL buffer formats, chosen by channel count and then by
 * sample width.
 */
#include "platform/Audio_Al_Format.h"

#include <AL/al.h>

namespace platform {

int32_t Al_Format_Of(const Audio_Format &format) {
  if (!format.Is_Playable()) {
    return 0;
  }
  if (format.channels == 1) {
    return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  }
  return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace platform
