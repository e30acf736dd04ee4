#include "frontend/Program_Options.h"

#include <gtest/gtest.h>

namespace {

TEST(Program_Options, Own_Options_Are_Taken_Out_And_The_Rest_Joined_As_The_Command_Line) {
  Program_Options options;
  std::string why;
  ASSERT_TRUE(Parse_Program_Options({"-connect", "--data", "D", "1.2.3.4", "--script", "S.txt", "--screenshot",
                                     "shot.png", "--screenshot-after-ms", "1500", "-host", "--frames", "9", "--wav", "mix.wav", "3"},
                                    options, why))
      << why;
  EXPECT_EQ("D", options.dataFolder);
  EXPECT_EQ("S.txt", options.script);
  EXPECT_EQ("shot.png", options.screenshot);
  EXPECT_EQ(1500u, options.screenshotAfterMs);
  EXPECT_EQ(9u, options.frames);
  EXPECT_EQ("mix.wav", options.wavFile);
  EXPECT_EQ("-connect 1.2.3.4 -host 3", options.commandLine);
  EXPECT_FALSE(options.version);
  EXPECT_FALSE(options.help);
}

TEST(Program_Options, Values_Must_Be_There_And_Numbers_Whole) {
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

}  // namespace
