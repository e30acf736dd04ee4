#include <gtest/gtest.h>

#include <memory>

#include "frontend/Installed_World.h"

namespace world_installed {

namespace {

std::unique_ptr<Installed_World> world;

// The program's tests run the world the program runs, installed in the
// one place the program installs it.
class World_Installed : public ::testing::Environment {
 public:
  void SetUp() override { world = std::make_unique<Installed_World>(false); }
  void TearDown() override { world.reset(); }
};

const ::testing::Environment *const worldEnvironment = ::testing::AddGlobalTestEnvironment(new World_Installed);

}  // namespace

}  // namespace world_installed
