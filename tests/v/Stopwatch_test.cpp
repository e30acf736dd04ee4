/*
 * Drives a Stopwatch from a counter that moves only when the test sets it, checks the conversion
 * of counts to milliseconds at its limits, and checks when Engine_Log_Printf reaches a channel and
 * what text arrives there. The logging test changes shared options and an environment variable, so
 * it points the variable at its own folder before asking for the options and puts it back at the
 * end.
 */
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Millisecond_Clock.h"
#include "v/Rasteriser/DirectX_8/Stopwatch.h"
#include "v/Rasteriser/DirectX_8/V_Logging.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace stopwatch_test {

namespace {

uint64_t drivenCount = 0;
uint64_t Driven_Counter() { return drivenCount; }

TEST(Stopwatch, Measures_Intervals_On_A_Driven_Counter) {
  // At 1000 counts a second one count is one millisecond, so the expected times are plain
  // differences of drivenCount.
  Stopwatch watch(Driven_Counter, 1000);
  EXPECT_FLOAT_EQ(0.0f, watch.Elapsed_Milliseconds());

  drivenCount = 1000;
  watch.Start();
  drivenCount = 1400;
  EXPECT_TRUE(watch.Is_Running());
  EXPECT_FLOAT_EQ(400.0f, watch.Elapsed_Milliseconds());
  drivenCount = 3500;
  EXPECT_EQ(2500u, watch.Stop());
  drivenCount = 90000;
  EXPECT_FLOAT_EQ(2500.0f, watch.Elapsed_Milliseconds());  // fixed once stopped

  // A second start without a reset counts the last interval in until the next stop.
  drivenCount = 100000;
  // The stopped 2500 ms still counts here: 500 counts on, the watch reads 2500 + 500 = 3000. Stop
  // then keeps only the new interval, 101000 - 100000 = 1000.
  watch.Start();
  drivenCount = 100500;
  EXPECT_FLOAT_EQ(3000.0f, watch.Elapsed_Milliseconds());
  drivenCount = 101000;
  EXPECT_EQ(1000u, watch.Stop());
  EXPECT_FLOAT_EQ(1000.0f, watch.Elapsed_Milliseconds());

  watch.Reset();
  EXPECT_FALSE(watch.Is_Running());
  EXPECT_FLOAT_EQ(0.0f, watch.Elapsed_Milliseconds());
}

TEST(Millisecond_Clock, Counts_Convert_Toward_Zero_And_Wrap_At_32_Bits) {
  const uint64_t ns = PERFORMANCE_COUNTER_FREQUENCY;
  // The quotient is cut, so 1999999 nanosecond counts give 1, and its low 32 bits are kept, so
  // 2^32 + 5 ms gives 5. A frequency of zero gives 0.
  const struct {
    uint64_t count;
    uint64_t frequency;
    uint32_t expected;
  } cases[] = {
      {1999, 1000, 1999},
      {1999999, ns, 1},
      {(4294967296ull + 5) * 1000000ull, ns, 5},
      {4294967295ull, 1000, 4294967295u},
      {7, 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.expected, Counter_To_Milliseconds(c.count, c.frequency)) << c.count;
  }
  // Unsigned differences stay right across the wrap.
  const uint32_t before = Counter_To_Milliseconds(4294967296ull - 10, 1000);
  const uint32_t after = Counter_To_Milliseconds(4294967296ull + 20, 1000);
  EXPECT_EQ(30u, after - before);
}

class Capturing_Channel : public V_Logging::Base {
 public:
  int32_t Write(const char *text) override {
    texts.push_back(text);
    // Differs from the 0 of an unprinted message, so a passed-on result can be told apart.
    return 42;
  }
  std::vector<std::string> texts;
};

TEST(Engine_Log, Prints_Only_With_Logging_On_And_Cuts_Long_Messages) {
  // The options come from a registry folder of the test's own.
  const char *const before = std::getenv("QUELLVANE_CONFIG_DIR");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  const std::string previousFolder = before != nullptr ? before : "";
  setenv("QUELLVANE_CONFIG_DIR", (::testing::TempDir() + "qv_engine_log_missing").c_str(), 1);
  Engine_options &options = Engine_options::Instance();
  Capturing_Channel channel;

  options.enable_logging.Set(0);
  EXPECT_EQ(0, Engine_Log_Printf(channel, "loaded %d meshes", 3));
  EXPECT_TRUE(channel.texts.empty());

  options.enable_logging.Set(1);
  EXPECT_EQ(42, Engine_Log_Printf(channel, "loaded %d meshes", 3));
  const std::string longText(600, 'a');
  EXPECT_EQ(42, Engine_Log_Printf(channel, "%s!", longText.c_str()));
  ASSERT_EQ(2u, channel.texts.size());
  EXPECT_EQ("loaded 3 meshes", channel.texts[0]);
  // The message has 601 characters; the first 499 arrive, without the exclamation mark.
  EXPECT_EQ(std::string(499, 'a'), channel.texts[1]);

  for (int32_t number = 9; number <= 17; ++number) {
    ASSERT_NE(nullptr, V_Logging::Channel(number));
    EXPECT_EQ(number, V_Logging::Channel(number)->Number());
    EXPECT_EQ(0, Engine_Log_Printf(*V_Logging::Channel(number), "x"));
  }
  EXPECT_EQ(nullptr, V_Logging::Channel(8));
  EXPECT_EQ(nullptr, V_Logging::Channel(18));
  options.enable_logging.Set(0);
  if (previousFolder.empty()) {
    unsetenv("QUELLVANE_CONFIG_DIR");
  } else {
    setenv("QUELLVANE_CONFIG_DIR", previousFolder.c_str(), 1);
  }
}

}  // namespace

}  // namespace stopwatch_test
