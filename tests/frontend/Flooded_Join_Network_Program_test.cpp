#include "Build_Version.h"
#include "Network_Program.h"
#include "tests/clientserver/Enumeration_Test_Peers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace flooded_join_network_program_test {

namespace {

// The Join Game screen of the program while a machine floods its searches:
// the game the player means stays listed and chosen, and is the one joined.
TEST(Flooded_Join, The_Real_Game_Stays_In_The_Join_List_Under_A_Flood_And_Is_The_One_Joined) {
  DirectPlay_Settings hosting;
  std::sscanf(QV_VERSION_STRING, "%d.%d", &hosting.versionMajor, &hosting.versionMinor);
  Real_Game game(hosting, DirectPlay_Settings().port);
  ASSERT_TRUE(game.Ready()) << "the game's port is taken";
  Flooding_Machines flood(DirectPlay_Host_List::IN_ALL);
  ASSERT_TRUE(flood.bound);
  Network_Program guest;
  guest.Set_Network_Name("Guest");

  std::atomic<bool> stop{false};
  std::thread answering([&] {
    uint32_t searches = 0;
    uint32_t chosenAt = 0;
    sockaddr_in asker = {};
    platform::Net_Enumeration_Query query;
    while (!stop) {
      if (!game.searches->Receive_Query(query, asker)) {
        continue;
      }
      if (++searches > 1) {
        flood.Answer_All(query, asker);
      }
      game.Answer(query, asker);
      if (searches == 1) {
        flood.Answer_All(query, asker);
      }
      // Once the games listed with the chosen one are no longer current,
      // the flood takes their rows.
      if (chosenAt == 0 && std::filesystem::exists(guest.In_Area("chosen.png"))) {
        chosenAt = searches;
      }
      if (chosenAt > 0 && searches == chosenAt + DirectPlay_Host_List::CURRENT_SEARCHES + 1) {
        std::ofstream(guest.In_Area("flooded")) << "flooded";
      }
    }
  });
  std::thread pumping([&] {
    while (!stop) {
      game.session->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  guest.Start({"--no-intro", "--script", Script("net_guest_flooded_join.txt")});
  const Run_Result &run = guest.Wait_At_Most(120);
  stop = true;
  answering.join();
  pumping.join();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("net joined \"Real Game\"\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("warning: the list of games is full"), std::string::npos) << run.output;
  EXPECT_EQ(game.relay->taken, 1);
}

}  // namespace

}  // namespace flooded_join_network_program_test
