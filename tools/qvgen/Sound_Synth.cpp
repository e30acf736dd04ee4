/*
 * Computes every sound sample by sample from sines, filtered noise and pulse trains. Make picks a
 * generator by the recipe's word and checks the count of its numbers, while Music is called
 * directly and gives interleaved stereo. The generators size their buffer with Count, and most
 * shape their level with Envelope. Random choices come from a generator seeded in each call, so
 * the order of the draws is part of the result: adding or moving one changes the sound a seed
 * gives.
 */
#include "tools/qvgen/Sound_Synth.h"

#include "core/Lcg_Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float SYNTH_TWO_PI = 2.0f * std::numbers::pi_v<float>;

// A quick rise, then a fall that has all but died away at the end.
float Envelope(const float t, const float attack, const float length) {
  if (t < attack) {
    return t / attack;
  }
  return std::exp(-5.0f * (t - attack) / std::max(length - attack, 1e-3f));
}

// Twelve steps double the frequency: from 220 Hz, 12 gives 440 and -12 gives 110.
float Semitones(const float hz, const int32_t steps) { return hz * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

// Drops the fraction of a sample, and makes an empty sound of a negative length.
size_t Count(const float seconds, const uint32_t rate) {
  return static_cast<size_t>(std::max(seconds, 0.0f) * static_cast<float>(rate));
}

// A two-pole resonator: rings at its frequency with the given bandwidth.
class Resonator {
 public:
  // r is the radius of the poles: the wider the band, the smaller r and the faster the ringing
  // dies. For 90 Hz at a rate of 22050 it is about 0.987. A positive bandwidth keeps it below 1,
  // without which the output would grow.
  Resonator(const float hz, const float bandwidth, const uint32_t rate) {
    const float r = std::exp(-std::numbers::pi_v<float> * bandwidth / static_cast<float>(rate));
    gain = 1.0f - r;
    b1 = 2.0f * r * std::cos(SYNTH_TWO_PI * hz / static_cast<float>(rate));
    b2 = -r * r;
  }
  float Next(const float x) {
    const float y = gain * x + b1 * y1 + b2 * y2;
    // y2 has to take the old y1 before y1 is overwritten.
    y2 = y1;
    y1 = y;
    return y;
  }

 private:
  float gain = 0.0f;
  float b1 = 0.0f;
  float b2 = 0.0f;
  float y1 = 0.0f;
  float y2 = 0.0f;
};

}  // namespace

bool Sound_Synth::Make(const std::string &recipe, const std::vector<float> &numbers, std::vector<float> &samples,
                       std::string &error) const {
  // Sets the error on a wrong count, as in "tone takes 2 numbers, not 3". The chain below then
  // falls through to its last branch, which keeps that text and speaks of an unknown recipe only
  // if error is still empty; callers therefore pass it in empty.
  const auto needs = [&](const size_t count) {
    if (numbers.size() != count) {
      error = recipe + " takes " + std::to_string(count) + " numbers, not " + std::to_string(numbers.size());
      return false;
    }
    return true;
  };
  if (recipe == "tone" && needs(2)) {
    samples = Tone(numbers[0], numbers[1]);
  } else if (recipe == "chirp" && needs(3)) {
    samples = Chirp(numbers[0], numbers[1], numbers[2]);
  } else if (recipe == "noise" && needs(3)) {
    // The seed comes as a float like the other numbers and loses its fraction: 7.9 gives 7.
    samples = Noise(numbers[0], numbers[1], static_cast<uint32_t>(numbers[2]));
  } else if (recipe == "fanfare" && numbers.size() >= 2) {
    samples = Fanfare(numbers[0], std::vector<float>(numbers.begin() + 1, numbers.end()));
  } else if (recipe == "birds" && needs(2)) {
    samples = Birds(numbers[0], static_cast<uint32_t>(numbers[1]));
  } else if (recipe == "voice" && needs(3)) {
    samples = Voice(numbers[0], numbers[1], static_cast<uint32_t>(numbers[2]));
  } else {
    if (error.empty()) {
      error = "unknown recipe " + recipe;
    }
    return false;
  }
  return true;
}

std::vector<float> Sound_Synth::Tone(const float seconds, const float hz) const {
  std::vector<float> out(Count(seconds, rate));
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    out[i] = Envelope(t, 0.005f, seconds) *
             (std::sin(SYNTH_TWO_PI * hz * t) + 0.3f * std::sin(SYNTH_TWO_PI * 2.0f * hz * t));
  }
  return out;
}

