#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Host_List.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace directplay_host_list_test {

namespace {

constexpr size_t PER_ADDRESS = DirectPlay_Host_List::PER_ADDRESS;
constexpr size_t IN_ALL = DirectPlay_Host_List::IN_ALL;

// An answer from the address to the search, with an instance id of its own.
Network_Host_Answer Answer(const std::string &address, const uint32_t instance, const uint32_t search = 1,
                           const uint32_t players = 1, const uint32_t maximum = 4) {
  Network_Host_Answer answer;
  answer.address = address;
  answer.port = 2300;
  answer.search = search;
  answer.instance[0] = static_cast<uint8_t>(instance);
  answer.instance[1] = static_cast<uint8_t>(instance >> 8);
  answer.currentPlayers = players;
  answer.maximumPlayers = maximum;
  return answer;
}

std::string Address(const size_t n) { return "10.0." + std::to_string(n / 250) + "." + std::to_string(n % 250); }

size_t Count_Of(const DirectPlay_Host_List &list, const std::string &address) {
  size_t count = 0;
  for (const DirectPlay_Host_Record &record : list.Hosts()) {
    count += record.answer.address == address ? 1 : 0;
  }
  return count;
}

// IN_ALL games from as many addresses, each answering once, at the search;
// returns their keys in order.
std::vector<int32_t> Fill(DirectPlay_Host_List &list, const uint32_t search) {
  std::vector<int32_t> keys;
  for (uint32_t i = 0; i < IN_ALL; ++i) {
    keys.push_back(list.Update(Answer(Address(i), i, search)).key);
  }
  return keys;
}

}  // namespace

// One address fills its share without losing a game. While they are all
// current, a new instance from it waits; once they are not, it takes the
// place of the address's game that has gone longest unanswered, never
// another address's, however old.
TEST(DirectPlay_Host_List, One_Address_Keeps_Its_Share_And_Its_Stalest_Game_Makes_Room) {
  DirectPlay_Host_List list;
  const int32_t other = list.Update(Answer("10.9.9.9", 999, 1)).key;
  int32_t keys[PER_ADDRESS] = {};
  for (uint32_t i = 0; i < PER_ADDRESS; ++i) {
    const DirectPlay_Host_List::Change change = list.Update(Answer("10.0.0.1", i, 1));
    EXPECT_TRUE(change.added);
    EXPECT_EQ(change.dropped, -1) << i;
    keys[i] = change.key;
  }
  const DirectPlay_Host_List::Change early = list.Update(Answer("10.0.0.1", 100, 3));
  EXPECT_EQ(early.key, -1);
  EXPECT_FALSE(early.added);
  EXPECT_EQ(list.Waited(), 1u);

  // The first answers the fourth search: the second is now the stalest of
  // the address, and no longer current.
  const DirectPlay_Host_List::Change again = list.Update(Answer("10.0.0.1", 0, 4));
  EXPECT_FALSE(again.added);
  EXPECT_EQ(again.key, keys[0]);
  const DirectPlay_Host_List::Change newcomer = list.Update(Answer("10.0.0.1", 100, 4));
  EXPECT_TRUE(newcomer.added);
  EXPECT_EQ(newcomer.dropped, keys[1]);
  EXPECT_EQ(Count_Of(list, "10.0.0.1"), PER_ADDRESS);
  EXPECT_EQ(list.Hosts().front().key, other);
  EXPECT_EQ(list.Hosts().size(), PER_ADDRESS + 1);
}

// A full list takes a newcomer only in the place of a game that answered
// none of the latest three searches; the newcomer to a list of current
// games waits. Both sides of that boundary, and a game that answered the
// latest search again whatever it answered before.
TEST(DirectPlay_Host_List, A_Game_That_Answered_Lately_Never_Makes_Room) {
  const struct {
    uint32_t filledAt, newcomerAt;
    bool roomMade;
  } cases[] = {
      {1, 1, false},
      {1, 3, false},
      {1, 4, true},
      {5, 7, false},
      {5, 8, true},
  };
  uint32_t instance = 1000;
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.filledAt) + " -> " + std::to_string(c.newcomerAt));
    DirectPlay_Host_List list;
    const std::vector<int32_t> keys = Fill(list, c.filledAt);
    // The first game answers every search; it stays whatever comes.
    list.Update(Answer(Address(0), 0, c.newcomerAt));
    const DirectPlay_Host_List::Change change = list.Update(Answer("10.1.0.1", ++instance, c.newcomerAt));
    EXPECT_EQ(change.added, c.roomMade);
    EXPECT_EQ(change.dropped, c.roomMade ? keys[1] : -1);
    EXPECT_EQ(list.Waited(), c.roomMade ? 0u : 1u);
    EXPECT_EQ(list.Hosts().size(), IN_ALL);
    EXPECT_EQ(list.Hosts().front().key, keys[0]);
  }
}

