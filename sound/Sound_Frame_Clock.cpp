/*
 * Hands each time step to the attached renderer first, then adds it to the total.
 */
#include "sound/Sound_Frame_Clock.h"

#include "platform/Loopback_Renderer.h"

void Sound_Frame_Clock::Advance(const uint32_t milliseconds) {
  if (attached != nullptr) {
    attached->Advance(milliseconds);
  }
  elapsed += milliseconds;
}