std::vector<float> Sound_Synth::Chirp(const float seconds, const float fromHz, const float toHz) const {
  std::vector<float> out(Count(seconds, rate));
  float phase = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float hz = fromHz + (toHz - fromHz) * t / seconds;
    // The phase is summed step by step because the pitch moves. Taking sin(2 pi hz t) with the
    // changing hz would sweep twice as far: 1000 to 2000 Hz would end at 3000. Wrapping at a full
    // turn keeps the float precise and leaves the third harmonic unbroken.
    phase = std::fmod(phase + SYNTH_TWO_PI * hz / static_cast<float>(rate), SYNTH_TWO_PI);
    out[i] = Envelope(t, 0.01f, seconds) * (std::sin(phase) + 0.25f * std::sin(3.0f * phase));
  }
  return out;
}

// Brightness in (0, 1]: how much of the high end the low-pass keeps.
std::vector<float> Sound_Synth::Noise(const float seconds, const float brightness, const uint32_t seed) const {
  std::vector<float> out(Count(seconds, rate));
  Lcg_Random random(seed);
  float smoothed = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // Moves smoothed towards a new random value by the share brightness. At 1 it is the raw noise,
    // at 0.1 it goes a tenth of the way and the fast changes are lost.
    smoothed += brightness * (random.Next_Float() * 2.0f - 1.0f - smoothed);
    out[i] = Envelope(t, 0.003f, seconds) * smoothed;
  }
  return out;
}

// Notes of equal length, each a brass-like stack of harmonics.
std::vector<float> Sound_Synth::Fanfare(const float seconds, const std::vector<float> &notes) const {
  std::vector<float> out(Count(seconds, rate));
  const float noteLength = seconds / static_cast<float>(notes.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // With four notes in 2 seconds each lasts 0.5, so t = 1.2 falls in note 2 at local 0.2. The
    // limit guards against rounding that would give an index past the last note; notes must not be
    // empty, which Make ensures.
    const size_t note = std::min(static_cast<size_t>(t / noteLength), notes.size() - 1);
    const float local = t - static_cast<float>(note) * noteLength;
    float value = 0.0f;
    for (int32_t harmonic = 1; harmonic <= 6; ++harmonic) {
      value += std::sin(SYNTH_TWO_PI * notes[note] * static_cast<float>(harmonic) * t) / static_cast<float>(harmonic);
    }
    // The envelope is 1.6 times as long as the note, so a note still sounds, at about 5 percent,
    // when the next one takes over from zero.
    out[i] = 0.6f * Envelope(local, 0.03f, noteLength * 1.6f) * value;
  }
  return out;
}

// Short high chirps with random gaps, for the ambience of trees.
std::vector<float> Sound_Synth::Birds(const float seconds, const uint32_t seed) const {
  std::vector<float> out(Count(seconds, rate));
  Lcg_Random random(seed);
  size_t start = Count(0.1f, rate);
  while (start < out.size()) {
    const float length = 0.06f + 0.08f * random.Next_Float();
    const float fromHz = 2500.0f + 1500.0f * random.Next_Float();
    // The chirp ends at 0.7 to 1.3 times its first pitch, so some calls fall and some rise.
    const std::vector<float> chirp = Chirp(length, fromHz, fromHz * (0.7f + 0.6f * random.Next_Float()));
    for (size_t i = 0; i < chirp.size() && start + i < out.size(); ++i) {
      out[start + i] += 0.7f * chirp[i];
    }
    // The gap of at least 0.05 seconds after each chirp also keeps the loop moving forward.
    start += chirp.size() + Count(0.05f + 0.4f * random.Next_Float(), rate);
  }
  return out;
}

