#pragma once

#include "sound/Base_Sound_Buffer_Factory.h"
#include "sound/Sample_Buffer_Cache.h"

#include <functional>

class Sound_Buffer_Factory : public Base_Sound_Buffer_Factory {
 public:
  // nowMs: the clock of the buffers' stopwatches, in milliseconds.
  explicit Sound_Buffer_Factory(std::function<double()> nowMs) : nowMs(std::move(nowMs)) {}
  bool Initialise() override { return true; }
  std::unique_ptr<Base_Sound_Buffer> Create_Buffer() override;
  void Release() override { samples.Clear(); }
  const Sample_Buffer_Cache &Samples() const { return samples; }

 private:
  std::function<double()> nowMs;
  // The samples every buffer made here plays, each in the mixer once.
  Sample_Buffer_Cache samples;
};
