#include "tools/qvtool/Sound_Event_Printer.h"

#include "platform/Audio_Format.h"
#include "sound/Pcm_Layout.h"
#include "sound/Sound_Frame_Clock.h"
#include "sound/Sound_Handle.h"
#include "sound/Voice_Record.h"

#include <cmath>
#include <cstdio>

namespace {

const std::string &Name_Of(const Voice_Record &record) {
  static const std::string none;
  return record.handle != nullptr ? record.handle->Name() : none;
}

std::string Channel_Text(const int32_t channel, const bool stream) { return stream ? "stream" : std::to_string(channel); }

}  // namespace

double Sound_Event_Printer::Seconds() const { return static_cast<double>(clock.Elapsed_Ms()) / 1000.0; }

void Sound_Event_Printer::Print_Sample(const Sound_Handle &handle) {
  if (!printedSamples.insert(handle.Name()).second) {
    return;
  }
  const Sample_Format format = handle.Format();
  platform::Audio_Format layout;
  Pcm_Layout_Of(format.tag, format.channels, format.samplesPerSecond, format.blockAlign, layout);
  std::printf("sample \"%s\" %u %u %u %ld\n", handle.Name().c_str(), format.channels, format.samplesPerSecond,
              layout.bitsPerSample, std::lround(handle.Duration()));
}

void Sound_Event_Printer::Voice_Started(const int32_t channel, const bool stream, const Voice_Record &record) {
  if (!stream && record.handle != nullptr) {
    Print_Sample(*record.handle);
  }
  std::printf("start %.2f %s \"%s\"\n", Seconds(), Channel_Text(channel, stream).c_str(), Name_Of(record).c_str());
}

void Sound_Event_Printer::Voice_Stopped(const int32_t channel, const bool stream, const Voice_Record &record) {
  std::printf("stop %.2f %s \"%s\"\n", Seconds(), Channel_Text(channel, stream).c_str(), Name_Of(record).c_str());
}

void Sound_Event_Printer::Music_Started(const std::string &track) const {
  std::printf("start %.2f music \"%s\"\n", Seconds(), track.c_str());
}

void Sound_Event_Printer::Music_Stopped(const std::string &track) const {
  std::printf("stop %.2f music \"%s\"\n", Seconds(), track.c_str());
}
