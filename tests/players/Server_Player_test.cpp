/*
 * Tests a server player and the objects under it: stocks and costs, diplomacy, adoption and
 * transfer, statistics, formations, searches with a finder, and what clients are told. Tests get a
 * player from the fixture and hand it objects made with new, which the player then owns and
 * deletes. Outgoing messages are read back as decoded broadcasts, through a listener or by a
 * client replica. Finder tests compare ids in order, so they also fix the order in which objects
 * are found.
 */
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Bit_Stream.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "objects/Server_Container.h"
#include "objects/Server_Marker.h"
#include "objects/Server_Missile.h"
#include "players/Client_Player.h"
#include "players/Game_Finder_Sources.h"
#include "players/Server_Army.h"
#include "players/Server_City.h"
#include "players/Server_Formation.h"
#include "players/Server_Town.h"
#include "players/Server_User.h"
#include "objects/Server_Terrain_Zone.h"
#include "tests/players/Player_Test_Fixture.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace server_player_test {

namespace {

// Time stands still until a test sets now, so the end of a period can be met exactly.
class Manual_Clock : public Tick_Source {
 public:
  uint32_t Now() override { return now; }
  uint32_t now = 0;
};

// Accepts every candidate of its class.
class Class_Finder : public Server_Subordinate_Finder {
 public:
  Class_Finder(const int32_t objectClass, const bool immediate) : objectClass(objectClass), immediate(immediate) {}
  float Test_Candidate(Server_Side_Object &) const override { return 1.0f; }
  int32_t Object_Class() const override { return objectClass; }
  bool Immediate_Level() const override { return immediate; }

 private:
  int32_t objectClass;
  bool immediate;
};

// Accepts the candidates of one blueprint, or every candidate for none.
class Blueprint_Finder : public Class_Finder {
 public:
  Blueprint_Finder(const int32_t objectClass, const bool immediate, const Manifestor_Blueprint *const blueprint)
      : Class_Finder(objectClass, immediate), blueprint(blueprint) {}
  float Test_Candidate(Server_Side_Object &candidate) const override {
    const auto *const manifestation = dynamic_cast<const Server_Manifestation *>(&candidate);
    // The conditional applies to the whole test before it. Without a blueprint every candidate
    // scores 1, even one that has none itself; with one, a candidate that is no manifestation
    // makes the cast null and scores 0.
    return blueprint == nullptr || (manifestation != nullptr && manifestation->Blueprint() == blueprint) ? 1.0f : 0.0f;
  }

 private:
  const Manifestor_Blueprint *blueprint;
};

std::vector<int32_t> Ids_Of(const std::list<Server_Side_Object *> &objects) {
  std::vector<int32_t> ids;
  for (const Server_Side_Object *const object : objects) {
    ids.push_back(object->Network_Id());
  }
  return ids;
}

Server_Town *Town_At(const int32_t networkId, const Vec3<float> &at) {
  auto *const town = new Server_Town(networkId, nullptr);
  town->Set_Position(at, false);
  return town;
}

// Each message the server queues, as its target, its type and the four
// bytes after the type.
class Message_Log : public Local_Message_Listener {
 public:
  struct Entry {
    int32_t target;
    uint8_t code;
    int32_t first;
    bool operator==(const Entry &) const = default;
  };
  void Message_Queued(const int32_t target, const Network_Packet &packet) override {
    // Works on a copy that is padded to whole bytes, leaving the queued packet unchanged. A
    // message shorter than 5 bytes, one for the type and four for the value, is still listed, with
    // code and value 0. The value starts at offset 1 and need not be aligned for an int32_t, hence
    // memcpy.
    Bit_Stream bits(packet.Stream().Byte_Length());
    bits.Append(packet.Stream());
    bits.Align_And_Pad();
    const uint8_t *const data = bits.Aligned_Data();
    Entry entry{target, 0, 0};
    if (bits.Byte_Length() >= 5) {
      entry.code = data[0];
      std::memcpy(&entry.first, data + 1, 4);
    }
    entries.push_back(entry);
  }
  std::vector<Entry> entries;
};

using Server_Player_Test = Player_Test;

TEST_F(Server_Player_Test, CanAffordSkipsZeroCostsAndComparesEveryOtherStock) {
  struct Case {
    float gold;
    float food;
    const char *building;
    bool affordable;
  };
  // The Barn costs 5 food and no gold. The Tower costs 3 gold and 5 food besides its wood, so the
  // last case fails on wood alone.
  const Case cases[] = {
      {0.0f, 5.0f, "Barn", true},    // gold cost 0 is never compared
      {0.0f, 4.9f, "Barn", false},   // just below the food cost
      {3.0f, 5.0f, "Tower", false},  // no wood for its cost of 2
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.building);
    // The case's place in the table gives ids 10, 11 and 12, so each case has a new player with no
    // stock left from the one before. This needs c to be a reference into the array.
    Server_Player &player = Add_Player(10 + static_cast<int32_t>(&c - cases));
    player.Set_Item(Item("Gold"), c.gold);
    player.Set_Item(Item("Food"), c.food);
    EXPECT_EQ(player.Can_Afford(Building(c.building)), c.affordable);
  }
}

