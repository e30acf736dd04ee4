#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace time_manager_test {

namespace {

class Time_Manager_Test : public ::testing::Test {
 protected:
  Time_Manager_Test() { clock.Set_Tick_Source(ticks); }

  // Advances the tick count and the clock; returns the milliseconds gained.
  uint32_t Step(const uint32_t realMilliseconds) {
    const uint32_t before = clock.Current_Milliseconds();
    ticks.Advance(realMilliseconds);
    clock.Update();
    return clock.Current_Milliseconds() - before;
  }

  Manual_Tick_Source ticks;
  Time_Manager clock;
};

TEST_F(Time_Manager_Test, FirstStepCountsFiftyMillisecondsScaledAndAtLeastOne) {
  struct Case {
    float multiplier;
    uint32_t expected;
  };
  for (const Case c : std::vector<Case>{{1.0f, 50}, {2.0f, 100}, {0.5f, 25}, {0.01f, 1}}) {
    clock.Reset();
    clock.Set_Multiplier(c.multiplier);
    EXPECT_EQ(Step(3000), c.expected) << c.multiplier;
    EXPECT_EQ(clock.Elapsed_Milliseconds(), c.expected);
    EXPECT_FLOAT_EQ(clock.Current_Time(), c.expected * 0.001f);
    EXPECT_EQ(clock.Tick_Base(), ticks.milliseconds);
  }
}

// The game's clock stops at the latest time a save holds, even on a fast
// step that would pass it; other clocks run on.
TEST_F(Time_Manager_Test, OnlyAClockToldSoStopsAtTheLatestTime) {
  for (const bool stops : {false, true}) {
    Time_Manager other;
    other.Set_Tick_Source(ticks);
    if (stops) {
      other.Stop_At_Latest_Time();
    }
    other.Set_Time(2097151.5f);
    other.Set_Multiplier(2.0f);
    const uint32_t start = other.Current_Milliseconds();
    ASSERT_LT(start, Time_Manager::LATEST_MILLISECONDS - 100);
    ticks.Advance(10);
    other.Update();
    EXPECT_EQ(other.Current_Milliseconds(), start + 100) << stops;
    EXPECT_FALSE(other.Has_Reached_Latest_Time()) << stops;
    for (int32_t step = 0; step < 5; ++step) {
      ticks.Advance(200);
      other.Update();
    }
    EXPECT_EQ(other.Current_Milliseconds(), stops ? Time_Manager::LATEST_MILLISECONDS : start + 2100) << stops;
    EXPECT_TRUE(other.Has_Reached_Latest_Time()) << stops;
  }
}

TEST_F(Time_Manager_Test, LaterStepsAreRealTimeCappedAt200ThenScaled) {
  struct Case {
    uint32_t real;
    float multiplier;
    uint32_t expected;
  };
  const std::vector<Case> cases = {
      {2, 1.0f, 2},     {17, 1.0f, 17},   {200, 1.0f, 200}, {201, 1.0f, 200}, {5000, 1.0f, 200},
      {5000, 2.0f, 400}, {33, 0.5f, 16}, {2, 0.25f, 1},     {40, 0.0f, 1},    {40, -3.0f, 1},
  };
  for (const Case c : cases) {
    clock.Reset();
    Step(0);
    clock.Set_Multiplier(c.multiplier);
    const uint32_t previous = clock.Current_Milliseconds();
    EXPECT_EQ(Step(c.real), c.expected) << c.real << " ms at " << c.multiplier;
    EXPECT_EQ(clock.Previous_Milliseconds(), previous);
    EXPECT_FLOAT_EQ(clock.Elapsed_Time(), c.expected * 0.001f);
  }
}

TEST_F(Time_Manager_Test, AStepWaitsUntilTwoMillisecondsHavePassed) {
  Step(0);
  ticks.stepPerRead = 1;
  ticks.reads = 0;
  clock.Update();
  EXPECT_EQ(clock.Elapsed_Milliseconds(), 2u);
  EXPECT_EQ(ticks.reads, 3);
}

// Time moved only by hand, which a waiting clock moves a millisecond at a
// time. Read without end, it moves by itself and tells so, rather than
// hold the test for ever.
class Hand_Moved_Ticks : public Tick_Source {
 public:
  uint32_t Now() override {
    if (++reads > 1000) {
      spun = true;
      ++milliseconds;
    }
    return milliseconds;
  }
  void Wait() override {
    ++waits;
    ++milliseconds;
  }

