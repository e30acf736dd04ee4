#include "platform/Audio_Resampler.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The filter's pass band ends this far below the lower of the two Nyquist
// frequencies, leaving the window's transition band room to fall before it.
constexpr double RESAMPLER_PASS_BAND = 0.9;
// The Kaiser window's shape: about 60 dB of rejection past the transition.
constexpr double RESAMPLER_KAISER_BETA = 6.0;

// The modified Bessel function of order 0, by its power series.
double Bessel_I0(const double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 30; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

double Sinc(const double x) { return x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); }

}  // namespace

uint64_t Audio_Resampler::Step_Of(const uint32_t inputRate, const uint32_t outputRate) {
  return (static_cast<uint64_t>(inputRate) << FRACTION_BITS) / outputRate;
}

Audio_Resampler::Audio_Resampler(const uint64_t step) : step(step), table(static_cast<size_t>(PHASES) * TAPS) {
  const double speed = static_cast<double>(step) / static_cast<double>(uint64_t{1} << FRACTION_BITS);
  const double cutoff = RESAMPLER_PASS_BAND * std::min(1.0, 1.0 / speed);
  const double halfWidth = TAPS / 2.0;
  const double windowScale = 1.0 / Bessel_I0(RESAMPLER_KAISER_BETA);
  for (uint32_t phase = 0; phase < PHASES; ++phase) {
    float *const row = &table[static_cast<size_t>(phase) * TAPS];
    double sum = 0.0;
    for (uint32_t tap = 0; tap < TAPS; ++tap) {
      // The tap's input frame, in frames from the output's position.
      const double x = static_cast<double>(tap) - HISTORY - static_cast<double>(phase) / PHASES;
      const double r = x / halfWidth;
      const double window = std::abs(r) >= 1.0 ? 0.0 : Bessel_I0(RESAMPLER_KAISER_BETA * std::sqrt(1.0 - r * r)) * windowScale;
      const double value = cutoff * Sinc(cutoff * x) * window;
      row[tap] = static_cast<float>(value);
      sum += value;
    }
    // Each row passes a constant unchanged: no ripple at the rate of the
    // phases.
    for (uint32_t tap = 0; tap < TAPS; ++tap) {
      row[tap] = static_cast<float>(row[tap] / sum);
    }
  }
}

uint64_t Audio_Resampler::Frames_Read(const uint32_t fraction, const uint32_t outputs) const {
  if (outputs == 0) {
    return 0;
  }
  return ((fraction + (outputs - 1) * step) >> FRACTION_BITS) + TAPS;
}

void Audio_Resampler::Filter(const float *const staged, const uint16_t channels, const uint32_t fraction,
                             const uint32_t outputs, float *const out) const {
  uint64_t position = fraction;
  for (uint32_t i = 0; i < outputs; ++i, position += step) {
    const float *const row = &table[(position >> (FRACTION_BITS - PHASE_BITS) & (PHASES - 1)) * TAPS];
    const float *const frames = staged + (position >> FRACTION_BITS) * channels;
    for (uint16_t channel = 0; channel < channels; ++channel) {
      float sum = 0.0f;
      for (uint32_t tap = 0; tap < TAPS; ++tap) {
        sum += frames[tap * channels + channel] * row[tap];
      }
      out[i * channels + channel] = sum;
    }
  }
}

}  // namespace platform
