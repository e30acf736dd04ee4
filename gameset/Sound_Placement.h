#pragma once

#include <cstdint>

// How a sound file is placed in the 3D mix, as a SOUND definition gives it
// to each of its files. The defaults are a file's own until a definition
// names it.
struct Sound_Placement {
  float startDist = 0.0f;
  float muteDist = 100.0f;
  // Within this distance the sound is heard at full volume.
  float gradientStartDist = 50.0f;
  // Along the listener's forward axis.
  float velocity = 0.0f;
  // The volume outside the sound's cone, hundredths of a decibel.
  int32_t rolloff = -1;

  bool operator==(const Sound_Placement &) const = default;
};
