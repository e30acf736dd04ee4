#include "DirectPlay_Test_Peers.h"
#include "Enumeration_Test_Peers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

namespace directplay_enumeration_flood_test {

using platform::Net_Bytes;
using platform::Net_Result;

namespace {

size_t Count_From(const CDirectPlay8Client &client, const std::string &address) {
  size_t count = 0;
  for (const DirectPlay_Host_Record &record : client.Hosts()) {
    count += record.answer.address == address ? 1 : 0;
  }
  return count;
}

const DirectPlay_Host_Record *Host_From(const CDirectPlay8Client &client, const std::string &address) {
  for (const DirectPlay_Host_Record &record : client.Hosts()) {
    if (record.answer.address == address) {
      return &record;
    }
  }
  return nullptr;
}

DirectPlay_Settings Searching(const uint16_t port) {
  DirectPlay_Settings settings;
  settings.port = port;
  settings.bindAddress = "127.0.0.1";
  return settings;
}

}  // namespace

// Machines on the network answer each search: one with a thousand fresh
// instance ids, one with a name holding a line break and player counts of
// 2^32-1, one with a send time from the future. The list keeps the
// flooder's share, the games it listed first, counts that a session can
// seat and a round trip of this machine's own clock; an answer to no query
// sent is no host.
TEST(DirectPlay_Enumeration_Flood, Hostile_Answers_Leave_A_Bounded_List_Of_Plain_Values) {
  constexpr uint32_t FLOOD = 1000;
  constexpr uint32_t SEARCHES = 2;
  Udp_Socket listener("127.0.0.1");
  Udp_Socket flooder("127.0.0.2");
  Udp_Socket forger("127.0.0.3");
  Udp_Socket timeTraveller("127.0.0.4");
  Udp_Socket marker("127.0.0.5");
  ASSERT_TRUE(listener.bound && flooder.bound && forger.bound && timeTraveller.bound && marker.bound);

  std::atomic<bool> stop{false};
  std::atomic<uint32_t> searches{0};
  std::thread answering([&] {
    uint32_t instance = 1000;
    platform::Net_Enumeration_Query last;
    sockaddr_in asker = {};
    while (!stop) {
      Net_Bytes bytes;
      platform::Net_Enumeration_Query query;
      if (listener.Receive(bytes, asker) &&
          platform::Net_Enumeration_Message::Decode_Query(bytes.data(), bytes.size(), query) &&
          searches < SEARCHES) {
        forger.Send(Answer_To(query, 1, u"Evil\r\nForged row", UINT32_MAX, UINT32_MAX, query.sentTime), asker);
        timeTraveller.Send(Answer_To(query, 2, u"Future", 1, 4, query.sentTime + 100000), asker);
        for (uint32_t i = 0; i < FLOOD; ++i) {
          flooder.Send(Answer_To(query, ++instance, u"Flood", 1, 4, query.sentTime), asker);
        }
        last = query;
        ++searches;
      }
      // Once every search is answered the marker repeats until it is listed:
      // what came before it has been taken in by then.
      if (searches == SEARCHES) {
        marker.Send(Answer_To(last, 3, u"Marker", 1, 4, last.sentTime), asker);
      }
    }
  });

  DirectPlay_Settings settings;
  settings.port = listener.Port();
  settings.bindAddress = "127.0.0.1";
  Client_Log log;
  CDirectPlay8Client client(settings);
  log.Listen_To(client);
  ASSERT_EQ(Net_Result::Ok, client.Create());
  ASSERT_EQ(Net_Result::Ok, client.Start_Enumeration("127.0.0.1"));
  const bool marked = Pump_Until([&] { client.Pump(); }, [&] { return Host_From(client, "127.0.0.5") != nullptr; });
  stop = true;
  answering.join();
  ASSERT_TRUE(marked);

  EXPECT_EQ(Count_From(client, "127.0.0.2"), DirectPlay_Host_List::PER_ADDRESS);
  EXPECT_EQ(Count_From(client, "127.0.0.4"), 0u);
  EXPECT_LE(client.Hosts().size(), DirectPlay_Host_List::PER_ADDRESS + 2);
  // Its first games are current through both searches: the rest wait.
  EXPECT_EQ(log.Count("host Flood"), static_cast<int32_t>(DirectPlay_Host_List::PER_ADDRESS));
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string &line) { return line.rfind("lost ", 0) == 0; }),
            0);
  const DirectPlay_Host_Record *const forged = Host_From(client, "127.0.0.3");
  ASSERT_NE(forged, nullptr);
  EXPECT_EQ(forged->answer.currentPlayers, static_cast<uint32_t>(CDirectPlay8Server::MOST_PLAYERS));
  EXPECT_EQ(forged->answer.maximumPlayers, static_cast<uint32_t>(CDirectPlay8Server::MOST_PLAYERS));
  EXPECT_LT(forged->answer.latencyMilliseconds, 10000u);
}

