/*
 * Runs a real host and real clients against each other over loopback, from search and join through
 * lobby, loading and frames to leaving. The fixture owns the server, the peers and a hand-set
 * clock, and the tests pump them until the log of callbacks shows an expected line. Raw players
 * and a raw host write their own records, to see what each side does with input its normal
 * counterpart would not send. Many checks that something did not happen rest on order: a later
 * record on the same connection has to arrive first, and then the earlier one counts as dropped
 * and not merely late.
 */
#include "DirectPlay_Test_Peers.h"

#include "clientserver/Network_App_Item.h"
#include "clientserver/Network_Player_Object.h"
#include "platform/Net_Client.h"
#include "platform/Net_Server.h"
#include "tests/platform/Net_Raw_Peer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace directplay_session_test {

using platform::Net_Bytes;
using platform::Net_Result;

namespace {

// The logs write results as numbers, so the expected "ended" line needs the integer form.
constexpr int32_t RESULT_PROTOCOL_ERROR = static_cast<int32_t>(Net_Result::Protocol_Error);

// A joining player with the log of its callbacks. The client is declared last and so destroyed
// first, while the log it reports to still exists.
struct Peer {
  Client_Log log;
  std::unique_ptr<CDirectPlay8Client> client;

  int32_t Id() const { return client->Local_Player_Id(); }
  // Sends a ready-made record as it is, so a test can put into it values that the client's own
  // calls would not choose.
  void Send(const Net_Bytes &record) const { client->Send(record.data(), static_cast<uint32_t>(record.size())); }
};

// A level's player object, as the seating sees it.
class Seat : public Network_Player_Object {
 public:
  // The slot is fixed by the test; the name is filled in when the server matches the seat to a
  // player.
  explicit Seat(const int32_t slot) : slot(slot) {}
  int32_t Player_Slot() const override { return slot; }
  void Set_Player_Name(const std::wstring &playerName) override { name = playerName; }
  void Terminate() override { ++terminated; }

  int32_t slot;
  std::wstring name;
  // Counts the calls, so a seat ended twice would show as 2 and fail a check for 1.
  int32_t terminated = 0;
};

// Shared setup for the session tests. The clock is declared before the server and the peers and so
// outlives them, which matters because their settings hold a callback that reads it through this
// fixture.
class DirectPlay_Session : public ::testing::Test {
 protected:
  DirectPlay_Settings Settings(const int32_t minorVersion) {
    DirectPlay_Settings settings;
    // With no server yet the settings are the server's own, and port 0 lets the system pick a free
    // one. Once it runs, clients get the port it was given.
    settings.port = server ? server->Port() : 0;
    settings.bindAddress = "127.0.0.1";
    settings.versionMajor = 1;
    settings.versionMinor = minorVersion;
    settings.incompatibleVersionsText = L"The host runs %d.%d";
    // Time moves only when a test changes the clock, so intervals can be checked to the
    // millisecond. The clock is atomic because Connect runs on a second thread in Join.
    settings.tickCount = [this] { return clock.load(); };
    settings.hostLimits = hostLimits;
    return settings;
  }

  void Start_Server(const int32_t players, const bool dedicated = false) {
    // The settings are built while the server pointer is still empty, which gives port 0. A test
    // that starts a second server has to reset the first, or the new one would ask for the old
    // port.
    server = std::make_unique<CDirectPlay8Server>(Settings(7));
    serverLog.Listen_To(*server);
    ASSERT_EQ(Net_Result::Ok, server->Create());
    ASSERT_EQ(Net_Result::Ok, server->Host(L"Hal", L"Test Game", players, dedicated));
    ASSERT_NE(0, server->Port());
  }

  // Adds a peer that has not connected yet; minor version 7 matches the server. Each peer is held
  // by pointer, so the reference returned stays good when the vector grows.
  Peer &New_Peer(const int32_t minorVersion = 7) {
    peers.push_back(std::make_unique<Peer>());
    Peer &peer = *peers.back();
    peer.client = std::make_unique<CDirectPlay8Client>(Settings(minorVersion));
    peer.log.Listen_To(*peer.client);
    return peer;
  }

  // Finds the host by enumeration and connects, the server pumping on this
  // thread while the client waits for its session on another.
  Net_Result Join(Peer &peer, const std::wstring &name) {
    CDirectPlay8Client &client = *peer.client;
    // Not_Connected stands for a search that could not start and Timed_Out for one that found no
    // host, so a failed join tells how far it got.
    if (client.Create() != Net_Result::Ok || client.Start_Enumeration("127.0.0.1") != Net_Result::Ok) {
      return Net_Result::Not_Connected;
    }
    if (!Pump_Until([&] { Pump_All(); }, [&] { return !client.Hosts().empty(); })) {
      return Net_Result::Timed_Out;
    }
    std::atomic<bool> done{false};
    Net_Result result = Net_Result::Timed_Out;
    // Connect blocks until the session arrives, and that needs the server pumped, so it cannot run
    // on the pumping thread.
    std::thread connecting([&] {
      result = client.Connect(client.Hosts().front().key, name);
      done = true;
    });
    // The joining client is left alone here because the other thread is inside its Connect. Other
    // peers are not pumped either, so their logs catch up at the next Settle.
    Pump_Until([&] { server->Pump(); }, [&] { return done.load(); });
    // The join comes before the result is read, and also after a timed-out wait: destroying a
    // thread that is still joinable would end the program.
    connecting.join();
    return result;
  }

  // One round for the server and each peer. A raw player or raw host is not among the peers, so a
  // test using one has to poll it itself.
  void Pump_All() {
    server->Pump();
    for (const auto &peer : peers) {
      peer->client->Pump();
    }
  }

  // Pumps until the condition holds and returns false if it never does in the time allowed. The
  // condition runs between pumps on this thread, so it may read the logs and the server freely.
  bool Settle(const std::function<bool()> &done) {
    return Pump_Until([&] { Pump_All(); }, done);
  }

