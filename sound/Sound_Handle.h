#pragma once

#include "sound/Sample_Format.h"

#include <cstdint>
#include <string>

class Sound_Sample;

// One sound file as the rest of the program sees it, shared by everything
// that names the file. The cache owns it; everybody else keeps the pointer.
// The five placement values come from the last SOUND definition that named
// the file.
class Sound_Handle {
 public:
  // The sample is borrowed from the cache, which outlives the handle.
  Sound_Handle(std::string name, Sound_Sample *sample);
  virtual ~Sound_Handle();
  Sound_Handle(const Sound_Handle &) = delete;
  Sound_Handle &operator=(const Sound_Handle &) = delete;

  const std::string &Name() const { return name; }
  Sound_Sample *Sample() const { return sample; }
  bool Is_Loaded() const { return loaded; }
  void Set_Loaded(bool isLoaded) { loaded = isLoaded; }
  float Duration() const { return duration; }
  float &Duration_Out() { return duration; }
  uint32_t Priority() const { return priority; }

  // Of the sample; null, 0 and an empty format while it is not loaded.
  const uint8_t *Data() const;
  uint32_t Size() const;
  Sample_Format Format() const;

  float START_DIST = 0.0f;
  float MUTE_DIST = 100.0f;
  // The distance at which a 3D sound starts to fade.
  float GRADIENT_START_DIST = 50.0f;
  float VELOCITY = 0.0f;
  int32_t ROLLOFF = -1;

 private:
  Sound_Sample *sample;
  float duration = 0.0f;
  std::string name;
  bool loaded = false;
  uint32_t priority = 0;
};
