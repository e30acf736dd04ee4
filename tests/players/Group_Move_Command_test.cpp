/*
 * Sends group "Move" commands to a server player as messages and checks which destinations end up
 * in the units' order queues. The fixture lays out the field, puts the level behind the finder
 * sources and makes the units; Move builds a message, the base fixture's Send delivers it, and
 * Destinations reads the points back from the queued orders. The tests cover spreading a group
 * over spots, a move without a point, a lone unit, and leaving out units already on their way.
 */
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Server_Order.h"
#include "objects/Task_Move.h"
#include "players/Player_Messages.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/players/Player_Message_Fixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace group_move_command_test {

namespace {

using M = Player_Messages;

// The level that the test's movables claim their spots in.
class Level_Source : public Finder_Role_Sources {
 public:
  // Holds a reference, so the level has to outlive the time this source is installed.
  explicit Level_Source(Server_Level &level) : level(level) {}
  Server_Side_Object *Current_Server_Level() override { return &level; }

 private:
  Server_Level &level;
};

// Peasants of the first player on a grass field of 20 by 20 tiles, sent by
// "Move" commands to the middle of it.
class Group_Move_Command_Test : public Player_Message_Test {
 protected:
  // The middle of the field: 20 tiles reach from 0 to 100, which makes a tile 5 units wide.
  static constexpr Vec2<float> TARGET = {50.0f, 50.0f};

  // The base goes first, because the level handed to the source below is the base's and must exist
  // before it is dereferenced.
  void SetUp() override {
    Player_Message_Test::SetUp();
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>(20, std::string(20, '.')), terrains);
    source = std::make_unique<Level_Source>(*level);
    Finder_Role_Sources::Install(source.get());
  }
  // The source is uninstalled before the base tears down, so that no finder can reach the level
  // through it afterwards. The current landscape is cleared last, so that no later test meets a
  // pointer to this one's field.
  void TearDown() override {
    Finder_Role_Sources::Install(nullptr);
    Player_Message_Test::TearDown();
    landscape.reset();
    Server_Landscape::Set_Current(nullptr);
  }

