#include "Network_Program.h"
#include "Network_Test_Peer.h"
#include "Program_Run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace load_wait_network_program_test {

// A network game's load with one machine fallen silent (the test stops
// its process): the others give it up after the load's silence limit
// instead of waiting for ever.

namespace {

void Write_Whole(const char *path, const std::string &text) {
  const int file = open(path, O_WRONLY);
  if (file >= 0) {
    const ssize_t written = write(file, text.data(), text.size());
    static_cast<void>(written);
    close(file);
  }
}

// Where the system lets it, the test and the programs it starts go into a
// network of their own, its loopback up: the game's one port is then
// theirs alone, whatever else runs on the machine. Elsewhere they share
// the machine's, which the test executables of one build take in turn.
void Enter_Own_Network() {
  const std::string uidMap = std::to_string(getuid()) + " " + std::to_string(getuid()) + " 1\n";
  const std::string gidMap = std::to_string(getgid()) + " " + std::to_string(getgid()) + " 1\n";
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
    return;
  }
  Write_Whole("/proc/self/setgroups", "deny");
  Write_Whole("/proc/self/uid_map", uidMap);
  Write_Whole("/proc/self/gid_map", gidMap);
  const int device = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq loopback{};
  std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
  if (device >= 0 && ioctl(device, SIOCGIFFLAGS, &loopback) == 0) {
    loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
    EXPECT_EQ(0, ioctl(device, SIOCSIFFLAGS, &loopback)) << "the own network's loopback stays down";
  }
  if (device >= 0) {
    close(device);
  }
}

// The host's script starts the game once this file is there, so that the
// guest the test has just stopped cannot have taken the start before it.
void Let_Host_Start(const Network_Program &host) {
  std::ofstream(host.In_Area("guest_stopped")) << "stopped";
}


// The guest is ready, then sends nothing: the host's load drops it after
// the limit and the host's game begins without it. The guest was silent
// from before the load began, so the drop comes within the limit of the
// load's wait (with time to spare for a loaded machine), not at a multiple
// of it.
TEST(Load_Wait, The_Host_Drops_A_Guest_Silent_Through_The_Load_And_Plays_On) {
  constexpr auto LIMIT = std::chrono::seconds(15);
  constexpr auto SPARE = std::chrono::seconds(10);
  Enter_Own_Network();
  Network_Program host;
  Network_Program guest;
  guest.Set_Network_Name("Guest");
  host.Start({"-host", "1", "--load-wait", "15", "--script", Script("net_host_silent_guest.txt")});
  guest.Start({"-connect", "127.0.0.1", "--script", Script("net_guest_falls_silent.txt")});
  ASSERT_TRUE(guest.Wait_For_File("guest_ready.png", 180));
  ASSERT_TRUE(guest.Signal(SIGSTOP));
  Let_Host_Start(host);
  const bool waiting = host.Wait_For_File("waiting.png", 180);
  const auto waitBegan = std::chrono::steady_clock::now();
  const bool dropped = waiting && host.Wait_For_Output("while the game loaded; dropped\n", 180);
  const auto dropAfter = std::chrono::steady_clock::now() - waitBegan;
  const bool alone = dropped && host.Wait_For_File("host_alone.png", 180);
  guest.Signal(SIGCONT);
  const Run_Result &hostRun = host.Wait_At_Most(60);
  const Run_Result &guestRun = guest.Wait_At_Most(60);
  EXPECT_TRUE(waiting) << hostRun.output;
  EXPECT_TRUE(dropped) << hostRun.output;
  EXPECT_LT(dropAfter, LIMIT + SPARE) << hostRun.output;
  EXPECT_TRUE(alone) << hostRun.output;
  EXPECT_EQ(0, hostRun.status) << hostRun.output;
  EXPECT_EQ(0, guestRun.status) << guestRun.output;
  EXPECT_NE(hostRun.output.find("\"Guest\" sent nothing for 15 seconds while the game loaded; dropped\n"),
            std::string::npos)
      << hostRun.output;
  EXPECT_NE(hostRun.output.find("game begun\n"), std::string::npos) << hostRun.output;
}

