/*
 * Stores every choice the map makes, replacing the sound selected before.
 */
#include "sound/Sound_Source_Link.h"

#include "sound/Sound_Chooser.h"

Sound_Handle *Sound_Source_Link::Select(const int32_t soundTag, const int32_t count) {
  if (soundMap != nullptr) {
    selected = soundMap->Select_Sound(soundTag, count);
  }
  return selected;
}
