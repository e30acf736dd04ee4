#include "platform/Audio_Source.h"

#include "platform/Audio_Al_Format.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

Audio_Source::~Audio_Source() { Release(); }

bool Audio_Source::Create(const Audio_Format &format, const std::span<const uint8_t> pcm) {
  Release();
  const int32_t alFormat = Al_Format_Of(format);
  const uint64_t wholeBlocks = alFormat == 0 ? 0 : pcm.size() / format.Block_Bytes() * format.Block_Bytes();
  if (alFormat == 0 || wholeBlocks == 0 || wholeBlocks > INT32_MAX || alcGetCurrentContext() == nullptr) {
    return false;
  }
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    buffer = 0;
    return false;
  }
  alBufferData(buffer, alFormat, pcm.data(), static_cast<ALsizei>(wholeBlocks), static_cast<ALsizei>(format.sampleRate));
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    source = 0;
    Release();
    return false;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  if (alGetError() != AL_NO_ERROR) {
    Release();
    return false;
  }
  Set_Placed(false);
  return true;
}

void Audio_Source::Set_Placed(const bool placed) {
  if (source == 0) {
    return;
  }
  // A flat sound sits on the listener and does not fade.
  alSourcei(source, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
  if (!placed) {
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

void Audio_Source::Set_Position(const float position[3]) {
  if (source != 0) {
    alSource3f(source, AL_POSITION, position[0], position[1], -position[2]);
  }
}

void Audio_Source::Set_Velocity(const float velocity[3]) {
  if (source != 0) {
    alSource3f(source, AL_VELOCITY, velocity[0], velocity[1], -velocity[2]);
  }
}

void Audio_Source::Set_Distances(const float minDistance, const float maxDistance, const float rolloff) {
  if (source != 0) {
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, rolloff);
  }
}

void Audio_Source::Set_Volume(const int32_t hundredthsOfDecibel) {
  if (source != 0) {
    alSourcef(source, AL_GAIN, Gain_Of_Volume(hundredthsOfDecibel));
  }
}

bool Audio_Source::Play(const bool looped) {
  if (source == 0) {
    return false;
  }
  alSourcei(source, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  return true;
}

bool Audio_Source::Stop() {
  if (source == 0) {
    return false;
  }
  alSourceStop(source);
  return true;
}

bool Audio_Source::Rewind() {
  if (source == 0) {
    return false;
  }
  alSourceRewind(source);
  return true;
}

bool Audio_Source::Is_Playing() const {
  if (source == 0) {
    return false;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool Audio_Source::Is_Looping() const {
  if (source == 0) {
    return false;
  }
  ALint looping = AL_FALSE;
  alGetSourcei(source, AL_LOOPING, &looping);
  return looping == AL_TRUE;
}

void Audio_Source::Release() {
  // Sources and buffers die with their context; after Close there is
  // nothing left to give back.
  if (alcGetCurrentContext() != nullptr) {
    if (source != 0) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    if (buffer != 0) {
      alDeleteBuffers(1, &buffer);
    }
  }
  source = 0;
  buffer = 0;
}

}  // namespace platform
