#include "Program_Run.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace failed_start_network_program_test {

namespace {

constexpr uint16_t GAME_PORT = 2301;

// A socket of another program on the game's port, TCP (listening) or UDP;
// the transport needs the port for both. -1 when it cannot be had.
int Hold_Port(const int type) {
  const int holder = socket(AF_INET, type, 0);
  if (holder < 0) {
    return -1;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(GAME_PORT);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(holder, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
      (type == SOCK_STREAM && listen(holder, 1) != 0)) {
    close(holder);
    return -1;
  }
  return holder;
}

// Hosting while either half of the port is held elsewhere is told, and the
// multiplayer menu comes back instead of nothing happening.
TEST_F(Program_Run, Hosting_On_A_Taken_Port_Says_So_And_Returns_To_The_Multiplayer_Menu) {
  for (const int type : {SOCK_STREAM, SOCK_DGRAM}) {
    SCOPED_TRACE(type == SOCK_STREAM ? "TCP held" : "UDP held");
    const int holder = Hold_Port(type);
    ASSERT_GE(holder, 0);
    const Run_Result run = Run({"-host", "1", "--script", Script("net_host_port_taken.txt")});
    close(holder);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("net hosting")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("hosting failed on port 2301: the port cannot be opened"))
        << run.output;
    Expect_Picture(In_Area("port_taken.png"));
    Expect_Picture(In_Area("multiplayer_menu.png"));
    std::filesystem::remove(In_Area("port_taken.png"));
    std::filesystem::remove(In_Area("multiplayer_menu.png"));
  }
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
