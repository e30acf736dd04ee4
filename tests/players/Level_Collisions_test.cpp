#include "orders/Collision_Manager.h"
#include "orders/Server_Collidable.h"
#include "players/Server_Level.h"

#include <gtest/gtest.h>

#include <memory>

namespace level_collisions_test {

namespace {

// The level's tick ends the moves due and walks the moving bodies; bodies
// that outlive the level keep their place without a schedule.
TEST(Level_Collisions_Test, TheLevelRunsItsManagerForTheBodiesMadeWhileItRuns) {
  auto level = std::make_unique<Server_Level>(1, nullptr);
  ASSERT_EQ(Collision_Manager::Current(), &level->Collisions());
  Server_Collidable body(2);
  ASSERT_TRUE(body.Is_Managed());
  body.Start_Move(0.0f, 2.0f, Move_Command::Straight({0.0f, 0.0f}, {4.0f, 0.0f}));
  level->Update_Collisions(1.0f);
  EXPECT_EQ(body.position, (Vec3<float>{2.0f, 0.0f, 0.0f}));
  level->Update_Collisions(3.0f);
  EXPECT_FALSE(body.Is_Moving());
  EXPECT_EQ(body.position, (Vec3<float>{4.0f, 0.0f, 0.0f})) << "at the end point, where it rests";
  level.reset();
  EXPECT_EQ(Collision_Manager::Current(), nullptr);
  EXPECT_EQ(body.Schedule_Record(), nullptr);
  body.Start_Move(3.0f, 4.0f, Move_Command::Straight({4.0f, 0.0f}, {5.0f, 0.0f}));
  EXPECT_TRUE(body.Is_Moving());
}

}  // namespace

}  // namespace level_collisions_test
