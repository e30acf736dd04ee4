/*
 * Turns a wait into a verdict: KEEP on its first frame, HIDE through 400 ms, SHOW beyond.
 */
#include "interface/Disconnection_Watch.h"

Disconnection_Watch::Verdict Disconnection_Watch::Update(const bool waiting, const uint32_t now) {
  if (!waiting) {
    timing = false;
    return HIDE;
  }
  if (!timing) {
    timing = true;
    since = now;
    return KEEP;
  }
  return now - since > GRACE_MS ? SHOW : HIDE;
}
