#pragma once

#include <cstdint>

// Measures intervals on the high-resolution counter. The interval of the
// last Stop is kept and added to the running time of the next Start.
class Stopwatch {
 public:
  using Counter = uint64_t (*)();

  Stopwatch();
  // A stopwatch on another counter (tests drive one by hand).
  Stopwatch(Counter counter, uint64_t frequency);

  void Start();
  // Ends the interval and answers it in counts.
  uint64_t Stop();
  void Reset();
  bool Is_Running() const { return running; }
  // While stopped, the last interval; while running, the last interval plus
  // the time since Start.
  float Elapsed_Milliseconds() const;

 private:
  bool running;
  uint64_t start;
  uint64_t elapsed;
  uint64_t frequency;
  Counter counter;
};