  std::atomic<uint32_t> clock{100000};
  // Copied into the settings when the server is built, so a test that wants other limits sets them
  // before Start_Server.
  platform::Net_Server_Limits hostLimits;
  std::unique_ptr<CDirectPlay8Server> server;
  Server_Log serverLog;
  std::vector<std::unique_ptr<Peer>> peers;
};

// Stands in for a joining machine that writes its own records.
class Raw_Player {
 public:
  // Presents version 1.7, which the server admits. The wait polls this session alone, so the
  // connection has to complete without the host being pumped; the host's player record may appear
  // only at its next Pump.
  bool Connect(const uint16_t port, const std::wstring &name) {
    platform::Net_Connect_Request request;
    request.application = NETWORK_APPLICATION_GUID;
    request.connectData = Network_App_Message::Encode_Connect_Data(Connect_Data{{}, 1, 7});
    request.playerName = Wide_To_Utf16(name);
    // An Ok here means the attempt has begun. Whether the host accepted comes later, in the result
    // of the Connect_Complete event.
    if (session.Connect("127.0.0.1", port, request) != Net_Result::Ok) {
      return false;
    }
    return Wait_For(platform::Net_Event_Type::Connect_Complete) && last.result == Net_Result::Ok;
  }
  void Send(const Net_Bytes &record) { session.Send(record.data(), static_cast<uint32_t>(record.size())); }
  // Drains the waiting events. The id comes from Connect_Complete, and ended stays set once the
  // session has ended, so both can be read after later events have replaced the last one.
  void Poll() {
    platform::Net_Event event;
    while (session.Poll(event)) {
      if (event.type == platform::Net_Event_Type::Connect_Complete) {
        id = static_cast<int32_t>(event.playerId);
      }
      if (event.type == platform::Net_Event_Type::Session_Ended) {
        ended = true;
      }
      last = event;
    }
  }

  platform::Net_Client session;
  // Zero until the connection completes; zero is also the host's own player id, so it is never a
  // joined player's.
  int32_t id = 0;
  bool ended = false;

 private:
  bool Wait_For(const platform::Net_Event_Type type) {
    return Pump_Until([&] { Poll(); }, [&] { return last.type == type; });
  }
  platform::Net_Event last;
};

}  // namespace

TEST_F(DirectPlay_Session, Two_Players_Join_Pick_Colours_Mark_Ready_Chat_And_One_Leaves) {
  Start_Server(4);
  Peer &ann = New_Peer();
  Peer &bob = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  ASSERT_EQ(Net_Result::Ok, Join(bob, L"Bob"));
  const int32_t a = ann.Id();
  const int32_t b = bob.Id();
  // Player 0 is the host, so a joined player has a positive id.
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(ann.log.Has("host Test Game"));
  EXPECT_EQ(L"Test Game", bob.client->Session_Name());
  EXPECT_EQ("welcome", bob.client->Lobby_Text());
  EXPECT_EQ(4, bob.client->Maximum_Players());

  // The joins pumped the server but not the other peers, so each log has to catch up before the
  // lines below are checked. The host shows as player 0 and is announced as ready.
  ASSERT_TRUE(Settle([&] {
    return ann.log.Has(Line("added", b) + " Bob") && bob.log.Has("added 0 (s) Hal") && bob.log.Has("ready 0 1") &&
           bob.log.Has(Line("added", a) + " Ann");
  }));
  for (Peer *const peer : {&ann, &bob}) {
    EXPECT_TRUE(peer->log.Has("added 0 (s) Hal"));
    EXPECT_TRUE(peer->log.Has("ready 0 1"));
    EXPECT_TRUE(peer->log.Has(Line("added", a) + " Ann"));
  }
  EXPECT_TRUE(serverLog.Has(Line("joined", a) + " Ann"));
  // The host counts as a player here: Hal, Ann and Bob make 3.
  EXPECT_EQ(3, server->Player_Count());

  // Ann takes 2; Bob's request for 2 is dropped, and 3 is his.
  ann.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{a, 2}));
  // Bob's request must reach the server after Ann has the colour. Their records travel on separate
  // connections, so waiting for Bob to hear of it is what fixes the order.
  ASSERT_TRUE(Settle([&] { return bob.log.Has(Line("colour", a, 2)); }));
  bob.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{b, 2}));
  bob.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{b, 3}));
  // Bob's request for 3 follows his request for 2 on one connection. Once 3 has been relayed, the
  // one for 2 has been handled, so its absence below means it was refused.
  ASSERT_TRUE(Settle([&] { return ann.log.Has(Line("colour", b, 3)); }));
  EXPECT_FALSE(ann.log.Has(Line("colour", b, 2)));
  EXPECT_EQ(2, server->Find_Player(a)->colour);

  // A new colour frees the old one first.
  ann.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{a, 4}));
  ASSERT_TRUE(Settle([&] { return bob.log.Has(Line("colour", a, 4)); }));
  // Index gives -1 for a line that is absent, which would pass the comparison below, so presence
  // is checked first.
  ASSERT_NE(-1, bob.log.Index(Line("freed", a, 2)));
  EXPECT_LT(bob.log.Index(Line("freed", a, 2)), bob.log.Index(Line("colour", a, 4)));

  ann.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED, Player_Value_Message{a, 1}));
  EXPECT_FALSE(server->All_Ready());
  bob.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED, Player_Value_Message{b, 1}));
  ASSERT_TRUE(Settle([&] { return server->All_Ready() && ann.log.Has(Line("ready", b, 1)); }));

  // The relay names the sender by its record, whatever the record it sent says.
  ann.Send(Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{7, L"Mallory", L"hello"}));
  server->Send_Lobby_Message(L"Hal", L"welcome all", 5);
  // Each peer's relay arrives in its own time: wait for all of them.
  ASSERT_TRUE(Settle([&] {
    return bob.log.Has("chat Hal welcome all 5") && bob.log.Has("chat Ann hello 4") &&
           ann.log.Has("chat Ann hello 4") && serverLog.Has("chat Ann hello 4");
  }));

  ann.client->Close();
  ASSERT_TRUE(Settle([&] { return bob.log.Has(Line("removed", a)); }));
  EXPECT_TRUE(serverLog.Has(Line("left", a)));
  EXPECT_TRUE(serverLog.Has(Line("freed", a, 4)));
  // The colour is released before the player is removed, so a listener handling the release still
  // has the player on its list.
  EXPECT_LT(bob.log.Index(Line("freed", a, 4)), bob.log.Index(Line("removed", a)));
  EXPECT_TRUE(bob.log.Has(Line("left", a)));
  EXPECT_EQ(nullptr, server->Find_Player(a));
  // Hal and Bob remain.
  EXPECT_EQ(2, server->Player_Count());
}

