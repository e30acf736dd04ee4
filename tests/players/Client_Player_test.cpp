/*
 * Checks the client's replica of a player from two sides: the messages and creation state it
 * reads, and the searches it answers for its members. The message tests write a packet as the
 * server would, turn it into a received one, hand it to west (id 10) or east (id 11), and then
 * read the getters. Messages name the other player by id, so one sent to west can change what east
 * reports. The last test gives a player of its own several members and compares the ids each
 * search returns, then repeats the search with disabled objects let in and with the player itself
 * disabled.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Finders_Exclude_Disabled.h"
#include "players/Client_Player.h"
#include "tests/players/Player_Test_Fixture.h"

namespace client_player_test {

namespace {

// Accepts every candidate of its class.
class Client_Class_Finder : public Client_Object_Finder {
 public:
  Client_Class_Finder(const int32_t objectClass, const bool immediate)
      : objectClass(objectClass), immediate(immediate) {}
  // The score is the same for each candidate, so it cannot rank one above another.
  float Test_Candidate(Client_Side_Object &) const override { return 1.0f; }
  int32_t Object_Class() const override { return objectClass; }
  bool Immediate_Level() const override { return immediate; }

 private:
  int32_t objectClass;
  bool immediate;
};

// A group's replica that holds no members, as the server's groups hold none
// yet: it never answers in its members' place.
class Empty_Group_Replica : public Kind_Replica {
 public:
  using Kind_Replica::Kind_Replica;
  // Adds nothing to the list, so a group's id among the results must come from the search testing
  // the group itself.
  bool Collect_If_Matches(const Client_Object_Finder &, std::list<Client_Side_Object *> &) override {
    ++asked;
    return false;
  }
  // Runs on over all the searches of a test and is not reset between cases, so adding a case can
  // change the expected totals.
  int32_t asked = 0;
};

class Client_Player_Test : public Player_Test {
 protected:
  // A message as the server writes it: the type, then 32-bit words, then
  // raw bytes.
  bool Deliver(Client_Player &player, const uint8_t type, std::initializer_list<int32_t> words,
               const std::vector<uint8_t> &bytes = {}) {
    std::unique_ptr<Network_Packet> written = Request(type, words);
    // The raw bytes go behind the words in the same packet, which lets a test state a count that
    // disagrees with the bytes that follow.
    if (!bytes.empty()) {
      written->Write_Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    Network_Packet received = Received(*written);
    // The result is the player's own verdict: false means that it refused the message.
    return player.Handle_Server_Message(received);
  }

  // Members are built in this order and destroyed in reverse, so the client needs its world first
  // and outlives both players.
  Recording_Client_World clientWorld;
  Client client{clientWorld};
  Client_Player west{10, nullptr};
  Client_Player east{11, nullptr};
};

TEST_F(Client_Player_Test, DiplomacyRepliesKeepBothSidesAndDropSpentOffers) {
  // The order of these values matters: a lower number is the friendlier status, and the offers
  // below are compared with the new status by it.
  constexpr int32_t ALLIED = 0;
  constexpr int32_t PEACE = 1;
  constexpr int32_t WAR = 2;
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_STATUS_CHANGED, {11, PEACE}));
  // Only west was sent the message, so reading the status from east shows that both sides were
  // set.
  EXPECT_EQ(east.Get_Diplomatic_Status(&west), PEACE);
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_OFFER_KEPT, {11, ALLIED}));
  EXPECT_EQ(west.Get_Diplomatic_Offer(&east), ALLIED);
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_OFFER_WITHDRAWN, {11}));
  // No offer reads as -1, since 0 is already ALLIED.
  EXPECT_EQ(west.Get_Diplomatic_Offer(&east), -1);

  EXPECT_TRUE(Deliver(east, Client_Player::MESSAGE_OFFER_KEPT, {10, PEACE}));
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_OFFER_KEPT, {11, ALLIED}));
  // Both standing offers, PEACE (1) and ALLIED (0), lie below WAR (2), so the change to war leaves
  // them in place.
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_STATUS_CHANGED, {11, WAR}));
  EXPECT_EQ(west.Get_Diplomatic_Status(&east), WAR);
  EXPECT_EQ(east.Get_Diplomatic_Offer(&west), PEACE);  // below the new status
  EXPECT_EQ(west.Get_Diplomatic_Offer(&east), ALLIED);
  // Players that are no players of this client change nothing.
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_STATUS_CHANGED, {99, PEACE}));
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_STATUS_CHANGED, {10, PEACE}));
  // A player's status towards itself reads WAR, so the PEACE sent with west's own id 10 would show
  // here had it been applied.
  EXPECT_EQ(west.Get_Diplomatic_Status(&west), WAR);
}

TEST_F(Client_Player_Test, AnswersAndUserStatesAreTakenOnlyWhenTheirCountFitsThePacket) {
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_FINDER_ANSWER, {2, 31, 32}));
  EXPECT_EQ(west.Last_Answer(), (std::vector<int32_t>{31, 32}));
  EXPECT_EQ(west.Last_Answer_Type(), Client_Player::MESSAGE_FINDER_ANSWER);
  // Three ids are announced but only two follow.
  EXPECT_FALSE(Deliver(west, Client_Player::MESSAGE_WORKER_GROUP_ANSWER, {3, 41, 42}));
  EXPECT_FALSE(Deliver(west, Client_Player::MESSAGE_WORKER_GROUP_ANSWER, {-1}));
  // At four bytes an id this count wraps to -4 in 32-bit arithmetic, so a size check that
  // multiplies without widening would let it through.
  EXPECT_FALSE(Deliver(west, Client_Player::MESSAGE_WORKER_GROUP_ANSWER, {0x7FFFFFFF, 41}));
  // A refused message leaves the earlier answer whole; none of its ids are stored.
  EXPECT_EQ(west.Last_Answer(), (std::vector<int32_t>{31, 32}));

  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_USER_STATE, {3}, {'U', 'S', 'R'}));
  EXPECT_EQ(west.User_State(), (std::vector<uint8_t>{'U', 'S', 'R'}));
  EXPECT_FALSE(Deliver(west, Client_Player::MESSAGE_USER_STATE, {4}, {'a', 'b', 'c'}));
  EXPECT_EQ(west.User_State().size(), 3u);
  // One byte over the limit. With the full count the bytes do fit the packet, so only the limit
  // can refuse it.
  const std::vector<uint8_t> largest(Client_Player::MAX_USER_STATE_BYTES + 1, 'x');
  EXPECT_FALSE(Deliver(west, Client_Player::MESSAGE_USER_STATE,
                       {static_cast<int32_t>(Client_Player::MAX_USER_STATE_BYTES + 1)}, largest));
  // The same bytes with a count one lower are taken; the byte left unread at the end does no harm.
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_USER_STATE,
                      {static_cast<int32_t>(Client_Player::MAX_USER_STATE_BYTES)}, largest));
  EXPECT_EQ(west.User_State().size(), Client_Player::MAX_USER_STATE_BYTES);
}

TEST_F(Client_Player_Test, OutOfGameAndGoneAreKeptApart) {
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_OUT_OF_GAME, {}));
  EXPECT_TRUE(west.Is_Out_Of_Game());
  EXPECT_FALSE(west.Is_Gone());
  EXPECT_TRUE(Deliver(west, Client_Player::MESSAGE_OBJECT_DESTROYED, {}));
  EXPECT_TRUE(west.Is_Gone());
  EXPECT_FALSE(Deliver(west, Client_Player::MESSAGE_CLIP_FINISHED, {}));
}

TEST_F(Client_Player_Test, ACreationStateColourOutsideTheTableBecomesZero) {
  // Indices 0 to 7 are kept as sent, while 8 and -1 fall outside on either side and become 0.
  for (const auto &[sent, kept] : {std::pair{7, 7}, std::pair{8, 0}, std::pair{0, 0}, std::pair{-1, 0}}) {
    SCOPED_TRACE(sent);
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    // The fields carry no tags, so these writes must follow the order in which the replica reads
    // them.
    written.Write_Bit(false);  // not disabled
    written.Write_Int32(0);    // associations
    written.Write_Int32(0);    // items
    written.Write_Int32(0);    // cities
    written.Write_String("East");
    written.Write_Int32(sent);
    written.Write_Wide_String(L"");
    const float camera[5] = {};
    // Five floats of four bytes each; the size must follow the array if that changes.
    written.Write_Bytes(camera, 20);
    written.Write_Int32(0);  // members
    Network_Packet received = Received(written);
    // The same player reads all four states, so the 8 sent after the 7 must overwrite the old
    // colour with 0.
    ASSERT_TRUE(east.Read_Creation_State(received));
    EXPECT_EQ(east.Colour_Index(), kept);
    EXPECT_EQ(east.Name(), "East");
  }
}

}  // namespace

// The same world as the server player's test of its lists: the replica
// finds what the server player finds.
TEST_F(Client_Player_Test, TheReplicaOffersAFinderTheMembersOfItsClassAsTheServerPlayerDoes) {
  Kind_Replica building(30, 1013);
  Empty_Group_Replica town(31, 1007);
  Empty_Group_Replica army(32, 1020);
  Empty_Group_Replica formation(33, 1001);
  Kind_Replica character(34, 1015);
  Kind_Replica missile(36, 1018);
  Kind_Replica disabled(37, 1015);
  // Made after its members, so that it lets them go before they go.
  Client_Player owner(20, nullptr);
  for (Client_Side_Object *const member :
       std::initializer_list<Client_Side_Object *>{&building, &town, &army, &formation, &character, &missile,
                                                   &disabled}) {
    ASSERT_TRUE(owner.Add_Member(member));
  }
  // It shares kind 1015 with character 34, so being disabled is all that keeps 37 out of the
  // character searches.
  disabled.Disable();
  struct Case {
    int32_t objectClass;
    bool immediate;
    std::vector<int32_t> found;
  };
  // Results are compared in order. The building was added before the character, yet a search for
  // class 0 gives 34 before 30, so the order does not follow that of adding.
  const Case cases[] = {
      {0, true, {34, 30, 36}},
      {1, true, {34}},
      {1, false, {34}},
      {2, false, {30}},
      {3, false, {36}},
      {11, false, {32}},
      {11, true, {32}},
      {12, false, {}},
  };
  const auto ids_found = [&owner](const Client_Class_Finder &finder, bool &answer) {
    std::list<Client_Side_Object *> results;
    // The list is new for each search, and the return value goes out through the parameter so that
    // one call yields both.
    answer = owner.Collect_If_Matches(finder, results);
    std::vector<int32_t> ids;
    for (const Client_Side_Object *const object : results) {
      ids.push_back(object->Network_Id());
    }
    return ids;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.objectClass << (c.immediate ? " immediate" : ""));
    bool answer = false;
    EXPECT_EQ(ids_found(Client_Class_Finder(c.objectClass, c.immediate), answer), c.found);
    // The return value must agree with the list: true exactly when something was found.
    EXPECT_EQ(answer, !c.found.empty());
  }
  // The groups are asked by the searches for any class and for their
  // members' classes, never by one for the immediate level only.
  EXPECT_EQ(formation.asked, 2);  // any, characters
  EXPECT_EQ(army.asked, 3);       // any, characters, armies
  EXPECT_EQ(town.asked, 3);       // any, characters, buildings
  {
    // Disabled objects are found while this object lives. The block ends its life before the owner
    // is disabled below, where the exclusion must apply again.
    const Finders_Exclude_Disabled::Lifted lifted;
    bool answer = false;
    EXPECT_EQ(ids_found(Client_Class_Finder(1, true), answer), (std::vector<int32_t>{34, 37}));
  }
  owner.Disable();
  // Starts as true so that the false expected below has to come from the search.
  bool answer = true;
  // The members are still enabled apart from 37, so a disabled player hides what it holds as well.
  EXPECT_TRUE(ids_found(Client_Class_Finder(0, false), answer).empty());
  EXPECT_FALSE(answer);
}

}  // namespace client_player_test
