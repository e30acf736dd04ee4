/*
 * Sums the voices into separate left and right blocks and interleaves them, while a process-wide
 * pointer lets sources find the mixer in use. Render takes the mutex itself, so a thread that
 * already holds Lock must not call it. The voice, resampler and listener methods take no lock and
 * rely on the caller's.
 */
#include "platform/Audio_Mixer.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace platform {

namespace {

std::atomic<Audio_Mixer *> currentMixer{nullptr};
std::atomic<uint64_t> mixersMade{0};

}  // namespace

Audio_Mixer::Audio_Mixer(const uint32_t rate) : rate(rate), serial(++mixersMade) {}

Audio_Mixer *Audio_Mixer::Current() { return currentMixer.load(); }

void Audio_Mixer::Make_Current(Audio_Mixer *const mixer) { currentMixer.store(mixer); }

Audio_Voice *Audio_Mixer::Add_Voice() {
  if (voices.size() >= VOICE_LIMIT) {
    return nullptr;
  }
  // The vector holds pointers, so a voice keeps its address when the vector grows or another voice
  // is removed.
  return voices.emplace_back(std::make_unique<Audio_Voice>()).get();
}

void Audio_Mixer::Remove_Voice(const Audio_Voice *const voice) {
  std::erase_if(voices, [voice](const std::unique_ptr<Audio_Voice> &held) { return held.get() == voice; });
}

std::shared_ptr<const Audio_Resampler> Audio_Mixer::Resampler_For(const uint32_t sampleRate) {
  if (sampleRate == rate) {
    return nullptr;
  }
  // A new rate inserts a null entry, which is filled through this reference; the filter then stays
  // cached for the mixer's life.
  std::shared_ptr<const Audio_Resampler> &found = resamplers[sampleRate];
  if (found == nullptr) {
    found = std::make_shared<const Audio_Resampler>(Audio_Resampler::Step_Of(sampleRate, rate));
  }
  return found;
}

void Audio_Mixer::Set_Listener(const float position[3], const float front[3], const float top[3]) {
  listener.Set(position, front, top);
}

void Audio_Mixer::Render(const std::span<float> out) {
  std::array<float, BLOCK_FRAMES> left;
  std::array<float, BLOCK_FRAMES> right;
  const size_t frames = out.size() / CHANNELS;
  for (size_t done = 0; done < frames;) {
    const auto count = static_cast<uint32_t>(std::min<size_t>(BLOCK_FRAMES, frames - done));
    std::fill_n(left.begin(), count, 0.0f);
    std::fill_n(right.begin(), count, 0.0f);
    {
      // Released after each block, so other threads can change voices between blocks: 1,200 frames
      // take it three times, for 512, 512 and 176.
      const std::lock_guard<std::mutex> lock(mutex);
      for (const std::unique_ptr<Audio_Voice> &voice : voices) {
        voice->Mix(left.data(), right.data(), count, listener);
      }
    }
    float *const frame = out.data() + done * CHANNELS;
    for (uint32_t i = 0; i < count; ++i) {
      frame[2 * i] = left[i];
      frame[2 * i + 1] = right[i];
    }
    done += count;
  }
}

}  // namespace platform
