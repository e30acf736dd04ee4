#pragma once

#include "platform/Audio_Source.h"
#include "sound/Base_Sound_Buffer.h"

#include <functional>

class Sample_Buffer_Cache;

// A voice of the mixer playing a sample held whole in the mixer, shared
// with every other voice of that sample. Whether a one-shot sound is over
// comes from the mixer or, should the mixer never say, from a stopwatch that
// runs past the sample's duration. Released, it keeps its voice and can be
// filled again with another sample.
class Sound_Buffer : public Base_Sound_Buffer {
 public:
  // nowMs: the stopwatch's clock in milliseconds. samples: where the
  // samples are shared, borrowed; it outlives the buffer's fills.
  Sound_Buffer(std::function<double()> nowMs, Sample_Buffer_Cache &samples);
  ~Sound_Buffer() override;

  bool Create2D(const Sound_Handle &handle, platform::Audio_Device &device, int32_t volume) override;
  bool Create_3D(const Sound_Handle &handle, platform::Audio_Device &device, const Vec3<float> *position,
                 int32_t volume) override;
  bool Play(bool looped) override;
  bool Stop_If_Playing() override;
  void Release_Buffer() override;
  bool Mute() override;
  bool Set_Volume(int32_t volume) override;
  bool Is_Finished() override;
  const Vec3<float> *Get_Position() const override { return position; }
  void Apply_Position() override;

 private:
  bool Fill(const Sound_Handle &handle);

  platform::Audio_Source source;
  Sample_Buffer_Cache &samples;
  bool looped = false;
  const Vec3<float> *position = nullptr;
  std::function<double()> nowMs;
  float duration = -1.0f;
  float startTime = -1.0f;
};
