#pragma once

#include <cstdint>

class Draw_context;

// The text cursor's blink: it toggles every period and is forced visible
// while a key is held.
class CPwCaret {
 public:
  static constexpr uint32_t DEFAULT_PERIOD = 500;

  explicit CPwCaret(uint32_t period = DEFAULT_PERIOD) : period(period) {}
  virtual ~CPwCaret() = default;

  // now: milliseconds of the tick count; differences are unsigned, so the
  // wrap at 2^32 does no harm.
  virtual void Tick(uint32_t now);
  // The current skin draws the caret while it is shown.
  virtual void Draw(int32_t x, int32_t y, int32_t height, Draw_context &context);

  bool IsShown() const { return phase || held; }
  void SetHeld(bool on) { held = on; }
  bool IsHeld() const { return held; }
  bool GetPhase() const { return phase; }

 private:
  uint32_t period;
  uint32_t lastToggle = 0;
  bool held = false;
  bool phase = false;
};