  // Each call takes a fresh id from nextId, so a message can address every unit separately. The
  // second coordinate of the point becomes z, with the height left at 0.
  Server_Character *Peasant(const Vec2<float> &at) {
    auto *const unit = new Server_Character(nextId++, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    EXPECT_TRUE(players[0]->Adopt(unit));
    unit->Set_Position({at.x, 0.0f, at.y}, false);
    return unit;
  }
  // A queued "Move", Shift's skip-duplicate-move flag as given.
  static Message Move(const std::vector<int32_t> &ids, const bool skipDuplicate, const int32_t repeat = 1,
                      const Vec2<float> &to = TARGET) {
    // The fields have no names in the message, so their order and widths must match what the
    // ISSUE_COMMAND handler reads. The skip flag is the second byte, just before the repeat count,
    // and the ids come last.
    Message message(M::ISSUE_COMMAND);
    message.I32(1).Byte(0).Byte(skipDuplicate ? 1 : 0).I32(repeat).Byte(0);
    message.I32(Order_Blueprint::Registry.Find_By_Name("Command Move")->Get_Id()).I32(-1).I32(-1);
    message.F32(to.x).F32(to.y).F32(0).F32(0);
    message.I32(Command_Blueprint::Registry.Find_By_Name("Move")->Get_Id()).Ids(ids);
    return message;
  }
  // Where each queued move order of the unit takes it, in queue order.
  static std::vector<Vec2<float>> Destinations(const Server_Character &unit) {
    // Only Task_Move tasks add a point, so an order of another kind adds nothing and one with two
    // moves would add two. Cancelled orders still in the queue are not filtered out.
    std::vector<Vec2<float>> points;
    for (int32_t i = 0; i < unit.Order_Count(); ++i) {
      const auto *const order = static_cast<const Server_Order *>(unit.Get_Order_At(i));
      for (const auto &task : order->Tasks()) {
        if (const auto *const move = dynamic_cast<const Task_Move *>(task.get())) {
          points.push_back(move->Destination());
        }
      }
    }
    return points;
  }
  static float Distance(const Vec2<float> &a, const Vec2<float> &b) { return std::hypot(a.x - b.x, a.y - b.y); }

  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::unique_ptr<Level_Source> source;
  int32_t nextId = 700;
};

TEST_F(Group_Move_Command_Test, EachMemberOfAGroupGetsOneOrderToASpotOfItsOwn) {
  std::vector<Server_Character *> units = {Peasant({20.0f, 20.0f}), Peasant({22.0f, 20.0f}),
                                           Peasant({24.0f, 20.0f})};
  // The repeat count of 3 must not multiply the orders: each member of the group still ends up
  // with a single one.
  Send(0, Move({units[0]->Network_Id(), units[1]->Network_Id(), units[2]->Network_Id()}, false, 3));
  std::vector<Vec2<float>> spots;
  for (Server_Character *const unit : units) {
    const std::vector<Vec2<float>> destinations = Destinations(*unit);
    ASSERT_EQ(destinations.size(), 1u);
    spots.push_back(destinations.front());
  }
  // The target and two spots of the first ring, 2.2 spacings out.
  EXPECT_EQ(std::count(spots.begin(), spots.end(), TARGET), 1);
  // The small tolerance absorbs float rounding. Two ring spots 60 degrees apart are exactly 2.2
  // from each other as well as from the target, so both bounds are met at their very edge.
  for (size_t i = 0; i < spots.size(); ++i) {
    EXPECT_LT(Distance(spots[i], TARGET), 2.2f + 1e-4f);
    for (size_t j = i + 1; j < spots.size(); ++j) {
      EXPECT_GE(Distance(spots[i], spots[j]), 2.2f - 1e-4f) << i << " " << j;
    }
  }
}

TEST_F(Group_Move_Command_Test, AGroupMoveWithoutAPointLeavesEveryOrderWithoutOne) {
  Server_Character *const first = Peasant({20.0f, 20.0f});
  Server_Character *const second = Peasant({22.0f, 20.0f});
  // The point (0, 0) stands for no point, so both orders keep it unchanged instead of being spread
  // 2.2 apart.
  Send(0, Move({first->Network_Id(), second->Network_Id()}, false, 1, {0.0f, 0.0f}));
  EXPECT_EQ(Destinations(*first), (std::vector<Vec2<float>>{{0.0f, 0.0f}}));
  EXPECT_EQ(Destinations(*second), (std::vector<Vec2<float>>{{0.0f, 0.0f}}));
}

TEST_F(Group_Move_Command_Test, OneObjectAloneWalksToTheTargetItselfEvenWhereAnotherStands) {
  Server_Character *const standing = Peasant(TARGET);
  standing->Claim_Destination(TARGET);
  Server_Character *const alone = Peasant({20.0f, 20.0f});
  // Unlike for a group, the repeat count of 2 does give a lone unit two orders, and the spot
  // claimed by the other unit does not push either of them aside.
  Send(0, Move({alone->Network_Id()}, false, 2));
  EXPECT_EQ(Destinations(*alone), (std::vector<Vec2<float>>{TARGET, TARGET}));
}

// Shift gives the move again only to those not already going there.
TEST_F(Group_Move_Command_Test, SkipDuplicateMoveLeavesOutObjectsAlreadyGoingThere) {
  Server_Character *const first = Peasant({20.0f, 20.0f});
  Server_Character *const second = Peasant({22.0f, 20.0f});
  Server_Character *const alone = Peasant({24.0f, 20.0f});
  const std::vector<int32_t> group = {first->Network_Id(), second->Network_Id()};
  Send(0, Move(group, false));
  Send(0, Move({alone->Network_Id()}, false));

  // The group's own spots lie at most 2.2 from the target, well within the one-tile limit, so both
  // members count as already going there.
  Send(0, Move(group, true));
  Send(0, Move({alone->Network_Id()}, true));
  EXPECT_EQ(first->Order_Count(), 1);
  EXPECT_EQ(second->Order_Count(), 1);
  EXPECT_EQ(alone->Order_Count(), 1);

  Send(0, Move(group, false));
  Send(0, Move({alone->Network_Id()}, false));
  EXPECT_EQ(first->Order_Count(), 2);
  EXPECT_EQ(second->Order_Count(), 2);
  EXPECT_EQ(alone->Order_Count(), 2);

  // Near is within a tile of a move's own point.
  Send(0, Move({alone->Network_Id()}, true, 1, {TARGET.x, TARGET.y + 5.0f}));
  // Exactly 5.0 away still counts as near, while 5.01 in the next command is too far and queues a
  // third move.
  EXPECT_EQ(alone->Order_Count(), 2);
  Send(0, Move({alone->Network_Id()}, true, 1, {TARGET.x, TARGET.y - 5.01f}));
  EXPECT_EQ(alone->Order_Count(), 3);

  // Cancelled moves wait in the queue for the purge but go nowhere.
  alone->Cancel_All_Orders();
  Send(0, Move({alone->Network_Id()}, true));
  // Three cancelled moves plus the new one make four. Had the cancelled ones still counted as
  // going there, the flag would have kept the number at 3.
  EXPECT_EQ(alone->Order_Count(), 4);
}

}  // namespace

}  // namespace group_move_command_test
