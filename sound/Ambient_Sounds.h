#pragma once

#include "core/Vec3.h"

#include <cstdint>

class Client;
class Client_Side_Object;
class Sound_Manager;

// The sounds that rise now and then around the game camera: every so many
// frames the nearest object whose sound map has an ambient sound plays it
// at its own place, unless its earlier sound still plays.
class Ambient_Sounds {
 public:
  // The sound tag of ambient sounds.
  static constexpr int32_t AMBIENT_TAG = 4;
  // Objects farther from the camera's tile, in tiles, are not heard.
  static constexpr int32_t MAX_RING = 19;
  // Frames before the first ambient sound.
  static constexpr int32_t FIRST_COUNTDOWN = 20;

  // Once per frame in which the client clock runs and the interface layer
  // is shown. lower and upper bound the frames between two sounds, in fives.
  void Update(Client &client, Sound_Manager &sound, int32_t lower, int32_t upper, uint32_t tickCount);

  int32_t Countdown() const { return countdown; }
  // The frames to the next sound for a random value r.
  static int32_t Next_Countdown(uint32_t r, int32_t lower, int32_t upper);
  // The object nearest the point among those that have an ambient sound
  // and stand on the map within MAX_RING tiles; null when none.
  static Client_Side_Object *Nearest_Source(const Client &client, const Vec3<float> &camera);

 private:
  int32_t countdown = FIRST_COUNTDOWN;
  bool warned = false;
};
