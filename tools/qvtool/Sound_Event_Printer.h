#pragma once

#include "sound/Sound_Voice_Observer.h"

#include <cstdint>
#include <set>
#include <string>

class Sound_Frame_Clock;
class Sound_Handle;

// The lines of `qvtool sound` as voices take and leave channels: a sample's
// layout the first time it plays, then "start" and "stop" with the time on
// the frame clock and the channel ("stream" for the stream slot).
class Sound_Event_Printer : public Sound_Voice_Observer {
 public:
  // Borrowed for the printer's life.
  explicit Sound_Event_Printer(const Sound_Frame_Clock &clock) : clock(clock) {}

  void Voice_Started(int32_t channel, bool stream, const Voice_Record &record) override;
  void Voice_Stopped(int32_t channel, bool stream, const Voice_Record &record) override;
  // The music player's track, on the channel "music".
  void Music_Started(const std::string &track) const;
  void Music_Stopped(const std::string &track) const;

 private:
  void Print_Sample(const Sound_Handle &handle);
  double Seconds() const;

  const Sound_Frame_Clock &clock;
  std::set<std::string> printedSamples;
};