// Syllables of a pulse train through two vowel formants: speech-like babble
// in place of spoken words.
std::vector<float> Sound_Synth::Voice(const float seconds, const float pitchHz, const uint32_t seed) const {
  // The two resonator frequencies, in Hz, of each vowel.
  static constexpr float VOWELS[][2] = {{730, 1090}, {270, 2290}, {300, 870}, {530, 1840}, {570, 840}};
  std::vector<float> out(Count(seconds, rate));
  Lcg_Random random(seed);
  size_t start = 0;
  while (start < out.size()) {
    const float length = 0.14f + 0.14f * random.Next_Float();
    // A draw of 0.5 picks row 2. The remainder keeps the index in the table even for a draw of
    // exactly 1.
    const float *const vowel = VOWELS[static_cast<size_t>(random.Next_Float() * 5.0f) % 5];
    // Made anew for each syllable, so that no ringing of the last vowel runs into this one.
    Resonator first(vowel[0], 90.0f, rate);
    Resonator second(vowel[1], 120.0f, rate);
    const float pitch = pitchHz * (0.9f + 0.25f * random.Next_Float());
    const size_t count = Count(length, rate);
    float phase = 0.0f;
    for (size_t i = 0; i < count && start + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      // Here phase counts whole cycles, not radians. The pitch sinks by a fifth over the syllable,
      // from 100 Hz to 80 for example.
      phase += pitch * (1.0f - 0.2f * t / length) / static_cast<float>(rate);
      phase -= std::floor(phase);
      const float pulse = 1.0f - 2.0f * phase;
      // Half a sine, zero at both ends of the syllable, so that it starts and stops without a
      // click.
      const float shaped = std::sin(std::numbers::pi_v<float> * t / length);
      out[start + i] = 6.0f * shaped * (first.Next(pulse) + 0.6f * second.Next(pulse));
    }
    // About one gap in four is long, like a pause between words.
    start += count + Count(random.Next_Float() < 0.25f ? 0.25f : 0.03f, rate);
  }
  return out;
}

// Four chords of two seconds over the root (I, vi, IV, V) as a soft pad, a
// bass and a plucked arpeggio that moves between the two sides.
std::vector<float> Sound_Synth::Music(const float seconds, const float rootHz, const uint32_t seed) const {
  // Semitones above the root; the row of four chords repeats every 8 seconds.
  static constexpr int32_t CHORDS[][3] = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};
  constexpr float CHORD_SECONDS = 2.0f;
  constexpr float STEP_SECONDS = 0.25f;
  const size_t frames = Count(seconds, rate);
  std::vector<float> out(frames * 2);
  Lcg_Random random(seed);
  // Raises the pad on the right by up to 0.2 percent, so the two sides drift slowly against each
  // other and sound wide.
  const float detune = 1.0f + 0.002f * random.Next_Float();
  for (size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const size_t chordIndex = static_cast<size_t>(t / CHORD_SECONDS) % 4;
    const int32_t *const chord = CHORDS[chordIndex];
    const float inChord = std::fmod(t, CHORD_SECONDS);
    // Rises over the first 0.3 seconds of a chord and falls to zero over its last 0.2, which hides
    // the jump in pitch between chords.
    const float swell = std::min(1.0f, inChord / 0.3f) * std::min(1.0f, (CHORD_SECONDS - inChord) / 0.2f);
    float left = 0.0f;
    float right = 0.0f;
    for (int32_t note = 0; note < 3; ++note) {
      const float hz = Semitones(rootHz, chord[note]);
      left += 0.12f * swell * std::sin(SYNTH_TWO_PI * hz * t);
      right += 0.12f * swell * std::sin(SYNTH_TWO_PI * hz * detune * t);
    }
    const float bass = 0.25f * swell * std::sin(SYNTH_TWO_PI * Semitones(rootHz, chord[0] - 12) * t);
    const size_t step = static_cast<size_t>(t / STEP_SECONDS);
    const float inStep = std::fmod(t, STEP_SECONDS);
    // At t = 3.1 the chord is row 1 and the step is 12, so the pluck takes note 0: 9 + 12 = 21
    // semitones above the root. Steps are counted from the start of the piece, so a chord need not
    // begin on its first note.
    const float pluckHz = Semitones(rootHz, chord[step % 3] + 12);
    const float pluck = 0.22f * Envelope(inStep, 0.004f, STEP_SECONDS) *
                        (std::sin(SYNTH_TWO_PI * pluckHz * t) + 0.2f * std::sin(SYNTH_TWO_PI * 2.0f * pluckHz * t));
    const float pan = step % 2 == 0 ? 0.7f : 0.3f;
    // Stays at 1 until the last second, then sinks towards zero.
    const float fade = std::min(1.0f, (seconds - t) / 1.0f);
    // At the loudest a side adds up to about 0.8: 0.36 of pad, 0.25 of bass and 0.185 of pluck.
    out[2 * i] = fade * (left + bass + pluck * pan);
    out[2 * i + 1] = fade * (right + bass + pluck * (1.0f - pan));
  }
  return out;
}
