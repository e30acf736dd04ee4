#include "frontend/Installed_World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "clientserver/Server.h"
#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"
#include "players/Game_World.h"
#include "tests/Test_Paths.h"

namespace installed_world_test {

namespace {

// Every service the world runs on, as the refusal of a level names it.
// Written out here, not read from the install list, so that a part dropped
// from the list fails the test.
const char *const SERVICES[] = {
    "computer player maker", "world making",     "computer player kinds", "behaviour kinds",        "region maps",
    "task makers",           "tile terrains",    "server object kinds",   "client object kinds",    "sound",
    "model services",
    "manifestor services",   "placement checks", "building placement",    "association categories", "reaction services",
    "presentation",          "finder sources",
};

constexpr const char *LEVEL = "Save_Games\\Basic Economy.lvl";

// Loads the demo's level as the program does, in a world installed without
// the part named (none: the whole world), and ends the process: 0 when the
// level loaded, 1, with the failure told, when it did not.
[[noreturn]] void Load_Level_Without(const std::string &part) {
  int status = 0;
  {
    Installed_World installed(false, part);
    if (Game_file_manager::Start(std::filesystem::path(QV_DEFAULT_DATA_DIR).wstring()) != Game_file_manager::MOUNTED) {
      std::fprintf(stderr, "the demo data does not mount\n");
      std::exit(2);
    }
    {
      Game_World world;
      Server server(world);
      if (!server.Load_Game(LEVEL)) {
        std::fprintf(stderr, "%s\n", server.Load_Failure().text.c_str());
        status = 1;
      }
      world.Delete_Level();
    }
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }
  std::exit(status);
}

// Ends the process: 0 when the world, once installed, has every service of
// the list, each installed, and no other; 1, naming one, when not.
[[noreturn]] void Check_Every_Service() {
  int status = 0;
  {
    const Installed_World installed(false);
    const auto parts = Installed_World::Parts();
    for (const char *const service : SERVICES) {
      const auto part = std::find_if(parts.begin(), parts.end(), [service](const Installed_World::Part &each) {
        return each.name == std::string(service);
      });
      if (part == parts.end() || !part->installed(installed)) {
        std::fprintf(stderr, "not installed: %s\n", service);
        status = 1;
      }
    }
    if (parts.size() != std::size(SERVICES) || !installed.Missing().empty()) {
      std::fprintf(stderr, "%zu parts installed, %zu listed\n", parts.size(), std::size(SERVICES));
      status = 1;
    }
  }
  std::exit(status);
}

}  // namespace

// The list is the world's whole: each service is one part of it, and each
// is installed once the world is.
TEST(Installed_World, Installs_Every_Service_The_World_Runs_On) {
  EXPECT_EXIT(Check_Every_Service(), ::testing::ExitedWithCode(0), "");
}

TEST(Installed_World, The_Whole_World_Loads_The_Level) {
  EXPECT_EXIT(Load_Level_Without(""), ::testing::ExitedWithCode(0), "");
}

// Left out in turn, each service stops the level at once, named.
TEST(Installed_World, A_Level_Without_Any_One_Service_Is_Refused_Naming_It) {
  for (const char *const service : SERVICES) {
    SCOPED_TRACE(service);
    EXPECT_EXIT(Load_Level_Without(service), ::testing::ExitedWithCode(1),
                std::string("The world cannot run: the service \"") + service + "\" is not installed");
  }
}

}  // namespace installed_world_test
