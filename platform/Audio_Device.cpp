/*
 * Opens a sound card or a loopback output and ties the life of the mixer, the OpenAL context and
 * the feed to it. Opening first closes whatever this object had open, then builds device, context,
 * mixer and feed, the feed last because it plays the mixer through the current context. A failure
 * part way goes through Close, which takes them down in reverse order. A loopback output has only
 * a mixer, and the caller pulls its mix through Render.
 */
#include "platform/Audio_Device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/Audio_Card_Feed.h"
#include "platform/Audio_Format.h"
#include "platform/Audio_Mixer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

// OpenAL returns the names as one block: a zero byte ends each name and an empty name ends the
// list. The step past a name's zero therefore lands on the next name or on the end, so "A\0BC\0\0"
// gives "A" and "BC".
std::vector<std::string> Split_Names(const char *list) {
  std::vector<std::string> names;
  for (const char *name = list; name != nullptr && *name != '\0'; name += std::strlen(name) + 1) {
    names.emplace_back(name);
  }
  return names;
}

}  // namespace

Audio_Device::Audio_Device() = default;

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
      // Only the default moves to the front; the others keep the order in which they were found.
      names.insert(names.begin(), name);
    } else {
      names.push_back(name);
    }
  }
  return true;
}

namespace {

// Rates a card may run at that the mixer takes; any other is mixed at the
// loopback rate and left to the card's own conversion.
constexpr int32_t LOWEST_CARD_RATE = 8000;
constexpr int32_t HIGHEST_CARD_RATE = 192000;

}  // namespace

bool Audio_Device::Make_Mixer(const uint32_t rate) {
  if (Audio_Mixer::Current() != nullptr) {
    return false;
  }
  mixer = std::make_unique<Audio_Mixer>(rate);
  Audio_Mixer::Make_Current(mixer.get());
  return true;
}

bool Audio_Device::Open(const std::string &name) {
  Close();
  // One process has one mixer; a second device would take the sources of
  // the first away from it.
  if (Audio_Mixer::Current() != nullptr) {
    return false;
  }
  device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (device == nullptr) {
    return false;
  }
  // Asks OpenAL Soft to leave its own limiter out, so it does not turn down loud passages of the
  // finished mix. The 0 ends the list.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  context = alcCreateContext(device, attributes);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    Close();
    return false;
  }
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  // A rate still 0 after the query falls outside the range too. A 48,000 Hz card is mixed at its
  // own rate, a 384,000 Hz one at LOOPBACK_RATE.
  const bool usable = rate >= LOWEST_CARD_RATE && rate <= HIGHEST_CARD_RATE;
  if (!Make_Mixer(usable ? static_cast<uint32_t>(rate) : LOOPBACK_RATE)) {
    Close();
    return false;
  }
  feed = std::make_unique<Audio_Card_Feed>(*mixer, device);
  if (!feed->Start()) {
    Close();
    return false;
  }
  return true;
}

bool Audio_Device::Open_Loopback() {
  Close();
  return Make_Mixer(LOOPBACK_RATE);
}

// Each step tests for what it frees, so this also works after a half-finished Open or a second
// time in a row.
void Audio_Device::Close() {
  // The feed reads the mixer, and the sources made on it must find it gone
  // before it is.
  feed.reset();
  if (mixer != nullptr && Audio_Mixer::Current() == mixer.get()) {
    Audio_Mixer::Make_Current(nullptr);
  }
  mixer.reset();
  if (context != nullptr) {
    // OpenAL wants a context to be no longer current when it is destroyed, and a device to have no
    // contexts left when it closes.
    if (alcGetCurrentContext() == context) {
      alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context);
    context = nullptr;
  }
  if (device != nullptr) {
    alcCloseDevice(device);
    device = nullptr;
  }
}

bool Audio_Device::Is_Connected() const {
  if (device == nullptr) {
    return mixer != nullptr;
  }
  // Without this extension a lost card cannot be detected, so it counts as connected.
  if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE) {
    return true;
  }
  ALCint connected = 0;
  alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
  return connected != 0;
}

uint32_t Audio_Device::Voice_Limit() const { return mixer != nullptr ? Audio_Mixer::VOICE_LIMIT : 0; }

bool Audio_Device::Render(const std::span<int16_t> out) {
  if (!Is_Loopback() || out.size() % LOOPBACK_CHANNELS != 0) {
    return false;
  }
  // Rendered a piece at a time, so the float mix stays in the cache.
  constexpr size_t PIECE_FRAMES = 2048;
  std::array<float, PIECE_FRAMES * LOOPBACK_CHANNELS> mix;
  for (size_t done = 0; done < out.size();) {
    // Both sizes are even, so no piece splits a stereo frame: 5,000 samples go as 4,096 and then
    // 904.
    const size_t samples = std::min(mix.size(), out.size() - done);
    mixer->Render(std::span(mix.data(), samples));
    Pcm16_Of_Mix(std::span(mix.data(), samples), out.subspan(done, samples));
    done += samples;
  }
  return true;
}

void Audio_Device::Set_Listener(const float position[3], const float front[3], const float top[3]) {
  if (mixer != nullptr) {
    // The feed's thread reads the listener while it mixes, so the change has to happen under the
    // lock.
    const auto lock = mixer->Lock();
    mixer->Set_Listener(position, front, top);
  }
}

}  // namespace platform
