#pragma once

#include <cstdint>
#include <cstddef>
#include <list>

class Sound_Sample;

// Accounts the bytes of loaded samples against a budget. A sample is let in
// beyond the budget whenever nothing unused can be evicted; only one that is
// alone larger than the budget never gets in.
class Sound_Sample_Pool {
 public:
  // The budget is the smaller of the limit and the physical memory free now.
  explicit Sound_Sample_Pool(uint32_t limit);
  // For tests: the budget exactly.
  Sound_Sample_Pool(uint32_t limit, uint64_t availableMemory);

  bool Fits(const Sound_Sample &sample) const;
  bool Admit(Sound_Sample &sample);

  uint32_t Used() const { return used; }
  uint32_t Budget() const { return budget; }
  size_t Count() const { return count; }

  // Free physical memory in bytes; the largest value when unknown.
  static uint64_t Available_Physical_Memory();

 private:
  std::list<Sound_Sample *> admitted;
  size_t count = 0;
  uint32_t used = 0;
  uint32_t budget = 0;
};
