#pragma once

#include <cstdint>

// The millisecond time that drives a camera. The engine does not own the
// game's clocks; whoever starts a camera hands one in through this.
class Camera_clock {
 public:
  virtual ~Camera_clock() = default;
  virtual uint32_t Current_Milliseconds() const = 0;
};

// Any clock that tells its milliseconds as Current_Milliseconds (the game's
// Time_Manager clocks among them) seen as a camera clock. The clock is
// borrowed and must outlive this view of it.
template <typename Clock>
class Camera_clock_of : public Camera_clock {
 public:
  explicit Camera_clock_of(const Clock &clock) : clock(clock) {}
  uint32_t Current_Milliseconds() const override { return clock.Current_Milliseconds(); }

 private:
  const Clock &clock;
};
