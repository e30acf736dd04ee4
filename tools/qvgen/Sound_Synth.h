#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The demo's sounds, made from tones and noise with fixed seeds, so that
// every build makes the same samples. A recipe is a word and its numbers;
// the result is mono, in [-1, 1], at the rate asked.
class Sound_Synth {
 public:
  explicit Sound_Synth(uint32_t sampleRate) : rate(sampleRate) {}

  // False with the reason in error for an unknown word or a wrong count of
  // numbers.
  bool Make(const std::string &recipe, const std::vector<float> &numbers, std::vector<float> &samples,
            std::string &error) const;

  // A loop of chords over the root note, for music: stereo, interleaved.
  std::vector<float> Music(float seconds, float rootHz, uint32_t seed) const;

 private:
  std::vector<float> Tone(float seconds, float hz) const;
  std::vector<float> Chirp(float seconds, float fromHz, float toHz) const;
  std::vector<float> Noise(float seconds, float brightness, uint32_t seed) const;
  std::vector<float> Fanfare(float seconds, const std::vector<float> &notes) const;
  std::vector<float> Birds(float seconds, uint32_t seed) const;
  std::vector<float> Voice(float seconds, float pitchHz, uint32_t seed) const;

  uint32_t rate;
};