TEST_F(Server_Player_Test, CostsAreTakenFromEachStockAndRefundedWhole) {
  Server_Player &player = Add_Player(10);
  player.Set_Item(Item("Gold"), 10.0f);
  player.Set_Item(Item("Food"), 10.0f);
  player.Set_Item(Item("Wood"), 1.0f);
  // The Tower takes 3 gold, 5 food and 2 wood: 10 becomes 7, 10 becomes 5 and 1 becomes -1.
  player.Deduct_Cost(Building("Tower"));
  EXPECT_FLOAT_EQ(player.Get_Item(Item("Gold")), 7.0f);
  EXPECT_FLOAT_EQ(player.Get_Item(Item("Food")), 5.0f);
  // Taken even below zero: the caller asked Can_Afford first.
  EXPECT_FLOAT_EQ(player.Get_Item(Item("Wood")), -1.0f);
  player.Refund_Cost(Building("Tower"));
  EXPECT_FLOAT_EQ(player.Get_Item(Item("Gold")), 10.0f);
  EXPECT_FLOAT_EQ(player.Get_Item(Item("Food")), 10.0f);
  EXPECT_FLOAT_EQ(player.Get_Item(Item("Wood")), 1.0f);
}

TEST_F(Server_Player_Test, TheDefaultStatusDropsBothEntriesAndTheOffersAtOrAboveIt) {
  constexpr int32_t ALLIED = 0;
  constexpr int32_t PEACE = 1;
  constexpr int32_t WAR = 2;
  ASSERT_EQ(Game_Set::Default_Diplomatic_Status, WAR);
  Server_Player &a = Add_Player(10);
  Server_Player &b = Add_Player(11);
  EXPECT_EQ(a.Get_Diplomatic_Status(&b), WAR);

  a.Set_Diplomatic_Status(&b, PEACE);
  EXPECT_EQ(b.Get_Diplomatic_Status(&a), PEACE);
  a.Set_Diplomatic_Offer(&b, ALLIED);
  b.Set_Diplomatic_Offer(&a, ALLIED);
  // Setting the status in force changes nothing, offers included.
  a.Set_Diplomatic_Status(&b, PEACE);
  EXPECT_EQ(a.Get_Diplomatic_Offer(&b), ALLIED);

  // The change to WAR, 2, drops offers of 2 or more on both sides: a's offer of 2 goes and then
  // reads as -1, while b's offer of 1 stays.
  a.Set_Diplomatic_Offer(&b, WAR);
  b.Set_Diplomatic_Offer(&a, PEACE);
  a.Set_Diplomatic_Status(&b, WAR);
  // The default is stored for neither side; Get_Diplomatic_Status falls back on it when there is
  // no entry.
  EXPECT_TRUE(a.Diplomatic_Statuses().empty());
  EXPECT_TRUE(b.Diplomatic_Statuses().empty());
  EXPECT_EQ(a.Get_Diplomatic_Status(&b), WAR);
  EXPECT_EQ(a.Get_Diplomatic_Offer(&b), -1);   // at the new status
  EXPECT_EQ(b.Get_Diplomatic_Offer(&a), PEACE);  // below it

  b.Set_Diplomatic_Status(&a, PEACE);
  EXPECT_EQ(b.Get_Diplomatic_Offer(&a), -1);
}

TEST_F(Server_Player_Test, TheNearestSettlementIsTheTownOnATie) {
  Server_Player &player = Add_Player(10);
  ASSERT_TRUE(player.Adopt(new Placed<Server_City>(30, {10.0f, 0.0f, 0.0f})));
  EXPECT_EQ(player.Find_Nearest_Settlement({0.0f, 0.0f, 0.0f})->Network_Id(), 30);
  // This town lies 10 units from the origin, as far as city 30, and wins although it was adopted
  // later.
  ASSERT_TRUE(player.Adopt(Town_At(31, {-10.0f, 0.0f, 0.0f})));
  ASSERT_TRUE(player.Adopt(Town_At(32, {0.0f, 0.0f, 20.0f})));
  EXPECT_EQ(player.Find_Nearest_Settlement({0.0f, 0.0f, 0.0f})->Network_Id(), 31);
  // From z = 30, town 32 is 10 away and the other two about 31.6.
  EXPECT_EQ(player.Find_Nearest_Settlement({0.0f, 0.0f, 30.0f})->Network_Id(), 32);
  EXPECT_EQ(Add_Player(11).Find_Nearest_Settlement({0.0f, 0.0f, 0.0f}), nullptr);
}

