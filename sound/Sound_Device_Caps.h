#pragma once

#include <cstdint>

// What one output device can do, in the order the device list rates it by.
// The mixer reports only how many sounds it plays at once; the rest stays 0.
struct Sound_Device_Caps {
  uint32_t maxHwMixingAllBuffers = 0;
  uint32_t maxHwMixingStaticBuffers = 0;
  uint32_t maxHwMixingStreamingBuffers = 0;
  uint32_t freeHwMixingAllBuffers = 0;
  uint32_t freeHwMixingStaticBuffers = 0;
  uint32_t freeHwMixingStreamingBuffers = 0;
  uint32_t maxHw3DAllBuffers = 0;
  uint32_t maxHw3DStaticBuffers = 0;
  uint32_t maxHw3DStreamingBuffers = 0;
  uint32_t freeHw3DAllBuffers = 0;
  uint32_t freeHw3DStaticBuffers = 0;
  uint32_t freeHw3DStreamingBuffers = 0;
  uint32_t totalHwMemBytes = 0;
  uint32_t freeHwMemBytes = 0;
  uint32_t maxContigFreeHwMemBytes = 0;
  uint32_t unlockTransferRateHwBuffers = 0;
  uint32_t playCpuOverheadSwBuffers = 0;
  uint32_t reserved1 = 0;
  uint32_t size = 0;
  uint32_t flags = 0;
  uint32_t minSecondarySampleRate = 0;
  uint32_t maxSecondarySampleRate = 0;
  uint32_t primaryBuffers = 0;

  // The sum of every value with 32-bit wrap-around; a sum negative as a
  // signed value counts as 0.
  int32_t Score() const;
};