// A machine answers each search from many addresses, each answer a game of
// its own, as many as the list holds or far more; the real game answers
// each search once, first in the first search and after the flood from
// then on. It is listed once and never dropped while the games listed with
// it in the first search go, the list stays at its bound, and the player
// who chooses it joins it.
TEST(DirectPlay_Enumeration_Flood, A_Real_Game_Stays_Listed_Under_A_Flood_From_Many_Addresses_And_Is_Joined) {
  constexpr uint32_t SEARCHES = DirectPlay_Host_List::CURRENT_SEARCHES + 1;
  for (const uint32_t addresses : {64u, 500u}) {
    SCOPED_TRACE(addresses);
    Real_Game game;
    ASSERT_TRUE(game.Ready());
    Flooding_Machines flood(addresses);
    ASSERT_TRUE(flood.bound);
    Search_Answerer answering(game, [&](const uint32_t search, const platform::Net_Enumeration_Query &query,
                                        const sockaddr_in &asker) {
      if (search > 1) {
        flood.Answer_All(query, asker);
      }
      game.Answer(query, asker);
      if (search == 1) {
        flood.Answer_All(query, asker);
      }
    });
    Client_Log log;
    CDirectPlay8Client client(Searching(game.Port()));
    log.Listen_To(client);
    ASSERT_EQ(Net_Result::Ok, client.Create());
    ASSERT_EQ(Net_Result::Ok, client.Start_Enumeration("127.0.0.1"));
    const auto real = [&client] { return Host_From(client, "127.0.0.1"); };
    // Its answer to a search comes after that search's flood.
    testing::internal::CaptureStderr();
    const bool answered = Pump_Until([&] { client.Pump(); },
                                     [&] { return real() != nullptr && real()->answer.search >= SEARCHES; });
    const std::string warned = testing::internal::GetCapturedStderr();
    answering.Stop();
    ASSERT_TRUE(answered);
    const int32_t key = real()->key;
    EXPECT_EQ(log.Count("host Real Game"), 1);
    EXPECT_FALSE(log.Has(Line("lost", key)));
    EXPECT_LE(client.Hosts().size(), DirectPlay_Host_List::IN_ALL);
    EXPECT_TRUE(std::none_of(client.Hosts().begin(), client.Hosts().end(), [](const DirectPlay_Host_Record &record) {
      return record.answer.search == 1 && record.answer.address != "127.0.0.1";
    }));
    EXPECT_NE(warned.find("warning: the list of games is full"), std::string::npos) << warned;

    EXPECT_EQ(game.Join(client, key), Net_Result::Ok);
    EXPECT_EQ(client.Session_Name(), L"Real Game");
    EXPECT_EQ(game.session->Player_Count(), 2);
    EXPECT_EQ(game.relay->taken, 1);
  }
}

