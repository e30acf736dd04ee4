#include "gameset/Army_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "players/Server_Army.h"
#include "tests/players/Formation_Test_Fixture.h"

#include <cmath>
#include <vector>

namespace server_army_walk_test {

namespace {

class Server_Army_Walk_Test : public Server_Formation_Test {
 protected:
  // An army of the first player holding the units.
  Server_Army &Army_Of(const std::vector<int32_t> &ids) {
    auto *const army = new Server_Army(nextId++, Army_Blueprint::Registry.Find_By_Name("Host"));
    EXPECT_TRUE(players[0]->Adopt(army));
    for (const int32_t id : ids) {
      EXPECT_TRUE(army->Adopt(&Unit(id)));
    }
    army->Recompute_Position();
    return *army;
  }
};

}  // namespace

// An army has no movable of its own: told to move, its members walk, each
// to a spot of its own at the destination, and the order ends when the
// last of them has arrived.
TEST_F(Server_Army_Walk_Test, AnArmyOrderedToMoveWalksItsMembersToSpotsOfTheirOwn) {
  const std::vector<int32_t> ids = Units(5);
  Server_Army &army = Army_Of(ids);
  Order_Parameters move;
  move.orderBlueprint = Order_Blueprint::Registry.Find_By_Name("Command Move");
  ASSERT_NE(move.orderBlueprint, nullptr);
  const Vec2<float> goal = {army.position.x + 20.0f, army.position.z + 10.0f};
  move.destination = goal;
  ASSERT_NE(army.Issue_Order(move.orderBlueprint, Order_Processor::MODE_REPLACE, move, false), nullptr);
  ASSERT_EQ(army.Order_Count(), 1);
  Run_For(army, 1.0f);
  EXPECT_TRUE(army.Is_Moving());
  EXPECT_EQ(army.Order_Count(), 1);

  Run_For(army, 90.0f);
  EXPECT_FALSE(army.Is_Moving());
  EXPECT_EQ(army.Order_Count(), 0);
  for (size_t i = 0; i < ids.size(); ++i) {
    const Server_Character &unit = Unit(ids[i]);
    EXPECT_LT(Distance(unit, goal), 10.0f) << ids[i];
    for (size_t j = i + 1; j < ids.size(); ++j) {
      const Server_Character &other = Unit(ids[j]);
      EXPECT_GT(std::hypot(unit.position.x - other.position.x, unit.position.z - other.position.z), 0.5f)
          << ids[i] << " and " << ids[j] << " share a spot";
    }
  }
  // The army stands where its members do.
  EXPECT_LT(std::hypot(army.position.x - goal.x, army.position.z - goal.y), 10.0f);
}

}  // namespace server_army_walk_test
