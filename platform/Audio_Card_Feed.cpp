#include "platform/Audio_Card_Feed.h"

#include "platform/Audio_Format.h"
#include "platform/Audio_Mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>

namespace platform {

namespace {

// Four pieces of 1,024 frames: under a tenth of a second from a change of
// the voices to the card at 44,100 Hz, and a refill every 23 ms.
constexpr uint32_t FEED_PIECES = 4;
constexpr uint32_t FEED_PIECE_FRAMES = 1024;
// How often the thread looks for played pieces: a quarter of a piece.
constexpr auto FEED_POLL = std::chrono::milliseconds(5);

}  // namespace

Audio_Card_Feed::Audio_Card_Feed(Audio_Mixer &mixer, ALCdevice_struct *const device)
    : mixer(mixer),
      device(device),
      mix(static_cast<size_t>(FEED_PIECE_FRAMES) * Audio_Mixer::CHANNELS),
      pcm(mix.size()) {}

Audio_Card_Feed::~Audio_Card_Feed() { Stop(); }

bool Audio_Card_Feed::Start() {
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    source = 0;
    return false;
  }
  buffers.assign(FEED_PIECES, 0);
  alGenBuffers(FEED_PIECES, buffers.data());
  if (alGetError() != AL_NO_ERROR) {
    buffers.clear();
    Stop();
    return false;
  }
  // The mix is already placed: the stream goes to the card's left and right
  // as it is, with no panning or distance of its own.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  if (alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE) {
    alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  }
  for (const uint32_t buffer : buffers) {
    if (!Queue_Piece(buffer)) {
      Stop();
      return false;
    }
  }
  alSourcePlay(source);
  running = true;
  thread = std::thread([this] { Run(); });
  return true;
}

void Audio_Card_Feed::Stop() {
  running = false;
  if (thread.joinable()) {
    thread.join();
  }
  if (source != 0) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    source = 0;
  }
  if (!buffers.empty()) {
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    buffers.clear();
  }
}

bool Audio_Card_Feed::Queue_Piece(const uint32_t buffer) {
  mixer.Render(mix);
  Pcm16_Of_Mix(mix, pcm);
  alGetError();
  alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               static_cast<ALsizei>(mixer.Rate()));
  alSourceQueueBuffers(source, 1, &buffer);
  return alGetError() == AL_NO_ERROR;
}

bool Audio_Card_Feed::Card_Connected() const {
  if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE) {
    return true;
  }
  ALCint connected = 0;
  alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
  return connected != 0;
}

void Audio_Card_Feed::Mix_Into_Nowhere(uint64_t frames) {
  while (frames > 0) {
    const uint64_t step = std::min<uint64_t>(frames, FEED_PIECE_FRAMES);
    mixer.Render(std::span(mix.data(), step * Audio_Mixer::CHANNELS));
    frames -= step;
  }
}

void Audio_Card_Feed::Run() {
  auto lastPoll = std::chrono::steady_clock::now();
  while (running) {
    std::this_thread::sleep_for(FEED_POLL);
    const auto now = std::chrono::steady_clock::now();
    if (!Card_Connected()) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - lastPoll);
      Mix_Into_Nowhere(static_cast<uint64_t>(elapsed.count()) * mixer.Rate() / 1000000);
      lastPoll = now;
      continue;
    }
    lastPoll = now;
    ALint played = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      if (!Queue_Piece(buffer) && !refused) {
        refused = true;
        std::fprintf(stderr, "sound: the card refused a piece of the mix; what it holds still plays\n");
      }
    }
    // A thread held up past the last queued piece finds the stream
    // stopped: it goes on with what was just queued.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      alSourcePlay(source);
    }
  }
}

}  // namespace platform
