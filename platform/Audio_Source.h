#pragma once

#include "platform/Audio_Format.h"

#include <cstdint>
#include <span>

namespace platform {

// One sound held whole in the mixer and played once or in a loop, flat or
// placed in the world. Positions are in the game's left-handed frame. Needs an open Audio_Device; every call on a source
// that was not created answers false or does nothing.
class Audio_Source {
 public:
  Audio_Source() = default;
  ~Audio_Source();
  Audio_Source(const Audio_Source &) = delete;
  Audio_Source &operator=(const Audio_Source &) = delete;

  // Copies pcm (whole blocks of format) into the mixer; false when no device
  // is open, the format is not playable or pcm is empty.
  bool Create(const Audio_Format &format, std::span<const uint8_t> pcm);
  // Flat sounds follow the listener; placed ones are heard from their
  // position with the distance and speed given below.
  void Set_Placed(bool placed);
  void Set_Position(const float position[3]);
  void Set_Velocity(const float velocity[3]);
  // Full volume up to minDistance, then falling as minDistance / distance
  // scaled by rolloff.
  void Set_Distances(float minDistance, float maxDistance, float rolloff);
  void Set_Volume(int32_t hundredthsOfDecibel);

  bool Play(bool looped);
  bool Stop();
  bool Rewind();
  bool Is_Playing() const;
  bool Is_Looping() const;
  bool Is_Created() const { return source != 0; }
  // Gives the mixer's source and buffer back.
  void Release();

 private:
  uint32_t source = 0;
  uint32_t buffer = 0;
};

}  // namespace platform