// The guest's program ends while the host's load waits for it (the test
// stops the guest before the start goes out, so that it never loads, and
// kills it once the host waits: a program ended gently could still take
// the start and load before it closes): the host plays on without it at
// once, though the silence limit is ten minutes. This is
// the program's wait letting the guest go; the server's own recount of the
// loaded players (which no program run can time) is its unit tests'.
TEST(Load_Wait, The_Host_Plays_On_At_Once_Without_A_Guest_Who_Quits_During_The_Load) {
  Enter_Own_Network();
  Network_Program host;
  Network_Program guest;
  guest.Set_Network_Name("Guest");
  host.Start({"-host", "1", "--load-wait", "600", "--script", Script("net_host_guest_quits_load.txt")});
  guest.Start({"-connect", "127.0.0.1", "--script", Script("net_guest_quits_load.txt")});
  ASSERT_TRUE(guest.Wait_For_File("guest_ready.png", 180));
  ASSERT_TRUE(guest.Signal(SIGSTOP));
  Let_Host_Start(host);
  const bool waiting = host.Wait_For_File("waiting.png", 180);
  guest.Signal(SIGKILL);
  const Run_Result &guestRun = guest.Wait_At_Most(60);
  const Run_Result &hostRun = host.Wait_At_Most(120);
  EXPECT_TRUE(waiting) << hostRun.output;
  EXPECT_EQ(0, hostRun.status) << hostRun.output;
  EXPECT_EQ(-1, guestRun.status) << guestRun.output;
  // The guest never loaded: only its leaving let the host begin.
  EXPECT_EQ(hostRun.output.find("net load 1 ready"), std::string::npos) << hostRun.output;
  EXPECT_NE(hostRun.output.find("player 1 \"Guest\" left while the game loaded; the game goes on without them\n"),
            std::string::npos)
      << hostRun.output;
  EXPECT_NE(hostRun.output.find("game begun\n"), std::string::npos) << hostRun.output;
  EXPECT_EQ(hostRun.output.find("dropped"), std::string::npos) << hostRun.output;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(Read_Stored_Png(host.In_Area("host_alone.png"), width, height, pixels));
}

// The guest falls silent again; the host gives the load up with Esc before
// the limit, and the game is over for both.
TEST(Load_Wait, Esc_Gives_Up_A_Load_That_Waits_For_A_Silent_Guest) {
  Enter_Own_Network();
  Network_Program host;
  Network_Program guest;
  guest.Set_Network_Name("Guest");
  host.Start({"-host", "1", "--script", Script("net_host_gives_up_load.txt")});
  guest.Start({"-connect", "127.0.0.1", "--script", Script("net_guest_falls_silent.txt")});
  ASSERT_TRUE(guest.Wait_For_File("guest_ready.png", 180));
  ASSERT_TRUE(guest.Signal(SIGSTOP));
  Let_Host_Start(host);
  const bool givenUp = host.Wait_For_File("given_up.png", 180);
  guest.Signal(SIGCONT);
  const Run_Result &hostRun = host.Wait_At_Most(60);
  const Run_Result &guestRun = guest.Wait_At_Most(60);
  EXPECT_TRUE(givenUp) << hostRun.output;
  EXPECT_EQ(0, hostRun.status) << hostRun.output;
  EXPECT_EQ(0, guestRun.status) << guestRun.output;
  EXPECT_NE(hostRun.output.find("net load given up\n"), std::string::npos) << hostRun.output;
  EXPECT_EQ(hostRun.output.find("game begun"), std::string::npos) << hostRun.output;
  EXPECT_EQ(hostRun.output.find("dropped"), std::string::npos) << hostRun.output;
}

// The guest joins and loads; the host, loaded and waiting for it, then
// sends nothing: after the limit a box says so and its OK leaves for the
// front end. No give-up of the first search comes after the join. The
// test stops the guest before the start reaches it and stops the host once
// its load waits, so that the host is silent inside its load whichever
// machine would have loaded first.
TEST(Load_Wait, A_Guest_Whose_Host_Falls_Silent_Through_The_Load_Leaves_With_A_Box) {
  Enter_Own_Network();
  Network_Program host;
  Network_Program guest;
  guest.Set_Network_Name("Guest");
  guest.Start({"-connect", "127.0.0.1", "--load-wait", "15", "--script", Script("net_guest_silent_host.txt")});
  host.Start({"-host", "1", "--load-wait", "600", "--script", Script("net_host_falls_silent.txt")});
  ASSERT_TRUE(guest.Wait_For_File("guest_ready.png", 180));
  ASSERT_TRUE(guest.Signal(SIGSTOP));
  Let_Host_Start(host);
  const bool waiting = host.Wait_For_File("waiting.png", 180);
  host.Signal(SIGSTOP);
  guest.Signal(SIGCONT);
  const bool left = waiting && guest.Wait_For_File("left.png", 180);
  host.Signal(SIGCONT);
  const Run_Result &guestRun = guest.Wait_At_Most(60);
  const Run_Result &hostRun = host.Wait_At_Most(120);
  EXPECT_TRUE(waiting) << hostRun.output;
  EXPECT_TRUE(left) << guestRun.output;
  EXPECT_EQ(0, guestRun.status) << guestRun.output;
  EXPECT_EQ(0, hostRun.status) << hostRun.output;
  EXPECT_NE(guestRun.output.find("net joined \"Lakes Game\"\n"), std::string::npos) << guestRun.output;
  EXPECT_NE(guestRun.output.find("the host sent nothing for 15 seconds while the game loaded; left\n"),
            std::string::npos)
      << guestRun.output;
  EXPECT_EQ(guestRun.output.find("game begun"), std::string::npos) << guestRun.output;
  EXPECT_EQ(guestRun.output.find("no game answered"), std::string::npos) << guestRun.output;
  // The host was stopped while its load waited: let go on, it finds the
  // guest gone and begins without it.
  EXPECT_NE(hostRun.output.find("player 1 \"Guest\" left while the game loaded; the game goes on without them\n"),
            std::string::npos)
      << hostRun.output;
  EXPECT_NE(hostRun.output.find("game begun\n"), std::string::npos) << hostRun.output;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(Read_Stored_Png(guest.In_Area("host_silent.png"), width, height, pixels));
}

