#pragma once

#include <cstdint>

namespace platform {
class Loopback_Renderer;
}

// A clock the caller advances by hand, for runs that mix sound without a
// card faster than real time (the tools): each Advance mixes that much sound
// and moves the sound stopwatches on by as much.
class Sound_Frame_Clock {
 public:
  // Mixes milliseconds of sound when a device is attached; time moves on
  // either way.
  void Advance(uint32_t milliseconds);
  uint64_t Elapsed_Ms() const { return elapsed; }

  // The device that mixes on this clock attaches its renderer while open
  // (borrowed; null detaches).
  void Attach(platform::Loopback_Renderer *renderer) { attached = renderer; }

 private:
  platform::Loopback_Renderer *attached = nullptr;
  uint64_t elapsed = 0;
};
