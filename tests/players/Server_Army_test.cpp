/*
 * Checks how an army runs orders, passes members between its sub-armies, reports movement, writes
 * its creation state and hands its player down to its members. The tests build small trees through
 * Adopt, with armies nested below a player, and then drive one army directly. Moving a member
 * takes two steps: Reassign_Member leaves a transfer waiting in the server, and the member changes
 * controller when Process_Transfers runs. The tests look at both the waiting transfer and the
 * result.
 */
#include "gameset/Army_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Order.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Movable_Instructor.h"
#include "players/Server_Army.h"
#include "players/Server_Formation.h"
#include "tests/players/Player_Test_Fixture.h"

#include <vector>

namespace server_army_test {

namespace {

// Starting a walk takes an instructor, and this one ignores blocked paths because the test only
// asks whether a walk is under way.
class Idle_Instructor : public Server_Movable_Instructor {
 public:
  void Path_Blocked() override {}
};

class Server_Army_Test : public Player_Test {
 protected:
  // The base set-up comes first, since Add_Player needs the level it makes.
  void SetUp() override {
    Player_Test::SetUp();
    player = &Add_Player(10);
  }
  // The place is set before the army joins its holder, so it already stands there when Adopt sees
  // it.
  Server_Army &Add_Army(const int32_t networkId, Server_Side_Object &holder, const Vec3<float> &at = {}) {
    auto *const army = new Server_Army(networkId, Army_Blueprint::Registry.Find_By_Name("Host"));
    army->Set_Position(at, false);
    EXPECT_TRUE(holder.Adopt(army));
    return *army;
  }
  Server_Character &Add_Character(const int32_t networkId, Server_Side_Object &holder) {
    auto *const character = new Server_Character(networkId, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    EXPECT_TRUE(holder.Adopt(character));
    return *character;
  }

  Server_Player *player = nullptr;
};

TEST_F(Server_Army_Test, AnArmyRunsItsOwnOrders) {
  Server_Army &army = Add_Army(30, *player);
  void *part = nullptr;
  ASSERT_TRUE(army.Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part));
  // The part comes back as an untyped pointer, so it must be the address of the army's order
  // processor base, which can differ from the address of the army itself.
  EXPECT_EQ(part, static_cast<Server_Order_Processor *>(&army));
  Order_Parameters rally;
  rally.orderBlueprint = Order_Blueprint::Registry.Find_By_Name("Rally");
  ASSERT_NE(army.Issue_Order(rally.orderBlueprint, Order_Processor::MODE_APPEND, rally, false), nullptr);
  // An order without tasks is through as soon as it starts, and the army's
  // tick clears it away.
  ASSERT_EQ(army.Order_Count(), 1);
  EXPECT_TRUE(Is_Finished_State(army.Get_Front_Order()->State()));
  army.Update();
  EXPECT_EQ(army.Order_Count(), 0);
}

TEST_F(Server_Army_Test, AMemberAskingForAnotherArmyGetsTheNextSubArmyByDistanceAndWrapsRound) {
  // By distance the sub-armies are 31 at 10, 32 at 20 and 33 at 30. Height counts: 33 lies
  // straight above the requester, and by ground distance alone it would be the nearest instead of
  // the farthest.
  Server_Army &army = Add_Army(30, *player);
  // Joined out of distance order: 20, 10, 30 from the requester at the origin.
  Add_Army(32, army, {20.0f, 0.0f, 0.0f});
  Add_Army(31, army, {0.0f, 0.0f, -10.0f});
  Add_Army(33, army, {0.0f, 30.0f, 0.0f});
  Server_Character &requester = Add_Character(40, army);
  struct Case {
    int32_t controller;
    bool farther;
    int32_t chosen;
  };
  const Case cases[] = {
      {32, false, 31}, {32, true, 33},
      {31, false, 33},  // before the nearest: the farthest
      {33, true, 31},   // after the farthest: the nearest
      {30, false, 31},  // in none of them: the nearest or the farthest
      {30, true, 33},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.controller << (c.farther ? " farther" : " nearer"));
    Server_Side_Object *const controller = server.Find_Object(c.controller);
    // Each case leaves the requester in the army it chose, so it is first put back under the
    // controller the next case starts from.
    if (requester.Controller() != controller) {
      ASSERT_TRUE(controller->Adopt(&requester));
    }
    army.Reassign_Member(&requester, c.farther);
    std::vector<Server_Side_Object *> moved;
    // The transfer must be waiting before it is processed; the controller changes only in the step
    // after this.
    server.Collect_Transfers_To(server.Find_Object(c.chosen), moved);
    EXPECT_EQ(moved, std::vector<Server_Side_Object *>{&requester});
    server.Process_Transfers(false);
    EXPECT_EQ(requester.Controller(), server.Find_Object(c.chosen));
  }

  // The client's request to go across reaches the army above the member's.
  ASSERT_TRUE(server.Find_Object(32)->Adopt(&requester));
  // From 32 at distance 20, asking for a farther army gives 33 at 30.
  requester.Ask_Superior_To_Place(true);
  server.Process_Transfers(false);
  EXPECT_EQ(requester.Controller(), server.Find_Object(33));

