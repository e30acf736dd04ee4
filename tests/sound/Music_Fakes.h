#pragma once

#include "sound/Music_Notices.h"
#include "sound/Music_Output.h"

#include <cstdint>
#include <vector>

// A music output that keeps what it is given; what it holds is heard only
// when the test says so.
class Recording_Music_Output : public Music_Output {
 public:
  bool Open(uint32_t rate, uint16_t channelCount) override {
    ++opened;
    samplesPerSecond = rate;
    channels = channelCount;
    queuedMs = 0;
    return true;
  }
  uint32_t Queued_Milliseconds() override { return queuedMs; }
  bool Queue(std::span<const int16_t> samples) override {
    queuedMs += static_cast<uint32_t>(samples.size() / channels * 1000 / samplesPerSecond);
    samplesQueued += samples.size();
    return true;
  }
  void Set_Volume(int32_t volume) override { volumes.push_back(volume); }
  void Close() override { ++closed; }
  // Everything queued has been heard.
  void Hear_All() { queuedMs = 0; }

  int opened = 0;
  int closed = 0;
  uint32_t samplesPerSecond = 1;
  uint16_t channels = 1;
  uint32_t queuedMs = 0;
  size_t samplesQueued = 0;
  std::vector<int32_t> volumes;
};

class Recording_Music_Notices : public Music_Notices {
 public:
  void Send(uint8_t notice) override { sent.push_back(notice); }
  std::vector<uint8_t> sent;
};
