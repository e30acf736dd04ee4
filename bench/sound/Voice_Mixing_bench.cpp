// A second of 32 sounds mixed by the loopback device, beside the plainest
// mix of the same samples: summing them into one stereo buffer. What the
// mixer adds (gains, panning, clamping in steps) should keep it within four
// times the sum.

#include "platform/Audio_Device.h"
#include "platform/Audio_Source.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t VOICES = 32;
constexpr uint32_t RATE = platform::Audio_Device::LOOPBACK_RATE;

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

void Reference_Sum_32_Voices_For_A_Second(benchmark::State &state) {
  const auto samples = Voice_Samples();
  std::vector<int32_t> sum(RATE);
  std::vector<int16_t> out(RATE * 2);
  for (auto _ : state) {
    std::fill(sum.begin(), sum.end(), 0);
    for (const auto &voice : samples) {
      for (uint32_t i = 0; i < RATE; ++i) {
        sum[i] += voice[i];
      }
    }
    for (uint32_t i = 0; i < RATE; ++i) {
      const auto value = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
      out[2 * i] = value;
      out[2 * i + 1] = value;
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(Reference_Sum_32_Voices_For_A_Second)->Unit(benchmark::kMillisecond);

}  // namespace
