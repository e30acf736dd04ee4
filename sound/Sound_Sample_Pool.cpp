/*
 * Keeps the byte total of the samples let in, which are borrowed, and strikes off unused ones when
 * a newcomer would reach the budget. Samples stay listed after their last use until such a moment.
 * Fits is to be asked before Admit, which checks no sample's size on its own.
 */
#include "sound/Sound_Sample_Pool.h"

#include "sound/Sound_Sample.h"

#include <algorithm>
#include <limits>
#include <unistd.h>

Sound_Sample_Pool::Sound_Sample_Pool(const uint32_t limit) : Sound_Sample_Pool(limit, Available_Physical_Memory()) {}

Sound_Sample_Pool::Sound_Sample_Pool(const uint32_t limit, const uint64_t availableMemory)
    : budget(static_cast<uint32_t>(std::min<uint64_t>(limit, availableMemory))) {}

uint64_t Sound_Sample_Pool::Available_Physical_Memory() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // An unknown figure becomes the maximum, so the limit alone sets the budget.
  if (pages <= 0 || pageSize <= 0) {
    return std::numeric_limits<uint64_t>::max();
  }
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

bool Sound_Sample_Pool::Fits(const Sound_Sample &sample) const { return sample.Size() <= budget; }

bool Sound_Sample_Pool::Admit(Sound_Sample &sample) {
  // A sample reloaded while still listed must not be counted twice.
  for (const Sound_Sample *const entry : admitted) {
    if (entry->Id() == sample.Id()) {
      return true;
    }
  }
  // Widened, so that a pool grown past its budget cannot wrap the sum.
  while (uint64_t{used} + sample.Size() >= budget) {
    if (admitted.empty()) {
      return false;
    }
    if (count == 0) {
      used = 0;
      break;
    }
    // With a budget of 100, 70 used and a newcomer of 40, striking off an unused 30 leaves 40 + 40
    // = 80, and the loop ends.
    const auto unused = std::find_if(admitted.begin(), admitted.end(),
                                     [](const Sound_Sample *entry) { return entry->Uses() == 0; });
    if (unused == admitted.end()) {
      break;
    }
    // Its data went with its last use; only the accounting is left.
    used -= std::min(used, (*unused)->Size());
    admitted.erase(unused);
    --count;
  }
  admitted.push_back(&sample);
  used += sample.Size();
  ++count;
  return true;
}
