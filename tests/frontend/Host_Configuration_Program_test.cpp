#include "Program_Run.h"

#include <gtest/gtest.h>

#include <string>

namespace host_configuration_program_test {

namespace {

// UTF-16LE bytes of an ASCII text, as the settings keep a typed name.
std::string Utf16le(const std::string &ascii) {
  std::string bytes;
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Hosting from the command line, in the program: the game is hosted for the
// host and one client, the two-player demo map is offered and chosen, and
// Cancel's question ends the program with a success status.
TEST_F(Program_Run, HostingFromTheCommandLineHostsChoosesTheMapAndEndsOnYes) {
  const Run_Result run = Run({"-host", "1", "--script", Script("host_choose_map_and_exit.txt")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("net hosting \"Lakes\" players 2\n"), std::string::npos) << run.output;
  const platform::Registry store = Settings();
  std::string map;
  EXPECT_TRUE(store.Query_Binary("Software\\Pelmarsh\\Quellvane", "Last Multiplayer Map", map));
  EXPECT_EQ(map, Utf16le("Lakes (2)"));
  uint32_t maxPlayers = 0;
  EXPECT_TRUE(store.Query_Dword("Software\\Pelmarsh\\Quellvane\\Network", "MaxPlayers", maxPlayers));
  EXPECT_EQ(maxPlayers, 1u);
}

}  // namespace

}  // namespace host_configuration_program_test