  // Nothing moves within an army without sub-armies, nor what stands
  // nowhere.
  Server_Army &flat = Add_Army(50, *player);
  Server_Character &lone = Add_Character(51, flat);
  flat.Reassign_Member(&lone, false);
  army.Reassign_Member(player, false);
  std::vector<Server_Side_Object *> moved;
  for (const int32_t id : {31, 32, 33}) {
    server.Collect_Transfers_To(server.Find_Object(id), moved);
  }
  EXPECT_TRUE(moved.empty());
}

TEST_F(Server_Army_Test, AnArmyMovesWhileAnyMemberDownItsSubArmiesWalksARoute) {
  Idle_Instructor instructor;
  struct Case {
    const char *name;
    bool ownWalks;
    bool nestedWalks;
    bool moving;
  };
  const Case cases[] = {
      {"nobody walks", false, false, false},
      {"its own character walks", true, false, true},
      {"a character of a sub-army's sub-army walks", false, true, true},
  };
  // Each case uses five ids and its armies stay with the player, so the count runs on: 100 to 104,
  // then 105 to 109, then 110 to 114.
  int32_t id = 100;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Server_Army &army = Add_Army(id++, *player);
    Server_Character &own = Add_Character(id++, army);
    Server_Army &middle = Add_Army(id++, army);
    Server_Army &inner = Add_Army(id++, middle);
    Server_Character &nested = Add_Character(id++, inner);
    for (auto [walker, walks] : {std::pair{&own, c.ownWalks}, std::pair{&nested, c.nestedWalks}}) {
      if (walks) {
        walker->Run_Single_Command(false, Move_Command::Straight({1.0f, 1.0f}, {1.0f, 1.0f}), &instructor, 0.0f);
      }
    }
    // No update runs between starting the walk and this check, so the walk cannot have ended. In
    // the last case the answer has to come up through two levels, inner and middle.
    EXPECT_EQ(army.Is_Moving(), c.moving);
  }
}

TEST_F(Server_Army_Test, TheCreationStateCarriesThePlaceTheItemsAndEveryMemberByKind) {
  Server_Army &army = Add_Army(30, *player, {1.0f, 2.0f, 3.0f});
  // The members join as 33, 32, 31, 34, so the expected 31, 34, 32, 33 can only come from writing
  // them kind by kind.
  Add_Army(33, army);
  ASSERT_TRUE(army.Adopt(new Server_Formation(32, nullptr)));
  Add_Character(31, army);
  Add_Character(34, army);
  army.Disable();
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  army.Write_Creation_State(written);

  Network_Packet received = Received(written);
  EXPECT_FLOAT_EQ(received.Read_Float(), 1.0f);
  EXPECT_FLOAT_EQ(received.Read_Float(), 2.0f);
  EXPECT_FLOAT_EQ(received.Read_Float(), 3.0f);
  uint16_t heading = 0;
  received.Read_Bytes(&heading, 2);
  EXPECT_EQ(received.Read_Int32(), 0) << "no items of its own";
  // Characters, then formations, then sub-armies.
  ASSERT_EQ(received.Read_Int32(), 4);
  std::vector<int32_t> members;
  for (int32_t i = 0; i < 4; ++i) {
    members.push_back(received.Read_Int32());
  }
  EXPECT_EQ(members, (std::vector<int32_t>{31, 34, 32, 33}));
  // Then the common state: disabled once, no associations.
  EXPECT_TRUE(received.Read_Bit());
  EXPECT_EQ(received.Read_Int32(), 1);
  EXPECT_EQ(received.Read_Int32(), 0);
  EXPECT_FALSE(received.Has_Error());
  // Fewer than 8 bits may be left, the padding of the last byte; a whole unread byte would mean
  // the state holds more than was read here.
  EXPECT_LT(received.Stream().Unread_Bit_Count(), 8u);
}

TEST_F(Server_Army_Test, MembersTakeTheArmysPlayerAndAnArmyJoinsTheObjectLookupOnce) {
  auto *const army = new Server_Army(30, Army_Blueprint::Registry.Find_By_Name("Host"));
  Server_Character &character = Add_Character(31, *army);
  // The army has no player yet, so neither has its member. Adopting the army alone is enough to
  // give the player to both.
  EXPECT_EQ(character.Owner(), nullptr);
  ASSERT_TRUE(player->Adopt(army));
  EXPECT_EQ(character.Owner(), player);
  EXPECT_EQ(army->Owner(), player);

  EXPECT_EQ(army->Lookup_Entry(), nullptr);
  army->Start();
  CQuickObjectLookup::Entry *const entry = army->Lookup_Entry();
  ASSERT_NE(entry, nullptr);
  army->Set_Blueprint(Army_Blueprint::Registry.Find_By_Name("Host"));
  // The same pointer shows that setting a blueprint after Start keeps the existing entry and does
  // not register the army again.
  EXPECT_EQ(army->Lookup_Entry(), entry);
  // Another kind's blueprint is no army's.
  army->Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Peasant"));
  // The character's blueprint is ignored and the army keeps the one it had.
  EXPECT_EQ(army->Blueprint(), Army_Blueprint::Registry.Find_By_Name("Host"));
}

}  // namespace

}  // namespace server_army_test