// Of the games that may go, those of the address holding the most rows go
// first, even where another address's game has gone longer unanswered; the
// stalest among them first.
TEST(DirectPlay_Host_List, A_Newcomer_Displaces_A_Game_Of_The_Address_Holding_The_Most_Rows) {
  DirectPlay_Host_List list;
  std::vector<int32_t> crowded;
  for (uint32_t i = 0; i < IN_ALL - 3; ++i) {
    list.Update(Answer(Address(i), i, 1));
  }
  for (uint32_t i = 0; i < 3; ++i) {
    crowded.push_back(list.Update(Answer("10.5.5.5", 500 + i, 1)).key);
  }
  ASSERT_EQ(list.Hosts().size(), IN_ALL);
  const std::set<int32_t> expected = {crowded[0], crowded[1]};
  std::set<int32_t> dropped;
  for (uint32_t i = 0; i < 2; ++i) {
    dropped.insert(list.Update(Answer("10.6.0." + std::to_string(i), 600 + i, 4)).dropped);
  }
  EXPECT_EQ(dropped, expected);
  EXPECT_EQ(Count_Of(list, "10.5.5.5"), 1u);
  // One row each: the stalest goes, the first listed.
  const int32_t stalest = list.Hosts().front().key;
  EXPECT_EQ(list.Update(Answer("10.6.1.0", 700, 4)).dropped, stalest);
}

// The game the player has in hand stays however long it goes unanswered;
// when every game that may go is in hand, the newcomer waits.
TEST(DirectPlay_Host_List, A_Chosen_Game_Never_Makes_Room) {
  DirectPlay_Host_List list;
  std::vector<int32_t> keys = Fill(list, 1);
  // All but the first two answered the latest search.
  for (uint32_t i = 2; i < IN_ALL; ++i) {
    list.Update(Answer(Address(i), i, 9));
  }
  std::set<int32_t> chosen = {keys[0]};
  const auto inHand = [&chosen](const int32_t key) { return chosen.count(key) > 0; };
  const DirectPlay_Host_List::Change first = list.Update(Answer("10.7.0.1", 900, 9), inHand);
  EXPECT_TRUE(first.added);
  EXPECT_EQ(first.dropped, keys[1]);
  // The newcomer is current now; the chosen game is the one left that may
  // go, and it is in hand.
  const DirectPlay_Host_List::Change second = list.Update(Answer("10.7.0.2", 901, 9), inHand);
  EXPECT_EQ(second.key, -1);
  EXPECT_NE(list.Find(keys[0]), nullptr);
  chosen.clear();
  EXPECT_EQ(list.Update(Answer("10.7.0.2", 901, 9), inHand).dropped, keys[0]);
}

