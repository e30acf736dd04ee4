#include "clientserver/Congestion_Watchdog.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Time_Manager.h"
#include "tests/clientserver/Manual_Tick_Source.h"

#include <gtest/gtest.h>

#include <vector>

namespace congestion_watchdog_test {

namespace {

class Switchable_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *, uint32_t) override {}
  void Send_To_Player(int32_t, const uint8_t *, uint32_t) override {}
  bool Is_Congested() override {
    ++looks;
    return congested;
  }

  bool congested = false;
  int32_t looks = 0;
};

TEST(Congestion_Watchdog, LocksTheServerClockWhileTheHostIsCongested) {
  Manual_Tick_Source ticks;
  ticks.milliseconds = 0;
  Switchable_Host host;
  Time_Manager clock;
  struct Moment {
    uint32_t at;
    bool congested;
    int32_t lockCount;
    int32_t looks;  // in all, so far
  };
  // Free, it looks at most once a second; locked, every frame.
  const std::vector<Moment> timeline = {
      {0, false, 0, 1},    {500, true, 0, 1},   {999, true, 0, 1},   {1000, true, 1, 2},  {1001, true, 1, 3},
      {1002, false, 0, 4}, {1003, true, 0, 4},  {2001, true, 0, 4},  {2002, true, 1, 5},  {2010, false, 0, 6},
  };
  {
    Congestion_Watchdog watchdog(host, clock, ticks);
    for (const Moment &moment : timeline) {
      ticks.milliseconds = moment.at;
      host.congested = moment.congested;
      watchdog.Step();
      EXPECT_EQ(clock.Lock_Count(), moment.lockCount) << moment.at;
      EXPECT_EQ(host.looks, moment.looks) << moment.at;
      EXPECT_EQ(watchdog.Holds_Lock(), moment.lockCount == 1) << moment.at;
    }
    ticks.milliseconds = 4000;
    host.congested = true;
    watchdog.Step();
    clock.Lock();  // a save's lock beside the watchdog's
    EXPECT_EQ(clock.Lock_Count(), 2);
  }
  // Gone, the watchdog gives its lock back and leaves the other.
  EXPECT_EQ(clock.Lock_Count(), 1);
}

}  // namespace

}  // namespace congestion_watchdog_test
