/*
 * Decides from the machine's physical memory and swap whether high quality animations are enabled,
 * and keeps the answer in one options object built on first use.
 */
#include "v/Engine_options.h"

#include <sys/sysinfo.h>

#include <cstdint>

namespace {

constexpr uint64_t MEGABYTE = 1024u * 1024u;
constexpr uint64_t MINIMUM_PHYSICAL = 196u * MEGABYTE;
constexpr uint64_t MINIMUM_PHYSICAL_AND_SWAP = 450u * MEGABYTE;

bool Memory_Allows_High_Quality_Animations() {
  struct sysinfo info = {};
  if (sysinfo(&info) != 0) {
    return false;
  }
  // Totals count units of mem_unit bytes, so 1000 units of 4096 make 4096000 bytes; zero is taken
  // as one.
  const uint64_t unit = info.mem_unit == 0 ? 1u : info.mem_unit;
  const uint64_t physical = static_cast<uint64_t>(info.totalram) * unit;
  const uint64_t swap = static_cast<uint64_t>(info.totalswap) * unit;
  return physical > MINIMUM_PHYSICAL && physical + swap > MINIMUM_PHYSICAL_AND_SWAP;
}

}  // namespace

Engine_options::Engine_options()
    : enable_high_quality_animations_v2(Memory_Allows_High_Quality_Animations()) {}

Engine_options &Engine_options::Instance() {
  static Engine_options options;
  return options;
}
