/*
 * Registers a second skin beside the one the manager was built with and checks that registering it
 * again returns the same object.
 */
#include "PelmWindows/CPwSkinManager.h"
#include "Recording_Skin.h"

#include <gtest/gtest.h>

namespace cpwskinmanager_test {

namespace {

// Register is called without arguments, so the id 1000 is fixed in a default constructor.
struct Game_Like_Skin : Recording_Skin {
  Game_Like_Skin() : Recording_Skin(1000, 1, 1) {}
};

TEST(CPwSkinManager, RegistersEachSkinIdOnceAndKeepsTheDefaultCurrent) {
  CPwSkinManager manager(std::make_unique<Recording_Skin>(1));
  CPwSkin *const standard = manager.FindSkin(1);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(manager.GetCurrentSkin(), standard);
  EXPECT_EQ(manager.FindSkin(1000), nullptr);

  CPwSkin *const game = manager.Register<Game_Like_Skin>();
  EXPECT_EQ(manager.Register<Game_Like_Skin>(), game);
  EXPECT_EQ(manager.FindSkin(1000), game);
  EXPECT_EQ(manager.GetCurrentSkin(), standard);
}

}  // namespace

}  // namespace cpwskinmanager_test
