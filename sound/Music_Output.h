#pragma once

#include <cstdint>
#include <span>

// Where a music player's decoded PCM is heard: one source fed in pieces, so
// that a whole track is never queued at once. 16-bit interleaved samples.
class Music_Output {
 public:
  virtual ~Music_Output() = default;

  // Prepares a new track; false when nothing can be played.
  virtual bool Open(uint32_t samplesPerSecond, uint16_t channels) = 0;
  // Milliseconds queued and not yet heard.
  virtual uint32_t Queued_Milliseconds() = 0;
  virtual bool Queue(std::span<const int16_t> samples) = 0;
  // Hundredths of a decibel, -10000 (silent) to 0.
  virtual void Set_Volume(int32_t volume) = 0;
  // Stops at once and forgets what was queued.
  virtual void Close() = 0;
};
