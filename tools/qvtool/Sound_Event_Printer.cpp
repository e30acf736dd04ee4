/*
 * Turns voice and music events into text lines, sent to the sink if one is set and otherwise to
 * standard output. Voice callbacks and the music calls meet in Event, which stamps the line with
 * the frame clock's time. A sample's format is printed once, ahead of its first start.
 */
#include "tools/qvtool/Sound_Event_Printer.h"

#include "platform/Audio_Format.h"
#include "sound/Pcm_Layout.h"
#include "sound/Sound_Frame_Clock.h"
#include "sound/Sound_Handle.h"
#include "sound/Voice_Record.h"

#include <cmath>
#include <cstdio>

namespace {

const std::string &Sound_Event_Name_Of(const Voice_Record &record) {
  // Static because the function returns a reference; a temporary empty string would be gone before
  // the caller read it.
  static const std::string none;
  return record.handle != nullptr ? record.handle->Name() : none;
}

std::string Channel_Text(const int32_t channel, const bool stream) { return stream ? "stream" : std::to_string(channel); }

}  // namespace

void Sound_Event_Printer::Line(const std::string &line) const {
  if (sink) {
    sink(line);
  } else {
    std::printf("%s\n", line.c_str());
  }
}

void Sound_Event_Printer::Event(const char *const what, const std::string &channel, const std::string &name) const {
  char seconds[32];
  // Milliseconds become seconds with two decimals: 1500 ms on channel 2 gives start 1.50 2 "name".
  std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(clock.Elapsed_Ms()) / 1000.0);
  Line(std::string(what) + " " + seconds + " " + channel + " \"" + name + "\"");
}

void Sound_Event_Printer::Print_Sample(const Sound_Handle &handle) {
  // Keyed by name, so a second handle with the same name prints no second line.
  if (!printedSamples.insert(handle.Name()).second) {
    return;
  }
  const Sample_Format format = handle.Format();
  platform::Audio_Format layout;
  Pcm_Layout_Of(format.tag, format.channels, format.samplesPerSecond, format.blockAlign, layout);
  Line("sample \"" + handle.Name() + "\" " + std::to_string(format.channels) + " " +
       std::to_string(format.samplesPerSecond) + " " + std::to_string(layout.bitsPerSample) + " " +
       std::to_string(std::lround(handle.Duration())));
}

void Sound_Event_Printer::Voice_Started(const int32_t channel, const bool stream, const Voice_Record &record) {
  // Streams get no sample line, and a record without a handle prints an empty name.
  if (!stream && record.handle != nullptr) {
    Print_Sample(*record.handle);
  }
  Event("start", Channel_Text(channel, stream), Sound_Event_Name_Of(record));
}

void Sound_Event_Printer::Voice_Stopped(const int32_t channel, const bool stream, const Voice_Record &record) {
  Event("stop", Channel_Text(channel, stream), Sound_Event_Name_Of(record));
}

void Sound_Event_Printer::Music_Started(const std::string &track) const { Event("start", "music", track); }

void Sound_Event_Printer::Music_Stopped(const std::string &track) const { Event("stop", "music", track); }
