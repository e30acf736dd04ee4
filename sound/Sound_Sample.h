#pragma once

#include "sound/Sample_Format.h"

#include <cstdint>
#include <memory>
#include <string>

class Wave_Sample_Loader;

// One sound file's data record behind its handle. The PCM data is read only
// when the sound is about to play, and is shared by every use of the file;
// the use count decides when the data may be freed.
class Sound_Sample {
 public:
  Sound_Sample(std::string name, int32_t id);
  ~Sound_Sample();
  Sound_Sample(const Sound_Sample &) = delete;
  Sound_Sample &operator=(const Sound_Sample &) = delete;

  // Reads the file's PCM data; writes the duration in milliseconds. False
  // when the file is no longer there or is no valid WAV file: the sample then
  // keeps no data.
  bool Load(float &duration);
  // Gives one use back; true when that freed the data.
  bool Release_Data();

  const uint8_t *Data() const { return data; }
  uint32_t Size() const { return size; }
  const Sample_Format &Format() const { return format; }
  float Duration() const { return duration; }
  int32_t Id() const { return id; }
  int32_t Uses() const { return uses; }
  void Add_Use() { ++uses; }
  const std::string &Name() const { return name; }

 private:
  std::unique_ptr<Wave_Sample_Loader> loader;
  const uint8_t *data = nullptr;
  float duration = -1.0f;
  Sample_Format format;
  int32_t id = -1;
  uint32_t size = 0;
  std::string name;
  int32_t uses = 1;
  bool failureReported = false;
};
