#pragma once

#include "sound/Sound_Manager.h"

#include <cstdint>

class Manifestor_Blueprint;
class Sound_Handle;
class Sound_Chooser;
class Voice_Record;

// What ties an object's sound source to the voice that plays it: the sound
// map its sounds are chosen from, the voice while one plays, the blueprint that
// owns the map and the link's id. Empty until its first sound.
struct Sound_Source_Link {
  const Sound_Chooser *soundMap = nullptr;
  Voice_Record *voice = nullptr;
  const Manifestor_Blueprint *owner = nullptr;
  int32_t id = 0;
  // The sound last chosen through the link; an interface window sets it to
  // the one sound it plays.
  Sound_Handle *selected = nullptr;

  // Chooses the tag's sound for that many merged requests from the map;
  // without a map, the last choice.
  Sound_Handle *Select(int32_t soundTag, int32_t count);

  // Detaches a playing voice from the link and empties it, so that a voice
  // still playing never points back at a dead object.
  void Release() {
    if (voice != nullptr) {
      if (Sound_Manager *const manager = Sound_Manager::Instance()) {
        manager->Detach_Link(*this);
      }
    }
    *this = Sound_Source_Link{};
  }
};