// The flood's answers come before the real game's in every search, each a
// game of its own, so the list is full of current games when the real game
// first answers. It waits once; answering the next search it has answered
// again, which no flood game has, and takes a flood game's row: it is listed
// by its second search, and the player who chooses it joins it.
TEST(DirectPlay_Enumeration_Flood, A_Real_Game_Answering_After_The_Flood_Every_Time_Is_Listed_By_Its_Second_Search) {
  for (const uint32_t addresses : {64u, 500u}) {
    SCOPED_TRACE(addresses);
    Real_Game game;
    ASSERT_TRUE(game.Ready());
    Flooding_Machines flood(addresses);
    ASSERT_TRUE(flood.bound);
    Search_Answerer answering(game, [&](const uint32_t search, const platform::Net_Enumeration_Query &query,
                                        const sockaddr_in &asker) {
      flood.Answer_All(query, asker);
      // Silent after its second search: a row it has then was made by then.
      if (search <= 2) {
        game.Answer(query, asker);
      }
    });
    Client_Log log;
    CDirectPlay8Client client(Searching(game.Port()));
    log.Listen_To(client);
    ASSERT_EQ(Net_Result::Ok, client.Create());
    ASSERT_EQ(Net_Result::Ok, client.Start_Enumeration("127.0.0.1"));
    const bool listed = Pump_Until([&] { client.Pump(); }, [&] { return Host_From(client, "127.0.0.1") != nullptr; });
    answering.Stop();
    ASSERT_TRUE(listed);
    const DirectPlay_Host_Record *const real = Host_From(client, "127.0.0.1");
    EXPECT_EQ(real->answer.search, 2u);
    EXPECT_EQ(log.Count("host Real Game"), 1);
    EXPECT_EQ(client.Hosts().size(), DirectPlay_Host_List::IN_ALL);

    const int32_t key = real->key;
    EXPECT_EQ(game.Join(client, key), Net_Result::Ok);
    EXPECT_EQ(client.Session_Name(), L"Real Game");
    EXPECT_EQ(game.relay->taken, 1);
  }
}

// Another machine answers every search with the real game's instance id
// and name, before the real game or after it. Each is a row of its own,
// and the real game's row keeps its address: choosing it joins the real
// game, never the other machine.
TEST(DirectPlay_Enumeration_Flood, A_Game_Answered_For_From_Another_Address_Keeps_Its_Own_Row) {
  for (const bool impostorFirst : {true, false}) {
    SCOPED_TRACE(impostorFirst ? "impostor first" : "real game first");
    Real_Game game;
    ASSERT_TRUE(game.Ready());
    Udp_Socket impostor("127.2.0.1");
    Tcp_Relay impostorGame("127.2.0.1", game.Port(), Loopback_Endpoint("127.0.0.3", game.session->Port()));
    ASSERT_TRUE(impostor.bound && impostorGame.bound);
    Search_Answerer answering(game, [&](uint32_t, const platform::Net_Enumeration_Query &query,
                                        const sockaddr_in &asker) {
      const platform::Net_Bytes forged = Answer_To(query, Real_Game::INSTANCE, u"Real Game");
      if (impostorFirst) {
        impostor.Send(forged, asker);
      }
      game.Answer(query, asker);
      if (!impostorFirst) {
        impostor.Send(forged, asker);
      }
    });
    CDirectPlay8Client client(Searching(game.Port()));
    ASSERT_EQ(Net_Result::Ok, client.Create());
    ASSERT_EQ(Net_Result::Ok, client.Start_Enumeration("127.0.0.1"));
    const bool both = Pump_Until([&] { client.Pump(); }, [&] { return client.Hosts().size() == 2; });
    answering.Stop();
    ASSERT_TRUE(both);
    EXPECT_EQ(client.Hosts()[0].answer.address, impostorFirst ? "127.2.0.1" : "127.0.0.1");
    const DirectPlay_Host_Record *const real = Host_From(client, "127.0.0.1");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->answer.instance, Instance_Of(Real_Game::INSTANCE));
    EXPECT_EQ(client.Find_Host(real->key)->answer.port, game.Port());

    EXPECT_EQ(game.Join(client, real->key), Net_Result::Ok);
    EXPECT_EQ(game.relay->taken, 1);
    EXPECT_EQ(impostorGame.taken, 0);
  }
}

}  // namespace directplay_enumeration_flood_test