TEST_F(DirectPlay_Session, The_Game_Starts_Loads_And_Exchanges_Frames_In_Order) {
  Start_Server(3);
  Peer &ann = New_Peer();
  Peer &bob = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  ASSERT_EQ(Net_Result::Ok, Join(bob, L"Bob"));
  const int32_t a = ann.Id();
  const int32_t b = bob.Id();

  // Locking comes after both joins, because a locked session refuses newcomers.
  server->Set_Locked(true);
  server->Set_Hidden(true);
  const Net_Bytes settings = Network_App_Message::Encode_Game_Settings(Game_Settings_Message{400, 400, 200, 1, 150});
  const Net_Bytes map = Network_App_Message::Encode_Selected_Map(Selected_Map_Message{"Maps\\V.tga", L"Valley"});
  const Net_Bytes start =
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{"Quellvane Game Set\\", "Maps\\V.lvl"});
  server->Send_To_All(settings.data(), static_cast<uint32_t>(settings.size()));
  server->Send_To_All(map.data(), static_cast<uint32_t>(map.size()));
  server->Send_To_All(start.data(), static_cast<uint32_t>(start.size()));
  // Each player gets a number of its own, 501 for Ann and 502 for Bob, sent to that player alone.
  const Net_Bytes activeA = Network_App_Message::Encode_Number(NETWORK_MSGID_SET_ACTIVE_CLIENT, 501);
  const Net_Bytes activeB = Network_App_Message::Encode_Number(NETWORK_MSGID_SET_ACTIVE_CLIENT, 502);
  EXPECT_EQ(Net_Result::Ok, server->Send_To_Player(a, activeA.data(), static_cast<uint32_t>(activeA.size())));
  EXPECT_EQ(Net_Result::Ok, server->Send_To_Player(b, activeB.data(), static_cast<uint32_t>(activeB.size())));
  // A client acknowledges its active number by itself. That record was sent after the settings,
  // map and start records on the same connection, so two acknowledgements mean both clients have
  // taken those in, and the checks below need no wait of their own.
  ASSERT_TRUE(Settle([&] { return server->Acknowledgement_Count() == 2; }));
  // The log puts the last field, 150, in front of the other four.
  EXPECT_TRUE(ann.log.Has("settings 150 400 400 200 1"));
  EXPECT_TRUE(ann.log.Has("map Maps\\V.tga Valley"));
  EXPECT_TRUE(bob.log.Has("start"));
  EXPECT_EQ("Maps\\V.lvl", bob.client->Scenario_Name());
  EXPECT_EQ("Quellvane Game Set\\", bob.client->Game_Set_Path());
  EXPECT_EQ(501, ann.client->Active_Player_Id());
  EXPECT_TRUE(bob.log.Has("active 502"));

  // Loaded marks count once, and go to everyone.
  const Net_Bytes loaded = Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, a);
  ann.Send(loaded);
  ann.Send(loaded);
  bob.Send(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, b));
  // The host has no connection to itself, so its own loaded mark goes in as an item under player
  // id 0 instead of as a record.
  Network_App_Item *const hostLoaded = new Network_App_Item(NETWORK_ITEM_CLIENT_HAS_LOADED);
  hostLoaded->playerValue.playerId = 0;
  ASSERT_TRUE(server->Push_Item(hostLoaded));
  // Each peer's relay arrives in its own time: wait for both.
  ASSERT_TRUE(Settle([&] { return server->All_Loaded() && bob.log.Has(Line("loaded", a)) && ann.log.Has("loaded 0"); }));
  // Ann sent her mark twice. The second is ignored, so listeners hear of her once.
  EXPECT_EQ(1, serverLog.Count(Line("loaded", a)));

  // Frames keep their order, to all and to one player; the server learns
  // which player each frame came from.
  for (int32_t i = 1; i <= 3; ++i) {
    // Each value in a frame becomes one log entry, so these three frames give six: 1, 10, 2, 20,
    // 3, 30.
    const std::vector<uint8_t> frame = Frame_Of({i, 10 * i});
    ASSERT_EQ(Net_Result::Ok, server->Send_To_All(frame.data(), static_cast<uint32_t>(frame.size())));
  }
  const std::vector<uint8_t> toAnn = Frame_Of({99});
  server->Send_To_Player(a, toAnn.data(), static_cast<uint32_t>(toAnn.size()));
  for (int32_t i = 1; i <= 3; ++i) {
    const std::vector<uint8_t> frame = Frame_Of({i});
    ann.client->Send(frame.data(), static_cast<uint32_t>(frame.size()));
  }
  const std::vector<uint8_t> fromBob = Frame_Of({7});
  bob.client->Send(fromBob.data(), static_cast<uint32_t>(fromBob.size()));
  // Ann expects the six shared values and her own 99, Bob the six, and the server three values
  // from Ann and one from Bob.
  ASSERT_TRUE(Settle([&] { return ann.log.frames.size() == 7 && bob.log.frames.size() == 6 && serverLog.frames.size() == 4; }));
  EXPECT_EQ((std::vector<int32_t>{1, 10, 2, 20, 3, 30, 99}), ann.log.frames);
  EXPECT_EQ((std::vector<int32_t>{1, 10, 2, 20, 3, 30}), bob.log.frames);
  const std::vector<int32_t> fromAnn(serverLog.frames.begin(), serverLog.frames.end());
  // The server's log packs sender and value as id times 10000 plus value: a 7 from player 2 would
  // be 20007. Dividing by 10000 gives the sender back, and the remainder the value.
  EXPECT_EQ(std::count(fromAnn.begin(), fromAnn.end(), b * 10000 + 7), 1);
  // Frames of the two players may interleave in either way, since they come over separate
  // connections. Order is promised within one player's frames, so Ann's are picked out first.
  std::vector<int32_t> annOnly;
  for (const int32_t value : fromAnn) {
    if (value / 10000 == a) {
      annOnly.push_back(value % 10000);
    }
  }
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), annOnly);
}