TEST_F(Server_Player_Test, AReassignedMemberGoesToTheNextCandidateByDistanceAndWrapsRound) {
  Server_Player &player = Add_Player(10);
  // By distance from the origin: town 30 (1), city 31 and army 32 (2, in
  // that order), town 33 (3).
  ASSERT_TRUE(player.Adopt(Town_At(30, {1.0f, 0.0f, 0.0f})));
  ASSERT_TRUE(player.Adopt(Town_At(33, {0.0f, 0.0f, 3.0f})));
  auto *const army = new Server_Army(32, nullptr);
  army->Set_Position({-2.0f, 0.0f, 0.0f}, false);
  ASSERT_TRUE(player.Adopt(army));
  ASSERT_TRUE(player.Adopt(new Placed<Server_City>(31, {0.0f, 0.0f, -2.0f})));
  auto *const character = new Server_Character(40, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  auto *const building = new Server_Building(41, nullptr);
  ASSERT_TRUE(player.Adopt(character));
  ASSERT_TRUE(player.Adopt(building));
  struct Case {
    Server_Side_Object *member;
    int32_t controller;  // 0: the player
    bool farther;
    int32_t chosen;
  };
  // A member held by the player itself has no place in the row: "nearer" takes the nearest, 30,
  // and "farther" the farthest, 33. The building in the last case would meet army 32 after city 31
  // and passes on to town 33.
  const Case cases[] = {
      {character, 30, false, 33},  // before the nearest: the farthest
      {character, 30, true, 31},
      {character, 31, true, 32},   // equal distances keep their order
      {character, 32, false, 31},
      {character, 33, true, 30},   // after the farthest: the nearest
      {character, 0, false, 30},
      {character, 0, true, 33},
      {building, 31, true, 33},    // a building never joins an army
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.controller << (c.farther ? " farther" : " nearer"));
    Server_Side_Object *const controller = c.controller != 0 ? server.Find_Object(c.controller) : &player;
    // The move starts from the present controller's place in the row, so each case sets that
    // controller first.
    c.member->Set_Controller(controller);
    player.Reassign_Member(c.member, c.farther);
    std::vector<Server_Side_Object *> moved;
    server.Collect_Transfers_To(server.Find_Object(c.chosen), moved);
    EXPECT_EQ(moved, std::vector<Server_Side_Object *>{c.member});
    // Reassign_Member has only asked for the transfer. Processing it here keeps it out of the list
    // collected for the next case.
    server.Process_Transfers(false);
  }
  // Back in the player's lists, which delete them.
  player.Adopt(character);
  player.Adopt(building);
}

TEST_F(Server_Player_Test, OnlyTheExactHumanBlueprintCountsWorkersAndTheMinersAreStoredCrosswise) {
  Manual_Clock clock;
  Server_Player &human = Add_Player(10);
  Server_Player &other = Add_Player(11, "Computer Player");
  // These five give the counts expected below: 1 farmer and 3 miners, 2 of them on gold.
  for (int32_t id = 21; id <= 25; ++id) {
    human.Adopt(new Server_Character(id, Character_Blueprint::Registry.Find_By_Name("Peasant")));
  }
  for (Server_Player *const player : {&human, &other}) {
    player->Set_Statistics_Clock(clock);
    player->Set_Statistics_Wanted(1);
  }
  clock.now = Server_Player::STATISTICS_PERIOD_MS;  // not more than a period since 0
  human.Update();
  EXPECT_FLOAT_EQ(human.Get_Item(Item("Stone Miner Count")), 0.0f);
  EXPECT_FLOAT_EQ(human.Get_Item(Item("Number of Farmers")), 1.0f);  // every tick
  // One more than the period since 0, and the miners are counted; the farmers did not wait for it.
  clock.now = Server_Player::STATISTICS_PERIOD_MS + 1;
  human.Update();
  other.Update();
  EXPECT_FLOAT_EQ(human.Get_Item(Item("Stone Miner Count")), 2.0f);  // the gold miners
  EXPECT_FLOAT_EQ(human.Get_Item(Item("Gold Miner Count")), 3.0f);   // all miners
  EXPECT_FLOAT_EQ(other.Get_Item(Item("Number of Farmers")), 0.0f);
  EXPECT_FLOAT_EQ(other.Get_Item(Item("Stone Miner Count")), 0.0f);
}

