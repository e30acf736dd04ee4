#pragma once

#include <cstdint>

// Where a clock reads "now": a millisecond tick count that only moves
// forward and may wrap. The game's clocks read the system's; a headless run
// or a test drives one of its own.
class Tick_Source {
 public:
  virtual ~Tick_Source() = default;
  virtual uint32_t Now() = 0;
  // What a clock does while it waits for time to pass: the system's time
  // passes by itself, so it only yields; a source moved by hand must move
  // here, or the wait lasts for ever.
  virtual void Wait();

  // The system's monotonic millisecond count.
  static Tick_Source &System();
};
