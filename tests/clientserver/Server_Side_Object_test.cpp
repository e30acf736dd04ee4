/*
 * Checks who may address a server-side object, that a message from anyone else is refused, and
 * that a plain Server_Side_Object turns down actions it has no way to perform. The authority rule
 * combines the chain of owners with the host named in Server_Request_Policy, which is shared by
 * the whole process. The first test therefore names a host there and puts the default policy back
 * before it ends. The other tests build their own small set of objects and leave the policy alone.
 */
#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Request_Policy.h"
#include "clientserver/Server_Side_Object.h"
#include "Test_Worlds.h"

#include <gtest/gtest.h>

#include <vector>

namespace server_side_object_test {

namespace {

// Who may address what: a player only its own client, whatever a player
// owns (however deeply held) only that player's client, and everything
// unowned only the host's own client.
TEST(Server_Side_Object, EachObjectMayBeAddressedOnlyByTheClientTheAuthorityRuleNames) {
  Test_Server_Object player(1);
  Test_Server_Object otherPlayer(2);
  Test_Server_Object host(3);
  Test_Server_Object unit(10);
  Test_Server_Object formation(11);
  Test_Server_Object member(12);
  Test_Server_Object level(13);
  Test_Server_Object heldByNoPlayer(14);
  Test_Server_Object plainHolder(15);
  // Holding something does not make an object a player: plainHolder is left unmarked, so what it
  // holds counts as held by no player and falls to the host.
  for (Test_Server_Object *const each : {&player, &otherPlayer, &host}) {
    each->isPlayer = true;
  }
  unit.Set_Owner(&player);
  formation.Set_Owner(&player);
  // Two steps from the player: member belongs to formation, which belongs to player, so the rule
  // has to climb the chain.
  member.Set_Owner(&formation);
  heldByNoPlayer.Set_Owner(&plainHolder);
  Server_Request_Policy::Current().hostPlayer = &host;
  struct Case {
    const char *what;
    const Server_Side_Object *addressed;
    const Server_Side_Object *sender;
    bool allowed;
  };
  const Case cases[] = {
      {"a player by its own client", &player, &player, true},
      {"a player by another player's client", &player, &otherPlayer, false},
      {"a player by the host's own client", &player, &host, false},
      {"an owned unit by its player's client", &unit, &player, true},
      {"an owned unit by another player's client", &unit, &otherPlayer, false},
      {"an owned unit by the host's own client", &unit, &host, false},
      {"a formation's member by its player's client", &member, &player, true},
      {"a formation's member by another player's client", &member, &otherPlayer, false},
      {"the level by the host's own client", &level, &host, true},
      {"the level by another player's client", &level, &player, false},
      {"an object held by no player by the host's own client", &heldByNoPlayer, &host, true},
      {"an object held by no player by its holder", &heldByNoPlayer, &plainHolder, false},
      {"an owned unit by no client", &unit, nullptr, false},
      {"the level by no client", &level, nullptr, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.addressed->May_Be_Addressed_By(c.sender), c.allowed) << c.what;
  }
  // The policy outlives this test but host does not, so the pointer to it is dropped while host
  // still exists.
  Server_Request_Policy::Current() = Server_Request_Policy();
  EXPECT_FALSE(level.May_Be_Addressed_By(&host)) << "no host named: nobody may address the level";
}

TEST(Server_Side_Object, AMessageFromAPlayerWhoMayNotAddressTheObjectIsRefused) {
  Test_Server_Object player(40);
  Test_Server_Object otherPlayer(41);
  player.isPlayer = true;
  otherPlayer.isPlayer = true;
  Test_Server_Object unit(5);
  unit.Set_Owner(&player);
  // The cast gives the null sender the same type as the other two; a bare nullptr would leave the
  // braced list without one element type.
  for (Server_Side_Object *const sender : {&player, &otherPlayer, static_cast<Test_Server_Object *>(nullptr)}) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    Write_Test_Message(packet, 1);
    EXPECT_EQ(unit.Receive_Client_Message(packet, sender), sender == &player);
  }
  // One entry shows that the two refused messages did not reach the object.
  EXPECT_EQ(unit.received, std::vector<int32_t>{1});
  EXPECT_EQ(unit.senders, std::vector<Server_Side_Object *>{&player});
}

TEST(Server_Side_Object, ActionsAnObjectKindCannotPerformAreIgnoredAndReportNotDone) {
  // The base class itself is used here, not Test_Server_Object, so its own default answers are
  // tested.
  Server_Side_Object object(9);
  Server_Side_Object other(10);
  const float angles[2] = {0.0f, 1.0f};
  const std::vector<bool> results = {
      object.Face_Towards(&other), object.Copy_Facing_Of(angles), object.Teleport({1.0f, 2.0f, 3.0f}, angles),
      object.Switch_Footprint(nullptr), object.Set_Selectable(true), object.Set_Renderable(false),
      object.Set_Targetable(true)};
  // Comparing against as many false values as there are results makes one true answer enough to
  // fail.
  EXPECT_EQ(results, std::vector<bool>(results.size(), false));
}

}  // namespace

}  // namespace server_side_object_test
