/*
 * Rates an output by adding up its capability values; a field added to the struct counts only if
 * it is also listed here.
 */
#include "sound/Sound_Device_Caps.h"

int32_t Sound_Device_Caps::Score() const {
  const uint32_t values[] = {maxHwMixingAllBuffers,   maxHwMixingStaticBuffers,    maxHwMixingStreamingBuffers,
                             freeHwMixingAllBuffers,  freeHwMixingStaticBuffers,   freeHwMixingStreamingBuffers,
                             maxHw3DAllBuffers,       maxHw3DStaticBuffers,        maxHw3DStreamingBuffers,
                             freeHw3DAllBuffers,      freeHw3DStaticBuffers,       freeHw3DStreamingBuffers,
                             totalHwMemBytes,         freeHwMemBytes,              maxContigFreeHwMemBytes,
                             unlockTransferRateHwBuffers, playCpuOverheadSwBuffers, reserved1,
                             size,                    flags,                       minSecondarySampleRate,
                             maxSecondarySampleRate,  primaryBuffers};
  uint32_t sum = 0;
  for (const uint32_t value : values) {
    sum += value;
  }
  // A sum of 0x80000000 turns negative and scores 0, while 1000 + 192000 + 1 scores 193001. The
  // result is never below 0, which keeps -1 free to mean unrated.
  const auto score = static_cast<int32_t>(sum);
  return score < 0 ? 0 : score;
}