TEST_F(DirectPlay_Session, A_Listed_Host_Answering_Again_Updates_Only_Its_Latency) {
  Start_Server(4);
  Peer &watcher = New_Peer();
  ASSERT_EQ(Net_Result::Ok, watcher.client->Create());
  ASSERT_EQ(Net_Result::Ok, watcher.client->Start_Enumeration("127.0.0.1"));
  ASSERT_TRUE(Settle([&] { return !watcher.client->Hosts().empty(); }));
  const int32_t key = watcher.client->Hosts().front().key;
  // A host's key and its guid lead to each other, while a guid that is not listed gives -1.
  EXPECT_EQ(key, watcher.client->Find_Host_Key(watcher.client->Host_Guid(key)));
  EXPECT_EQ(-1, watcher.client->Find_Host_Key(platform::Net_Guid{}));
  // The host takes a seat itself, so an empty game shows one player.
  EXPECT_EQ(1u, watcher.client->Hosts().front().answer.currentPlayers);

  Peer &ann = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  ASSERT_EQ(2, server->Player_Count());
  // The watcher goes on searching while Ann joins, so the host answers it again. The update still
  // carries the counts first listed, 1 of 4, though the server now has two players.
  ASSERT_TRUE(Settle([&] { return watcher.log.Index(Line("info", key, 1) + " 4") >= 0; }));
  EXPECT_EQ(1u, watcher.client->Hosts().size());
  EXPECT_EQ(1, watcher.log.Count("host Test Game"));
}

TEST_F(DirectPlay_Session, A_Host_That_Never_Sends_The_Session_Does_Not_Hold_The_Player) {
  // A bare transport server accepts the connection and answers searches, but nothing here sends
  // the session record that a client waits for after connecting.
  platform::Net_Server silent;
  platform::Net_Server_Settings hosting;
  hosting.bindAddress = "127.0.0.1";
  hosting.application = NETWORK_APPLICATION_GUID;
  // Without a valid answer of players and places the client would not list this host, and there
  // would be no key to connect to.
  silent.Set_Enumeration_Answer(Network_App_Message::Encode_Enumeration_Answer(1, 4));
  ASSERT_EQ(Net_Result::Ok, silent.Host(hosting));
  DirectPlay_Settings settings = Settings(7);
  settings.port = silent.Port();
  Client_Log log;
  CDirectPlay8Client client(settings);
  log.Listen_To(client);
  ASSERT_EQ(Net_Result::Ok, client.Create());
  ASSERT_EQ(Net_Result::Ok, client.Start_Enumeration("127.0.0.1"));
  ASSERT_TRUE(Pump_Until([&] { client.Pump(); }, [&] { return !client.Hosts().empty(); }));
  log.waitPasses = 300;
  // Connect runs on the test's own thread with nobody to rescue it, so it has to give up by
  // itself. Afterwards the client is neither connected nor initialised.
  EXPECT_NE(Net_Result::Ok, client.Connect(client.Hosts().front().key, L"Ann"));
  EXPECT_FALSE(client.Is_Connected());
  EXPECT_FALSE(client.Is_Initialised());
  // The line reads title, host reply and message, divided by bars. The middle is empty because
  // this host sent no text.
  EXPECT_TRUE(log.Has("failure NETWORK_QUELLVANE_CLIENT||NETWORK_SERVER_IS_FULL"));
}

TEST_F(DirectPlay_Session, Players_Of_Another_Version_Are_Refused_With_The_Host_Reply) {
  Start_Server(4);
  // Version 1.6 meets a host of 1.7. The refusal names the host's version, not the caller's, so
  // the text reads 1.7.
  Peer &old = New_Peer(6);
  EXPECT_EQ(Net_Result::Host_Rejected, Join(old, L"Old"));
  EXPECT_EQ(L"The host runs 1.7", old.client->Reply_Text());
  EXPECT_TRUE(old.log.Has("failure NETWORK_QUELLVANE_CLIENT|The host runs 1.7|NETWORK_SERVER_REFUSED_CONNECTION"));
  EXPECT_FALSE(old.client->Is_Connected());
  EXPECT_EQ(1, server->Player_Count());
}

TEST_F(DirectPlay_Session, A_Full_Or_Locked_Session_Refuses_A_Further_Player) {
  // Two places with the host in one of them leave room for a single player.
  Start_Server(2);
  Peer &ann = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  Peer &bob = New_Peer();
  EXPECT_EQ(Net_Result::Session_Full, Join(bob, L"Bob"));
  EXPECT_TRUE(bob.log.Has("failure NETWORK_QUELLVANE_CLIENT||NETWORK_SERVER_IS_FULL"));

  // Kicking player 0, the host itself, has no effect. Ann's kick then frees a place, and the count
  // of 1 is the host.
  server->Kick_Player(0);
  server->Kick_Player(ann.Id());
  ASSERT_TRUE(Settle([&] { return server->Player_Count() == 1 && !ann.client->Is_Connected(); }));
  EXPECT_TRUE(ann.log.Has(Line("ended", static_cast<int32_t>(Net_Result::Connection_Closed))));
  EXPECT_NE(nullptr, server->Find_Player(0));
  // A place is free by now, so the refusal below comes from the lock and not from a full session.
  // It carries no reply text, unlike a wrong version.
  server->Set_Locked(true);
  Peer &cid = New_Peer();
  EXPECT_EQ(Net_Result::Host_Rejected, Join(cid, L"Cid"));
  EXPECT_TRUE(cid.log.Has("failure NETWORK_QUELLVANE_CLIENT||NETWORK_SERVER_REFUSED_CONNECTION"));
  EXPECT_EQ(1, server->Player_Count());
}

