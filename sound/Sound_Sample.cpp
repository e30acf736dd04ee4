#include "sound/Sound_Sample.h"

#include "sound/Wave_Sample_Loader.h"

#include <cstdio>
#include <utility>

namespace {

// Only plain PCM of 8 or 16 bits can be handed to a buffer as it is; other
// data would be heard as noise, so it is refused with one line.
bool Playable(const Wave_Format &format, const std::string &name, const bool report) {
  if (format.formatTag == Wave_Format::WAVE_FORMAT_PCM && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
      format.channels >= 1 && format.channels <= 2 && format.blockAlign != 0 && format.samplesPerSec != 0) {
    return true;
  }
  if (report) {
    std::fprintf(stderr, "sound: \"%s\" is not 8- or 16-bit PCM (format %u, %u bits, %u channels) and is not played\n",
               name.c_str(), unsigned{format.formatTag}, unsigned{format.bitsPerSample}, unsigned{format.channels});
  }
  return false;
}

}  // namespace

Sound_Sample::Sound_Sample(std::string name, const int32_t id) : id(id), name(std::move(name)) {}

Sound_Sample::~Sound_Sample() = default;

bool Sound_Sample::Load(float &durationOut) {
  loader.reset();
  data = nullptr;
  auto made = std::make_unique<Wave_Sample_Loader>(name);
  // A file that fails is asked for again at every play; it is told once.
  const bool report = !failureReported;
  if (!made->OK()) {
    if (report) {
      std::fprintf(stderr, "sound: \"%s\" is missing or no valid WAV file and is not played\n", name.c_str());
    }
    failureReported = true;
    return false;
  }
  const Wave_Format &read = made->Format();
  if (!Playable(read, name, report)) {
    failureReported = true;
    return false;
  }
  data = made->Data();
  size = made->Size();
  format.tag = read.formatTag;
  format.channels = read.channels;
  format.samplesPerSecond = read.samplesPerSec;
  format.blockAlign = read.blockAlign;
  // The file's own sample size: taking every file as 16-bit would play an
  // 8-bit one at double speed as noise.
  format.bitsPerSample = read.bitsPerSample;
  format.averageBytesPerSecond = uint32_t{format.blockAlign} * format.samplesPerSecond;
  double seconds = 0.0;
  if (format.averageBytesPerSecond > 0) {
    seconds = static_cast<double>(size) / static_cast<double>(format.averageBytesPerSecond);
  }
  duration = static_cast<float>(seconds * 1000.0);
  durationOut = duration;
  loader = std::move(made);
  uses = 1;
  return true;
}

bool Sound_Sample::Release_Data() {
  --uses;
  if (uses != 0) {
    return false;
  }
  loader.reset();
  data = nullptr;
  return true;
}
