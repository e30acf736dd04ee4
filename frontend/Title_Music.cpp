/*
 * Keeps music going by polling the sound manager: a playing track is updated, otherwise one picked
 * from the tick count is started.
 */
#include "frontend/Title_Music.h"

#include "core/Lcg_Random.h"
#include "sound/Sound_Manager.h"

const char *Title_Music::Choose_Track(const uint32_t tickCount) {
  Lcg_Random random(tickCount);
  return TRACKS[random.Next() % TRACK_COUNT];
}

void Title_Music::Keep_Playing(Sound_Manager &manager, const uint32_t tickCount) {
  if (manager.Is_Music_Playing()) {
    manager.Update_Music();
    return;
  }
  manager.Play_Music_File(Choose_Track(tickCount), 0);
}