// A member adopted again, or handed to another player and back, is listed
// once, and the player deletes each of its objects once when it goes.
TEST_F(Server_Player_Test, AMemberAdoptedAgainIsListedOnceWhereverItWent) {
  Server_Player &west = Add_Player(10);
  Server_Player &east = Add_Player(11);
  auto *const peasant = new Server_Character(31, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  auto *const other = new Server_Character(32, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  ASSERT_TRUE(west.Adopt(peasant));
  ASSERT_TRUE(west.Adopt(other));
  // Adopting the peasant again moves it to the end of the list, so other now comes first.
  ASSERT_TRUE(west.Adopt(peasant));
  using Listed = std::vector<Server_Side_Object *>;
  EXPECT_EQ(west.Objects(Server_Player::CHARACTERS), (Listed{other, peasant}));
  // Adoption by east is enough to take the peasant out of west's list and out of its members by
  // id.
  ASSERT_TRUE(east.Adopt(peasant));
  EXPECT_EQ(west.Objects(Server_Player::CHARACTERS), (Listed{other}));
  EXPECT_EQ(west.Members().count(31), 0u);
  ASSERT_TRUE(west.Adopt(peasant));
  EXPECT_EQ(west.Objects(Server_Player::CHARACTERS), (Listed{other, peasant}));
  EXPECT_TRUE(east.Objects(Server_Player::CHARACTERS).empty());
  EXPECT_EQ(west.Members().at(31), peasant);
}

// Counts its ticks instead of working orders.
template <typename Kind>
class Counted : public Kind {
 public:
  // The first two bases named are virtual bases of Kind, so this most derived class must construct
  // them itself; what Kind's own constructor would pass to them is not used.
  explicit Counted(const int32_t id) : Server_Persistent(id), Server_Manifestation(id, nullptr), Kind(id, nullptr) {}
  void Update() override { ++ticks; }
  int32_t ticks = 0;
};

TEST_F(Server_Player_Test, AContainerTicksWhateverItsDisableCountAndACharacterOnlyWhileEnabled) {
  Server_Player &player = Add_Player(10);
  auto *const container = new Counted<Server_Container>(31);
  auto *const character = new Counted<Server_Character>(32);
  ASSERT_TRUE(player.Adopt(container));
  ASSERT_TRUE(player.Adopt(character));
  player.Update();
  EXPECT_EQ(container->ticks, 1);
  EXPECT_EQ(character->ticks, 1);
  // Both get one Disable. The container's ticks still rise from 1 to 2, while the character's stay
  // at 1.
  container->Disable();
  character->Disable();
  player.Update();
  EXPECT_EQ(container->ticks, 2);
  EXPECT_EQ(character->ticks, 1);
}

TEST_F(Server_Player_Test, TheCreationStateListsNeitherServerOnlyMarkersNorMissiles) {
  Server_Player &player = Add_Player(10);
  player.Set_Colour_Index(7);
  player.Set_Display_Name(L"West");
  player.Set_Start_Camera({1.0f, 2.0f, 3.0f}, {0.5f, 1.5f});
  // Adopted in the order 34, 33, 32, 31. The replica lists the character before the flag, so its
  // order is not that of adoption.
  player.Adopt(new Server_Missile(34, Missile_Blueprint::Registry.Find_By_Name("Arrow")));
  player.Adopt(new Server_Marker(33, Marker_Blueprint::Registry.Find_By_Name("Spawn Point")));
  player.Adopt(new Server_Marker(32, Marker_Blueprint::Registry.Find_By_Name("Flag")));
  player.Adopt(new Server_Character(31, Character_Blueprint::Registry.Find_By_Name("Peasant")));
  Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
  player.Write_Creation_State(written);

  Recording_Client_World clientWorld;
  Client client(clientWorld);
  // All four ids have a replica on the client. So 33 and 34 are absent from Members() because the
  // state did not list them, not because the client could not find them.
  Kind_Replica character(31, 1015);
  Kind_Replica flag(32, 1017);
  Kind_Replica spawnPoint(33, 1017);
  Kind_Replica arrow(34, 1018);
  Client_Player replica(10, Player_Blueprint::Registry.Find_By_Name("Human Player"));
  Network_Packet received = Received(written);
  ASSERT_TRUE(replica.Read_Creation_State(received));
  EXPECT_EQ(replica.Members(), (std::vector<Client_Side_Object *>{&character, &flag}));
  EXPECT_EQ(replica.Colour_Index(), 7);
  EXPECT_EQ(replica.Display_Name(), L"West");
  EXPECT_FLOAT_EQ(replica.Camera_Start_Position().z, 3.0f);
  EXPECT_FLOAT_EQ(replica.Camera_Start_Direction()[1], 1.5f);
  EXPECT_TRUE(replica.Is_Human());
  // Fewer than 8 bits may remain, the padding of the last byte. A whole unread byte would mean
  // that writer and reader disagree on the layout.
  EXPECT_LT(received.Stream().Unread_Bit_Count(), 8u);
}

TEST_F(Server_Player_Test, APlayerOutOfGameTellsItsReplicaAndItsOwnClientAndKeepsItsObjects) {
  Server_Player &player = Add_Player(10);
  Add_Player(11);
  player.Adopt(new Server_Character(32, Character_Blueprint::Registry.Find_By_Name("Peasant")));
  // Ties the player to client 1, so that there is a client of its own to tell.
  server.Add_Player(&player, 1);
  player.Mark_Out_Of_Game();
  EXPECT_TRUE(player.Is_Out_Of_Game());
  EXPECT_EQ(player.Members().size(), 1u);
  EXPECT_EQ(level->Players().size(), 2u);
  const std::vector<Sent_Object_Message> broadcast = Broadcasts();
  // Two messages leave: a broadcast with CODE_OUT_OF_GAME, and one with MESSAGE_OUT_OF_GAME that
  // goes to client 1 alone. Both name object 10 as their target.
  ASSERT_EQ(broadcast.size(), 1u);
  EXPECT_EQ(broadcast[0].target, 10);
  EXPECT_EQ(broadcast[0].code, Server_Player::CODE_OUT_OF_GAME);
  Object_Message_Decoder decoder;
  for (const auto &[playerId, frame] : host.toPlayers) {
    EXPECT_EQ(playerId, 1);
    Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
  }
  ASSERT_EQ(decoder.messages.size(), 1u);
  EXPECT_EQ(decoder.messages[0].target, 10);
  EXPECT_EQ(decoder.messages[0].code, Server_Player::MESSAGE_OUT_OF_GAME);
}

TEST_F(Server_Player_Test, AFormationNeedsEightUnitsAndAParentAndTakesTheLineForUnknownTypes) {
  Server_Player &player = Add_Player(10);
  int32_t nextUnit = 21;
  // Units in a formation never form another: each round takes eight new.
  const auto eight_units = [&] {
    std::vector<Server_Side_Object *> made;
    for (int32_t i = 0; i < 8; ++i) {
      made.push_back(new Server_Character(nextUnit++, Character_Blueprint::Registry.Find_By_Name("Peasant")));
      player.Adopt(made.back());
    }
    return made;
  };
  const std::vector<Server_Side_Object *> units = eight_units();
  Test_Server_Object parent(50);
  level->Set_Next_Network_Id(1024);
  // Seven units are refused before an id is taken, so the next one is still 1024.
  EXPECT_EQ(player.Create_Formation({units.begin(), units.end() - 1}, 1, &parent), nullptr);
  EXPECT_EQ(level->Next_Network_Id(), 1024);
  // The parent's refusal comes later, when id 1024 has already been used, so the next is 1025.
  parent.adopts = false;
  EXPECT_EQ(player.Create_Formation(units, 1, &parent), nullptr);
  EXPECT_EQ(level->Next_Network_Id(), 1025);  // spent all the same
  parent.adopts = true;
  Broadcasts();
  const std::pair<int32_t, const char *> types[] = {{0, "Line"}, {1, "Line"}, {7, "Line"}, {2, ""}};
  for (const auto &[type, blueprint] : types) {
    SCOPED_TRACE(type);
    std::unique_ptr<Server_Side_Object> formation(player.Create_Formation(eight_units(), type, &parent));
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(dynamic_cast<Server_Formation &>(*formation).Blueprint_Name(), blueprint);
    int32_t told = 0;
    for (const Sent_Object_Message &message : Broadcasts()) {
      told += message.target == formation->Network_Id() && message.code == Server_Player::MESSAGE_FORMATION_CREATED;
    }
    EXPECT_EQ(told, 1);
  }
}

// Eight units make a formation even when one of them refuses to join it:
// the seven members are too few for a shape, so the formation stands
// unarranged, but it is started, announced, told its layout and spawned.
TEST_F(Server_Player_Test, EightUnitsOfWhichOneRefusesMakeASevenMemberFormationThatIsNotArranged) {
  constexpr int32_t EVENT_ON_SPAWN = 20;
  constexpr int32_t EVENT_ON_FORM_UP_FAILED = 25;
  Server_Player &player = Add_Player(10);
  std::vector<Server_Side_Object *> units;
  for (int32_t id = 21; id < 28; ++id) {
    units.push_back(new Server_Character(id, Character_Blueprint::Registry.Find_By_Name("Peasant")));
    player.Adopt(units.back());
  }
  auto *const house = new Server_Building(28, nullptr);
  player.Adopt(house);
  // Puts the building at index 3, among the peasants, so its refusal must not keep the units after
  // it from joining.
  units.insert(units.begin() + 3, house);
  std::vector<std::pair<int32_t, int32_t>> events;
  // Events are dropped unless the server runs, so this comes before the formation is made.
  server.Set_Running(true);
  Server_Side_Object::Observe_Events = [&events](const Server_Side_Object &receiver, const int32_t event) {
    events.emplace_back(receiver.Network_Id(), event);
  };
  Message_Log sent;
  server.Set_Local_Message_Listener(&sent);
  level->Set_Next_Network_Id(1024);

  Server_Side_Object *const made = player.Create_Formation(units, Server_Formation::TYPE_LINE, &player);
  // The listener and the observer refer to locals of this test and would outlive them. Both are
  // cleared before the first ASSERT that follows, because a failing ASSERT returns from the
  // function at once.
  server.Set_Local_Message_Listener(nullptr);
  Server_Side_Object::Observe_Events = nullptr;
  server.Set_Running(false);
  ASSERT_NE(made, nullptr);
  auto &formation = dynamic_cast<Server_Formation &>(*made);
  EXPECT_EQ(formation.Network_Id(), 1024);
  // The minimum of eight counts the units offered, not those that join. The building's refusal
  // leaves seven, and it stays with the player.
  EXPECT_EQ(formation.Members().size(), 7u);
  EXPECT_EQ(house->Controller(), &player);
  EXPECT_FALSE(formation.Formed_Up());
  EXPECT_EQ(player.Objects(Server_Player::FORMATIONS), std::vector<Server_Side_Object *>{made});
  const auto raised = [&events](const int32_t receiver, const int32_t event) {
    return std::count(events.begin(), events.end(), std::make_pair(receiver, event));
  };
  EXPECT_EQ(raised(1024, EVENT_ON_SPAWN), 1);
  // Staying unarranged is not reported as a failure: neither the formation's form-up event nor the
  // player's failure event is raised.
  EXPECT_EQ(raised(1024, Server_Formation::EVENT_ON_FORMATION_FORM_UP), 0);
  EXPECT_EQ(raised(10, EVENT_ON_FORM_UP_FAILED), 0);
  // Announced to every client, then its replica told the layout.
  const std::vector<Message_Log::Entry> expected = {{0, MESSAGE_OBJECT_CREATED, 1024},
                                                    {1024, Server_Player::MESSAGE_FORMATION_CREATED,
                                                     Server_Formation::TYPE_LINE}};
  std::vector<Message_Log::Entry> seen;
  for (const Message_Log::Entry &entry : sent.entries) {
    if (entry.code == MESSAGE_OBJECT_CREATED || entry.code == Server_Player::MESSAGE_FORMATION_CREATED) {
      seen.push_back(entry);
    }
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(Server_Player_Test, AnOwnedObjectIsMadeWithTheLevelsNextIdWhereItIsAsked) {
  const Game_Finder_Sources sources([this] { return level.get(); }, [] { return nullptr; });
  Server_Player &player = Add_Player(10);
  level->Set_Next_Network_Id(1024);
  Server_Side_Object *const made =
      player.Create_Owned_Object(Character_Blueprint::Registry.Find_By_Name("Peasant"), {4.0f, 1.0f, 6.0f}, {0.0f, 2.0f});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Network_Id(), 1024);
  EXPECT_EQ(level->Next_Network_Id(), 1025);
  EXPECT_EQ(made->Controller(), &player);
  EXPECT_EQ(player.Objects(Server_Player::CHARACTERS), std::vector<Server_Side_Object *>{made});
  const auto &character = dynamic_cast<Server_Character &>(*made);
  EXPECT_FLOAT_EQ(character.position.z, 6.0f);
  EXPECT_FLOAT_EQ(character.heading, 2.0f);
  // It stands there from now on, and claims the spot for itself.
  Vec2<float> standing{0.0f, 0.0f};
  // Asked for a time 5 later, the place is still the one given. Ground points keep x and z, so {4,
  // 1, 6} becomes {4, 6}.
  character.Position_At(Time_Manager::Server_Clock().Current_Time() + 5.0f, standing);
  EXPECT_EQ(standing, (Vec2<float>{4.0f, 6.0f}));
  EXPECT_TRUE(character.Claim().Is_Linked());
  EXPECT_EQ(character.Claim().Point(), (Vec2<float>{4.0f, 6.0f}));
  EXPECT_EQ(player.Create_Owned_Object(nullptr, {}, {}), nullptr);
}

TEST_F(Server_Player_Test, APlayerOffersAFinderTheListsOfItsClassAndGroupsUnlessOnlyTheImmediateLevelCounts) {
  Server_Player &player = Add_Player(10);
  player.Adopt(new Server_Building(30, nullptr));
  player.Adopt(new Server_Town(31, nullptr));
  player.Adopt(new Server_Army(32, nullptr));
  player.Adopt(new Server_Formation(33, nullptr));
  player.Adopt(new Server_Character(34, Character_Blueprint::Registry.Find_By_Name("Peasant")));
  player.Adopt(new Server_City(35, nullptr));
  player.Adopt(new Server_Missile(36, Missile_Blueprint::Registry.Find_By_Name("Arrow")));
  struct Case {
    int32_t objectClass;
    bool immediate;
    std::vector<int32_t> found;
  };
  // The groups keep no members yet: each answers only for its own class,
  // and never in its members' place.
  const Case cases[] = {
      {0, true, {34, 30, 36}},
      {1, false, {34}},
      {1, true, {34}},
      {2, false, {30}},
      {7, false, {33}},
      {8, false, {35}},
      {10, false, {31}},
      {11, false, {32}},  // by the player; the army as a group adds nothing
      {11, true, {32}},
      {12, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.objectClass << (c.immediate ? " immediate" : ""));
    std::list<Server_Side_Object *> results;
    EXPECT_EQ(player.Finder_Filter(Class_Finder(c.objectClass, c.immediate), results), !c.found.empty());
    std::vector<int32_t> ids;
    for (const Server_Side_Object *const object : results) {
      ids.push_back(object->Network_Id());
    }
    EXPECT_EQ(ids, c.found);
  }
  // Once out of the game the player offers nothing, although it still holds the objects class 0
  // found above.
  player.Mark_Out_Of_Game();
  std::list<Server_Side_Object *> results;
  EXPECT_FALSE(player.Finder_Filter(Class_Finder(0, false), results));
}

TEST_F(Server_Player_Test, AnArmyOffersAFinderItsMembersOfTheClassAndTestsItsSubArmiesForArmies) {
  Server_Player &player = Add_Player(10);
  auto *const army = new Server_Army(40, nullptr);
  auto *const inner = new Server_Army(43, nullptr);
  ASSERT_TRUE(player.Adopt(army));
  ASSERT_TRUE(army->Adopt(new Server_Character(41, Character_Blueprint::Registry.Find_By_Name("Peasant"))));
  ASSERT_TRUE(army->Adopt(new Server_Formation(42, nullptr)));
  // One army sits inside the other, which lets the cases tell a member, 41, from a member's
  // member, 44.
  ASSERT_TRUE(army->Adopt(inner));
  ASSERT_TRUE(inner->Adopt(new Server_Character(44, Character_Blueprint::Registry.Find_By_Name("Peasant"))));
  EXPECT_EQ(inner->Owning_Player(), &player);
  struct Case {
    int32_t objectClass;
    bool immediate;
    std::vector<int32_t> found;
  };
  // Only class 1 without immediate reaches 44, by passing through the inner army. Class 0 finds 41
  // but neither the groups nor what they hold. Class 11 finds the inner army, 43, and not the army
  // that was asked.
  const Case cases[] = {
      {0, false, {41}},
      {1, false, {41, 44}},
      {1, true, {41}},
      {7, false, {42}},
      {11, false, {43}},
      {2, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.objectClass << (c.immediate ? " immediate" : ""));
    std::list<Server_Side_Object *> results;
    EXPECT_EQ(army->Finder_Filter(Class_Finder(c.objectClass, c.immediate), results), !c.found.empty());
    std::vector<int32_t> ids;
    for (const Server_Side_Object *const object : results) {
      ids.push_back(object->Network_Id());
    }
    EXPECT_EQ(ids, c.found);
  }
  // Disabling goes down through the inner army to character 44, two levels below, and the army
  // itself offers nothing from then on.
  army->Disable();
  std::list<Server_Side_Object *> results;
  EXPECT_FALSE(army->Finder_Filter(Class_Finder(1, false), results));
  EXPECT_TRUE(server.Find_Object(44)->Is_Disabled()) << "the members are disabled with their army";
}

TEST_F(Server_Player_Test, TheUserStateGoesToTheReplicaAsAUserStateFile) {
  Server_Player &player = Add_Player(10);
  player.Send_User_State();
  EXPECT_TRUE(Broadcasts().empty());
  auto *const user = new Server_User(60, nullptr);
  ASSERT_TRUE(player.Adopt(user));
  user->Set_Item(Item("Gold"), 5.0f);
  const std::vector<uint8_t> file = user->Write_State_File();
  // Takes away what adopting the user and setting its gold have sent, so that the one frame
  // expected after Flush is the user state.
  Broadcasts();
  player.Send_User_State();
  server.Flush();
  ASSERT_EQ(host.broadcast.size(), 1u);
  Recording_Client_World clientWorld;
  Client client(clientWorld);
  Client_Player replica(10, nullptr);
  client.Unpack_Frame(
      Received_Frame::From_Wire(host.broadcast[0].data(), static_cast<uint32_t>(host.broadcast[0].size())));
  EXPECT_EQ(replica.User_State(), file);
}

}  // namespace

TEST_F(Server_Player_Test, TheLevelOffersEveryPlayerTheClassAskedAndJudgesPlayersAndZonesItself) {
  Manifestor_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
  Server_Player &west = Add_Player(10);
  Server_Player &east = Add_Player(11);
  west.Adopt(new Server_Character(30, peasant));
  // Has no blueprint, so it is found when the finder asks for none but not when it asks for a
  // peasant.
  west.Adopt(new Server_Character(31, nullptr));
  west.Adopt(new Server_Building(32, Building_Blueprint::Registry.Find_By_Name("Barn")));
  west.Adopt(new Server_Formation(33, nullptr));
  east.Adopt(new Server_Building(40, Building_Blueprint::Registry.Find_By_Name("Tower")));
  east.Adopt(new Server_Character(41, peasant));
  ASSERT_TRUE(level->Adopt(new Server_Terrain_Zone(50, nullptr)));
  struct Case {
    int32_t objectClass;
    bool immediate;
    const Manifestor_Blueprint *blueprint;
    std::vector<int32_t> found;
  };
  // The level passes classes 1, 2 and 7 on to its players, 10 before 11, unless only the immediate
  // level counts. Players, class 12, it judges itself, so immediate makes no difference there.
  // Class 0 finds nothing here, although a player asked directly does answer it.
  const Case cases[] = {
      {1, false, peasant, {30, 41}},
      {1, false, nullptr, {30, 31, 41}},
      {1, true, nullptr, {}},  // the level holds no characters itself
      {2, false, &Building("Tower"), {40}},
      {7, false, nullptr, {33}},
      {12, false, nullptr, {10, 11}},
      {12, true, nullptr, {10, 11}},
      {13, false, nullptr, {50}},
      {0, false, nullptr, {}},
      {14, false, nullptr, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.objectClass << (c.immediate ? " immediate" : ""));
    std::list<Server_Side_Object *> results;
    EXPECT_EQ(level->Finder_Filter(Blueprint_Finder(c.objectClass, c.immediate, c.blueprint), results),
              !c.found.empty());
    EXPECT_EQ(Ids_Of(results), c.found);
  }
  // A disabled player's objects are disabled with it; a disabled level
  // finds nothing at all.
  east.Disable();
  std::list<Server_Side_Object *> results;
  level->Finder_Filter(Blueprint_Finder(1, false, peasant), results);
  EXPECT_EQ(Ids_Of(results), std::vector<int32_t>{30});
  // Emptied first, so that the ids read next can only come from the call just made.
  results.clear();
  level->Finder_Filter(Blueprint_Finder(12, false, nullptr), results);
  EXPECT_EQ(Ids_Of(results), std::vector<int32_t>{10});
  // Stops both kinds of search: the one the level answers itself and the one it passes on to its
  // players.
  level->Disable();
  results.clear();
  EXPECT_FALSE(level->Finder_Filter(Blueprint_Finder(12, false, nullptr), results));
  EXPECT_FALSE(level->Finder_Filter(Blueprint_Finder(1, false, nullptr), results));
  EXPECT_TRUE(results.empty());
}

}  // namespace server_player_test
