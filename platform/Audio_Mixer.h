#pragma once

#include "platform/Audio_Listener.h"
#include "platform/Audio_Resampler.h"
#include "platform/Audio_Voice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

// Our own mix of every sound: voices added in float, a block at a time, with
// their volume, distance and pan, into a stereo mix at one rate. The open
// Audio_Device owns it and makes it current for the process; sources and
// streams find it there. The mix may be rendered on another thread than the
// one changing the voices: both hold the lock.
class Audio_Mixer {
 public:
  // How many voices play at once.
  static constexpr uint32_t VOICE_LIMIT = 256;
  static constexpr uint16_t CHANNELS = 2;

  explicit Audio_Mixer(uint32_t rate);
  Audio_Mixer(const Audio_Mixer &) = delete;
  Audio_Mixer &operator=(const Audio_Mixer &) = delete;

  // The open device's mixer; null while no device is open.
  static Audio_Mixer *Current();
  // For Audio_Device: the mixer it opened, or null as it closes.
  static void Make_Current(Audio_Mixer *mixer);

  // Tells this mixer from one made before it at the same address: a voice
  // kept past its device's close belongs to no mixer.
  uint64_t Serial() const { return serial; }
  uint32_t Rate() const { return rate; }
  // Held for every call on a voice and on the calls below.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex); }

  // A new voice, owned by the mixer; null past VOICE_LIMIT.
  Audio_Voice *Add_Voice();
  void Remove_Voice(const Audio_Voice *voice);
  // The filter that brings a sound at sampleRate to the mix rate, shared by
  // every voice of that rate; null at the mix rate itself.
  std::shared_ptr<const Audio_Resampler> Resampler_For(uint32_t sampleRate);
  void Set_Listener(const float position[3], const float front[3], const float top[3]);

  // Mixes out.size() / 2 frames into out, interleaved left and right, full
  // scale at 1.0; takes the lock itself, a block at a time.
  void Render(std::span<float> out);

 private:
  static constexpr uint32_t BLOCK_FRAMES = 512;

  const uint32_t rate;
  const uint64_t serial;
  std::mutex mutex;
  std::vector<std::unique_ptr<Audio_Voice>> voices;
  std::map<uint32_t, std::shared_ptr<const Audio_Resampler>> resamplers;
  Audio_Listener listener;
};

}  // namespace platform