// Two machines played by the test join a game for three. Bob reports load
// stages and values no load reaches (stage 8, 9, ...; values past 100) and
// never loads: his reports do not count, and the host drops him the limit
// after its load began. Ann says she has loaded once seated, then sends
// nothing, and her game never reports the level loaded: the host, which
// plays on once the level has gone out, drops her within the limit of
// that, and its game begins without them.
TEST(Load_Wait, The_Host_Drops_A_Machine_That_Forges_Its_Progress_And_One_Whose_Game_Never_Loads) {
  constexpr auto LIMIT = std::chrono::seconds(5);
  constexpr auto SPARE = std::chrono::seconds(10);
  Enter_Own_Network();
  Network_Program host;
  host.Start({"-host", "2", "--load-wait", "5", "--script", Script("net_host_hostile_peers.txt")});
  ASSERT_TRUE(host.Wait_For_Output("net hosting", 180)) << host.Wait_At_Most(1).output;
  Network_Test_Peer ann(L"Ann", Network_Test_Peer::Load::Says_Loaded_Then_Falls_Silent);
  Network_Test_Peer bob(L"Bob", Network_Test_Peer::Load::Forges_Progress);
  ann.Start();
  bob.Start();
  const bool forgerDropped = host.Wait_For_Output("\"Bob\" loaded no further for 5 seconds while the game loaded; dropped\n", 180);
  const auto forgerDroppedAt = std::chrono::steady_clock::now();
  const bool silentDropped =
      forgerDropped && host.Wait_For_Output("\"Ann\" sent nothing for 5 seconds while the game loaded; dropped\n", 60);
  const auto silentDropAfter = std::chrono::steady_clock::now() - forgerDroppedAt;
  const bool begun = silentDropped && host.Wait_For_Output("game begun\n", 60);
  std::ofstream(host.In_Area("begun")) << "begun";
  const std::string annReached = ann.Reached();
  const std::string bobReached = bob.Reached();
  ann.Stop();
  bob.Stop();
  const Run_Result &hostRun = host.Wait_At_Most(60);
  EXPECT_TRUE(forgerDropped) << bobReached << "\n" << hostRun.output;
  EXPECT_TRUE(silentDropped) << annReached << "\n" << hostRun.output;
  // The level goes out once Bob is gone; Ann then has the limit.
  EXPECT_LT(silentDropAfter, LIMIT + SPARE) << hostRun.output;
  EXPECT_TRUE(begun) << hostRun.output;
  EXPECT_EQ("seated", annReached);
  EXPECT_EQ(0, hostRun.status) << hostRun.output;
  // One warning names the forged reports; the load's screen shows none.
  EXPECT_NE(hostRun.output.find("reported load stage 8 at 0, which no load reaches; such reports are ignored\n"),
            std::string::npos)
      << hostRun.output;
  EXPECT_EQ(hostRun.output.find("no load reaches", hostRun.output.find("no load reaches") + 1), std::string::npos)
      << hostRun.output;
  EXPECT_EQ(hostRun.output.find(" 8/7"), std::string::npos) << hostRun.output;
  EXPECT_EQ(hostRun.output.find("left while the game loaded"), std::string::npos) << hostRun.output;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(Read_Stored_Png(host.In_Area("host_alone.png"), width, height, pixels));
}

}  // namespace

}  // namespace load_wait_network_program_test
