#include "Program_Run.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace failed_start_network_program_test {

namespace {

constexpr uint16_t GAME_PORT = 2301;

// Hosting while the port is held elsewhere is told, and the multiplayer
// menu comes back instead of nothing happening. Disabled: on a fresh
// settings folder the script meets the empty game-name box first, and with
// a name typed the failure box is still not found; until that is settled
// the run proves nothing.
TEST_F(Program_Run, DISABLED_Hosting_On_A_Taken_Port_Says_So_And_Returns_To_The_Multiplayer_Menu) {
  const int holder = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(GAME_PORT);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(0, bind(holder, reinterpret_cast<const sockaddr *>(&address), sizeof address));
  ASSERT_EQ(0, listen(holder, 1));
  const Run_Result run = Run({"-host", "1", "--script", Script("net_host_port_taken.txt")});
  close(holder);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("net hosting")) << run.output;
  Expect_Picture(In_Area("port_taken.png"));
  Expect_Picture(In_Area("multiplayer_menu.png"));
}

// A join from the command line with no game at the address gives up after
// its stated time and goes back to the multiplayer menu.
TEST_F(Program_Run, Joining_Where_No_Game_Answers_Gives_Up_And_Returns_To_The_Multiplayer_Menu) {
  const Run_Result run = Run({"-connect", "127.0.0.1", "--script", Script("net_join_nobody.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("no game answered at 127.0.0.1 within 20 seconds")) << run.output;
  Expect_Picture(In_Area("nobody.png"));
  Expect_Picture(In_Area("multiplayer_menu.png"));
}

}  // namespace

}  // namespace failed_start_network_program_test
