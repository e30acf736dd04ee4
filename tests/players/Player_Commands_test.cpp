#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Server_Order.h"
#include "players/Player_Commands.h"
#include "players/Player_Messages.h"
#include "tests/players/Player_Message_Fixture.h"

namespace {

using M = Player_Messages;

class Player_Commands_Test : public Player_Message_Test {
 protected:
  // A character of the blueprint that the player owns.
  Server_Character *Unit(const size_t owner, const char *blueprint = "Peasant", const float military = 0.0f) {
    auto *const unit = new Server_Character(nextId++, Character_Blueprint::Registry.Find_By_Name(blueprint));
    EXPECT_TRUE(players[owner]->Adopt(unit));
    unit->Set_Item(Item("I'm A Military Unit"), military);
    return unit;
  }
  static Message Command(const int32_t mode, const int32_t repeat, const char *order, const char *command,
                         const std::vector<int32_t> &ids) {
    const Order_Blueprint *const blueprint = order != nullptr ? Order_Blueprint::Registry.Find_By_Name(order) : nullptr;
    Message message(M::ISSUE_COMMAND);
    message.I32(mode).Byte(0).Byte(0).I32(repeat).Byte(7);
    message.I32(blueprint != nullptr ? blueprint->Get_Id() : -1).I32(-1).I32(-1).F32(5.0f).F32(6.0f).F32(0).F32(0);
    message.I32(Command_Blueprint::Registry.Find_By_Name(command)->Get_Id()).Ids(ids);
    return message;
  }
  static const Order *Order_Of(Server_Character &unit, const int32_t index) { return unit.Get_Order_At(index); }

  int32_t nextId = 500;
};

TEST_F(Player_Commands_Test, ACommandGivesEachOwnListedObjectItsOrderAsOftenAsRepeatedUpTo100) {
  struct Case {
    int32_t repeat;
    int32_t orders;
  };
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{100, 100}, Case{101, 100}}) {
    Server_Character *const mine = Unit(0);
    Server_Character *const theirs = Unit(1);
    Send(0, Command(0, c.repeat, "Attack", "Attack", {mine->Network_Id(), theirs->Network_Id()}));
    EXPECT_EQ(mine->Order_Count(), c.orders) << c.repeat;
    EXPECT_EQ(theirs->Order_Count(), 0) << c.repeat;
  }
  EXPECT_EQ(players[0]->Interface_State(), 7);
}

TEST_F(Player_Commands_Test, AQueuedCommandIsKeptByItsOrderAndWithoutAnOrderBecomesAnAppendedCommand) {
  Server_Character *const unit = Unit(0);
  const Command_Blueprint *const attack = Command_Blueprint::Registry.Find_By_Name("Attack");
  Send(0, Command(0, 1, "Attack", "Attack", {unit->Network_Id()}));
  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", {unit->Network_Id()}));
  Send(0, Command(Player_Commands::MODE_APPEND, 1, nullptr, "Attack", {unit->Network_Id()}));
  ASSERT_EQ(unit->Order_Count(), 3);
  EXPECT_EQ(Order_Of(*unit, 0)->Command(), nullptr);
  EXPECT_EQ(Order_Of(*unit, 1)->Command(), attack);
  EXPECT_EQ(Order_Of(*unit, 2)->Blueprint(), Order_Blueprint::Registry.Find_By_Name("Appended Command"));
  EXPECT_EQ(Order_Of(*unit, 2)->Command(), attack);
}

// Given at once, a command runs its start sequence before the order and its
// post-order sequence after, each once and with the command's target found
// as the target; queued, neither runs now (the order runs them as it starts).
TEST_F(Player_Commands_Test, ACommandGivenAtOnceRunsItsSequencesAroundTheOrderWithItsTarget) {
  Server_Character *const unit = Unit(0);
  Server_Character *const target = Unit(1);
  Message message(M::ISSUE_COMMAND);
  const Order_Blueprint *const attack = Order_Blueprint::Registry.Find_By_Name("Attack");
  message.I32(0).Byte(0).Byte(0).I32(2).Byte(7);
  message.I32(attack->Get_Id()).I32(target->Network_Id()).I32(-1).F32(5.0f).F32(6.0f).F32(0).F32(0);
  message.I32(Command_Blueprint::Registry.Find_By_Name("Attack")->Get_Id()).Ids({unit->Network_Id()});
  Send(0, message);
  EXPECT_EQ(unit->Order_Count(), 2);
  EXPECT_EQ(unit->Get_Item(Item("Renown")), 101.0f);
  EXPECT_EQ(target->Get_Item(Item("Wood")), 10.0f);
  EXPECT_EQ(Command_Blueprint::Current_Command_Target(), nullptr);

  Send(0, Command(Player_Commands::MODE_APPEND, 1, "Attack", "Attack", {unit->Network_Id()}));
  EXPECT_EQ(unit->Order_Count(), 3);
  EXPECT_EQ(unit->Get_Item(Item("Renown")), 101.0f);
}

