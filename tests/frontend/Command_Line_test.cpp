#include "frontend/Command_Line.h"

#include <gtest/gtest.h>

#include <string>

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
    if (c.error != Command_Line_Error::None) {
      continue;
    }
    EXPECT_EQ(c.join, options.join) << c.line;
    EXPECT_EQ(std::wstring(c.address), options.serverAddress) << c.line;
    EXPECT_EQ(c.host, options.host) << c.line;
    EXPECT_EQ(c.clients, options.numberOfClients) << c.line;
  }
}

}  // namespace

}  // namespace command_line_test
