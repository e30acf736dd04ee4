#include "gameset/Tick_Seeded_Pick.h"

#include "core/Lcg_Random.h"
#include "platform/Tick_Count.h"

#include <cstdint>

// A draw below the count picks count mod draw rather than draw itself, which
// skews toward the list's end; a draw of 0 would divide by zero there and
// takes the first entry instead.
size_t Tick_Seeded_Pick(const size_t count) {
  Lcg_Random random(platform::GetTickCount());
  const uint32_t draw = random.Next();
  if (draw >= count) {
    return draw % count;
  }
  return draw == 0 ? 0 : count % draw;
}
