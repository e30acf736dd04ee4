#pragma once

#include "clientserver/Tick_Source.h"

#include <cstdint>

// A tick count the test moves by hand. With a step it also moves by that
// much each time it is read, so that a clock waiting for time to pass sees
// it pass.
class Manual_Tick_Source : public Tick_Source {
 public:
  uint32_t Now() override {
    ++reads;
    const uint32_t now = milliseconds;
    milliseconds += stepPerRead;
    return now;
  }

  void Advance(const uint32_t by) { milliseconds += by; }

  uint32_t milliseconds = 100000;
  uint32_t stepPerRead = 0;
  int32_t reads = 0;
};
