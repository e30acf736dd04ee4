/*
 * Checks how AI activities get the ticks they run at. A slot is the counter when that lies ahead
 * of the tick, otherwise the tick plus 15, and the counter is left one past it.
 */
#include "ai/AI_Slots.h"
#include "tests/clientserver/Test_Worlds.h"

#include "clientserver/Server.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ai_slots_test {

namespace {

TEST(AI_Slots, SlotsAreTheNextFreeTickOrFifteenTicksAheadWhenNoneLiesAhead) {
  struct Row {
    int32_t tick;
    int32_t slot;
    int32_t counterAfter;
  };
  // One dispenser through the rows, counter -1 at first.
  const std::vector<Row> rows = {
      {100, 115, 116}, {100, 116, 117}, {100, 117, 118},
      {117, 118, 119},  // the counter one ahead of the tick: the next free tick
      {119, 134, 135},  // the counter at the tick: none ahead
      {200, 215, 216},
  };
  int32_t counter = -1;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.tick);
    EXPECT_EQ(Next_AI_Slot(row.tick, counter), row.slot);
    EXPECT_EQ(counter, row.counterAfter);
  }
}

TEST(AI_Slots, TwoActivitiesThatRunAtTheirSlotsTakeTurnsOnePerTick) {
  int32_t counter = -1;
  int32_t slots[2] = {Next_AI_Slot(0, counter), Next_AI_Slot(0, counter)};
  std::vector<int32_t> ran;
  // The first slots are 15 and 16. At tick 15 activity 0 takes 17, at 16 activity 1 takes 18, so
  // ticks 15 to 20 give each three runs.
  for (int32_t tick = 0; tick < 21; ++tick) {
    for (int32_t activity = 0; activity < 2; ++activity) {
      if (tick >= slots[activity]) {
        ran.push_back(activity);
        slots[activity] = Next_AI_Slot(tick, counter);
      }
    }
  }
  EXPECT_EQ(ran, (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
}

TEST(AI_Slots, EveryNewServerStartsTheTurnsAfresh) {
  Recording_Server_World world;
  auto server = std::make_unique<Server>(world);
  EXPECT_EQ(next_ai_slot(), 15);
  EXPECT_EQ(next_ai_slot(), 16);
  // Assigning alone would build the new server before deleting the old one.
  server.reset();
  server = std::make_unique<Server>(world);
  EXPECT_EQ(next_ai_slot(), 15);
}

}  // namespace

}  // namespace ai_slots_test
