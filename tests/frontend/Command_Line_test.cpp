/*
 * Runs the start-up command line parser over tables of sample lines and compares what it fills in.
 * One table holds accepted and refused -connect and -host options, a second what the parser sets
 * aside without failing. The last test passes such a list on to the function that prints a warning
 * for each part. A fresh options object goes into each parse, so no row sees what an earlier row
 * set.
 */
#include "frontend/Command_Line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace command_line_test {

namespace {

TEST(Command_Line, Options_Set_Join_And_Host_Or_Fail_With_Their_Error) {
  const struct {
    const char *line;
    Command_Line_Error error;
    bool join;
    const wchar_t *address;
    bool host;
    int32_t clients;
  } cases[] = {
      {"", Command_Line_Error::None, false, L"", false, -1},
      {"-connect 192.168.0.7", Command_Line_Error::None, true, L"192.168.0.7", false, -1},
      {"/connect 192.168.0.7", Command_Line_Error::None, true, L"192.168.0.7", false, -1},
      {"-connect 300.1.1.1", Command_Line_Error::None, true, L"300.1.1.1", false, -1},
      // The dash after the address still introduces an option.
      {"-connect 1.2.3.4 -host 4", Command_Line_Error::None, true, L"1.2.3.4", true, 4},
      {"-connect 1.2.3.4 -connect 5.6.7.8", Command_Line_Error::None, true, L"5.6.7.8", false, -1},
      {"-host 1", Command_Line_Error::None, false, L"", true, 1},
      {"-host 7", Command_Line_Error::None, false, L"", true, 7},
      {"-host 0x7", Command_Line_Error::None, false, L"", true, 7},
      {"- -host 3", Command_Line_Error::None, false, L"", true, 3},
      {"name \"quoted text\" 12 -other -host 2", Command_Line_Error::None, false, L"", true, 2},
      {"-connect 1.2.3", Command_Line_Error::Invalid_Ip_Address, false, L"", false, -1},
      {"-connect 1.2.3.", Command_Line_Error::Invalid_Ip_Address, false, L"", false, -1},
      {"-connect 1 2.3.4", Command_Line_Error::Invalid_Ip_Address, false, L"", false, -1},
      {"-connect", Command_Line_Error::Invalid_Ip_Address, false, L"", false, -1},
      {"-host", Command_Line_Error::Missing_Number_Of_Clients, false, L"", false, -1},
      {"-host four", Command_Line_Error::Missing_Number_Of_Clients, false, L"", false, -1},
      // A hosted game has room for one to seven clients.
      {"-host 0", Command_Line_Error::Missing_Number_Of_Clients, false, L"", false, -1},
      {"-host 8", Command_Line_Error::Missing_Number_Of_Clients, false, L"", false, -1},
      {"-host 0x10", Command_Line_Error::Missing_Number_Of_Clients, false, L"", false, -1},
      {"-host -2", Command_Line_Error::Missing_Number_Of_Clients, false, L"", false, -1},
      {"-host 2 \"open", Command_Line_Error::Invalid_Character, false, L"", false, -1},
      {"C:\\games", Command_Line_Error::Invalid_Character, false, L"", false, -1},
      {"-host 2 ~", Command_Line_Error::Invalid_Character, false, L"", false, -1},
  };
  for (const auto &c : cases) {
    Command_Line_Options options;
    EXPECT_EQ(c.error, Parse_Command_Line(c.line, options)) << c.line;
    // After an error only the error itself is compared, so the other columns of a failing row are
    // fillers and say nothing of what the parser leaves in the options.
    if (c.error != Command_Line_Error::None) {
      continue;
    }
    EXPECT_EQ(c.join, options.join) << c.line;
    EXPECT_EQ(std::wstring(c.address), options.serverAddress) << c.line;
    EXPECT_EQ(c.host, options.host) << c.line;
    EXPECT_EQ(c.clients, options.numberOfClients) << c.line;
  }
}

// What the game takes nothing from is listed, so that start-up can name
// each part; the options around it still count.
TEST(Command_Line, Unknown_Options_And_Stray_Words_Are_Listed_As_Ignored) {
  using Parts = std::vector<Ignored_Command_Line_Part>;
  // Each ignored part is a pair: the option as written, dash and all, then the text that followed
  // it. Stray words have an empty first half. A lone dash is listed at the end of the line but not
  // when another option follows it.
  const struct {
    const char *line;
    Parts ignored;
    bool host;
  } cases[] = {
      {"-connect 1.2.3.4 -host 2", {}, true},
      {"--host 2", {}, true},
      {"- -host 3", {}, true},
      {"--width 1024 --height 768", {{"--width", "1024"}, {"--height", "768"}}, false},
      {"-fullscreen -host 2", {{"-fullscreen", ""}}, true},
      {"/width 1.5 -host 2", {{"/width", "1.5"}}, true},
      {"name \"quoted text\" 12 -other -host 2", {{"", "name \"quoted text\" 12"}, {"-other", ""}}, true},
      {"-host 2 3", {{"", "3"}}, true},
      {"-host 2 -", {{"-", ""}}, true},
      {"-\"odd\" 7", {{"-\"odd\"", "7"}}, false},
  };
  for (const auto &c : cases) {
    Command_Line_Options options;
    ASSERT_EQ(Command_Line_Error::None, Parse_Command_Line(c.line, options)) << c.line;
    EXPECT_EQ(c.ignored, options.ignored) << c.line;
    EXPECT_EQ(c.host, options.host) << c.line;
  }
}

TEST(Command_Line, Each_Ignored_Part_Is_Named_In_A_Warning) {
  Command_Line_Options options;
  ASSERT_EQ(Command_Line_Error::None, Parse_Command_Line("stray --width 1024 -fullscreen", options));
  // Parsing gave three parts, one for each wording: a stray word, an option with a value and an
  // option alone. Capture starts only now, so the text compared is the warnings' own.
  testing::internal::CaptureStderr();
  Warn_Of_Ignored_Command_Line(options);
  EXPECT_EQ("quellvane: warning: \"stray\" follows no option; ignored\n"
            "quellvane: warning: unknown option \"--width\" ignored, with \"1024\" after it\n"
            "quellvane: warning: unknown option \"-fullscreen\" ignored\n",
            testing::internal::GetCapturedStderr());
}

}  // namespace

}  // namespace command_line_test
