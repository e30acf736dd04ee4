/*
 * Reads the clock the settings supply, or the system's when none is set.
 */
#include "clientserver/DirectPlay_Settings.h"

uint32_t DirectPlay_Tick_Count(const DirectPlay_Settings &settings) {
  if (settings.tickCount) {
    return settings.tickCount();
  }
  return static_cast<uint32_t>(platform::Net_Now_Milliseconds());
}