  uint32_t milliseconds = 5000;
  int32_t reads = 0;
  int32_t waits = 0;
  bool spun = false;
};

// A clock locked in the millisecond of its last advance and unlocked in a
// later one waits out its shortest step on the time it reads; time moved by
// hand moves as it waits, at any time of day the clock keeps, and the step
// counts only the time it waited.
TEST(Time_Manager_Waits, AClockUnlockedRightAfterItsAdvanceWaitsOnItsSourceAtAnyTime) {
  for (const float seconds : {0.0f, 32767.0f, 32768.0f, 2097151.75f}) {
    SCOPED_TRACE(seconds);
    Hand_Moved_Ticks ticks;
    Time_Manager clock;
    clock.Set_Tick_Source(ticks);
    clock.Set_Time(seconds);
    clock.Update();
    ticks.milliseconds += 2;
    clock.Update();
    const uint32_t before = clock.Current_Milliseconds();
    ASSERT_TRUE(clock.Lock());
    ticks.milliseconds += 100;
    clock.Unlock();
    ticks.reads = 0;
    clock.Update();
    EXPECT_FALSE(ticks.spun);
    EXPECT_EQ(ticks.waits, 2);
    EXPECT_EQ(clock.Current_Milliseconds(), before + 2);
    EXPECT_EQ(clock.Elapsed_Milliseconds(), 2u);
  }
}

TEST_F(Time_Manager_Test, StoppedTimeIsNeverCounted) {
  // Each case runs 30 ms, stops, lets 5 s pass, runs again, and steps 10 ms
  // later: only the 40 ms run count.
  struct Case {
    const char *name;
    void (*stop)(Time_Manager &);
    void (*start)(Time_Manager &);
  };
  const std::vector<Case> cases = {
      {"pause", [](Time_Manager &c) { c.Pause(); }, [](Time_Manager &c) { c.Resume(); }},
      {"lock", [](Time_Manager &c) { c.Lock(); }, [](Time_Manager &c) { c.Unlock(); }},
      {"lock twice", [](Time_Manager &c) { c.Lock(), c.Lock(); }, [](Time_Manager &c) { c.Unlock(), c.Unlock(); }},
      {"pause then lock", [](Time_Manager &c) { c.Pause(), c.Lock(); }, [](Time_Manager &c) { c.Resume(), c.Unlock(); }},
      {"lock then pause, unlock first", [](Time_Manager &c) { c.Lock(), c.Pause(); },
       [](Time_Manager &c) { c.Unlock(), c.Resume(); }},
  };
  for (const Case &c : cases) {
    clock.Reset();
    Step(0);
    ticks.Advance(30);
    c.stop(clock);
    EXPECT_EQ(Step(5000), 0u) << c.name;
    c.start(clock);
    EXPECT_EQ(Step(10), 40u) << c.name;
  }
}

TEST_F(Time_Manager_Test, LocksNestAndUnlockNeverGoesBelowZero) {
  Step(0);
  clock.Lock();
  clock.Lock();
  clock.Unlock();
  EXPECT_EQ(clock.Lock_Count(), 1);
  EXPECT_EQ(Step(20), 0u);
  clock.Unlock();
  clock.Unlock();
  EXPECT_EQ(clock.Lock_Count(), 0);
  EXPECT_EQ(Step(20), 20u);

  clock.Lock();
  clock.Lock();
  clock.Lock();
  clock.Unlock_All();
  EXPECT_EQ(clock.Lock_Count(), 0);
  EXPECT_TRUE(clock.Is_Running());

  // Pausing twice needs one resume; resuming a running clock changes nothing.
  clock.Pause();
  clock.Pause();
  clock.Resume();
  EXPECT_FALSE(clock.Is_Paused());
  clock.Resume();
  EXPECT_EQ(Step(20), 20u);
}

TEST_F(Time_Manager_Test, SetTimeJumpsAndTheNextStepCountsAsTheFirst) {
  Step(0);
  clock.Pause();
  clock.Lock();
  clock.Set_Multiplier(2.0f);
  clock.Set_Time(12.5f);
  EXPECT_EQ(clock.Current_Milliseconds(), 12500u);
  EXPECT_EQ(clock.Previous_Milliseconds(), 12500u);
  EXPECT_FLOAT_EQ(clock.Previous_Time(), 12.5f);
  EXPECT_EQ(clock.Elapsed_Milliseconds(), 0u);
  EXPECT_EQ(clock.Tick_Base(), Time_Manager::NO_TICK_BASE);
  EXPECT_TRUE(clock.Is_Paused());
  EXPECT_EQ(clock.Lock_Count(), 1);
  clock.Resume();
  clock.Unlock();
  EXPECT_EQ(Step(3000), 100u);

  // Times from files and peers that are no millisecond count are pinned.
  for (const float odd : {-5.0f, std::numeric_limits<float>::quiet_NaN(), 1.0e12f}) {
    clock.Set_Time(odd);
    EXPECT_TRUE(clock.Current_Milliseconds() == 0 || clock.Current_Milliseconds() == 0xFFFFFFFFu) << odd;
  }
}

class Chasing_Clock_Test : public Time_Manager_Test {
 protected:
  Chasing_Clock_Test() { clock.Enable_Chase(); }

