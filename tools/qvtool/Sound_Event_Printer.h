#pragma once

#include "sound/Sound_Voice_Observer.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

class Sound_Frame_Clock;
class Sound_Handle;

// The lines of `qvtool sound` as voices take and leave channels: a sample's
// layout the first time it plays, then "start" and "stop" with the time on
// the frame clock and the channel ("stream" for the stream slot).
class Sound_Event_Printer : public Sound_Voice_Observer {
 public:
  // Takes each line, without its end of line.
  using Line_Sink = std::function<void(const std::string &line)>;

  // The clock is borrowed for the printer's life. Lines go to the sink, or
  // to standard output when there is none.
  explicit Sound_Event_Printer(const Sound_Frame_Clock &clock, Line_Sink sink = nullptr)
      : clock(clock), sink(std::move(sink)) {}

  void Voice_Started(int32_t channel, bool stream, const Voice_Record &record) override;
  void Voice_Stopped(int32_t channel, bool stream, const Voice_Record &record) override;
  // The music player's track, on the channel "music".
  void Music_Started(const std::string &track) const;
  void Music_Stopped(const std::string &track) const;

 private:
  void Print_Sample(const Sound_Handle &handle);
  void Event(const char *what, const std::string &channel, const std::string &name) const;
  void Line(const std::string &line) const;

  const Sound_Frame_Clock &clock;
  Line_Sink sink;
  std::set<std::string> printedSamples;
};