TEST_F(Player_Commands_Test, AMoveForTwoObjectsIsOneOrderEachAndForOneObjectFollowsTheRepeatCount) {
  Server_Character *const first = Unit(0);
  Server_Character *const second = Unit(0);
  Send(0, Command(1, 3, "Command Move", "Move", {first->Network_Id(), second->Network_Id()}));
  EXPECT_EQ(first->Order_Count(), 1);
  EXPECT_EQ(second->Order_Count(), 1);
  Server_Character *const alone = Unit(0);
  Send(0, Command(1, 3, "Command Move", "Move", {alone->Network_Id()}));
  EXPECT_EQ(alone->Order_Count(), 3);
}

TEST_F(Player_Commands_Test, SevenCharactersFormNothing) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 7; ++i) {
    ids.push_back(Unit(0)->Network_Id());
  }
  Send(0, Message(M::FORM_FORMATIONS).Ids(ids));
  EXPECT_TRUE(players[0]->Objects(Server_Player::FORMATIONS).empty());
}

TEST_F(Player_Commands_Test, TwelveCharactersOfTwoKindsFormOneFormationOfTheNineAndTheLaterNineLoseTheirOrders) {
  const float kinds[] = {1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1};
  std::vector<Server_Character *> units;
  std::vector<int32_t> ids;
  for (const float kind : kinds) {
    units.push_back(Unit(0, "Peasant", kind));
    // The second of two queued orders waits unstarted, so a cancellation shows.
    for (int order = 0; order < 2; ++order) {
      units.back()->Issue_Order_On(Order_Blueprint::Registry.Find_By_Name("Attack"), Player_Commands::MODE_APPEND,
                                   nullptr);
    }
    ids.push_back(units.back()->Network_Id());
  }
  Server_Character *const sheep = Unit(0, "Sheep", 1);
  ids.push_back(sheep->Network_Id());
  Send(0, Message(M::FORM_FORMATIONS).Ids(ids));
  EXPECT_EQ(players[0]->Objects(Server_Player::FORMATIONS).size(), 1u);
  for (size_t i = 0; i < units.size(); ++i) {
    const bool cancelled = kinds[i] == 1 && i != 0;
    EXPECT_EQ(Order_Of(*units[i], 1)->State() == PROCESS_CANCELLED, cancelled) << i;
  }
}

TEST_F(Player_Commands_Test, AnUnaffordableBuildingIsNotPlacedPaidForOrBuilt) {
  const int16_t food = Item("Food");
  const Building_Blueprint *const barn = Building_Blueprint::Registry.Find_By_Name("Barn");
  Server_Character *const builder = Unit(0);
  players[0]->Set_Item(food, 4.9f);
  Message message(M::PLACE_BUILDING);
  message.I32(barn->Get_Id()).F32(10).F32(0).F32(10).F32(0).F32(0).I32(0).I32(0).Byte(0).Byte(0);
  message.Ids({builder->Network_Id()});
  EXPECT_EQ(Send(0, message), 0);
  EXPECT_TRUE(players[0]->Objects(Server_Player::BUILDINGS).empty());
  EXPECT_EQ(players[0]->Get_Item(food), 4.9f);
  EXPECT_EQ(builder->Order_Count(), 0);
}

TEST_F(Player_Commands_Test, AStampComesOnlyFromTheHostsOwnClientWithTheDeveloperSettingOn) {
  const Building_Blueprint *const barn = Building_Blueprint::Registry.Find_By_Name("Barn");
  struct Case {
    const char *what;
    size_t player;
    bool developer;
    int32_t refused;
  };
  const Case cases[] = {
      {"host with the setting", 1, true, 0},
      {"host without the setting", 1, false, 1},
      {"remote with the setting", 0, true, 1},
  };
  for (const Case &c : cases) {
    Server_Request_Policy::Current().developerRequests = c.developer;
    Message message(M::STAMP_BUILDING);
    message.I32(barn->Get_Id()).F32(10).F32(0).F32(10).F32(0).F32(0).I32(0).I32(0).Byte(0);
    EXPECT_EQ(Send(c.player, message), c.refused) << c.what;
  }
}

TEST_F(Player_Commands_Test, CancellingSpawnsRunsAtMostAsOftenAsTheQueueIsLong) {
  Server_Character *const unit = Unit(0);
  for (int order = 0; order < 2; ++order) {
    unit->Issue_Order_On(Order_Blueprint::Registry.Find_By_Name("Attack"), Player_Commands::MODE_APPEND, nullptr);
  }
  // Without its bound the count below would run for minutes.
  Send(0, Message(M::CANCEL_SPAWN_ORDERS).I32(3).I32(0x7FFFFFFF).Ids({unit->Network_Id()}));
  EXPECT_EQ(unit->Order_Count(), 1) << "the finished order purged, the waiting one kept: it is no spawn";
  Send(0, Message(M::CANCEL_ORDERS_OF_KIND).I32(Order_Blueprint::Registry.Find_By_Name("Attack")->Get_Id())
              .Ids({unit->Network_Id()}));
  EXPECT_EQ(Order_Of(*unit, 0)->State(), PROCESS_CANCELLED);
}

}  // namespace