  // Puts the chasing clock at `at` with a measured tick base, then aims it
  // at `target` and lets realMilliseconds pass.
  uint32_t Chase(const uint32_t at, const uint32_t target, const uint32_t realMilliseconds,
                 const float multiplier = 1.0f) {
    clock.Reset();
    clock.Set_Time((at - Time_Manager::FIRST_STEP_MS) * 0.001f);
    clock.Set_Chase_Target(at);
    Step(0);
    EXPECT_EQ(clock.Current_Milliseconds(), at);
    clock.Set_Multiplier(multiplier);
    clock.Set_Chase_Target(target);
    return Step(realMilliseconds);
  }
};

TEST_F(Chasing_Clock_Test, RunsTowardItsTargetFasterTheFurtherBehindUpToTwoAndAHalfTimes) {
  struct Case {
    uint32_t at;
    uint32_t target;
    uint32_t real;
    float multiplier;
    uint32_t expected;
  };
  const std::vector<Case> cases = {
      {5000, 5000, 20, 1.0f, 0},     // at the target: stands
      {4990, 5000, 20, 1.0f, 10},    // lands on it rather than pass it
      {4000, 4320, 20, 1.0f, 20},    // a gap of 300 after the step: normal speed
      {4000, 4321, 20, 1.0f, 30},    // just beyond: 1.5 times
      {4000, 5000, 20, 1.0f, 36},    // gap 980: 1.84 times
      {0, 2400, 20, 1.0f, 50},       // gap 2360: capped at 2.5 times
      {0, 100000, 200, 1.0f, 500},   // a stall, far behind
      {0, 1150, 200, 4.0f, 1150},    // sped up past the target: lands on it
      {4000, 5000, 20, 0.5f, 18},    // speed first: 10 ms, gap 990, 1.845 times
  };
  for (const Case c : cases) {
    EXPECT_EQ(Chase(c.at, c.target, c.real, c.multiplier), c.expected)
        << c.at << " -> " << c.target << " after " << c.real << " ms at " << c.multiplier;
  }
}

TEST_F(Chasing_Clock_Test, ATargetBehindTheClockPullsItBackWithoutElapsedTime) {
  Chase(5000, 4000, 20);
  EXPECT_EQ(clock.Current_Milliseconds(), 4000u);
  EXPECT_EQ(clock.Previous_Milliseconds(), 5000u);
  EXPECT_EQ(clock.Elapsed_Milliseconds(), 0u);
  EXPECT_EQ(clock.Elapsed_Time(), 0.0f);
}

TEST_F(Time_Manager_Test, PacketFormIsTheFourFloatsThePausedByteAndTheLockCount) {
  clock.Set_Time(1.5f);
  clock.Set_Multiplier(2.0f);
  clock.Pause();
  clock.Lock();
  clock.Lock();
  clock.Lock();
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  clock.Write_To_Packet(packet);
  // Previous time equals current after Set_Time; elapsed is 0.
  const std::vector<uint8_t> expected = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x40, 0x01, 0x03, 0x00, 0x00, 0x00};
  ASSERT_EQ(packet.Stream().Byte_Length(), Time_Manager::PACKET_BYTES);
  const uint8_t *bytes = packet.Stream().Aligned_Data();
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + Time_Manager::PACKET_BYTES), expected);
}

