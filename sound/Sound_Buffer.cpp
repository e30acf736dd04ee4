#include "sound/Sound_Buffer.h"

#include "core/Vec3.h"
#include "platform/Audio_Device.h"
#include "sound/Sample_Buffer_Cache.h"
#include "sound/Sound_Handle.h"

#include <limits>

namespace {

// How fast placed sounds fade beyond their minimum distance: the listener's
// rolloff factor, the same for every sound.
constexpr float LISTENER_ROLLOFF = 5.0f;

}  // namespace

Sound_Buffer::Sound_Buffer(std::function<double()> nowMs, Sample_Buffer_Cache &samples)
    : samples(samples), nowMs(std::move(nowMs)) {}

Sound_Buffer::~Sound_Buffer() { source.Release(); }

bool Sound_Buffer::Fill(const Sound_Handle &handle) {
  Release_Buffer();
  const platform::Audio_Buffer *const shared = samples.Buffer_Of(handle);
  if (shared == nullptr) {
    return false;
  }
  duration = handle.Duration();
  return source.Attach(*shared);
}

bool Sound_Buffer::Create2D(const Sound_Handle &handle, platform::Audio_Device &device, const int32_t volume) {
  if (!device.Is_Open() || !Fill(handle)) {
    return false;
  }
  source.Set_Volume(volume);
  return true;
}

bool Sound_Buffer::Create_3D(const Sound_Handle &handle, platform::Audio_Device &device, const Vec3<float> *at,
                             const int32_t volume) {
  if (at == nullptr || !device.Is_Open() || !Fill(handle)) {
    return false;
  }
  position = at;
  source.Set_Placed(true);
  Apply_Position();
  // The handle's speed is not heard: every sound keeps its own pitch,
  // however its object moves.
  source.Set_Distances(handle.GRADIENT_START_DIST, std::numeric_limits<float>::max(), LISTENER_ROLLOFF);
  source.Set_Volume(volume);
  return true;
}

bool Sound_Buffer::Play(const bool loop) {
  looped = loop;
  if (!loop) {
    startTime = static_cast<float>(nowMs());
  }
  source.Play(loop);
  return true;
}

bool Sound_Buffer::Is_Finished() {
  if (looped) {
    return false;
  }
  if (!source.Is_Created() || !source.Is_Playing()) {
    return true;
  }
  // A mixer that never stops the sound (a lost device) still frees the
  // channel once the sample must be over.
  return static_cast<float>(nowMs()) - startTime > duration;
}

bool Sound_Buffer::Stop_If_Playing() {
  if (!looped && source.Is_Playing()) {
    source.Stop();
  }
  return true;
}

void Sound_Buffer::Release_Buffer() {
  // The voice stops and keeps its buffer until it takes the next sample:
  // letting go of it would cost the mixer a call for nothing.
  source.Stop();
  looped = false;
  position = nullptr;
  startTime = -1.0f;
}

bool Sound_Buffer::Mute() { return Set_Volume(-10000); }

bool Sound_Buffer::Set_Volume(const int32_t volume) {
  source.Set_Volume(volume);
  return true;
}

void Sound_Buffer::Apply_Position() {
  if (position != nullptr) {
    const float at[3] = {position->x, position->y, position->z};
    source.Set_Position(at);
  }
}
