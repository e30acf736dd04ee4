#include "platform/Audio_Device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/Audio_Format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

// The game's world is left-handed (z points away from the viewer), OpenAL's
// right-handed: z changes sign on the way in, so that left stays left.
void Set_Listener_Vectors(const float position[3], const float front[3], const float top[3]) {
  alListener3f(AL_POSITION, position[0], position[1], -position[2]);
  const ALfloat orientation[6] = {front[0], front[1], -front[2], top[0], top[1], -top[2]};
  alListenerfv(AL_ORIENTATION, orientation);
}

std::vector<std::string> Split_Names(const char *list) {
  std::vector<std::string> names;
  for (const char *name = list; name != nullptr && *name != '\0'; name += std::strlen(name) + 1) {
    names.emplace_back(name);
  }
  return names;
}

}  // namespace

Audio_Device::~Audio_Device() { Close(); }

bool Audio_Device::Enumerate(std::vector<std::string> &names) {
  names.clear();
  const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
  if (!all && alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") != ALC_TRUE) {
    return false;
  }
  const std::vector<std::string> found =
      Split_Names(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
  const char *const preferred = alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
  const std::string first = preferred != nullptr ? preferred : "";
  for (const std::string &name : found) {
    if (name == first) {
      names.insert(names.begin(), name);
    } else {
      names.push_back(name);
    }
  }
  return true;
}

namespace {

// The opening thread also holds the context as its own: every later call
// of that thread then finds the context without taking the library's
// process-wide lock, which otherwise costs more than most calls' own work.
// Other threads still find it as the process's current context.
void Set_Thread_Context(ALCdevice *const device, ALCcontext *const context) {
  if (alcIsExtensionPresent(device, "ALC_EXT_thread_local_context") != ALC_TRUE) {
    return;
  }
  const auto set = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(device, "alcSetThreadContext"));
  if (set != nullptr) {
    set(context);
  }
}

}  // namespace

bool Audio_Device::Open(const std::string &name) {
  Close();
  // One process has one current context; a second device would take the
  // sources of the first away from it.
  if (alcGetCurrentContext() != nullptr) {
    return false;
  }
  device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (device == nullptr) {
    return false;
  }
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  context = alcCreateContext(device, attributes);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    Close();
    return false;
  }
  Set_Thread_Context(device, context);
  // Sounds fade as the inverse of their distance beyond their own minimum
  // distance, and keep their pitch whatever moves.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);
  return true;
}

bool Audio_Device::Open_Loopback() {
  Close();
  if (alcGetCurrentContext() != nullptr || alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    return false;
  }
  const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (open == nullptr) {
    return false;
  }
  device = open(nullptr);
  if (device == nullptr) {
    return false;
  }
  // The mix comes out in float and is turned into 16 bits here: asked for
  // 16 bits, the mixer adds a random step of dither to every sample, which
  // costs more than a tenth of its work and makes no two renders alike.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               static_cast<ALCint>(LOOPBACK_RATE),
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  context = alcCreateContext(device, attributes);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    Close();
    return false;
  }
  Set_Thread_Context(device, context);
  loopback = true;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);
  return true;
}

void Audio_Device::Close() {
  if (context != nullptr) {
    if (alcGetCurrentContext() == context) {
      Set_Thread_Context(device, nullptr);
      alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context);
    context = nullptr;
  }
  if (device != nullptr) {
    alcCloseDevice(device);
    device = nullptr;
  }
  loopback = false;
}

bool Audio_Device::Is_Connected() const {
  if (device == nullptr) {
    return false;
  }
  if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE) {
    return true;
  }
  ALCint connected = 0;
  alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
  return connected != 0;
}

uint32_t Audio_Device::Voice_Limit() const {
  if (device == nullptr) {
    return 0;
  }
  ALCint mono = 0;
  ALCint stereo = 0;
  alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
  alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
  return static_cast<uint32_t>(mono > 0 ? mono : 0) + static_cast<uint32_t>(stereo > 0 ? stereo : 0);
}

bool Audio_Device::Render(const std::span<int16_t> out) {
  if (!loopback || device == nullptr || out.size() % LOOPBACK_CHANNELS != 0) {
    return false;
  }
  static const auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (render == nullptr) {
    return false;
  }
  // Rendered a piece at a time, so the float mix stays in the cache and no
  // thread shares the scratch space.
  constexpr size_t PIECE_FRAMES = 2048;
  std::array<float, PIECE_FRAMES * LOOPBACK_CHANNELS> mix;
  for (size_t done = 0; done < out.size();) {
    const size_t samples = std::min(mix.size(), out.size() - done);
    render(device, mix.data(), static_cast<ALCsizei>(samples / LOOPBACK_CHANNELS));
    Pcm16_Of_Mix(std::span(mix.data(), samples), out.subspan(done, samples));
    done += samples;
  }
  return true;
}

void Audio_Device::Set_Listener(const float position[3], const float front[3], const float top[3]) {
  if (context != nullptr) {
    Set_Listener_Vectors(position, front, top);
  }
}

}  // namespace platform
