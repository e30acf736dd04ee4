#include "ai/AI_Controller.h"
#include "players/Computer_Player.h"

#include <gtest/gtest.h>

namespace {

// The computer players of every level these tests read are the computer
// player's own, as in the program.
class Computer_Player_Installed : public ::testing::Environment {
 public:
  void SetUp() override { AI_Controller::Install(); }
  void TearDown() override { Computer_Player::Install_Maker(nullptr); }
};

const ::testing::Environment *const computerPlayerEnvironment =
    ::testing::AddGlobalTestEnvironment(new Computer_Player_Installed);

}  // namespace
