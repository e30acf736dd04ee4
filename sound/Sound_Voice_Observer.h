#pragma once

#include <cstdint>

class Voice_Record;

// Told when a sound takes a channel and when it leaves it (finished,
// stopped, displaced or released); the stream slot reports as stream.
class Sound_Voice_Observer {
 public:
  virtual ~Sound_Voice_Observer() = default;
  virtual void Voice_Started(int32_t channel, bool stream, const Voice_Record &record) = 0;
  virtual void Voice_Stopped(int32_t channel, bool stream, const Voice_Record &record) = 0;
};
