#include "frontend/Load_Progress_Watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace load_progress_watch_test {

namespace {

constexpr int32_t PLAYER = 3;
constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
constexpr int32_t LEAST = std::numeric_limits<int32_t>::min();

// What reaches the screen behind the watch.
class Screen_Log : public CNetworkLoadProgressCallback {
 public:
  void OnPlayerLoaded(const int32_t playerId) override { lines.push_back("loaded " + std::to_string(playerId)); }
  void OnLoadProgress(const int32_t playerId, const int32_t stage, const int32_t value) override {
    lines.push_back("progress " + std::to_string(playerId) + " " + std::to_string(stage) + " " +
                    std::to_string(value));
  }
  void OnPlayerRemoved(const int32_t playerId) override { lines.push_back("removed " + std::to_string(playerId)); }
  std::vector<std::string> lines;
};

class Load_Progress_Watch_Test : public testing::Test {
 protected:
  Screen_Log screen;
  int64_t now = 0;
  Load_Progress_Watch watch{&screen, [this] { return now; }};
};

// A report counts as the load going forward only when a load could make
// it; one no load makes neither counts nor reaches the screen.
TEST_F(Load_Progress_Watch_Test, Only_Stages_1_To_7_At_0_To_100_Count_As_Progress) {
  struct Case {
    int32_t stage;
    int32_t value;
    bool counts;
  };
  const std::vector<Case> cases = {
      {0, 50, false},   {1, 50, true},  {7, 50, true},     {8, 50, false},   {3, -1, false},
      {3, 0, true},     {3, 100, true}, {3, 101, false},   {3, MOST, false}, {MOST, 0, false},
      {LEAST, 0, false}, {3, LEAST, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " at " + std::to_string(c.value));
    Screen_Log seen;
    int64_t clock = 0;
    Load_Progress_Watch fresh(&seen, [&clock] { return clock; });
    clock = 1000;
    testing::internal::CaptureStderr();
    fresh.OnLoadProgress(PLAYER, c.stage, c.value);
    fresh.OnLoadProgress(PLAYER, c.stage, c.value);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.counts ? 0 : 1000, fresh.Milliseconds_Since_Progress(PLAYER));
    EXPECT_EQ(c.counts ? 0 : 1000, fresh.Milliseconds_Since_Any_Progress());
    EXPECT_EQ(c.counts ? 2u : 0u, seen.lines.size());
    if (c.counts) {
      EXPECT_EQ("", printed);
    } else {
      EXPECT_EQ("quellvane: warning: player 3 reported load stage " + std::to_string(c.stage) + " at " +
                    std::to_string(c.value) + ", which no load reaches; such reports are ignored\n",
                printed);
    }
  }
}

// A refused report is no best to measure the next against: the load going
// on honestly after it still counts.
TEST_F(Load_Progress_Watch_Test, A_Refused_Report_Leaves_The_Best_As_It_Was) {
  testing::internal::CaptureStderr();
  watch.OnLoadProgress(PLAYER, 2, 40);
  now = 1000;
  watch.OnLoadProgress(PLAYER, 2, MOST);
  watch.OnLoadProgress(PLAYER, 8, 0);
  EXPECT_EQ(1000, watch.Milliseconds_Since_Progress(PLAYER));
  now = 2000;
  watch.OnLoadProgress(PLAYER, 2, 41);
  EXPECT_EQ(0, watch.Milliseconds_Since_Progress(PLAYER));
  testing::internal::GetCapturedStderr();
}

// The load's end is its last step: whatever the machine reports after it,
// or the end again, does not count, so a machine that said it loaded
// cannot put off the wait for its game.
TEST_F(Load_Progress_Watch_Test, Nothing_Counts_Once_The_Machine_Has_Loaded) {
  watch.OnLoadProgress(PLAYER, 6, 90);
  now = 1000;
  watch.OnPlayerLoaded(PLAYER);
  now = 2000;
  watch.OnLoadProgress(PLAYER, 7, 100);
  watch.OnLoadProgress(PLAYER, 7, 0);
  watch.OnPlayerLoaded(PLAYER);
  EXPECT_EQ(1000, watch.Milliseconds_Since_Progress(PLAYER));
  // Every report still reaches the screen.
  EXPECT_EQ((std::vector<std::string>{"progress 3 6 90", "loaded 3", "progress 3 7 100", "progress 3 7 0",
                                      "loaded 3"}),
            screen.lines);
}

// Once the level has gone out, every machine's wait is measured from then,
// the loaded ones' too; a machine that leaves resets only the wait for any.
TEST_F(Load_Progress_Watch_Test, Restarted_Waits_Run_From_The_Restart) {
  watch.OnPlayerLoaded(PLAYER);
  now = 5000;
  watch.Restart_Waits();
  now = 7000;
  EXPECT_EQ(2000, watch.Milliseconds_Since_Progress(PLAYER));
  EXPECT_EQ(2000, watch.Milliseconds_Since_Progress(PLAYER + 1));
  EXPECT_EQ(2000, watch.Milliseconds_Since_Any_Progress());
  watch.Forget_Screen();
  watch.OnPlayerRemoved(PLAYER + 1);
  EXPECT_EQ(0, watch.Milliseconds_Since_Any_Progress());
  EXPECT_EQ(2000, watch.Milliseconds_Since_Progress(PLAYER));
  EXPECT_EQ(std::vector<std::string>{"loaded 3"}, screen.lines);
}

// A machine that reports every stage and value in order, each report just
// inside the limit, goes forward all the while; the whole load is overdue
// ten limits after the watch started all the same, a restart of the waits
// when the level went out notwithstanding.
TEST_F(Load_Progress_Watch_Test, The_Whole_Load_Is_Overdue_Ten_Limits_After_It_Began_However_It_Goes_Forward) {
  constexpr int64_t LIMIT = 10000;
  const int64_t bound = Load_Progress_Watch::WHOLE_LOAD_LIMITS * LIMIT;
  now = LIMIT / 2;
  watch.Restart_Waits();
  int32_t stage = 1;
  int32_t value = 0;
  for (; now <= bound; now += LIMIT - 1) {
    watch.OnLoadProgress(PLAYER, stage, value);
    EXPECT_EQ(0, watch.Milliseconds_Since_Progress(PLAYER));
    EXPECT_FALSE(watch.Is_Load_Overdue(LIMIT));
    value = value == 100 ? 0 : value + 1;
    stage += value == 0 ? 1 : 0;
  }
  now = bound;
  EXPECT_FALSE(watch.Is_Load_Overdue(LIMIT));
  now = bound + 1;
  EXPECT_TRUE(watch.Is_Load_Overdue(LIMIT));
  EXPECT_LT(watch.Milliseconds_Since_Progress(PLAYER), LIMIT);
}

}  // namespace

}  // namespace load_progress_watch_test