TEST_F(DirectPlay_Session, Records_Naming_Another_Player_Or_Asking_For_Nonsense_Are_Dropped) {
  Start_Server(4);
  Peer &ann = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  const int32_t a = ann.Id();
  Raw_Player raw;
  ASSERT_TRUE(raw.Connect(server->Port(), L"Raw"));
  ASSERT_TRUE(Settle([&] { return server->Player_Count() == 3; }));
  const int32_t r = raw.id;

  // Another player's id, colours outside the player colours, a second
  // acknowledgement and a second loaded mark change nothing.
  raw.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{a, 5}));
  raw.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED, Player_Value_Message{a, 1}));
  raw.Send(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, a));
  raw.Send(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{a, 1, 50}));
  raw.Send(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{r, 1, 60}));
  // Valid colours run from 1 to 8, so 0 and 9 lie just outside either end.
  raw.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{r, 0}));
  raw.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{r, 9}));
  raw.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{r, -1}));
  raw.Send(Network_App_Message::Encode_Empty(NETWORK_MSGID_ACTIVE_CLIENT_ACK));
  raw.Send(Network_App_Message::Encode_Empty(NETWORK_MSGID_ACTIVE_CLIENT_ACK));
  raw.Send(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, r));
  raw.Send(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, r));
  // The chat line is the marker: it travels behind the records above on the same connection, so
  // when Ann has it they have been handled. It is relayed under the name Raw with -1, the value
  // for a player without a colour.
  raw.Send(Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{3, L"Ann", L"trust me"}));
  ASSERT_TRUE(Settle([&] { return ann.log.Has("chat Raw trust me -1"); }));

  const DirectPlay_Player_Record *const annRecord = server->Find_Player(a);
  EXPECT_EQ(-1, annRecord->colour);
  EXPECT_FALSE(annRecord->ready);
  EXPECT_FALSE(annRecord->loaded);
  EXPECT_EQ(-1, server->Find_Player(r)->colour);
  // Two acknowledgements from one player count as one, so a player repeating itself cannot make up
  // for another who has not answered.
  EXPECT_EQ(1u, server->Acknowledgement_Count());
  EXPECT_EQ(1, serverLog.Count(Line("loaded", r)));
  EXPECT_EQ(1, ann.log.Count(Line("loaded", r)));
  // Ann never hears her own id's progress, so the host's load listener tells.
  EXPECT_FALSE(serverLog.Has(Line("progress", a, 1) + " 50"));
  EXPECT_TRUE(serverLog.Has(Line("progress", r, 1) + " 60"));
  EXPECT_TRUE(ann.log.Has(Line("progress", r, 1) + " 60"));
  EXPECT_FALSE(ann.log.Has(Line("colour", a, 5)));
  EXPECT_FALSE(ann.log.Has(Line("ready", a, 1)));
  for (const int32_t colour : {0, 9}) {
    EXPECT_FALSE(ann.log.Has(Line("colour", r, colour)));
    EXPECT_FALSE(serverLog.Has(Line("colour", r, colour)));
  }
  EXPECT_FALSE(raw.ended);
}

TEST_F(DirectPlay_Session, A_Player_Sending_Malformed_Records_Is_Disconnected) {
  Start_Server(8);
  Net_Bytes unterminated = Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{0, L"x", L"y"});
  // Overwrites the record from byte 264 to its end with a non-zero value, so the text has no
  // terminator within the record.
  std::fill(unterminated.begin() + 264, unterminated.end(), 0x41);
  Net_Bytes shortFrame = {0x31, 0x23, 0, 0, 0, 0, 0, 0};
  // A frame claiming more messages than its bytes can hold.
  Net_Bytes overCounted = Frame_Of({1});
  // Puts 50 into the frame's count although it was built from a single value, so reading by the
  // count would run past the end of the bytes.
  overCounted[overCounted.size() - 4] = 50;
  // Each case is a known record of a wrong size or with contents that contradict it. The
  // acknowledgement and the keep-alive, for example, carry a number where a proper one is empty.
  const Net_Bytes cases[] = {
      Net_Bytes{0x2E, 0x23, 0, 0, 1, 0, 0, 0, 1, 0, 0},  // ready change one byte short
      Network_App_Message::Encode_Number(NETWORK_MSGID_ACTIVE_CLIENT_ACK, 0),
      Network_App_Message::Encode_Number(NETWORK_MSGID_KEEP_ALIVE, 0),
      unterminated,
      shortFrame,
      overCounted,
  };
  for (const Net_Bytes &bad : cases) {
    SCOPED_TRACE(Network_App_Message::Id(bad.data(), static_cast<uint32_t>(bad.size())));
    Raw_Player raw;
    ASSERT_TRUE(raw.Connect(server->Port(), L"Raw"));
    ASSERT_TRUE(Settle([&] { return server->Find_Player(raw.id) != nullptr; }));
    raw.Send(bad);
    // A valid line right behind the bad record shows that the rest of the player's records are
    // discarded too: it must not reach the chat log.
    raw.Send(Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{0, L"", L"after"}));
    ASSERT_TRUE(Settle([&] {
      // Settle pumps the server and the peers, not this raw session, so it is polled here or its
      // end would go unseen.
      raw.Poll();
      return raw.ended && serverLog.Has(Line("left", raw.id));
    }));
    EXPECT_FALSE(serverLog.Has("chat Raw after -1"));
    EXPECT_TRUE(serverLog.frames.empty());
  }
  EXPECT_EQ(1, server->Player_Count());
}

