#include "platform/Audio_Source.h"

#include "platform/Audio_Al_Format.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

Audio_Source::~Audio_Source() { Release(); }

bool Audio_Source::Create(const Audio_Format &format, const std::span<const uint8_t> pcm) {
  // The own buffer cannot be replaced while the voice still holds it.
  Detach();
  return own.Create(format, pcm) && Attach(own);
}

bool Audio_Source::Attach(const Audio_Buffer &shared) {
  if (!shared.Is_Created() || alcGetCurrentContext() == nullptr) {
    Detach();
    return false;
  }
  if (started) {
    alSourceStop(source);
    started = false;
  }
  attached = false;
  if (source == 0) {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      source = 0;
      return false;
    }
    relative = false;
    moved = true;
    looping = false;
    gain = 1.0f;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(shared.Id()));
  if (alGetError() != AL_NO_ERROR) {
    return false;
  }
  attached = true;
  Make_Flat();
  if (gain != 1.0f) {
    gain = 1.0f;
    alSourcef(source, AL_GAIN, gain);
  }
  return true;
}

void Audio_Source::Detach() {
  if (source != 0 && attached && alcGetCurrentContext() != nullptr) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
  }
  started = false;
  attached = false;
}

void Audio_Source::Make_Flat() {
  // A flat sound sits on the listener, does not fade and keeps its pitch
  // (a voice reused from a moving sound must not keep its speed).
  if (!relative) {
    relative = true;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  }
  if (moved) {
    moved = false;
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

void Audio_Source::Set_Placed(const bool placed) {
  if (!attached) {
    return;
  }
  if (!placed) {
    Make_Flat();
    return;
  }
  if (relative) {
    relative = false;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
  }
}

void Audio_Source::Set_Position(const float position[3]) {
  if (attached) {
    moved = true;
    alSource3f(source, AL_POSITION, position[0], position[1], -position[2]);
  }
}

void Audio_Source::Set_Velocity(const float velocity[3]) {
  if (attached) {
    moved = true;
    alSource3f(source, AL_VELOCITY, velocity[0], velocity[1], -velocity[2]);
  }
}

void Audio_Source::Set_Distances(const float minDistance, const float maxDistance, const float rolloff) {
  if (attached) {
    moved = true;
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, rolloff);
  }
}

void Audio_Source::Set_Volume(const int32_t hundredthsOfDecibel) {
  const float newGain = Gain_Of_Volume(hundredthsOfDecibel);
  if (attached && newGain != gain) {
    gain = newGain;
    alSourcef(source, AL_GAIN, gain);
  }
}

bool Audio_Source::Play(const bool looped) {
  if (!attached) {
    return false;
  }
  if (looped != looping) {
    looping = looped;
    alSourcei(source, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
  }
  alSourcePlay(source);
  started = true;
  return true;
}

bool Audio_Source::Stop() {
  if (!attached) {
    return false;
  }
  alSourceStop(source);
  started = false;
  return true;
}

bool Audio_Source::Rewind() {
  if (!attached) {
    return false;
  }
  alSourceRewind(source);
  return true;
}

bool Audio_Source::Is_Playing() const {
  if (!attached) {
    return false;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool Audio_Source::Is_Looping() const {
  if (!attached) {
    return false;
  }
  ALint looping = AL_FALSE;
  alGetSourcei(source, AL_LOOPING, &looping);
  return looping == AL_TRUE;
}

void Audio_Source::Release() {
  Detach();
  // Voices and buffers die with their context; after Close there is
  // nothing left to give back.
  if (source != 0 && alcGetCurrentContext() != nullptr) {
    alDeleteSources(1, &source);
  }
  source = 0;
  own.Release();
}

}  // namespace platform
