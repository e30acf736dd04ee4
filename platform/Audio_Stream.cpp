#include "platform/Audio_Stream.h"

#include "platform/Audio_Al_Format.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

Audio_Stream::~Audio_Stream() { Release(); }

bool Audio_Stream::Create(const Audio_Format &newFormat, const uint32_t pieces) {
  Release();
  if (Al_Format_Of(newFormat) == 0 || pieces == 0 || alcGetCurrentContext() == nullptr) {
    return false;
  }
  format = newFormat;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    source = 0;
    return false;
  }
  all.assign(pieces, 0);
  alGenBuffers(static_cast<ALsizei>(pieces), all.data());
  if (alGetError() != AL_NO_ERROR) {
    all.clear();
    Release();
    return false;
  }
  free = all;
  // A stream is heard flat, on the listener.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  return true;
}

bool Audio_Stream::Queue(const std::span<const uint8_t> pcm) {
  const uint64_t wholeBlocks = pcm.size() / format.Block_Bytes() * format.Block_Bytes();
  if (source == 0 || free.empty() || wholeBlocks == 0 || wholeBlocks > INT32_MAX) {
    return false;
  }
  const ALuint piece = free.back();
  alGetError();
  alBufferData(piece, Al_Format_Of(format), pcm.data(), static_cast<ALsizei>(wholeBlocks),
               static_cast<ALsizei>(format.sampleRate));
  alSourceQueueBuffers(source, 1, &piece);
  if (alGetError() != AL_NO_ERROR) {
    return false;
  }
  free.pop_back();
  return true;
}

uint32_t Audio_Stream::Played_Pieces() const {
  if (source == 0) {
    return 0;
  }
  ALint processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  return processed > 0 ? static_cast<uint32_t>(processed) : 0;
}

bool Audio_Stream::Take_Back_Piece() {
  if (Played_Pieces() == 0) {
    return false;
  }
  ALuint piece = 0;
  alSourceUnqueueBuffers(source, 1, &piece);
  free.push_back(piece);
  return true;
}

uint32_t Audio_Stream::Queued_Pieces() const {
  if (source == 0) {
    return 0;
  }
  ALint queued = 0;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  return queued > 0 ? static_cast<uint32_t>(queued) : 0;
}

uint32_t Audio_Stream::Queue_Byte_Offset() const {
  if (source == 0) {
    return 0;
  }
  ALint offset = 0;
  alGetSourcei(source, AL_BYTE_OFFSET, &offset);
  return offset > 0 ? static_cast<uint32_t>(offset) : 0;
}

void Audio_Stream::Clear_Queue() {
  if (source == 0) {
    return;
  }
  alSourceStop(source);
  // Detaching the buffer of a stopped source takes back every piece.
  alSourcei(source, AL_BUFFER, 0);
  free = all;
}

void Audio_Stream::Set_Volume(const int32_t hundredthsOfDecibel) {
  if (source != 0) {
    alSourcef(source, AL_GAIN, Gain_Of_Volume(hundredthsOfDecibel));
  }
}

bool Audio_Stream::Play() {
  if (source == 0) {
    return false;
  }
  alSourcePlay(source);
  return true;
}

bool Audio_Stream::Stop() {
  if (source == 0) {
    return false;
  }
  alSourceStop(source);
  return true;
}

bool Audio_Stream::Is_Playing() const {
  if (source == 0) {
    return false;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void Audio_Stream::Release() {
  if (alcGetCurrentContext() != nullptr) {
    if (source != 0) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      alDeleteSources(1, &source);
    }
    if (!all.empty()) {
      alDeleteBuffers(static_cast<ALsizei>(all.size()), all.data());
    }
  }
  source = 0;
  all.clear();
  free.clear();
}

}  // namespace platform
