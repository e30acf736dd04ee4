/*
 * Feeds argument lists to Parse_Program_Options and checks what comes back: whether the list was
 * taken, the options filled in and the reason text. The first test mixes the program's own options
 * with other words to see the two sorted apart. The other two try values at and beyond their
 * limits, with fresh options and a fresh reason text for each list.
 */
#include "frontend/Program_Options.h"

#include <gtest/gtest.h>

namespace program_options_test {

namespace {

TEST(Program_Options, Own_Options_Are_Taken_Out_And_The_Rest_Joined_As_The_Command_Line) {
  Program_Options options;
  std::string why;
  ASSERT_TRUE(Parse_Program_Options({"-connect", "--data", "D", "1.2.3.4", "--script", "S.txt", "--screenshot",
                                     "shot.png", "--screenshot-after-ms", "1500", "-host", "--frames", "9", "--wav", "mix.wav", "3",
                                     "--no-intro", "--associations"},
                                    options, why))
      << why;
  EXPECT_EQ("D", options.dataFolder);
  EXPECT_EQ("S.txt", options.script);
  EXPECT_EQ("shot.png", options.screenshot);
  EXPECT_EQ(1500u, options.screenshotAfterMs);
  EXPECT_EQ(9u, options.frames);
  EXPECT_EQ("mix.wav", options.wavFile);
  // The words that no option claims keep their order and are joined by single blanks. The 3 stands
  // right after --wav mix.wav, so it also shows that --wav takes one value and no more.
  EXPECT_EQ("-connect 1.2.3.4 -host 3", options.commandLine);
  EXPECT_TRUE(options.noIntro);
  EXPECT_TRUE(options.associations);
  EXPECT_FALSE(options.quitAfterStart);
  EXPECT_FALSE(options.version);
  EXPECT_FALSE(options.help);
}

TEST(Program_Options, Values_Must_Be_There_And_Numbers_Whole) {
  // Each list breaks one rule: a value missing at the end, an empty value, a minus sign, a word
  // for a number, digits with a letter after them.
  const std::vector<std::vector<std::string>> bad = {
      {"--data"}, {"--script", ""}, {"--screenshot-after-ms", "-1"}, {"--frames", "ten"}, {"--frames", "5x"}, {"--wav"},
  };
  for (const auto &arguments : bad) {
    Program_Options options;
    std::string why;
    EXPECT_FALSE(Parse_Program_Options(arguments, options, why)) << arguments[0];
    EXPECT_FALSE(why.empty());
  }
  Program_Options options;
  std::string why;
  EXPECT_TRUE(Parse_Program_Options({"--version", "--help"}, options, why));
  EXPECT_TRUE(options.version && options.help);
  EXPECT_TRUE(options.commandLine.empty());
}

TEST(Program_Options, Unit_Report_Takes_Seconds_Within_Its_Bounds_And_Command_Move_A_Ground_Point) {
  // The bounds belong to the range: 0.1 and 3600 are taken, 0.09 and 3600.01 are not. nan has its
  // own case because it compares false with both bounds, and 1e39 because it fits a double but not
  // a float, whose largest value is about 3.4e38.
  const struct {
    std::vector<std::string> arguments;
    bool taken;
  } cases[] = {
      {{"--unit-report", "0.1"}, true},
      {{"--unit-report", "0.09"}, false},
      {{"--unit-report", "3600"}, true},
      {{"--unit-report", "3600.01"}, false},
      {{"--unit-report", "0"}, false},
      {{"--unit-report", "nan"}, false},
      {{"--unit-report", "2s"}, false},
      {{"--unit-report"}, false},
      {{"--command-move", "-12.5,40"}, true},
      {{"--command-move", "12.5"}, false},
      {{"--command-move", "1,2,3"}, false},
      {{"--command-move", ",2"}, false},
      {{"--command-move", "1,"}, false},
      {{"--command-move", "inf,2"}, false},
      {{"--command-move", "1,1e39"}, false},
      {{"--load-wait", "1"}, true},
      {{"--load-wait", "0"}, false},
      {{"--load-wait", "3600"}, true},
      {{"--load-wait", "3601"}, false},
      {{"--load-wait", "-5"}, false},
      {{"--load-wait", "15s"}, false},
  };
  for (const auto &c : cases) {
    Program_Options options;
    std::string why;
    EXPECT_EQ(c.taken, Parse_Program_Options(c.arguments, options, why)) << c.arguments.back();
    EXPECT_EQ(c.taken, why.empty()) << c.arguments.back() << ": " << why;
  }
  Program_Options options;
  std::string why;
  // A value may begin with a dash: -12.5,40 is read as the point, while -host, coming after a
  // complete option, goes to the command line.
  ASSERT_TRUE(Parse_Program_Options(
      {"--unit-report", "2.5", "--command-move", "-12.5,40", "--load-wait", "15", "-host", "1"}, options, why));
  EXPECT_EQ(15u, options.loadWaitSeconds);
  EXPECT_DOUBLE_EQ(2.5, options.unitReportSeconds);
  EXPECT_TRUE(options.commandMove);
  EXPECT_FLOAT_EQ(-12.5f, options.commandMoveX);
  EXPECT_FLOAT_EQ(40.0f, options.commandMoveZ);
  EXPECT_EQ("-host 1", options.commandLine);
}

}  // namespace

}  // namespace program_options_test
