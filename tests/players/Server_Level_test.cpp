/*
 * Drives a server level by direct calls and by client requests, then checks its state, the
 * messages it broadcasts and the creation state it writes for a client's replica. The fixture
 * holds the level and the server that finds objects by network id. A request is packed, turned
 * into a received packet and handed to the level, and its echo is read back from the broadcasts.
 * The clocks, the request policy and the restart path are shared beyond a single level, so tests
 * set or reset them where they matter.
 */
#include "players/Server_Level.h"

#include "clientserver/Bit_Stream.h"
#include "clientserver/Client.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "players/Client_Level.h"
#include "objects/Server_Terrain_Zone.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/players/Level_Test_Fixture.h"

#include <optional>

namespace server_level_test {

namespace {

// Event 16 goes out when a termination leaves exactly one player, with that player as sender;
// event 17 goes out without a sender when none is left. One run can raise both: with three players
// ended in the order 2, 0, 1, the second termination leaves player 1 and raises 16 from it, then
// its own end raises 17.
TEST_F(Level_Test, EliminationsRaiseLastPlayerStandingAndAllPlayersTerminated) {
  struct Case {
    const char *name;
    int32_t players;
    std::vector<int32_t> terminated;  // indices into the players
    // Event and the index of its sender, -1 for none.
    std::vector<std::pair<int32_t, int32_t>> events;
    int32_t remaining;
  };
  const Case cases[] = {
      {"two, one out", 2, {0}, {{16, 1}}, 1},
      {"two, both out", 2, {0, 1}, {{16, 1}, {17, -1}}, 0},
      {"three, one out", 3, {1}, {}, 2},
      {"three, two out", 3, {0, 2}, {{16, 1}}, 1},
      {"three, all out", 3, {2, 0, 1}, {{16, 1}, {17, -1}}, 0},
      {"one told twice counts once", 3, {0, 0}, {}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new level, so the recorded events and the count of remaining players start
    // afresh.
    level = std::make_unique<Recording_Level>(1, Level_Blueprint::Registry.Find_By_Name("Contest"));
    std::vector<Server_Player *> players;
    for (int32_t i = 0; i < c.players; ++i) {
      players.push_back(Add_Player(2 + i, "P"));
    }
    for (const int32_t index : c.terminated) {
      // A player reports its own termination, once; the level counts a
      // player told twice once.
      Server_Player *const player = players[static_cast<size_t>(index)];
      if (player->Is_Terminated()) {
        // The second time, the level is told directly, past the player's own guard. In the {0, 0}
        // case its own check for duplicates is what keeps the count at 2 of 3.
        level->Player_Terminated(player);
      } else {
        player->Terminate();
      }
    }
    std::vector<std::pair<int32_t, Server_Side_Object *>> expected;
    for (const auto &[event, sender] : c.events) {
      // A null sender stands for the -1 of the table, as no player is left to send the event.
      expected.emplace_back(event, sender < 0 ? nullptr : players[static_cast<size_t>(sender)]);
    }
    EXPECT_EQ(level->events, expected);
    EXPECT_EQ(level->Players_Remaining(), c.remaining);
  }
}

// Two checks are told apart. Registering a victor that has gold ends the level at once, while wood
// decides whether the result text names it. A Peasant without wood therefore ends the game
// unnamed, and an Archer without gold is named only after the level is ended from outside.
TEST_F(Level_Test, AVictorEndsTheGameAtOnceOnlyWhenItsCriteriaHold) {
  enum Victor { PEASANT, ARCHER, PLAYER, NONE };
  struct Case {
    const char *name;
    Victor victor;
    bool wood;
    bool endsAtOnce;
    std::string result;
  };
  const Case cases[] = {
      {"gold and wood", PEASANT, true, true, "'Pip' is victorious for Player 'West'! Game Over. Press Enter."},
      {"gold without wood fails the final check", PEASANT, false, true, " Game Over. Press Enter."},
      {"no gold: the game goes on until the level ends", ARCHER, true, false,
       "'Pip' is victorious for Player 'West'! Game Over. Press Enter."},
      {"a player", PLAYER, true, true, "Player 'West' is victorious! Game Over. Press Enter."},
      {"no victor", NONE, false, false,
       " There is no victor, this level was not satisfied by any player! Game Over. Press Enter."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The server clock is shared between cases, and each case leaves it paused. Without the reset,
    // the cases in which the game goes on would still find it paused.
    Time_Manager::Server_Clock().Reset();
    level = std::make_unique<Recording_Level>(1, Level_Blueprint::Registry.Find_By_Name("Contest"));
    Server_Player *const west = Add_Player(2, "West");
    Server_Side_Object *victor = west;
    if (c.victor == PEASANT || c.victor == ARCHER) {
      victor = Add_Character(*west, 10, c.victor == PEASANT ? "Peasant" : "Archer");
      victor->Set_Name("Pip");
    } else if (c.victor == PLAYER) {
      // Gold is handed out here for the player alone; the Peasant meets the gold check as created,
      // and the Archer does not.
      west->Set_Item(Item("Gold"), 1.0f);
    }
    if (c.wood) {
      victor->Set_Item(Item("Wood"), 1.0f);
    }
    if (c.victor != NONE) {
      // The items are set before this call because the criteria are tested during registration.
      level->Register_Victor(victor);
    }
    EXPECT_EQ(level->Is_Terminated(), c.endsAtOnce);
    EXPECT_EQ(Time_Manager::Server_Clock().Is_Paused(), c.endsAtOnce);
    // For a level that has already ended this is a second end, and it must still give the expected
    // result text.
    level->Terminate();
    EXPECT_TRUE(Time_Manager::Server_Clock().Is_Paused());
    EXPECT_EQ(level->Result_Text(), c.result);
  }
}

TEST_F(Level_Test, AliasesLetGoOfObjectsThatGoAway) {
  Server_Player *const west = Add_Player(2, "West");
  Server_Character *const first = Add_Character(*west, 10);
  Server_Character *const second = Add_Character(*west, 11);
  Server_Character *const third = Add_Character(*west, 12, "Archer");
  level->Add_To_Alias(Alias("Shown"), first);
  level->Add_To_Alias(Alias("Shown"), second);
  level->Add_To_Alias(Alias("Shown"), first);
  level->Add_To_Alias(Alias("Hidden"), first);
  // Of the three additions of this object, the repeated one to Shown registers nothing, so the
  // count is 2, one for each alias.
  EXPECT_EQ(first->Registration_Count(), 2);
  level->Register_Victor(third);
  // An Archer fails the criteria at registration, so the level runs on and still holds the victor
  // that the destruction below has to clear.
  ASSERT_FALSE(level->Is_Terminated());

  // The object leaves every alias it was in, and the victor is forgotten.
  server.Register_Destruction(first);
  server.Register_Destruction(third);
  server.Process_Destructions(true);
  ASSERT_NE(level->Find_Alias(Alias("Shown")), nullptr);
  EXPECT_EQ(level->Find_Alias(Alias("Shown"))->size(), 1u);
  EXPECT_EQ(level->Find_Alias(Alias("Shown"))->count(11), 1u);
  // The destroyed object was the sole member of Hidden, so the alias itself is gone and the lookup
  // gives null, not an empty set.
  EXPECT_EQ(level->Find_Alias(Alias("Hidden")), nullptr);
  EXPECT_EQ(level->Registered_Victor(), nullptr);

  // The last member's removal erases the alias; clearing lets go of all.
  level->Remove_From_Alias(Alias("Shown"), second);
  EXPECT_EQ(level->Find_Alias(Alias("Shown")), nullptr);
  EXPECT_EQ(second->Registration_Count(), 0);
  level->Add_To_Alias(Alias("Hidden"), second);
  level->Add_To_Alias(Alias("Hidden"), west);
  level->Remove_Alias(Alias("Hidden"));
  EXPECT_TRUE(level->Aliases().empty());
  EXPECT_EQ(second->Registration_Count(), 0);
  EXPECT_EQ(west->Registration_Count(), 0);
}

// Message 38 as a client writes it.
std::unique_ptr<Network_Packet> Set_Alias(const int32_t alias, const int32_t count, std::initializer_list<int32_t> ids) {
  // The count is written as given and not taken from the ids, so a case can claim more ids than
  // follow, or a negative number.
  auto packet = Request(Server_Level::REQUEST_SET_ALIAS, {alias, count});
  for (const int32_t id : ids) {
    packet->Write_Int32(id);
  }
  return packet;
}

// The result of Handle_Client_Message says whether the message could be read, not whether it
// changed anything: an undeclared alias returns true, yet changes and echoes nothing. A message
// that cannot be read must leave the old members alone, so the alias may not be emptied before the
// ids are known to be there.
TEST_F(Level_Test, ASetAliasRequestReplacesTheAliasAndEchoesEveryId) {
  Server_Player *const west = Add_Player(2, "West");
  Add_Character(*west, 10);
  Add_Character(*west, 11);
  const int32_t shown = Alias("Shown");
  // Declared aliases are numbered from 0, so their count is the first number without a name.
  const int32_t undeclared = Alias_Registry::Names().Count();
  struct Case {
    const char *name;
    int32_t alias;
    int32_t count;
    std::initializer_list<int32_t> ids;
    bool read;
    std::vector<int32_t> members;  // of "Shown" afterwards
    std::optional<std::vector<int32_t>> echo;
  };
  // Each case starts with Shown holding only 11. In the second, the ids 10 and 999 replace it: 10
  // is found and becomes the sole member, 999 names no object, and the echo still repeats the
  // alias, the count 2 and both ids as sent.
  const Case cases[] = {
      {"no ids empty the alias", shown, 0, {}, true, {}, std::vector<int32_t>{shown, 0}},
      {"unknown ids are echoed, not added", shown, 2, {10, 999}, true, {10}, std::vector<int32_t>{shown, 2, 10, 999}},
      {"a count past the message", shown, 3, {10, 11}, false, {11}, std::nullopt},
      {"a negative count", shown, -1, {}, false, {11}, std::nullopt},
      {"the first undeclared alias", undeclared, 1, {10}, true, {11}, std::nullopt},
      {"a negative alias", -1, 1, {10}, true, {11}, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    level->Remove_Alias(shown);
    level->Add_To_Alias(shown, server.Find_Object(11));
    // The result is dropped on purpose: this takes out the broadcasts gathered so far, so the
    // echoes counted below belong to this request alone.
    Broadcast_Words(Server_Level::REQUEST_SET_ALIAS);
    auto written = Set_Alias(c.alias, c.count, c.ids);
    Network_Packet packet = Received(*written);
    EXPECT_EQ(level->Handle_Client_Message(packet, west), c.read);
    std::vector<int32_t> members;
    if (const auto *const alias = level->Find_Alias(shown)) {
      for (const auto &member : *alias) {
        members.push_back(member.first);
      }
    }
    EXPECT_EQ(members, c.members);
    // Whatever number was asked for, no alias other than Shown may come into being.
    EXPECT_EQ(level->Find_Alias(c.alias) != nullptr && c.alias != shown, false);
    const auto echoes = Broadcast_Words(Server_Level::REQUEST_SET_ALIAS);
    if (c.echo) {
      ASSERT_EQ(echoes.size(), 1u);
      EXPECT_EQ(echoes[0].first, level->Network_Id());
      EXPECT_EQ(echoes[0].second, *c.echo);
    } else {
      EXPECT_TRUE(echoes.empty());
    }
  }
}

// Three requests, with a blueprint of the wrong kind, one past the end and a negative one, each
// return true and make no zone but still use up an id. The Ford zone therefore gets
// FIRST_UNIQUE_ID + 3. A request that cannot be read whole returns false instead.
TEST_F(Level_Test, ANewTerrainZoneRequestUsesAnIdEvenForAnUnknownBlueprint) {
  Server_Player *const west = Add_Player(2, "West");
  const int32_t ford = Terrain_Zone_Blueprint::Registry.Find_By_Name("Ford")->Get_Id();
  const int32_t peasant = Character_Blueprint::Registry.Find_By_Name("Peasant")->Get_Id();
  const int32_t pastTheEnd = Game_Set::Get_Current()->Get_Blueprint_Count();
  const auto send = [&](const int32_t blueprint, const char *name) {
    auto written = Request(Server_Level::REQUEST_NEW_TERRAIN_ZONE, {blueprint});
    written->Write_String(name);
    Network_Packet packet = Received(*written);
    return level->Handle_Client_Message(packet, west);
  };
  EXPECT_TRUE(send(peasant, "Not a zone"));
  EXPECT_TRUE(send(pastTheEnd, "Nothing"));
  EXPECT_TRUE(send(-1, "Nothing"));
  EXPECT_TRUE(level->Terrain_Zones().empty());
  EXPECT_EQ(level->Next_Network_Id(), Server_Level::FIRST_UNIQUE_ID + 3);
  EXPECT_TRUE(send(ford, "Crossing"));
  ASSERT_EQ(level->Terrain_Zones().size(), 1u);
  Server_Terrain_Zone *const zone = level->Terrain_Zones()[0];
  EXPECT_EQ(zone->Network_Id(), Server_Level::FIRST_UNIQUE_ID + 3);
  EXPECT_EQ(zone->Name(), "Crossing");
  EXPECT_EQ(zone->Controller(), level.get());
  EXPECT_EQ(server.Find_Object(zone->Network_Id()), zone);
  EXPECT_EQ(Broadcast_Words(16).size(), 1u);
  // A name without its end is no request.
  auto cut = Request(Server_Level::REQUEST_NEW_TERRAIN_ZONE, {ford});
  const uint8_t letter = 'A';
  // The letter goes in as a raw byte, since Write_String would end the name properly.
  cut->Write_Bytes(&letter, 1);
  Network_Packet packet = Received(*cut);
  EXPECT_FALSE(level->Handle_Client_Message(packet, west));
  EXPECT_EQ(level->Terrain_Zones().size(), 1u);
}

// Requests enter through Receive_Client_Message here, and the policy's hostPlayer decides whether
// they are carried out. A refusal still returns true, because the message itself was readable; it
// shows only in the unchanged level and in the count of refusals.
TEST_F(Level_Test, OnlyTheHostsOwnClientChangesTheLevelAndRefusedRequestsAreReadWhole) {
  Server_Player *const west = Add_Player(2, "West");
  Server_Player *const east = Add_Player(3, "East");
  Add_Character(*west, 10);
  Server_Request_Policy::Current().hostPlayer = west;
  const int32_t shown = Alias("Shown");
  const int32_t ford = Terrain_Zone_Blueprint::Registry.Find_By_Name("Ford")->Get_Id();
  struct Case {
    const char *name;
    Server_Player *sender;
    bool carriedOut;
  };
  const Case cases[] = {
      {"another player's client", east, false},
      {"a client without a player", nullptr, false},
      {"the host's own client", west, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    level->Remove_Alias(shown);
    const size_t zones = level->Terrain_Zones().size();
    // A refused zone request must not use up an id, unlike a permitted one that names an unknown
    // blueprint.
    const int32_t nextId = level->Next_Network_Id();
    const int32_t refusals = Server_Side_Object::Refused_Requests();
    auto alias = Set_Alias(shown, 1, {10});
    Network_Packet aliasPacket = Received(*alias);
    EXPECT_TRUE(level->Receive_Client_Message(aliasPacket, c.sender));
    // Even a refused request is read to its last bit. Bits left over would be taken for the start
    // of the next message in the same frame.
    EXPECT_EQ(aliasPacket.Stream().Unread_Bit_Count(), 0u);
    auto zone = Request(Server_Level::REQUEST_NEW_TERRAIN_ZONE, {ford});
    zone->Write_String("Crossing");
    Network_Packet zonePacket = Received(*zone);
    EXPECT_TRUE(level->Receive_Client_Message(zonePacket, c.sender));
    EXPECT_EQ(zonePacket.Stream().Unread_Bit_Count(), 0u);
    EXPECT_EQ(level->Find_Alias(shown) != nullptr, c.carriedOut);
    EXPECT_EQ(level->Terrain_Zones().size(), zones + (c.carriedOut ? 1 : 0));
    EXPECT_EQ(level->Next_Network_Id(), nextId + (c.carriedOut ? 1 : 0));
    // A refused sender adds two refusals, one for the alias request and one for the zone request.
    EXPECT_EQ(Server_Side_Object::Refused_Requests(), refusals + (c.carriedOut ? 0 : 2));
  }
}

TEST_F(Level_Test, TheCreationStateIsLaidOutAsTheReplicaReadsIt) {
  Server_Player *const west = Add_Player(2, "West");
  Server_Player *const east = Add_Player(3, "East");
  Add_Character(*west, 10);
  Add_Character(*west, 11);
  west->Set_Diplomatic_Status(east, Status("Neutral"));
  east->Set_Diplomatic_Offer(west, Status("Allied"));
  level->Add_To_Alias(Alias("Hidden"), west);
  // The members are added as 11, then 10, but expected as 10, 11: they are written in id order,
  // not in order of addition.
  level->Add_To_Alias(Alias("Shown"), server.Find_Object(11));
  level->Add_To_Alias(Alias("Shown"), server.Find_Object(10));
  level->Set_Level_File_Name(L"A");
  Time_Manager::Server_Clock().Set_Time(1.5f);

  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  level->Write_Creation_State(written);
  // An alias number takes only the bits that the range from 0 to the alias count needs, and the
  // enabled flag takes one, so later fields need not start on a byte. The expected state is
  // therefore packed field by field.
  const uint32_t aliasBits = Bit_Stream::Ranged_Bit_Count(0, Alias_Registry::Names().Count());
  // In the row after the campaign, 3 is the count of ids, followed by the player ids 2 and 3 and a
  // closing 0 that is counted too. A status and an offer then follow for each ordered pair of
  // players, with -1 for no offer.
  const std::vector<uint8_t> expected = Pack_Bits({
      {Float_Bits(1.5f), 32},
      {'A', 16}, {0, 16},  // the level file
      {'A', 16}, {0, 16},  // the restart file, filled from it
      {0, 8},              // no campaign
      {3, 32}, {2, 32}, {3, 32}, {0, 32},
      {1, 32}, {uint32_t(-1), 32},  // west toward east: neutral, no offer
      {1, 32}, {0, 32},             // east toward west: neutral, offers allied
      {1, 32},                      // only the replicated alias
      {uint32_t(Alias("Shown")), aliasBits}, {2, 32}, {10, 32}, {11, 32},
      {0, 1}, {0, 32},  // enabled, no associations
      {0, 32},          // no items of its own
  });
  EXPECT_EQ(Written_Bytes(written), expected);

  // The restart name stays once filled; the replica reads it all back.
  CGameTextWindowBlueprint::Restart_Level_Path = L"Save_Games\\B.lvl";
  Network_Packet again(Network_Packet::MESSAGE_CAPACITY);
  level->Write_Creation_State(again);
  // The path is static and would otherwise reach levels written by later tests. It was set only
  // around the second write, whose replica still reads A because the first write had already
  // filled the restart name.
  CGameTextWindowBlueprint::Restart_Level_Path.clear();
  Network_Packet received = Received(again);
  // The aliases hold the replicas this client knows.
  Recording_Client_World clientWorld;
  Client client(clientWorld);
  Test_Client_Object ten(10);
  Test_Client_Object eleven(11);
  Client_Level replica(1, level->Blueprint());
  ASSERT_TRUE(replica.Read_Creation_State(received));
  EXPECT_EQ(replica.Level_File_Name(), L"A");
  EXPECT_EQ(replica.Restart_File_Name(), L"A");
  // The closing 0 of the id list is not kept as a player.
  EXPECT_EQ(replica.Player_Ids(), (std::vector<int32_t>{2, 3}));
  ASSERT_EQ(replica.Diplomacy_Pairs().size(), 2u);
  EXPECT_EQ(replica.Diplomacy_Pairs()[1].offer, Status("Allied"));
  EXPECT_EQ(replica.Alias_Member_Ids().at(Alias("Shown")), (std::vector<int32_t>{10, 11}));
  // Reading the creation state also sets the client clock to the server time at its head.
  EXPECT_FLOAT_EQ(Time_Manager::Client_Clock().Current_Time(), 1.5f);
}

// A restart button of the game set chose the level a restart loads.
TEST_F(Level_Test, ALevelWithoutARestartFileRestartsFromTheRestartButtonsLevel) {
  Add_Player(2, "West");
  level->Set_Level_File_Name(L"A");
  // This time the path is set before the level's first write. An empty restart name is filled from
  // this path when there is one and from the level file name otherwise, so B wins over A.
  CGameTextWindowBlueprint::Restart_Level_Path = L"Save_Games\\B.lvl";
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  level->Write_Creation_State(written);
  CGameTextWindowBlueprint::Restart_Level_Path.clear();
  Network_Packet received = Received(written);
  Client_Level replica(1, level->Blueprint());
  ASSERT_TRUE(replica.Read_Creation_State(received));
  EXPECT_EQ(replica.Level_File_Name(), L"A");
  EXPECT_EQ(replica.Restart_File_Name(), L"Save_Games\\B.lvl");
}

TEST_F(Level_Test, TheReplicaRefusesACreationStateThatDoesNotFit) {
  Server_Player *const west = Add_Player(2, "West");
  Add_Character(*west, 10);
  level->Add_To_Alias(Alias("Shown"), server.Find_Object(10));
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  level->Write_Creation_State(written);
  const std::vector<uint8_t> whole = Written_Bytes(written);
  // Cut at every byte, and counts beyond the message.
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    Network_Packet cut(whole.data(), static_cast<uint32_t>(length));
    Client_Level replica(1, level->Blueprint());
    EXPECT_FALSE(replica.Read_Creation_State(cut));
    // Cuts late in the state come after the player ids, yet the replica must still have none. Ids
    // are not taken over from a state that fails further on.
    EXPECT_TRUE(replica.Player_Ids().empty());
  }
  struct Case {
    const char *name;
    std::vector<std::pair<uint32_t, uint32_t>> fields;
  };
  // The fields start at the id count. The second case announces three ids but sends two, 2 and 0.
  // The third announces -5, which must not pass as a huge unsigned count.
  const Case cases[] = {
      {"no id count", {{0, 32}}},
      {"more ids than sent", {{3, 32}, {2, 32}, {0, 32}}},
      {"a negative id count", {{uint32_t(-5), 32}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // These fields fill the space before the id count: a time of 0, two empty file names of 16
    // bits each and 8 zero bits for no campaign, 72 bits in all.
    std::vector<std::pair<uint32_t, uint32_t>> fields = {{0, 32}, {0, 16}, {0, 16}, {0, 8}};
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    const std::vector<uint8_t> bytes = Pack_Bits(fields);
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Client_Level replica(1, level->Blueprint());
    EXPECT_FALSE(replica.Read_Creation_State(packet));
  }
}

// Set_Blueprint accepts a pointer to another kind of blueprint but ignores it, so a caller has to
// look at Blueprint() to see whether the change took.
TEST_F(Level_Test, OnlyALevelBlueprintReplacesTheLevelsBlueprint) {
  Manifestor_Blueprint *const contest = level->Blueprint();
  level->Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Peasant"));
  EXPECT_EQ(level->Blueprint(), contest);
  Level_Blueprint *const skirmish = Level_Blueprint::Registry.Find_By_Name("Skirmish");
  level->Set_Blueprint(skirmish);
  EXPECT_EQ(level->Blueprint(), skirmish);
  // The items follow the new blueprint: Skirmish starts with 50 wood.
  EXPECT_EQ(level->Get_Item(Item("Wood")), 50.0f);
}

}  // namespace

}  // namespace server_level_test
