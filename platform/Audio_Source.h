#pragma once

#include "platform/Audio_Buffer.h"
#include "platform/Audio_Format.h"

#include <cstdint>
#include <span>

namespace platform {

// One sound held whole in the mixer and played once or in a loop, flat or
// placed in the world. Positions are in the game's left-handed frame. Needs
// an open Audio_Device; every call on a source that holds no sound answers
// false or does nothing. The mixer's voice is made once and kept from one
// sound to the next, so a source can be reused for many sounds; the source
// remembers what it set on the voice and tells the mixer only changes, as
// every call into the mixer takes its locks.
class Audio_Source {
 public:
  Audio_Source() = default;
  ~Audio_Source();
  Audio_Source(const Audio_Source &) = delete;
  Audio_Source &operator=(const Audio_Source &) = delete;

  // Copies pcm (whole blocks of format) into a buffer of the source's own
  // and attaches it; false when no device is open, the format is not
  // playable or pcm is empty.
  bool Create(const Audio_Format &format, std::span<const uint8_t> pcm);
  // Stops what played and takes a buffer shared with other sources,
  // borrowed until Detach or Release; heard flat at full volume until told
  // otherwise. False when the buffer holds nothing or no device is open.
  bool Attach(const Audio_Buffer &shared);
  // Stops and lets go of the buffer; the mixer's voice stays for the next.
  void Detach();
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
  bool Is_Created() const { return attached; }
  // Gives the mixer's voice and the source's own buffer back.
  void Release();

 private:
  // The flat state the voice returns to for each new sound.
  void Make_Flat();

  uint32_t source = 0;
  bool attached = false;
  // Whether the voice may be playing: Play sets it, Stop and Detach clear
  // it (a voice must be stopped before it takes another buffer).
  bool started = false;
  // What the voice was last told; a voice just made has the mixer's
  // defaults: not relative, at full gain, not looping.
  bool relative = false;
  bool moved = true;
  bool looping = false;
  float gain = 1.0f;
  Audio_Buffer own;
};

}  // namespace platform
