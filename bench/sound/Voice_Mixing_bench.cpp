// A second of 32 sounds mixed by the loopback device, beside the plainest
// mix that does the same work: each voice's samples scaled by its own volume
// and pan into a float stereo sum, which is then clamped to 16 bits. A mixer
// cannot simply add the samples (every voice has its own volume and place),
// so the reference applies the gains too, in float as the mixer does. The
// voices are at the mix rate, so neither side resamples. What the mixer adds
// beyond that (working in blocks, the gains worked out again for each block,
// the locks that let the game change voices while it mixes) should keep it
// within four times the reference.

#include "platform/Audio_Device.h"
#include "platform/Audio_Format.h"
#include "platform/Audio_Source.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace voice_mixing_bench {

namespace {

constexpr int32_t VOICES = 32;
constexpr uint32_t RATE = platform::Audio_Device::LOOPBACK_RATE;

// Each voice's volume in hundredths of a decibel: a spread of the levels
// the game's sounds are heard at, from full to -12 dB.
int32_t Voice_Volume(const int32_t voice) { return -1200 * voice / (VOICES - 1); }

// A second of a tone of its own for each voice, 16-bit mono at the mix rate.
std::vector<std::vector<int16_t>> Voice_Samples() {
  std::vector<std::vector<int16_t>> voices(VOICES, std::vector<int16_t>(RATE));
  for (int32_t v = 0; v < VOICES; ++v) {
    for (uint32_t i = 0; i < RATE; ++i) {
      voices[v][i] = static_cast<int16_t>(1000.0 * std::sin(2.0 * M_PI * (200.0 + 20.0 * v) * i / RATE));
    }
  }
  return voices;
}

void Mix_32_Voices_For_A_Second(benchmark::State &state) {
  platform::Audio_Device device;
  if (!device.Open_Loopback()) {
    state.SkipWithError("the loopback device does not open");
    return;
  }
  const auto samples = Voice_Samples();
  std::vector<std::unique_ptr<platform::Audio_Source>> sources;
  for (const auto &voice : samples) {
    auto source = std::make_unique<platform::Audio_Source>();
    const auto *bytes = reinterpret_cast<const uint8_t *>(voice.data());
    if (!source->Create(platform::Audio_Format{1, RATE, 16}, std::span(bytes, voice.size() * 2))) {
      state.SkipWithError("a source is refused");
      return;
    }
    source->Set_Volume(Voice_Volume(static_cast<int32_t>(sources.size())));
    source->Play(true);
    sources.push_back(std::move(source));
  }
  std::vector<int16_t> out(RATE * 2);
  for (auto _ : state) {
    device.Render(out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Mix_32_Voices_For_A_Second)->Unit(benchmark::kMillisecond);

void Reference_Mix_32_Voices_For_A_Second(benchmark::State &state) {
  const auto samples = Voice_Samples();
  // The voices are flat, so each is heard in the middle: an equal-power pan
  // puts the same share in both channels.
  const float middle = std::sqrt(0.5f);
  std::vector<float> leftGains;
  std::vector<float> rightGains;
  for (int32_t v = 0; v < VOICES; ++v) {
    const float gain = platform::Gain_Of_Volume(Voice_Volume(v)) / 32768.0f;
    leftGains.push_back(gain * middle);
    rightGains.push_back(gain * middle);
  }
  std::vector<float> left(RATE);
  std::vector<float> right(RATE);
  std::vector<int16_t> out(RATE * 2);
  for (auto _ : state) {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    for (int32_t v = 0; v < VOICES; ++v) {
      const auto &voice = samples[v];
      const float leftGain = leftGains[v];
      const float rightGain = rightGains[v];
      for (uint32_t i = 0; i < RATE; ++i) {
        const float sample = voice[i];
        left[i] += sample * leftGain;
        right[i] += sample * rightGain;
      }
    }
    for (uint32_t i = 0; i < RATE; ++i) {
      out[2 * i] = static_cast<int16_t>(std::clamp(left[i] * 32768.0f, -32768.0f, 32767.0f));
      out[2 * i + 1] = static_cast<int16_t>(std::clamp(right[i] * 32768.0f, -32768.0f, 32767.0f));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Reference_Mix_32_Voices_For_A_Second)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace voice_mixing_bench
