#include "players/Client_Object_Kinds.h"
#include "players/Game_World_Making.h"

#include <gtest/gtest.h>

namespace {

// The object creations and order assignments of these tests make their
// objects and give their orders in the world, and their clients build the
// replicas of the world's kinds, as in the program.
class World_Making_Installed : public ::testing::Environment {
 public:
  void SetUp() override {
    Game_World_Making::Install();
    Install_Client_Object_Kinds();
  }
  void TearDown() override { World_Making_Services::Install(nullptr); }
};

const ::testing::Environment *const worldMakingEnvironment =
    ::testing::AddGlobalTestEnvironment(new World_Making_Installed);

}  // namespace