// A game that waited in an earlier search and answers again takes the
// place of a current game that has answered one search only, of the
// address holding the most rows first; a game answering for the first
// time, or again within the same search, waits. The list remembers the
// waiting games of the latest two searches only.
TEST(DirectPlay_Host_List, A_Game_That_Waited_And_Answers_Again_Displaces_A_Game_That_Answered_Once) {
  const struct {
    const char *name;
    uint32_t waitedIn, answersIn;
    bool listed;
  } cases[] = {
      {"never waited", 0, 2, false},
      {"again in the same search", 1, 1, false},
      {"in the next search", 1, 2, true},
      {"after a search it missed", 1, 3, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    DirectPlay_Host_List list;
    for (uint32_t i = 0; i < IN_ALL - PER_ADDRESS; ++i) {
      list.Update(Answer(Address(i), i, 1));
    }
    std::vector<int32_t> crowded;
    for (uint32_t i = 0; i < PER_ADDRESS; ++i) {
      crowded.push_back(list.Update(Answer("10.5.5.5", 500 + i, 1)).key);
    }
    if (c.waitedIn > 0) {
      EXPECT_EQ(list.Update(Answer("10.1.0.1", 77, c.waitedIn)).key, -1);
    }
    // Every game listed is current still.
    const DirectPlay_Host_List::Change change = list.Update(Answer("10.1.0.1", 77, c.answersIn));
    EXPECT_EQ(change.added, c.listed);
    EXPECT_EQ(change.dropped, c.listed ? crowded[0] : -1);
    EXPECT_EQ(list.Hosts().size(), IN_ALL);
  }
}

// A game that waited and answers again never takes the place of a game that
// has answered two searches, nor of the game the player has in hand; it
// waits, and gets in once a game that answered once is no longer chosen.
TEST(DirectPlay_Host_List, A_Game_That_Answers_Again_Never_Displaces_An_Established_Or_Chosen_Game) {
  DirectPlay_Host_List list;
  const std::vector<int32_t> keys = Fill(list, 1);
  EXPECT_EQ(list.Update(Answer("10.1.0.1", 77, 1)).key, -1);
  // All but the last answered the second search too.
  for (uint32_t i = 0; i + 1 < IN_ALL; ++i) {
    list.Update(Answer(Address(i), i, 2));
  }
  std::set<int32_t> chosen = {keys.back()};
  const auto inHand = [&chosen](const int32_t key) { return chosen.count(key) > 0; };
  EXPECT_EQ(list.Update(Answer("10.1.0.1", 77, 2), inHand).key, -1);
  EXPECT_NE(list.Find(keys.back()), nullptr);
  chosen.clear();
  const DirectPlay_Host_List::Change listed = list.Update(Answer("10.1.0.1", 77, 2), inHand);
  EXPECT_TRUE(listed.added);
  EXPECT_EQ(listed.dropped, keys.back());
  // Listed after answering twice, it is established itself.
  EXPECT_EQ(list.Update(Answer("10.1.0.2", 78, 2)).key, -1);
  EXPECT_EQ(list.Update(Answer("10.1.0.2", 78, 3)).key, -1);
  EXPECT_NE(list.Find(listed.key), nullptr);
}

// The memory of waiting games holds WAITING_REMEMBERED games and
// PER_ADDRESS of each address: the game one past either bound is not
// remembered and answering again does not list it, while the last one
// within it is listed.
TEST(DirectPlay_Host_List, The_Memory_Of_Waiting_Games_Is_Bounded_In_All_And_Per_Address) {
  constexpr size_t REMEMBERED = DirectPlay_Host_List::WAITING_REMEMBERED;
  {
    DirectPlay_Host_List list;
    Fill(list, 1);
    for (uint32_t i = 0; i < REMEMBERED; ++i) {
      list.Update(Answer(Address(IN_ALL + i), IN_ALL + i, 1));
    }
    EXPECT_EQ(list.Unremembered(), 0u);
    const uint32_t beyond = static_cast<uint32_t>(IN_ALL + REMEMBERED);
    list.Update(Answer(Address(beyond), beyond, 1));
    EXPECT_EQ(list.Unremembered(), 1u);
    EXPECT_EQ(list.Update(Answer(Address(beyond), beyond, 2)).key, -1);
    EXPECT_TRUE(list.Update(Answer(Address(beyond - 1), beyond - 1, 2)).added);
  }
  {
    DirectPlay_Host_List list;
    Fill(list, 1);
    for (uint32_t i = 0; i <= PER_ADDRESS; ++i) {
      list.Update(Answer("10.1.0.1", 100 + i, 1));
    }
    EXPECT_EQ(list.Unremembered(), 0u);
    EXPECT_EQ(list.Update(Answer("10.1.0.1", 100 + PER_ADDRESS, 2)).key, -1);
    EXPECT_TRUE(list.Update(Answer("10.1.0.1", 100 + PER_ADDRESS - 1, 2)).added);
  }
}

// A row is a game at an address: the same instance id from another address,
// or from another port of it, is a row of its own, and never moves the
// first row's address; each sender's answers update its own row only.
TEST(DirectPlay_Host_List, Rows_Are_Keyed_By_Address_Port_And_Instance) {
  DirectPlay_Host_List list;
  Network_Host_Answer real = Answer("127.0.0.1", 7, 1);
  real.latencyMilliseconds = 10;
  const int32_t realKey = list.Update(real).key;
  Network_Host_Answer impostor = Answer("127.2.0.1", 7, 1);
  impostor.latencyMilliseconds = 1;
  const DirectPlay_Host_List::Change forged = list.Update(impostor);
  EXPECT_TRUE(forged.added);
  EXPECT_NE(forged.key, realKey);
  Network_Host_Answer otherPort = real;
  otherPort.port = 2301;
  EXPECT_TRUE(list.Update(otherPort).added);
  impostor.latencyMilliseconds = 2;
  EXPECT_EQ(list.Update(impostor).key, forged.key);

  const DirectPlay_Host_Record *const row = list.Find(realKey);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->answer.address, "127.0.0.1");
  EXPECT_EQ(row->answer.port, 2300);
  EXPECT_EQ(row->answer.latencyMilliseconds, 10u);
  EXPECT_EQ(list.Find(forged.key)->answer.latencyMilliseconds, 2u);
  EXPECT_EQ(list.Hosts().size(), 3u);
  EXPECT_EQ(list.Find(-1), nullptr);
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
    list.Update(Answer("10.0.0.1", ++instance, 1, c.players, c.maximum));
    ASSERT_EQ(list.Hosts().size(), 1u);
    EXPECT_EQ(list.Hosts()[0].answer.currentPlayers, c.shownPlayers) << c.players << "/" << c.maximum;
    EXPECT_EQ(list.Hosts()[0].answer.maximumPlayers, c.shownMaximum) << c.players << "/" << c.maximum;
  }
}

}  // namespace directplay_host_list_test