TEST_F(Time_Manager_Test, PacketFormRoundTripsAndStartsAfresh) {
  Step(0);
  Step(1234);
  clock.Set_Multiplier(0.5f);
  clock.Pause();
  clock.Lock();
  clock.Lock();
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  clock.Write_To_Packet(packet);

  Time_Manager copy;
  copy.Set_Tick_Source(ticks);
  ASSERT_TRUE(copy.Read_From_Packet(packet));
  EXPECT_EQ(copy.Current_Time(), clock.Current_Time());
  EXPECT_EQ(copy.Previous_Time(), clock.Previous_Time());
  EXPECT_EQ(copy.Elapsed_Time(), clock.Elapsed_Time());
  EXPECT_EQ(copy.Multiplier(), 0.5f);
  EXPECT_TRUE(copy.Is_Paused());
  EXPECT_EQ(copy.Lock_Count(), 2);
  EXPECT_EQ(copy.Current_Milliseconds(), clock.Current_Milliseconds());
  EXPECT_EQ(copy.Previous_Milliseconds(), clock.Current_Milliseconds());
  EXPECT_EQ(copy.Elapsed_Milliseconds(), 0u);
  EXPECT_EQ(copy.Tick_Base(), Time_Manager::NO_TICK_BASE);
}

TEST_F(Time_Manager_Test, ATruncatedPacketLeavesTheClockAsItWas) {
  Time_Manager source;
  source.Set_Time(9.0f);
  source.Lock();
  Network_Packet full(Network_Packet::MESSAGE_CAPACITY);
  source.Write_To_Packet(full);
  Network_Packet truncated(full.Stream().Aligned_Data(), Time_Manager::PACKET_BYTES - 1);

  Step(0);
  const uint32_t before = clock.Current_Milliseconds();
  EXPECT_FALSE(clock.Read_From_Packet(truncated));
  EXPECT_EQ(clock.Current_Milliseconds(), before);
  EXPECT_EQ(clock.Lock_Count(), 0);
  EXPECT_NE(clock.Tick_Base(), Time_Manager::NO_TICK_BASE);
}

// The block around the clock's lines, as a saved game has it.
enum Block_Keyword : int32_t { CLOCK_BLOCK = 1, END_CLOCK_BLOCK = 2, OTHER = 3 };

const Keyword_Table &Block_Table() {
  static const Keyword_Table table = {
      {CLOCK_BLOCK, "TIME_MANAGER_STATE"}, {END_CLOCK_BLOCK, "END_TIME_MANAGER_STATE"}, {OTHER, "OTHER"}};
  return table;
}

std::string Saved(const Time_Manager &clock) {
  Memory_File *const file = new Memory_File();
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Block_Table());
    writer.Write_Keyword(CLOCK_BLOCK, LINE_END);
    writer.Indent();
    clock.Write_State(writer);
    writer.Unindent();
    writer.Write_Keyword(END_CLOCK_BLOCK, LINE_END);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  return text;
}

