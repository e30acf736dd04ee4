#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Side_Object.h"
#include "Test_Worlds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Server_Side_Object, OnlyItsOwnerOrTheObjectItselfMayAddressAnObject) {
  Server_Side_Object player(1);
  Server_Side_Object otherPlayer(2);
  Server_Side_Object unit(3);
  Server_Side_Object neutral(4);
  unit.Set_Owner(&player);
  EXPECT_TRUE(unit.May_Be_Addressed_By(&player));
  EXPECT_TRUE(player.May_Be_Addressed_By(&player));
  EXPECT_FALSE(unit.May_Be_Addressed_By(&otherPlayer));
  EXPECT_FALSE(unit.May_Be_Addressed_By(nullptr));
  EXPECT_FALSE(neutral.May_Be_Addressed_By(&player));
  EXPECT_FALSE(neutral.May_Be_Addressed_By(nullptr));
}

TEST(Server_Side_Object, AMessageFromAPlayerWhoMayNotAddressTheObjectIsRefused) {
  Test_Server_Object player(40);
  Test_Server_Object otherPlayer(41);
  Test_Server_Object unit(5);
  unit.Set_Owner(&player);
  for (Server_Side_Object *const sender : {&player, &otherPlayer, static_cast<Test_Server_Object *>(nullptr)}) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    Write_Test_Message(packet, 1);
    EXPECT_EQ(unit.Receive_Client_Message(packet, sender), sender == &player);
  }
  EXPECT_EQ(unit.received, std::vector<int32_t>{1});
  EXPECT_EQ(unit.senders, std::vector<Server_Side_Object *>{&player});
}

TEST(Server_Side_Object, ActionsAnObjectKindCannotPerformAreIgnoredAndReportNotDone) {
  Server_Side_Object object(9);
  Server_Side_Object other(10);
  const std::vector<bool> results = {
      object.Face_Towards(&other), object.Copy_Facing_Of(&other), object.Teleport(1.0f, 2.0f, 3.0f),
      object.Switch_Footprint(nullptr), object.Set_Selectable(true), object.Set_Renderable(false),
      object.Set_Targetable(true)};
  EXPECT_EQ(results, std::vector<bool>(results.size(), false));
}

}  // namespace
