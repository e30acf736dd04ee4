#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Band-limited interpolation of a sound recorded at another rate than the
// mix: each output frame is a windowed-sinc filter over the TAPS input frames
// around its position, with the cut-off lowered below the output's Nyquist
// frequency when the sound is played faster than it was recorded, so neither
// images (upsampling) nor folded tones (downsampling) reach the mix. A linear
// or cubic interpolation would let a 10 kHz tone of a 22,050 Hz effect come
// back nearly as loud at 12 kHz.
class Audio_Resampler {
 public:
  static constexpr uint32_t TAPS = 16;
  // Input frames the filter reads before an output's position.
  static constexpr uint32_t HISTORY = TAPS / 2 - 1;
  // Positions and steps are in input frames, 32.32 fixed point.
  static constexpr uint32_t FRACTION_BITS = 32;

  // The input frames per output frame of a sound at inputRate mixed at
  // outputRate, in 32.32 fixed point.
  static uint64_t Step_Of(uint32_t inputRate, uint32_t outputRate);

  explicit Audio_Resampler(uint64_t step);

  uint64_t Step() const { return step; }
  // Input frames that outputs frames read from a position at fraction:
  // staged must hold that many, from HISTORY frames before the position.
  uint64_t Frames_Read(uint32_t fraction, uint32_t outputs) const;
  // Filters outputs frames of channels interleaved channels from staged into
  // out, starting fraction past staged's HISTORY-th frame.
  void Filter(const float *staged, uint16_t channels, uint32_t fraction, uint32_t outputs, float *out) const;

 private:
  static constexpr uint32_t PHASE_BITS = 9;
  static constexpr uint32_t PHASES = 1u << PHASE_BITS;

  uint64_t step;
  // PHASES rows of TAPS coefficients, row p for a position p / PHASES past
  // a whole input frame.
  std::vector<float> table;
};

}  // namespace platform