// Reads the clock block of the text into clock; the keyword after the
// block is OTHER when the block was read to its end.
bool Load(const std::string &text, Time_Manager &clock, std::string &refusal) {
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Block_Table());
  EXPECT_TRUE(parser.Next_Keyword());
  EXPECT_EQ(parser.Get_Keyword(), CLOCK_BLOCK);
  parser.Begin_Block(END_CLOCK_BLOCK);
  return clock.Read_State(parser, refusal);
}

bool Load(const std::string &text, Time_Manager &clock) {
  std::string refusal;
  const bool read = Load(text, clock, refusal);
  EXPECT_EQ(refusal, "");
  return read;
}

TEST_F(Time_Manager_Test, SavedFormHasTheTimesThenPauseAndLocksOnlyWhenSet) {
  clock.Set_Time(1.5f);
  EXPECT_EQ(Saved(clock),
            "TIME_MANAGER_STATE \n"
            "    CURRENT_TIME 1.5 \n"
            "    PREVIOUS_TIME 1.5 \n"
            "    ELAPSED_TIME 0. \n"
            "END_TIME_MANAGER_STATE \n");
  clock.Set_Multiplier(2.0f);
  clock.Pause();
  // Of the locks held, a save keeps only its own.
  clock.Lock();
  clock.Lock();
  EXPECT_EQ(Saved(clock),
            "TIME_MANAGER_STATE \n"
            "    CURRENT_TIME 1.5 \n"
            "    PREVIOUS_TIME 1.5 \n"
            "    ELAPSED_TIME 0. \n"
            "    PAUSED 1 \n"
            "    LOCK_COUNT 1 \n"
            "END_TIME_MANAGER_STATE \n");
}

TEST_F(Time_Manager_Test, SavedFormRoundTripsAndLoadsAtNormalSpeed) {
  Step(0);
  Step(1234);
  clock.Set_Multiplier(2.0f);
  clock.Pause();
  clock.Lock();
  Time_Manager loaded;
  loaded.Set_Multiplier(0.5f);
  ASSERT_TRUE(Load(Saved(clock), loaded));
  EXPECT_EQ(loaded.Current_Time(), clock.Current_Time());
  EXPECT_EQ(loaded.Current_Milliseconds(), clock.Current_Milliseconds());
  EXPECT_EQ(loaded.Previous_Time(), clock.Previous_Time());
  EXPECT_EQ(loaded.Elapsed_Time(), clock.Elapsed_Time());
  EXPECT_EQ(loaded.Elapsed_Milliseconds(), 0u);
  EXPECT_TRUE(loaded.Is_Paused());
  EXPECT_EQ(loaded.Lock_Count(), 1);
  EXPECT_EQ(loaded.Multiplier(), 1.0f);
  EXPECT_EQ(loaded.Tick_Base(), Time_Manager::NO_TICK_BASE);
}

TEST_F(Time_Manager_Test, ReadingSkipsOtherWordsAndStartsFromTheResetState) {
  Step(0);
  Step(500);
  clock.Lock();
  clock.Set_Multiplier(2.0f);
  const std::string text =
      "TIME_MANAGER_STATE\n"
      "    TIME_MULTIPLIER 2.0\n"
      "    UPDATE_ID 17\n"
      "    OTHER 5\n"
      "    ELAPSED_TIME 0.25\n"
      "END_TIME_MANAGER_STATE\n"
      "OTHER\n";
  ASSERT_TRUE(Load(text, clock));
  EXPECT_EQ(clock.Current_Time(), 0.0f);
  EXPECT_EQ(clock.Current_Milliseconds(), 0u);
  EXPECT_EQ(clock.Previous_Time(), 0.0f);
  EXPECT_EQ(clock.Elapsed_Time(), 0.25f);
  EXPECT_EQ(clock.Multiplier(), 1.0f);
  EXPECT_EQ(clock.Lock_Count(), 0);
  EXPECT_FALSE(clock.Is_Paused());
}

