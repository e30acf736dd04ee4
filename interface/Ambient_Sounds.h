#pragma once

#include "core/Vec3.h"
#include "sound/Sound_Source_Link.h"

#include <cstdint>

class Client;
class Client_Side_Object;
class Sound_Manager;

// The sounds that rise now and then around the game camera: every so many
// frames the nearest object whose sound map has an ambient sound plays it
// at its own place, unless its earlier sound still plays. Beside them, the
// nearest settlement with an ambient sound is heard on a channel of its
// own whenever that channel falls idle.
class Ambient_Sounds {
 public:
  // The sound tag of ambient sounds.
  static constexpr int32_t AMBIENT_TAG = 4;
  // Objects farther from the camera's tile, in tiles, are not heard.
  static constexpr int32_t MAX_RING = 19;
  // Frames before the first ambient sound.
  static constexpr int32_t FIRST_COUNTDOWN = 20;
  // Frames a search that found no settlement waits before the next one.
  static constexpr int32_t SETTLEMENT_RETRY_FRAMES = 12;

  Ambient_Sounds() = default;
  // A settlement sound still playing forgets the channel.
  ~Ambient_Sounds() { settlementChannel.Release(); }
  Ambient_Sounds(const Ambient_Sounds &) = delete;
  Ambient_Sounds &operator=(const Ambient_Sounds &) = delete;

  // Once per frame in which the client clock runs and the interface layer
  // is shown. lower and upper bound the frames between two sounds, in fives.
  void Update(Client &client, Sound_Manager &sound, int32_t lower, int32_t upper, uint32_t tickCount);

  int32_t Countdown() const { return countdown; }
  // The frames to the next sound for a random value r.
  static int32_t Next_Countdown(uint32_t r, int32_t lower, int32_t upper);
  // The object nearest the point among those that have an ambient sound
  // and stand on the map within MAX_RING tiles; null when none.
  static Client_Side_Object *Nearest_Source(const Client &client, const Vec3<float> &camera);
  // The settlement nearest the point among those whose sound map has an
  // ambient sound; null when none.
  static Client_Side_Object *Nearest_Settlement(const Client &client, const Vec3<float> &camera);

  int32_t Settlement_Retry() const { return settlementRetry; }
  const Sound_Source_Link &Settlement_Channel() const { return settlementChannel; }

 private:
  void Update_Objects(Client &client, Sound_Manager &sound, int32_t lower, int32_t upper, uint32_t tickCount);
  void Update_Settlement(const Client &client, Sound_Manager &sound);

  int32_t countdown = FIRST_COUNTDOWN;
  // 0: the settlement channel may be filled this frame; else the frames
  // counted since a search found nothing.
  int32_t settlementRetry = 0;
  Sound_Source_Link settlementChannel;
};
