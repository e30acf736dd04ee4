/*
 * Checks a client-side level against the server's. The fixture fills a server level with three
 * players, writes its creation state to a packet and has a Client_Level read it back, with client
 * players of the same ids waiting. Each test calls Read_Replica after any server-side change it
 * wants carried over. The tests then look at the diplomacy that arrived, the cleanup when a player
 * goes away, the ending of sight grants by frame time, and object searches through the players.
 */
#include "players/Client_Level.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Object_Finder.h"
#include "gameset/Object_Class_Code.h"
#include "players/Client_Player.h"
#include "tests/players/Level_Test_Fixture.h"

#include <memory>

namespace client_level_test {

namespace {

// Gives every candidate the same score, so the search cases differ only in the class asked for and
// the immediate flag.
class Class_Finder : public Client_Object_Finder {
 public:
  Class_Finder(const int32_t objectClass, const bool immediate) : objectClass(objectClass), immediate(immediate) {}
  float Test_Candidate(Client_Side_Object &) const override { return 1.0f; }
  int32_t Object_Class() const override { return objectClass; }
  bool Immediate_Level() const override { return immediate; }

 private:
  int32_t objectClass;
  bool immediate;
};

class Character_Replica : public Client_Side_Object {
 public:
  using Client_Side_Object::Client_Side_Object;
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    // Answers this one id with itself and leaves the rest to the base class.
    if (interfaceId == 1015) {
      *part = this;
      return true;
    }
    return Client_Side_Object::Query_Interface(interfaceId, part);
  }
};

// The server's level with three players, and this client's replicas of
// them, read from its creation state.
class Client_Level_Test : public Level_Test {
 protected:
  void SetUp() override {
    Level_Test::SetUp();
    west = Add_Player(2, "West");
    east = Add_Player(3, "East");
    Add_Player(4, "North");
  }
  // The packet is written here, so server changes made after this call do not reach the replica. A
  // failed ASSERT leaves only this helper, not the calling test.
  void Read_Replica() {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    level->Write_Creation_State(written);
    Network_Packet received = Received(written);
    replica = std::make_unique<Client_Level>(1, level->Blueprint());
    ASSERT_TRUE(replica->Read_Creation_State(received));
  }

  Server_Player *west = nullptr;
  Server_Player *east = nullptr;
  Recording_Client_World clientWorld;
  Client client{clientWorld};
  Client_Player westReplica{2, nullptr};
  Client_Player eastReplica{3, nullptr};
  Client_Player northReplica{4, nullptr};
  // Declared after the players, so it is destroyed before them.
  std::unique_ptr<Client_Level> replica;
};

TEST_F(Client_Level_Test, ItsPlayersTakeTheStatusesAndOffersOfTheCreationState) {
  west->Set_Diplomatic_Status(east, Status("Neutral"));
  east->Set_Diplomatic_Offer(west, Status("Allied"));
  Read_Replica();

  EXPECT_EQ(replica->Players(), (std::vector<Client_Player *>{&westReplica, &eastReplica, &northReplica}));
  EXPECT_EQ(westReplica.Owner(), replica.get());
  // The server set this status from west toward east only, yet it reads the same from both sides.
  // An offer belongs to the player who made it: east's is seen below, and west has none.
  EXPECT_EQ(westReplica.Get_Diplomatic_Status(&eastReplica), Status("Neutral"));
  EXPECT_EQ(eastReplica.Get_Diplomatic_Status(&westReplica), Status("Neutral"));
  EXPECT_EQ(eastReplica.Get_Diplomatic_Offer(&westReplica), Status("Allied"));
  EXPECT_EQ(westReplica.Get_Diplomatic_Offer(&eastReplica), -1);
  // The default status and no offer are held as no entry at all.
  EXPECT_EQ(westReplica.Get_Diplomatic_Status(&northReplica), Game_Set::Default_Diplomatic_Status);
  EXPECT_EQ(northReplica.Get_Diplomatic_Offer(&westReplica), -1);
}

// An offer toward a player held at the default status is kept by the
// offering player alone: the offered player going first leaves nothing
// behind for the offering one to reach when it goes.
TEST_F(Client_Level_Test, APlayerGoingAwayIsForgottenByEveryPlayerOfTheLevel) {
  Read_Replica();
  // Held on the heap so that the test decides which of the two goes first.
  auto offered = std::make_unique<Client_Player>(5, nullptr);
  auto offering = std::make_unique<Client_Player>(6, nullptr);
  replica->Add_Member(offered.get());
  replica->Add_Member(offering.get());
  offering->Set_Diplomatic_Offer(offered.get(), Status("Allied"));
  const Client_Player *const gone = offered.get();
  offered.reset();
  // Looked up by address only.
  EXPECT_EQ(offering->Get_Diplomatic_Offer(gone), -1);
  offering.reset();
}

TEST_F(Client_Level_Test, AFrameEndsTheLapsedSightGrantsOfEnabledPlayersOnly) {
  Read_Replica();
  // The first value is the grant's end time: 5 is still held at frame time 5.0 and gone at 5.5,
  // while the negative one outlasts both frames.
  westReplica.Add_Sight_Grant(50, {5.0f, 2});
  westReplica.Add_Sight_Grant(51, {-1.0f, 2});
  northReplica.Add_Sight_Grant(50, {5.0f, 2});
  // Disabled before a frame runs, so its grant stays even though it has the same end time as the
  // one west loses.
  northReplica.Disable();
  replica->Frame_Update(5.0f);
  EXPECT_EQ(westReplica.Sight_Grants().size(), 2u);
  replica->Frame_Update(5.5f);
  EXPECT_EQ(westReplica.Sight_Grants().count(50), 0u);
  EXPECT_EQ(westReplica.Sight_Grants().count(51), 1u);
  EXPECT_EQ(northReplica.Sight_Grants().size(), 1u);
}

TEST_F(Client_Level_Test, AFinderGoesThroughThePlayersForTheClassesTheyHold) {
  Read_Replica();
  Character_Replica soldier{60};
  // The soldier belongs to a player, not directly to the level, so only a search that is not
  // immediate reaches it.
  ASSERT_TRUE(westReplica.Add_Member(&soldier));
  const struct {
    int32_t objectClass;
    bool immediate;
    bool found;
  } cases[] = {
      {OBJECT_CLASS_NONE, false, false},
      {OBJECT_CLASS_CHARACTER, false, true},
      {OBJECT_CLASS_CHARACTER, true, false},
      {OBJECT_CLASS_PLAYER, true, false},
      {OBJECT_CLASS_TERRAIN_ZONE, false, false},
      {OBJECT_CLASS_TERRAIN_ZONE + 1, false, false},
  };
  for (const auto &c : cases) {
    // The trace names the class alone, so the two character rows look alike in a failure message.
    SCOPED_TRACE(c.objectClass);
    std::list<Client_Side_Object *> found;
    EXPECT_EQ(replica->Collect_If_Matches(Class_Finder(c.objectClass, c.immediate), found), c.found);
    EXPECT_EQ(found.size(), c.found ? 1u : 0u);
  }
  // The search that found the soldier above comes back empty once the level is disabled.
  replica->Disable();
  std::list<Client_Side_Object *> found;
  EXPECT_FALSE(replica->Collect_If_Matches(Class_Finder(OBJECT_CLASS_CHARACTER, false), found));
  // The soldier is a local and is destroyed before the fixture's westReplica, so it leaves its
  // owner first.
  soldier.Release_From_Owner();
}

}  // namespace

}  // namespace client_level_test
