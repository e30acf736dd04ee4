#pragma once

#include <cstdint>

// Where a clock reads "now": a millisecond tick count that only moves
// forward and may wrap. The game's clocks read the system's; a headless run
// or a test drives one of its own.
class Tick_Source {
 public:
  virtual ~Tick_Source() = default;
  virtual uint32_t Now() = 0;

  // The system's monotonic millisecond count.
  static Tick_Source &System();
};