TEST_F(DirectPlay_Session, A_Player_Flooding_The_Ring_Is_Disconnected) {
  Start_Server(4);
  Raw_Player raw;
  ASSERT_TRUE(raw.Connect(server->Port(), L"Raw"));
  ASSERT_TRUE(Settle([&] { return server->Player_Count() == 2; }));
  const Net_Bytes ack = Network_App_Message::Encode_Empty(NETWORK_MSGID_ACTIVE_CLIENT_ACK);
  // Three times the ring's capacity, so the ring would overflow even if part of the records were
  // taken out on the way.
  for (int32_t i = 0; i < 3 * static_cast<int32_t>(CNetworkAppMsgList::CAPACITY); ++i) {
    raw.Send(ack);
  }
  // Let them all arrive before the host looks, as a host busy for a while would.
  ASSERT_TRUE(Pump_Until([] {}, [&] { return raw.session.Send_Queue_Bytes() == 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Settle([&] {
    raw.Poll();
    return raw.ended;
  }));
  EXPECT_TRUE(Settle([&] { return server->Player_Count() == 1; }));
  // The thousands of repeats count once for the player, and the count stays after the player has
  // gone.
  EXPECT_EQ(1u, server->Acknowledgement_Count());
}

TEST_F(DirectPlay_Session, Progress_Reports_Keep_Their_Rhythm_And_Are_Not_Echoed) {
  Start_Server(3);
  Peer &ann = New_Peer();
  Peer &bob = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  ASSERT_EQ(Net_Result::Ok, Join(bob, L"Bob"));
  const int32_t a = ann.Id();

  // With the clock at 100000 the first report goes out and the second, at the same instant, is
  // held back. At 104999 the third is still too early; at 105000 the full 5000 milliseconds have
  // passed and the fourth goes.
  ann.client->Send_Load_Progress(1, 10);
  ann.client->Send_Load_Progress(2, 20);
  clock += 4999;
  ann.client->Send_Load_Progress(3, 30);
  clock += 1;
  ann.client->Send_Load_Progress(4, 40);
  // Reports arrive in the order sent, so once stage 4 is there, stages 2 and 3 were never sent and
  // are not just on their way.
  ASSERT_TRUE(Settle([&] { return bob.log.Has(Line("progress", a, 4) + " 40"); }));
  EXPECT_TRUE(bob.log.Has(Line("progress", a, 1) + " 10"));
  EXPECT_FALSE(bob.log.Has(Line("progress", a, 2) + " 20"));
  EXPECT_FALSE(bob.log.Has(Line("progress", a, 3) + " 30"));

  // The host's own reports are limited; a player's are relayed at once.
  clock += 10000;
  // The clock has moved past the interval, so the host's first report goes and its second, at the
  // same instant, does not. Bob's report is relayed at that same instant, so relays do not use up
  // the host's interval.
  server->Send_Load_Progress(0, 1, 5);
  server->Send_Load_Progress(0, 2, 6);
  bob.client->Send_Load_Progress(1, 1);
  ASSERT_TRUE(Settle([&] { return ann.log.Has(Line("progress", bob.Id(), 1) + " 1"); }));
  EXPECT_TRUE(ann.log.Has("progress 0 1 5"));
  EXPECT_FALSE(ann.log.Has("progress 0 2 6"));
  // Ann heard her own reports once each, when she sent them, and no echo
  // (the relays of them came before the ones just awaited).
  const std::string own = Line("progress", a) + " ";
  // Two lines are expected, for stages 1 and 4; an echo would make more. The prefix ends in a
  // space so that an id of 1 does not also match 12.
  EXPECT_EQ(2, static_cast<int32_t>(std::count_if(ann.log.lines.begin(), ann.log.lines.end(),
                                                   [&](const std::string &l) { return l.rfind(own, 0) == 0; })));
  EXPECT_TRUE(ann.log.Has(own + "1 10"));
}

TEST_F(DirectPlay_Session, Keep_Alives_Go_Only_After_More_Than_Ten_Seconds_Of_Silence) {
  Start_Server(2);
  Peer &ann = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  const uint32_t start = clock;
  const Net_Bytes chat = Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{0, L"", L"hi"});
  ann.Send(chat);
  server->Send_To_All(chat.data(), static_cast<uint32_t>(chat.size()));
  // The clock stands still while both sides send, so both send times equal the start exactly.
  ASSERT_EQ(start, ann.client->Last_Send_Time());
  ASSERT_EQ(start, server->Last_Send_Time());

  // Exactly 10000 milliseconds of silence is not enough, and 10001 is. The last send time tells
  // whether a keep-alive went out, since sending one moves it.
  clock = start + 10000;
  ann.client->Send_Keep_Alive();
  server->Send_Keep_Alive();
  EXPECT_EQ(start, ann.client->Last_Send_Time());
  EXPECT_EQ(start, server->Last_Send_Time());
  clock = start + 10001;
  ann.client->Send_Keep_Alive();
  server->Send_Keep_Alive();
  EXPECT_EQ(start + 10001, ann.client->Last_Send_Time());
  EXPECT_EQ(start + 10001, server->Last_Send_Time());
  // Keep-alives build nothing on either side.
  Pump_All();
  EXPECT_TRUE(ann.client->Is_Connected());
}

TEST_F(DirectPlay_Session, Human_Players_Are_Seated_In_Shuffled_Slots_But_Not_A_Dedicated_Host) {
  // A dedicated host has a record but takes no place, so the count is 0 and both places stay open
  // for players.
  Start_Server(2, true);
  EXPECT_EQ(0, server->Player_Count());
  EXPECT_TRUE(serverLog.Has("joined 0 (sd) Hal"));
  Peer &ann = New_Peer();
  Peer &bob = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  ASSERT_EQ(Net_Result::Ok, Join(bob, L"Bob"));
  ASSERT_TRUE(Settle([&] { return server->Player_Count() == 2; }));

  std::set<std::vector<int32_t>> orders;
  // Each shuffle runs at a different clock value, and the loop stops once both orders have turned
  // up. Sixty-four tries bound it, so a shuffle that always gave one order would fail at the
  // comparison below instead of looping on.
  for (uint32_t seed = 1; seed <= 64 && orders.size() < 2; ++seed) {
    clock = seed;
    server->Shuffle_Player_Slots({3, 5});
    const std::vector<int32_t> &table = server->Slot_Table();
    // The table has three entries: -1 at index 0, then the two slots handed in, in either order.
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ(-1, table[0]);
    orders.insert({table[1], table[2]});
  }
  EXPECT_EQ((std::set<std::vector<int32_t>>{{3, 5}, {5, 3}}), orders);

  Seat three(3);
  Seat seven(7);
  // Finding the player for a seat also writes the player's name into the seat, which ties the two
  // together for later.
  DirectPlay_Player_Record *const seated = server->Find_Player_For_Slot(three);
  ASSERT_NE(nullptr, seated);
  EXPECT_FALSE(seated->host);
  EXPECT_EQ(seated->name, three.name);
  // Slot 7 was not among the slots dealt out, so no player belongs to it.
  EXPECT_EQ(nullptr, server->Find_Player_For_Slot(seven));

  // The seat of a player who leaves is ended.
  Peer &leaving = seated->playerId == ann.Id() ? ann : bob;
  leaving.client->Close();
  ASSERT_TRUE(Settle([&] { return server->Player_Count() == 1; }));
  EXPECT_EQ(1, three.terminated);
}

// While the game loads the other machines have not been sent the level: a
// player who leaves then gives its seat up without its object being ended,
// which would reach them ahead of the level. Once the level went out, the
// seat of a player who leaves is ended. The lobby, before any load, ends
// it as well.
TEST_F(DirectPlay_Session, A_Seat_Left_Before_The_Level_Went_Out_Is_Given_Up_Not_Ended) {
  // One round of the table: how far the game has come when the player leaves, and how many times
  // the seat should then have been ended.
  struct Case {
    const char *name;
    bool loading;
    bool levelSent;
    int32_t terminated;
  };
  for (const Case &test : {Case{"lobby", false, false, 1}, Case{"loading", true, false, 0},
                           Case{"level sent", true, true, 1}}) {
    SCOPED_TRACE(test.name);
    // The peers go before the server they are connected to. The server is reset before the next
    // one starts so that the new settings ask for a free port.
    peers.clear();
    server.reset();
    Start_Server(2);
    Peer &ann = New_Peer();
    ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
    ASSERT_TRUE(Settle([&] { return server->Player_Count() == 2; }));
    // This host plays as well, so slots 3 and 5 go to the host and Ann.
    server->Shuffle_Player_Slots({3, 5});
    Seat three(3);
    Seat five(5);
    DirectPlay_Player_Record *const first = server->Find_Player_For_Slot(three);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, server->Find_Player_For_Slot(five));
    // Either of the two may have slot 3, so the seats are named by their owner before Ann leaves.
    Seat &annSeat = first->playerId == ann.Id() ? three : five;
    Seat &hostSeat = first->playerId == ann.Id() ? five : three;
    if (test.loading) {
      server->Start_Loading_Game();
    }
    if (test.levelSent) {
      server->Level_Sent();
    }
    ann.client->Close();
    ASSERT_TRUE(Settle([&] { return server->Player_Count() == 1; }));
    EXPECT_EQ(nullptr, server->Find_Player(ann.Id()));
    EXPECT_EQ(test.terminated, annSeat.terminated);
    // The host stays, so its seat must be untouched in each round.
    EXPECT_EQ(0, hostSeat.terminated);
  }
}

