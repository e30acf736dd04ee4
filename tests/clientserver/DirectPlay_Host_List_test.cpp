#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Host_List.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace directplay_host_list_test {

namespace {

constexpr size_t PER_ADDRESS = DirectPlay_Host_List::PER_ADDRESS;
constexpr size_t IN_ALL = DirectPlay_Host_List::IN_ALL;

// An answer from the address, with an instance id of its own.
Network_Host_Answer Answer(const std::string &address, const uint32_t instance, const uint32_t players = 1,
                           const uint32_t maximum = 4) {
  Network_Host_Answer answer;
  answer.address = address;
  answer.instance[0] = static_cast<uint8_t>(instance);
  answer.instance[1] = static_cast<uint8_t>(instance >> 8);
  answer.currentPlayers = players;
  answer.maximumPlayers = maximum;
  return answer;
}

std::string Address(const size_t n) { return "10.0.0." + std::to_string(n); }

size_t Count_Of(const DirectPlay_Host_List &list, const std::string &address) {
  size_t count = 0;
  for (const DirectPlay_Host_Record &record : list.Hosts()) {
    count += record.answer.address == address ? 1 : 0;
  }
  return count;
}

}  // namespace

// One address fills its share without losing a host; the next new instance
// from it takes the place of its host that has gone longest unanswered,
// never another address's, however old.
TEST(DirectPlay_Host_List, One_Address_Keeps_Its_Share_And_Its_Stalest_Host_Makes_Room) {
  DirectPlay_Host_List list;
  const int32_t other = list.Update(Answer("10.9.9.9", 999)).key;
  int32_t keys[PER_ADDRESS] = {};
  for (uint32_t i = 0; i < PER_ADDRESS; ++i) {
    const DirectPlay_Host_List::Change change = list.Update(Answer("10.0.0.1", i));
    EXPECT_TRUE(change.added);
    EXPECT_EQ(change.dropped, -1) << i;
    keys[i] = change.key;
  }
  // The first answers again: the second is now the stalest of the address.
  const DirectPlay_Host_List::Change again = list.Update(Answer("10.0.0.1", 0));
  EXPECT_FALSE(again.added);
  EXPECT_EQ(again.key, keys[0]);

  const DirectPlay_Host_List::Change newcomer = list.Update(Answer("10.0.0.1", 100));
  EXPECT_TRUE(newcomer.added);
  EXPECT_EQ(newcomer.dropped, keys[1]);
  EXPECT_EQ(Count_Of(list, "10.0.0.1"), PER_ADDRESS);
  EXPECT_EQ(list.Hosts().front().key, other);
  EXPECT_EQ(list.Hosts().size(), PER_ADDRESS + 1);
}

// The list takes IN_ALL hosts from many addresses; one more drops the host
// that has gone longest unanswered, wherever it is.
TEST(DirectPlay_Host_List, The_Whole_List_Stops_At_Its_Bound) {
  DirectPlay_Host_List list;
  int32_t first = -1;
  for (uint32_t i = 0; i < IN_ALL; ++i) {
    const DirectPlay_Host_List::Change change = list.Update(Answer(Address(i / PER_ADDRESS), i));
    EXPECT_EQ(change.dropped, -1) << i;
    first = i == 0 ? change.key : first;
  }
  ASSERT_EQ(list.Hosts().size(), IN_ALL);
  list.Update(Answer(Address(0), 0));
  const int32_t second = list.Hosts()[1].key;

  const DirectPlay_Host_List::Change newcomer = list.Update(Answer("10.1.0.1", 5000));
  EXPECT_TRUE(newcomer.added);
  EXPECT_EQ(newcomer.dropped, second);
  EXPECT_EQ(list.Hosts().size(), IN_ALL);
  EXPECT_EQ(list.Hosts().front().key, first);
}

// Seats are shown as a session can have them and the players never above
// the places; an answer again keeps the first counts.
TEST(DirectPlay_Host_List, Player_Counts_Are_Held_To_What_A_Session_Seats) {
  constexpr uint32_t MOST = static_cast<uint32_t>(CDirectPlay8Server::MOST_PLAYERS);
  struct Case {
    uint32_t players, maximum, shownPlayers, shownMaximum;
  };
  const Case cases[] = {
      {1, 4, 1, 4},
      {MOST, MOST, MOST, MOST},
      {MOST + 1, MOST + 1, MOST, MOST},
      {UINT32_MAX, UINT32_MAX, MOST, MOST},
      {5, 4, 4, 4},
  };
  uint32_t instance = 0;
  for (const Case &c : cases) {
    DirectPlay_Host_List list;
    list.Update(Answer("10.0.0.1", ++instance, c.players, c.maximum));
    ASSERT_EQ(list.Hosts().size(), 1u);
    EXPECT_EQ(list.Hosts()[0].answer.currentPlayers, c.shownPlayers) << c.players << "/" << c.maximum;
    EXPECT_EQ(list.Hosts()[0].answer.maximumPlayers, c.shownMaximum) << c.players << "/" << c.maximum;
  }
}

}  // namespace directplay_host_list_test
