/*
 * Times an interval by subtracting two readings of a counter, and turns counts into milliseconds
 * with the counter's frequency.
 */
#include "v/Rasteriser/DirectX_8/Stopwatch.h"

#include "v/Rasteriser/DirectX_8/Millisecond_Clock.h"

Stopwatch::Stopwatch() : Stopwatch(Performance_Counter, PERFORMANCE_COUNTER_FREQUENCY) {}

// A frequency of 0 becomes 1, so Elapsed_Milliseconds cannot divide by zero.
Stopwatch::Stopwatch(const Counter counter_, const uint64_t frequency_)
    : running(false), start(0), elapsed(0), frequency(frequency_ == 0 ? 1 : frequency_), counter(counter_) {}

void Stopwatch::Start() {
  start = counter();
  running = true;
}

uint64_t Stopwatch::Stop() {
  elapsed = counter() - start;
  running = false;
  return elapsed;
}

void Stopwatch::Reset() {
  running = false;
  start = 0;
  elapsed = 0;
}

float Stopwatch::Elapsed_Milliseconds() const {
  // At a frequency of 1000, 250 counts come out as 250 ms.
  const uint64_t counts = running ? elapsed + (counter() - start) : elapsed;
  return static_cast<float>(static_cast<double>(counts) / static_cast<double>(frequency) * 1000.0);
}