namespace {

// Stands in for a host that writes its own records.
class Raw_Host {
 public:
  // Uses the game's application id and a valid enumeration answer, so an ordinary client lists
  // this host and connects to it. The answer is set before hosting begins, so it is there for the
  // first search.
  bool Host() {
    platform::Net_Server_Settings settings;
    settings.bindAddress = "127.0.0.1";
    settings.application = NETWORK_APPLICATION_GUID;
    settings.sessionName = u"Rogue";
    session.Set_Enumeration_Answer(Network_App_Message::Encode_Enumeration_Answer(1, 4));
    return session.Host(settings) == Net_Result::Ok;
  }
  // Gives each new player its id, the places and the session name. The client's Connect waits for
  // this record, so a test has to keep pumping until Connect returns.
  void Pump() {
    platform::Net_Event event;
    while (session.Poll(event)) {
      if (event.type == platform::Net_Event_Type::Player_Created) {
        player = event.playerId;
        const Net_Bytes init =
            Network_App_Message::Encode_Init_Client(Init_Client_Message{static_cast<int32_t>(player), 4, "", L"Rogue", {}});
        session.Send_To_Player(player, init.data(), static_cast<uint32_t>(init.size()));
      }
    }
  }
  // Goes to each connected player; the tests have a single one.
  void Send(const Net_Bytes &record) { session.Send_To_All(record.data(), static_cast<uint32_t>(record.size())); }

  platform::Net_Server session;
  uint32_t player = 0;
};

}  // namespace

TEST_F(DirectPlay_Session, A_Host_Naming_Paths_Outside_The_Data_Or_Sending_Malformed_Records_Is_Left) {
  // The first three are well-formed records refused for their paths: one climbs out with "..", one
  // starts at the root and one names a drive. The fourth is cut short. In the second the game set
  // folder is acceptable and the scenario alone is not.
  const Net_Bytes cases[] = {
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{"..\\..\\home", "Maps\\A.lvl"}),
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{"Quellvane Game Set\\", "/etc/passwd"}),
      Network_App_Message::Encode_Selected_Map(Selected_Map_Message{"C:\\secret.tga", L"Map"}),
      Net_Bytes{0x28, 0x23, 0, 0, 1, 0, 0},  // a player added, cut short
  };
  for (const Net_Bytes &bad : cases) {
    SCOPED_TRACE(Network_App_Message::Id(bad.data(), static_cast<uint32_t>(bad.size())));
    Raw_Host rogue;
    ASSERT_TRUE(rogue.Host());
    DirectPlay_Settings settings = Settings(7);
    settings.port = rogue.session.Port();
    Client_Log log;
    CDirectPlay8Client client(settings);
    log.Listen_To(client);
    ASSERT_EQ(Net_Result::Ok, client.Create());
    ASSERT_EQ(Net_Result::Ok, client.Start_Enumeration("127.0.0.1"));
    ASSERT_TRUE(Pump_Until([&] { client.Pump(); }, [&] { return !client.Hosts().empty(); }));
    std::atomic<bool> done{false};
    Net_Result result = Net_Result::Timed_Out;
    std::thread connecting([&] {
      result = client.Connect(client.Hosts().front().key, L"Ann");
      done = true;
    });
    // The roles of Join are turned round: the raw host is pumped on this thread while the client
    // waits on the other.
    Pump_Until([&] { rogue.Pump(); }, [&] { return done.load(); });
    connecting.join();
    ASSERT_EQ(Net_Result::Ok, result);

    rogue.Send(bad);
    // A refused record ends the session with a protocol error instead of being skipped.
    ASSERT_TRUE(Pump_Until([&] { client.Pump(); }, [&] { return log.Has(Line("ended", RESULT_PROTOCOL_ERROR)); }));
    EXPECT_FALSE(client.Is_Connected());
    EXPECT_FALSE(log.Has("start"));
    // Stays empty even in the case where the folder itself was acceptable: a record with one bad
    // path is refused whole, before anything from it is kept.
    EXPECT_TRUE(client.Game_Set_Path().empty());
    for (const std::string &line : log.lines) {
      // rfind at position 0 returns 0 exactly when the line begins with "map", so this rejects a
      // map announcement in the log.
      EXPECT_NE(0u, line.rfind("map", 0)) << line;
    }
  }
}

