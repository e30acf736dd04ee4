#pragma once

#include "platform/Audio_Buffer.h"
#include "platform/Audio_Format.h"

#include <cstdint>
#include <span>

namespace platform {

class Audio_Mixer;
class Audio_Voice;

// One sound held whole and played once or in a loop, flat or placed in the
// world. Positions are in the game's left-handed frame. Needs an open
// Audio_Device; every call on a source that holds no sound answers false or
// does nothing, and once the device has closed the source is silent and
// stopped. The mixer's voice is made once and kept from one sound to the
// next, so a source can be reused for many sounds.
class Audio_Source {
 public:
  Audio_Source() = default;
  ~Audio_Source();
  Audio_Source(const Audio_Source &) = delete;
  Audio_Source &operator=(const Audio_Source &) = delete;

  // Converts pcm (whole blocks of format) into a buffer of the source's own
  // and attaches it; false when no device is open, the format is not
  // playable or pcm is empty.
  bool Create(const Audio_Format &format, std::span<const uint8_t> pcm);
  // Stops what played and takes a buffer's samples, shared with other
  // sources; heard flat at full volume until told otherwise. False when the
  // buffer holds nothing or no device is open.
  bool Attach(const Audio_Buffer &shared);
  // Stops and lets go of the sound; the mixer's voice stays for the next.
  void Detach();
  // Flat sounds follow the listener; placed ones are heard from their
  // position with the distances given below.
  void Set_Placed(bool placed);
  void Set_Position(const float position[3]);
  // Full volume up to minDistance, then falling as minDistance / distance
  // scaled by rolloff, no further than at maxDistance.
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
  // The mixer that holds the source's voice: the current one, unless the
  // device it was made on has closed since; null then.
  Audio_Mixer *Live_Mixer() const;
  // Runs change on the voice with the mixer locked, when there is one;
  // returns whether the source holds a sound.
  template <typename Change>
  bool With_Voice(Change change) const;
  // The flat state the voice returns to for each new sound.
  void Make_Flat();

  Audio_Voice *voice = nullptr;
  uint64_t mixerSerial = 0;
  bool attached = false;
  Audio_Buffer own;
};

}  // namespace platform
