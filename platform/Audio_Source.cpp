/*
 * Plays a buffer through one voice, which the mixer owns and the source only borrows, together
 * with that mixer's serial. Changes to an attached sound go through With_Voice, which checks that
 * the voice's mixer is still current and holds its lock meanwhile. Detach clears the voice but
 * keeps it for the next Attach; Release also hands it back to the mixer.
 */
#include "platform/Audio_Source.h"

#include "platform/Audio_Mixer.h"

#include <limits>

namespace platform {

Audio_Source::~Audio_Source() { Release(); }

Audio_Mixer *Audio_Source::Live_Mixer() const {
  Audio_Mixer *const mixer = Audio_Mixer::Current();
  // A voice is destroyed along with its mixer, so the pointer must not be followed unless the
  // serials match.
  return voice != nullptr && mixer != nullptr && mixer->Serial() == mixerSerial ? mixer : nullptr;
}

// True means that a sound is attached, not that the change ran: once the device has closed, the
// change is skipped. The lock is not recursive, so a change must not call anything that takes it
// again.
template <typename Change>
bool Audio_Source::With_Voice(Change change) const {
  if (!attached) {
    return false;
  }
  if (Audio_Mixer *const mixer = Live_Mixer()) {
    const auto lock = mixer->Lock();
    change(*voice);
  }
  return true;
}

bool Audio_Source::Create(const Audio_Format &format, const std::span<const uint8_t> pcm) {
  Detach();
  return own.Create(format, pcm) && Attach(own);
}

bool Audio_Source::Attach(const Audio_Buffer &shared) {
  Audio_Mixer *const mixer = Audio_Mixer::Current();
  if (!shared.Is_Created() || mixer == nullptr) {
    Detach();
    return false;
  }
  const auto lock = mixer->Lock();
  // A voice from an earlier Attach on this mixer is reused; otherwise a new one is asked for,
  // which is null at the voice limit.
  if (Live_Mixer() == nullptr) {
    voice = mixer->Add_Voice();
    mixerSerial = mixer->Serial();
  }
  attached = voice != nullptr;
  if (!attached) {
    return false;
  }
  voice->Set_Piece(shared.Samples(), mixer->Resampler_For(shared.Samples()->sampleRate));
  voice->Set_Looping(false);
  voice->Set_Gain(1.0f);
  Make_Flat();
  return true;
}

void Audio_Source::Detach() {
  With_Voice([](Audio_Voice &held) { held.Clear(); });
  attached = false;
}

// Takes no lock and does not test the voice: callers must hold the mixer's lock and have a live
// voice.
void Audio_Source::Make_Flat() {
  // A flat sound sits on the listener and does not fade.
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  voice->Set_Relative(true);
  voice->Set_Position(origin);
  voice->Set_Distances(1.0f, std::numeric_limits<float>::max(), 0.0f);
}

void Audio_Source::Set_Placed(const bool placed) {
  With_Voice([this, placed](Audio_Voice &held) {
    if (placed) {
      held.Set_Relative(false);
    } else {
      Make_Flat();
    }
  });
}

void Audio_Source::Set_Position(const float position[3]) {
  With_Voice([position](Audio_Voice &held) { held.Set_Position(position); });
}

void Audio_Source::Set_Distances(const float minDistance, const float maxDistance, const float rolloff) {
  With_Voice([=](Audio_Voice &held) { held.Set_Distances(minDistance, maxDistance, rolloff); });
}

void Audio_Source::Set_Volume(const int32_t hundredthsOfDecibel) {
  // Worked out before the lock is taken; -600, or -6 dB, gives a gain of about 0.5.
  const float gain = Gain_Of_Volume(hundredthsOfDecibel);
  With_Voice([gain](Audio_Voice &held) { held.Set_Gain(gain); });
}

bool Audio_Source::Play(const bool looped) {
  return With_Voice([looped](Audio_Voice &held) {
    held.Set_Looping(looped);
    held.Play();
  });
}

bool Audio_Source::Stop() {
  return With_Voice([](Audio_Voice &held) { held.Stop(); });
}

bool Audio_Source::Rewind() {
  return With_Voice([](Audio_Voice &held) { held.Rewind(); });
}

bool Audio_Source::Is_Playing() const {
  bool playing = false;
  With_Voice([&playing](const Audio_Voice &held) { playing = held.Is_Playing(); });
  return playing;
}

bool Audio_Source::Is_Looping() const {
  bool looping = false;
  With_Voice([&looping](const Audio_Voice &held) { looping = held.Is_Looping(); });
  return looping;
}

void Audio_Source::Release() {
  Detach();
  // Detach leaves the voice pointer set, so it can still be removed here. If its mixer is gone,
  // the voice went with it and only the pointer is dropped.
  if (Audio_Mixer *const mixer = Live_Mixer()) {
    const auto lock = mixer->Lock();
    mixer->Remove_Voice(voice);
  }
  voice = nullptr;
  own.Release();
}

}  // namespace platform