TEST_F(Time_Manager_Test, ReadingFailsWhenTheFileEndsInsideTheBlock) {
  EXPECT_FALSE(Load("TIME_MANAGER_STATE\n    CURRENT_TIME 3.5\n", clock));
  EXPECT_EQ(clock.Current_Milliseconds(), 3500u);
}

// A time before the start or past the latest, or a lock count other than
// the save's own, is refused naming its line: such a clock never reaches its
// next tick, or is never unlocked. The edges themselves load.
TEST_F(Time_Manager_Test, ReadingRefusesATimeOrALockCountTheClockCannotKeepNamingTheLine) {
  struct Case {
    std::string line;
    bool loads;
  };
  const std::string time = " : a time must lie between 0 and 2097152 seconds";
  const std::string locks = " : a lock count must lie between 0 and 1";
  const std::vector<Case> cases = {
      {"CURRENT_TIME 0", true},           {"CURRENT_TIME 2097152", true},     {"CURRENT_TIME -0.001", false},
      {"CURRENT_TIME -1", false},         {"CURRENT_TIME 2097152.25", false}, {"CURRENT_TIME 2147483647", false},
      {"CURRENT_TIME 1e30", false},       {"CURRENT_TIME nan", false},        {"CURRENT_TIME inf", false},
      {"LOCK_COUNT 0", true},             {"LOCK_COUNT 1", true},             {"LOCK_COUNT -1", false},
      {"LOCK_COUNT 2", false},            {"LOCK_COUNT 1024", false},         {"LOCK_COUNT 2147483647", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    Time_Manager loaded;
    std::string refusal;
    EXPECT_EQ(Load("TIME_MANAGER_STATE\n" + c.line + "\nEND_TIME_MANAGER_STATE\n", loaded, refusal), c.loads);
    if (c.loads) {
      EXPECT_EQ(refusal, "");
      continue;
    }
    const bool isTime = c.line.starts_with("CURRENT_TIME");
    EXPECT_NE(refusal.find("(2) : " + c.line + (isTime ? time : locks)), std::string::npos) << refusal;
    EXPECT_EQ(loaded.Lock_Count(), 0);
    EXPECT_EQ(loaded.Current_Milliseconds(), 0u);
  }
  Time_Manager edge;
  ASSERT_TRUE(Load("TIME_MANAGER_STATE\nCURRENT_TIME 2097152\nLOCK_COUNT 1\nEND_TIME_MANAGER_STATE\n", edge));
  EXPECT_EQ(edge.Current_Milliseconds(), 2097152000u);
  EXPECT_EQ(edge.Lock_Count(), Time_Manager::SAVED_LOCKS);
}

// A lock past the most is refused and leaves the count, so every lock taken
// is undone.
TEST_F(Time_Manager_Test, ALockPastTheMostIsRefusedAndTheRestUnlock) {
  for (int32_t i = 0; i < Time_Manager::MOST_LOCKS; ++i) {
    ASSERT_TRUE(clock.Lock()) << i;
  }
  EXPECT_FALSE(clock.Lock());
  EXPECT_EQ(clock.Lock_Count(), Time_Manager::MOST_LOCKS);
  for (int32_t i = 0; i < Time_Manager::MOST_LOCKS; ++i) {
    clock.Unlock();
  }
  EXPECT_TRUE(clock.Is_Running());
}

TEST(Time_Manager_Instances, OnlyTheClientClockChases) {
  EXPECT_FALSE(Time_Manager::Application_Clock().Is_Chasing());
  EXPECT_FALSE(Time_Manager::Server_Clock().Is_Chasing());
  EXPECT_TRUE(Time_Manager::Client_Clock().Is_Chasing());
  EXPECT_NE(&Time_Manager::Server_Clock(), &Time_Manager::Client_Clock());
}

}  // namespace

}  // namespace time_manager_test
