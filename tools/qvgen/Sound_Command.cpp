/*
 * Implements the "sound" command: it reads a manifest with one sound to a line and writes a file
 * for each below the stage folder. Run_Sound passes each line through Sound_Parse_Line to
 * Make_Sound, which has Sound_Synth make the samples, levels them with Normalise and writes them
 * as MPEG audio for music or as WAV for the rest. A line that fails is reported and the others are
 * still made.
 */
#include "platform/Wav_File_Writer.h"
#include "tools/qvgen/Mp2_Encoder.h"
#include "tools/qvgen/Qvgen_Command.h"
#include "tools/qvgen/Sound_Synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Effects are mono at the rate the game's own samples use; music is what
// its tracks are, 44,100 Hz stereo.
constexpr uint32_t EFFECT_RATE = 22050;
constexpr uint32_t MUSIC_RATE = 44100;
// The loudest sample of each file, so that none clips in the mix.
constexpr float PEAK = 0.8f;

struct Sound_Line {
  std::string path;
  std::string recipe;
  std::vector<float> numbers;
};

// Reads a path in quotes, a recipe word and any count of numbers; whether the count suits the
// recipe is checked later. The '\0' given as the escape character keeps a backslash in the path as
// it is.
bool Sound_Parse_Line(const std::string &text, Sound_Line &line) {
  std::istringstream in(text);
  in >> std::quoted(line.path, '"', '\0') >> line.recipe;
  if (!in || line.path.empty() || line.recipe.empty()) {
    return false;
  }
  std::string word;
  while (in >> word) {
    float value = 0.0f;
    const auto [end, result] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result != std::errc() || end != word.data() + word.size()) {
      return false;
    }
    line.numbers.push_back(value);
  }
  return true;
}

// The synth's sums can pass 1, and the writers clamp, so without this step loud sounds would be
// flattened. Quiet ones are raised as well: a peak of 1.6 is halved, one of 0.2 is multiplied by
// 4. Stereo shares one factor, which keeps its balance, and pure silence is left alone to avoid a
// division by zero.
void Normalise(std::vector<float> &samples) {
  float peak = 0.0f;
  for (const float sample : samples) {
    peak = std::max(peak, std::fabs(sample));
  }
  if (peak > 0.0f) {
    for (float &sample : samples) {
      sample *= PEAK / peak;
    }
  }
}

bool Write_Wav(const std::string &path, const std::vector<float> &samples, std::string &error) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](const float value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  });
  platform::Wav_File_Writer writer;
  if (!writer.Open(path, 1, EFFECT_RATE) || !writer.Write(pcm) || !writer.Close()) {
    error = writer.Error().empty() ? "cannot write " + path : writer.Error();
    return false;
  }
  return true;
}

// "music SECONDS ROOT_HZ" makes an MPEG track; every other recipe a WAV
// effect. The line's number seeds what is random in it.
bool Make_Sound(const Sound_Line &line, const uint32_t seed, const std::filesystem::path &stage, std::string &error) {
  const std::filesystem::path path = stage / line.path;
  std::filesystem::create_directories(path.parent_path());
  if (line.recipe == "music") {
    if (line.numbers.size() != 2) {
      error = "music takes 2 numbers";
      return false;
    }
    // Here the seed is the manifest's line number, so moving the music line changes its detuning.
    // The effects below take any seed from their own numbers and do not depend on their place.
    std::vector<float> stereo = Sound_Synth(MUSIC_RATE).Music(line.numbers[0], line.numbers[1], seed);
    Normalise(stereo);
    return Write_Mp2_File(path.string(), stereo, error);
  }
  std::vector<float> samples;
  if (!Sound_Synth(EFFECT_RATE).Make(line.recipe, line.numbers, samples, error)) {
    return false;
  }
  Normalise(samples);
  return Write_Wav(path.string(), samples, error);
}

// Returns 2 for wrong usage, 1 when the manifest cannot be read or any line failed, and 0
// otherwise.
int Run_Sound(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: qvgen sound MANIFEST STAGE_DIR\n");
    return 2;
  }
  std::ifstream manifest(arguments[0]);
  if (!manifest) {
    std::fprintf(stderr, "qvgen sound: cannot read %s\n", arguments[0].c_str());
    return 1;
  }
  std::string text;
  uint32_t number = 0;
  int status = 0;
  while (std::getline(manifest, text)) {
    // Counted before blank and '#' lines are skipped, so that the number in a message matches the
    // one in an editor.
    ++number;
    if (text.empty() || text[0] == '#') {
      continue;
    }
    Sound_Line line;
    std::string error;
    if (!Sound_Parse_Line(text, line)) {
      error = "not \"PATH\" RECIPE NUMBERS...";
    } else if (Make_Sound(line, number, arguments[1], error)) {
      continue;
    }
    std::fprintf(stderr, "qvgen sound: %s:%u: %s\n", arguments[0].c_str(), number, error.c_str());
    status = 1;
  }
  return status;
}

const Qvgen_Command_Registration soundRegistration("sound", "sound MANIFEST STAGE_DIR", Run_Sound);

}  // namespace