TEST_F(DirectPlay_Session, Connection_Info_Tells_A_Joined_Player_Round_Trip_And_Nothing_For_Others) {
  CDirectPlay8Server idle(Settings(7));
  // Asking is allowed at any stage: before Create and before hosting the answer is null.
  EXPECT_EQ(nullptr, idle.Connection_Info(1));
  ASSERT_EQ(Net_Result::Ok, idle.Create());
  EXPECT_EQ(nullptr, idle.Connection_Info(1));

  Start_Server(4);
  Peer &ann = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  const int32_t a = ann.Id();
  ASSERT_TRUE(Settle([&] { return server->Find_Player(a) != nullptr; }));
  // Null also for the host itself, which has no connection, for an id nobody has and for a
  // negative one.
  EXPECT_EQ(nullptr, server->Connection_Info(0));
  EXPECT_EQ(nullptr, server->Connection_Info(a + 1));
  EXPECT_EQ(nullptr, server->Connection_Info(-1));

  // The player has sent at least its connect record; the host has sent it
  // the connect reply and the lobby's first records.
  const DirectPlay_Connection_Info *info = nullptr;
  ASSERT_TRUE(Settle([&] {
    // The pointer is fetched afresh on each pass, so the values checked below come from the latest
    // call.
    info = server->Connection_Info(a);
    return info != nullptr && info->packetsSentGuaranteed >= 2;
  }));
  EXPECT_EQ(92u, info->size);
  EXPECT_LT(info->roundTripLatencyMilliseconds, 5000u);
  EXPECT_GE(info->messagesReceived, 1u);
  EXPECT_EQ(info->messagesReceived, info->packetsReceivedGuaranteed);
  // More than four bytes for each packet on average, so two packets need at least nine bytes.
  EXPECT_GT(info->bytesSentGuaranteed, info->packetsSentGuaranteed * 4);

  ann.client->Close();
  ASSERT_TRUE(Settle([&] { return server->Find_Player(a) == nullptr; }));
  // The connection's figures go with the player, so the id gives null again.
  EXPECT_EQ(nullptr, server->Connection_Info(a));
}

TEST_F(DirectPlay_Session, Colours_One_To_Eight_Are_Player_Colours_And_Nothing_Beyond) {
  Start_Server(2);
  Peer &ann = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  const int32_t a = ann.Id();
  struct Case {
    int32_t asked;
    bool taken;
  };
  // Refused and accepted colours alternate, so the colour held runs -1, 1, 1, 8. Asking for 9
  // while holding 1 shows that a refused request does not cost the player the old colour.
  const Case cases[] = {{0, false}, {1, true}, {9, false}, {8, true}};
  int32_t held = -1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.asked);
    ann.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{a, c.asked}));
    const std::wstring mark = L"after " + std::to_wstring(c.asked);
    // The chat line follows the request on the same connection, so its relay proves the request
    // has been handled. Its text names the colour asked for, which keeps the four rounds apart in
    // the log.
    ann.Send(Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{0, L"", mark}));
    // Either colour ends the wait, the one held or the one asked for, so a wrong result fails at
    // the checks below and not as a timeout.
    ASSERT_TRUE(Settle([&] { return serverLog.Has("chat Ann " + Utf8(mark) + " " + std::to_string(held)) ||
                                    serverLog.Has("chat Ann " + Utf8(mark) + " " + std::to_string(c.asked)); }));
    held = c.taken ? c.asked : held;
    EXPECT_EQ(held, server->Find_Player(a)->colour);
    EXPECT_EQ(c.taken, serverLog.Has(Line("colour", a, c.asked)));
  }
  // Colour 8 was asked for last, so once Ann has it, any line for 0 or 9 would be there already.
  ASSERT_TRUE(Settle([&] { return ann.log.Has(Line("colour", a, 8)); }));
  EXPECT_TRUE(ann.log.Has(Line("colour", a, 1)));
  EXPECT_FALSE(ann.log.Has(Line("colour", a, 0)));
  EXPECT_FALSE(ann.log.Has(Line("colour", a, 9)));
}

TEST_F(DirectPlay_Session, A_Player_Who_Floods_Chat_Without_Reading_Is_Dropped_While_The_Others_Stay) {
  // Room for the relays of many pumps, so that only the player who reads
  // nothing falls behind by so much.
  hostLimits.mostUnsentBytes = 1024 * 1024;
  hostLimits.drainMilliseconds = 2000;
  Start_Server(4);
  Peer &ann = New_Peer();
  ASSERT_EQ(Net_Result::Ok, Join(ann, L"Ann"));
  // This peer writes its own bytes to the connection and takes nothing in, so the relays meant for
  // it pile up at the host.
  platform::Net_Raw_Peer flooder(server->Port());
  ASSERT_TRUE(flooder.Connected());
  platform::Net_Connect_Request request;
  request.application = NETWORK_APPLICATION_GUID;
  request.connectData = Network_App_Message::Encode_Connect_Data(Connect_Data{{}, 1, 7});
  request.playerName = u"Flood";
  const auto f = static_cast<int32_t>(flooder.Join(request));
  ASSERT_NE(0, f);
  ASSERT_TRUE(Settle([&] { return server->Find_Player(f) != nullptr; }));

  // Every line is relayed to every player, the flooder too, who reads none.
  const Net_Bytes chat = Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{0, L"", L"spam"});
  Net_Bytes burst;
  for (int32_t i = 0; i < 100; ++i) {
    const auto size = static_cast<uint32_t>(chat.size());
    // Each record in the stream is preceded by its size in four bytes, low byte first. The upper
    // two are zero, which holds as long as the record is shorter than 65536 bytes.
    burst.insert(burst.end(), {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 0, 0});
    burst.insert(burst.end(), chat.begin(), chat.end());
  }
  // Ten megabytes of relays at most, well below the default limits. One
  // burst at a time, so that no single pump relays more than it.
  const std::string left = Line("left", f);
  // At most 200 bursts of 100 lines. The loop ends as soon as the server has dropped the flooder.
  for (int32_t sent = 100; sent <= 20000 && !serverLog.Has(left); sent += 100) {
    // A failed send means the host has closed the connection, so the loop stops and the check
    // after it decides.
    if (!flooder.Send_All(burst)) {
      break;
    }
    // Waits until the server has logged the lines sent so far or the flooder has left. The outcome
    // is not checked here, because the host may drop the flooder in the middle of a burst.
    Settle([&] { return serverLog.Count("chat Flood spam -1") >= sent || serverLog.Has(left); });
  }
  ASSERT_TRUE(Settle([&] { return serverLog.Has(left); }));
  EXPECT_TRUE(flooder.Sees_End());
  ASSERT_TRUE(Settle([&] { return ann.log.Has(Line("removed", f)); }));
  EXPECT_TRUE(ann.log.Has("chat Flood spam -1"));
  // Ann got the same relays but was pumped and read them, so she never fell behind. The host and
  // Ann make up the final count of 2.
  EXPECT_TRUE(ann.client->Is_Connected());
  EXPECT_EQ(2, server->Player_Count());
}

}  // namespace directplay_session_test
