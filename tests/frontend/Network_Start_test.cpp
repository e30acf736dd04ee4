#include "frontend/CQvApp.h"

#include "clientserver/CNetworkAppMsgList.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Game_file_manager.h"
#include "frontend/CDedicatedServerWnd.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/Load_Progress_Watch.h"
#include "frontend/Multiplayer_Game_Settings.h"
#include "frontend/Multiplayer_Results_File.h"
#include "frontend/Multiplayer_Map_Info.h"
#include "frontend/Network_Game_Session.h"
#include "frontend/Retail_front_end.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Declaration_Registry.h"
#include "objects/Server_Item_Bearer.h"
#include "players/Presented_Items.h"
#include "players/Server_Player.h"
#include "platform/Registry.h"
#include "tests/Test_Paths.h"
#include "tests/clientserver/DirectPlay_Test_Peers.h"
#include "tests/core/Temp_Directory.h"
#include "tests/frontend/Front_End_Fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace network_start_test {

// Network starts over loopback in this process: the application's session
// on one side, a session of the test's own on the other, pumped from the
// frames the application draws while it waits.

namespace {

using platform::Net_Result;

constexpr const wchar_t *LEVEL = L"save_games\\Basic Economy.lvl";
constexpr const char *GAME_SET = "Quellvane Game Set\\Demo.gsf";
constexpr const char *SCENARIO = "Maps\\Meadowmere\\Meadowmere.scn";
// The level's human player, whose network id is its slot.
constexpr int32_t HUMAN_SLOT = 11;

DirectPlay_Settings Loopback(const uint16_t port) {
  DirectPlay_Settings settings;
  settings.port = port;
  settings.bindAddress = "127.0.0.1";
  settings.versionMajor = 1;
  settings.versionMinor = 0;
  return settings;
}

class Network_Start : public Front_End_Fixture {
 protected:
  void SetUp() override {
    Front_End_Fixture::SetUp();
    Delete_Game_File_Manager();
    ASSERT_EQ(Game_file_manager::MOUNTED,
              Game_file_manager::Start(std::filesystem::path(QV_DEFAULT_DATA_DIR).wstring()));
    // The results file goes to the saved area, not the working directory.
    before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    app = new CQvApp(settings);
    app->Init(renderer);
    saved = Multiplayer_Game_Settings::Current();
  }
  void TearDown() override {
    renderer->onFrame = nullptr;
    app->Destroy();
    Delete_DirectPlay_Client();
    Delete_DirectPlay_Server();
    peer.reset();
    second.reset();
    host.reset();
    Game_Set::Unload();
    Multiplayer_Game_Settings::Current() = saved;
    std::filesystem::current_path(before);
    Delete_Game_File_Manager();
    Front_End_Fixture::TearDown();
  }

  // The application hosts; the test's peer joins.
  void Host_With_Peer(const bool dedicated) {
    auto *const session = new CDirectPlay8Server(Loopback(0));
    Set_DirectPlay_Server(session);
    ASSERT_EQ(Net_Result::Ok, session->Create());
    ASSERT_EQ(Net_Result::Ok, session->Host(L"Hal", L"Test Game", 2, dedicated));
    peer = std::make_unique<CDirectPlay8Client>(Loopback(session->Port()));
    peerLog.Listen_To(*peer);
    ASSERT_EQ(Net_Result::Ok, Join(*peer, [session] { session->Pump(); }));
  }

  // A second machine joins the application's game.
  void Join_Second_Peer() {
    second = std::make_unique<CDirectPlay8Client>(Loopback(DirectPlay_Server()->Port()));
    secondLog.Listen_To(*second);
    ASSERT_EQ(Net_Result::Ok, Join(*second, [] { DirectPlay_Server()->Pump(); }));
  }

  // The test hosts; the application's session joins.
  void Join_Peer_Host() {
    host = std::make_unique<CDirectPlay8Server>(Loopback(0));
    hostLog.Listen_To(*host);
    ASSERT_EQ(Net_Result::Ok, host->Create());
    ASSERT_EQ(Net_Result::Ok, host->Host(L"Hal", L"Test Game", 2, false));
    auto *const session = new CDirectPlay8Client(Loopback(host->Port()));
    Set_DirectPlay_Client(session);
    ASSERT_EQ(Net_Result::Ok, Join(*session, [this] { host->Pump(); }));
  }

  Net_Result Join(CDirectPlay8Client &client, const std::function<void()> &pumpHost) {
    if (client.Create() != Net_Result::Ok || client.Start_Enumeration("127.0.0.1") != Net_Result::Ok ||
        !Pump_Until([&] { pumpHost(); client.Pump(); }, [&] { return !client.Hosts().empty(); })) {
      return Net_Result::Not_Connected;
    }
    std::atomic<bool> done{false};
    Net_Result result = Net_Result::Timed_Out;
    std::thread connecting([&] {
      result = client.Connect(client.Hosts().front().key, L"Peer");
      done = true;
    });
    Pump_Until(pumpHost, [&] { return done.load(); });
    connecting.join();
    return result;
  }

  static Multiplayer_Map_Info Map(const std::wstring &path, std::set<int32_t> slots) {
    Multiplayer_Map_Info map;
    map.path = path;
    map.gameSet = GAME_SET;
    map.scenario = SCENARIO;
    map.humanPlayerSlots = std::move(slots);
    return map;
  }

  static float Item(Server_Side_Object &object, const char *name) {
    auto *const bearer = dynamic_cast<Server_Item_Bearer *>(&object);
    const int16_t item = Item_Declaration_Registry::Find_Item_Index(name);
    return bearer != nullptr && item >= 0 ? bearer->Get_Item(item) : -1.0f;
  }

  // The peer reads what came and tells the host it is still there.
  void Peer_Talks() {
    peer->Pump();
    const platform::Net_Bytes keepAlive = Network_App_Message::Encode_Empty(NETWORK_MSGID_KEEP_ALIVE);
    peer->Send(keepAlive.data(), static_cast<uint32_t>(keepAlive.size()));
  }

  // The host relays each of the peer's chat lines "step N" back once it has
  // read what came before it.
  bool Relayed(const int64_t step) const {
    const std::string mark = " step " + std::to_string(step) + " ";
    return std::any_of(peerLog.lines.begin(), peerLog.lines.end(),
                       [&mark](const std::string &line) { return line.find(mark) != std::string::npos; });
  }

  Temp_Directory folder;
  std::filesystem::path before;
  platform::Registry store;
  CQvRegistryObj settings{store};
  Multiplayer_Game_Settings saved;
  CQvApp *app = nullptr;
  std::unique_ptr<CDirectPlay8Client> peer;
  Client_Log peerLog;
  std::unique_ptr<CDirectPlay8Client> second;
  Client_Log secondLog;
  std::unique_ptr<CDirectPlay8Server> host;
  Server_Log hostLog;
};

// The peer plays its side of the load: once seated it reports itself loaded.
TEST_F(Network_Start, A_Dedicated_Host_Seats_The_Player_Starts_The_Level_With_The_Lobbys_Amounts) {
  Host_With_Peer(true);
  Multiplayer_Game_Settings::Current() = {123, 456, 789, 50, 0};
  bool reported = false;
  renderer->onFrame = [&](uint32_t) {
    peer->Pump();
    if (!reported && peerLog.Has(Line("active", HUMAN_SLOT))) {
      reported = true;
      const platform::Net_Bytes loaded =
          Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, peer->Local_Player_Id());
      peer->Send(loaded.data(), static_cast<uint32_t>(loaded.size()));
    }
  };
  Multiplayer_Map_Info map = Map(LEVEL, {HUMAN_SLOT});
  app->PostAppMessage(CQvApp::APP_HOST_NETWORK_GAME, reinterpret_cast<uintptr_t>(&map), 0);
  app->OnIdle();

  EXPECT_EQ(peer->Game_Set_Path(), GAME_SET);
  EXPECT_EQ(peer->Scenario_Name(), SCENARIO);
  Server *const server = Server::Instance();
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(server->Is_Level_Started());
  EXPECT_EQ(app->GetGameWindow(), nullptr) << "a dedicated host plays no game";
  EXPECT_TRUE(app->GetDedicatedServerWnd()->IsVisible());
  EXPECT_FALSE(app->GetFrontEnd()->IsVisible());
  ASSERT_NE(app->Get_Network_Session(), nullptr);
  EXPECT_EQ(app->Get_Network_Session()->Dedicated_Server(), server);
  Server_Side_Object *const human = server->Find_Object(HUMAN_SLOT);
  ASSERT_NE(human, nullptr);
  EXPECT_EQ(Item(*human, "Food"), 123.0f);
  EXPECT_EQ(Item(*human, "Wood"), 456.0f);
  EXPECT_EQ(Item(*human, "Gold"), 789.0f);
  // The peer found the session in the lobby; a machine searching once the
  // game loads finds nothing.
  CDirectPlay8Client searcher(Loopback(DirectPlay_Server()->Port()));
  ASSERT_EQ(Net_Result::Ok, searcher.Create());
  ASSERT_EQ(Net_Result::Ok, searcher.Start_Enumeration("127.0.0.1"));
  const auto searchEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < searchEnd && searcher.Hosts().empty()) {
    searcher.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(searcher.Hosts().empty());

  // The game ends: the results file is written and the players lose the host.
  app->PostAppMessage(CQvApp::APP_END_GAME, 0, 0);
  app->OnIdle();
  EXPECT_EQ(Server::Instance(), nullptr);
  EXPECT_EQ(DirectPlay_Server(), nullptr);
  EXPECT_TRUE(app->GetFrontEnd()->IsVisible());
  EXPECT_FALSE(app->GetDedicatedServerWnd()->IsVisible());
  EXPECT_FALSE(folder.Exists("MP_Results.txt"));
  EXPECT_EQ(Game_file_manager::Get()->Delete_Saved_File(Multiplayer_Results_File::FILE_NAME), 1);
  EXPECT_TRUE(Pump_Until([&] { peer->Pump(); }, [&] { return !peer->Is_Connected(); }));
}

// Once the level has gone out, a player who leaves the running game takes
// its level player with it: the other machines see it ended.
TEST_F(Network_Start, A_Player_Who_Leaves_The_Running_Game_Ends_Its_Level_Player) {
  Host_With_Peer(true);
  renderer->onFrame = [&](uint32_t) {
    peer->Pump();
    if (peerLog.Count("loaded sent") == 0 && peerLog.Has(Line("active", HUMAN_SLOT))) {
      peerLog.lines.push_back("loaded sent");
      const platform::Net_Bytes loaded =
          Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, peer->Local_Player_Id());
      peer->Send(loaded.data(), static_cast<uint32_t>(loaded.size()));
    }
  };
  Multiplayer_Map_Info map = Map(LEVEL, {HUMAN_SLOT});
  app->StartNetworkGameAsHost(&map);
  Server *const server = Server::Instance();
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->Is_Level_Started());
  server->Set_Running(true);
  Server_Side_Object *const human = server->Find_Object(HUMAN_SLOT);
  ASSERT_NE(human, nullptr);
  ASSERT_FALSE(human->Is_Terminated());
  const int32_t leaving = peer->Local_Player_Id();
  peer.reset();
  EXPECT_TRUE(
      Pump_Until([&] { app->OnIdle(); }, [&] { return DirectPlay_Server()->Find_Player(leaving) == nullptr; }));
  ASSERT_EQ(Server::Instance(), server);
  const Server_Side_Object *const after = server->Find_Object(HUMAN_SLOT);
  EXPECT_TRUE(after == nullptr || after->Is_Terminated());
}

// Two machines play; one leaves the running game. The other is sent the
// word that a player left, not a victory: its player is shown the
// departure window and nothing else.
TEST_F(Network_Start, A_Player_Who_Leaves_The_Running_Game_Is_Told_To_The_Other_As_A_Departure) {
  Host_With_Peer(true);
  ASSERT_NO_FATAL_FAILURE(Join_Second_Peer());
  const auto loads = [](CDirectPlay8Client &client, Client_Log &log) {
    client.Pump();
    if (log.Count("loaded sent") == 0 && client.Active_Player_Id() >= 0) {
      log.lines.push_back("loaded sent");
      client.Send_Record(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, client.Local_Player_Id()));
    }
  };
  renderer->onFrame = [&](uint32_t) {
    loads(*peer, peerLog);
    loads(*second, secondLog);
  };
  Multiplayer_Map_Info map = Map(L"save_games\\2 Player Lakes.lvl", {11, 12});
  app->StartNetworkGameAsHost(&map);
  Server *const server = Server::Instance();
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->Is_Level_Started());
  server->Set_Running(true);
  Server_Side_Object *const staying = server->Find_Object(second->Active_Player_Id());
  void *part = nullptr;
  ASSERT_TRUE(staying != nullptr && staying->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part));
  Presented_Items &shown = static_cast<Server_Player *>(part)->Presented();
  const CGameTextWindowBlueprint *const departure = CGameTextWindowBlueprint::Registry.Find_By_Name("Departure");
  ASSERT_NE(departure, nullptr);

  const int32_t leaving = peer->Local_Player_Id();
  peer.reset();
  EXPECT_TRUE(Pump_Until(
      [&] {
        app->OnIdle();
        second->Pump();
      },
      [&] { return shown.Holds(Presented_Items::TEXT_WINDOW, departure->Get_Id()); }));
  EXPECT_EQ(DirectPlay_Server()->Find_Player(leaving), nullptr);
  EXPECT_EQ(shown.To_List(), (std::vector<int32_t>{Presented_Items::TEXT_WINDOW, departure->Get_Id(), 1}));
}

TEST_F(Network_Start, A_Human_Nobody_Was_Dealt_Goes_Once_The_Level_Starts) {
  Host_With_Peer(true);
  renderer->onFrame = [&](uint32_t) {
    peer->Pump();
    if (peerLog.Count("loaded sent") == 0 && peer->Game_Set_Path() == GAME_SET) {
      peerLog.lines.push_back("loaded sent");
      const platform::Net_Bytes loaded =
          Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, peer->Local_Player_Id());
      peer->Send(loaded.data(), static_cast<uint32_t>(loaded.size()));
    }
  };
  Multiplayer_Map_Info map = Map(LEVEL, {});
  app->StartNetworkGameAsHost(&map);
  Server *const server = Server::Instance();
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->Is_Level_Started());
  EXPECT_FALSE(peerLog.Has(Line("active", HUMAN_SLOT)));
  EXPECT_NE(server->Find_Object(HUMAN_SLOT), nullptr);
  // As soon as the game runs.
  server->Set_Running(true);
  app->OnIdle();
  EXPECT_EQ(server->Find_Object(HUMAN_SLOT), nullptr);

  // The application's step pumps the session: a player who leaves the
  // running game is reported.
  const int32_t leaving = peer->Local_Player_Id();
  peer.reset();
  testing::internal::CaptureStdout();
  const bool reported = Pump_Until([&] { app->OnIdle(); }, [&] { return DirectPlay_Server()->Find_Player(leaving) == nullptr; });
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(reported);
  EXPECT_NE(printed.find("net left " + std::to_string(leaving) + "\n"), std::string::npos) << printed;
}

// Holds a network load's clock at a moment, for a while of real time, then
// moves it one millisecond on; notes whether the session held on at the
// moment. Past it, a program that never lets go is left by the test after
// 10 s.
struct Load_Clock_Steps {
  int64_t now = 0;
  int64_t atLimit = 0;
  int32_t step = 0;
  bool heldAtLimit = false;
  std::chrono::steady_clock::time_point since;

  // Once per frame once the load waits; true once the test gives up.
  bool Advance(const std::function<bool()> &holding) {
    const auto elapsed = std::chrono::steady_clock::now() - since;
    if (step == 0) {
      now = atLimit;
      since = std::chrono::steady_clock::now();
      step = 1;
    } else if (step == 1 && elapsed > std::chrono::milliseconds(400)) {
      heldAtLimit = holding();
      now = atLimit + 1;
      since = std::chrono::steady_clock::now();
      step = 2;
    }
    return step == 2 && elapsed > std::chrono::seconds(10);
  }
};

// Has HOST start the game while the frames play the peer's load, then
// checks that the load was held at the limit, the peer dropped as WHY
// tells, and the level begun without it.
void Expect_Peer_Dropped(const std::function<void()> &host, const Load_Clock_Steps &clock, const int32_t peerId,
                         const std::string &why) {
  testing::internal::CaptureStderr();
  host();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(clock.heldAtLimit) << printed;
  EXPECT_NE(printed.find("player " + std::to_string(peerId) + " \"Peer\" " + why + " while the game loaded; dropped\n"),
            std::string::npos)
      << printed;
  Server *const server = Server::Instance();
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(server->Is_Level_Started());
}

// The peer keeps sending chat and empty frames while its load reports go no
// further than the second (a repeat and an earlier stage are no progress):
// the host drops it the limit after that report, not a millisecond sooner,
// and the level starts without it.
TEST_F(Network_Start, A_Host_Drops_A_Player_Whose_Load_Goes_No_Further_Though_It_Keeps_Talking) {
  constexpr int64_t LIMIT_MS = 60000;
  Host_With_Peer(true);
  Load_Clock_Steps clock;
  clock.atLimit = 20000 + LIMIT_MS;
  app->Set_Load_Silence_Limit(static_cast<uint32_t>(LIMIT_MS));
  app->Set_Load_Clock([&clock] { return clock.now; });
  const int32_t peerId = peer->Local_Player_Id();
  struct Report {
    int64_t at;
    std::vector<std::pair<int32_t, int32_t>> stages;
  };
  const std::vector<Report> reports = {{0, {{1, 10}}}, {20000, {{1, 20}}}, {40000, {{1, 20}, {0, 99}}}};
  size_t sent = 0;
  renderer->onFrame = [&](uint32_t) {
    Peer_Talks();
    if (!peerLog.Has(Line("active", HUMAN_SLOT)) || (sent > 0 && !Relayed(static_cast<int64_t>(sent) - 1))) {
      return;
    }
    if (sent < reports.size()) {
      clock.now = reports[sent].at;
      for (const auto &[stage, value] : reports[sent].stages) {
        peer->Send_Record(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{peerId, stage, value}));
      }
      const std::wstring text = L"step " + std::to_wstring(sent);
      peer->Send_Record(Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{-1, L"Peer", text}));
      ++sent;
    } else if (clock.Advance([this] { return peer->Is_Connected(); })) {
      peer->Close();
    }
  };
  Multiplayer_Map_Info map = Map(LEVEL, {HUMAN_SLOT});
  Expect_Peer_Dropped([&] { app->StartNetworkGameAsHost(&map); }, clock, peerId, "loaded no further for 60 seconds");
}

// The peer's load goes forward in every report, each a little inside the
// limit, and never ends: the host holds the load ten limits from its start,
// not a millisecond more, drops the peer and starts the level without it.
TEST_F(Network_Start, A_Host_Drops_A_Player_Whose_Load_Goes_Forward_Past_The_Bound_On_The_Whole_Load) {
  constexpr int64_t LIMIT_MS = 10000;
  constexpr int64_t STEP_MS = LIMIT_MS - 500;
  Host_With_Peer(true);
  Load_Clock_Steps clock;
  clock.atLimit = Load_Progress_Watch::WHOLE_LOAD_LIMITS * LIMIT_MS;
  app->Set_Load_Silence_Limit(static_cast<uint32_t>(LIMIT_MS));
  app->Set_Load_Clock([&clock] { return clock.now; });
  const int32_t peerId = peer->Local_Player_Id();
  int32_t sent = 0;
  renderer->onFrame = [&](uint32_t) {
    Peer_Talks();
    if (!peerLog.Has(Line("active", HUMAN_SLOT)) || (sent > 0 && !Relayed(static_cast<int64_t>(sent) - 1))) {
      return;
    }
    if (sent * STEP_MS < clock.atLimit) {
      clock.now = sent * STEP_MS;
      peer->Send_Record(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{peerId, 1, sent}));
      const std::wstring text = L"step " + std::to_wstring(sent);
      peer->Send_Record(Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{-1, L"Peer", text}));
      ++sent;
    } else if (clock.Advance([this] { return peer->Is_Connected(); })) {
      peer->Close();
    }
  };
  Multiplayer_Map_Info map = Map(LEVEL, {HUMAN_SLOT});
  Expect_Peer_Dropped([&] { app->StartNetworkGameAsHost(&map); }, clock, peerId, "was still loading after 100 seconds");
}

// The peer says it has loaded, then keeps talking, but its game never
// reports the level loaded. The host carries on once the level has gone
// out, gives the peer the limit from then (not from its word, which came
// sooner), not a millisecond more, and drops it as one whose load went no
// further. (The host's game beginning then is the program test's.)
TEST_F(Network_Start, A_Host_Drops_A_Player_Whose_Game_Never_Reports_The_Level_Loaded) {
  constexpr int64_t LIMIT_MS = 60000;
  constexpr int64_t LEVEL_SENT_MS = 30000;
  Host_With_Peer(true);
  int64_t now = 0;
  app->Set_Load_Silence_Limit(static_cast<uint32_t>(LIMIT_MS));
  app->Set_Load_Clock([&now] { return now; });
  const int32_t peerId = peer->Local_Player_Id();
  renderer->onFrame = [&](uint32_t) {
    Peer_Talks();
    const DirectPlay_Player_Record *const record = DirectPlay_Server()->Find_Player(peerId);
    if (record != nullptr && record->loaded) {
      now = LEVEL_SENT_MS;
    } else if (peerLog.Count("loaded sent") == 0 && peerLog.Has(Line("active", HUMAN_SLOT))) {
      peerLog.lines.push_back("loaded sent");
      peer->Send_Record(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{peerId, 7, 100}));
      peer->Send_Record(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, peerId));
    }
  };
  testing::internal::CaptureStderr();
  Multiplayer_Map_Info map = Map(LEVEL, {HUMAN_SLOT});
  app->StartNetworkGameAsHost(&map);
  renderer->onFrame = nullptr;
  Server *const server = Server::Instance();
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->Is_Level_Started());
  const auto step = [&] {
    Peer_Talks();
    app->OnIdle();
  };
  now = LEVEL_SENT_MS + LIMIT_MS;
  const auto heldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  Pump_Until(step, [&] { return std::chrono::steady_clock::now() > heldUntil; });
  const bool heldAtLimit = DirectPlay_Server()->Find_Player(peerId) != nullptr && !server->Is_Running();
  now = LEVEL_SENT_MS + LIMIT_MS + 1;
  const bool gone = Pump_Until(step, [&] { return DirectPlay_Server()->Find_Player(peerId) == nullptr; });
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(heldAtLimit) << printed;
  EXPECT_TRUE(gone) << printed;
  EXPECT_NE(printed.find("player " + std::to_string(peerId) +
                         " \"Peer\" loaded no further for 60 seconds while the game loaded; dropped\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("left while"), std::string::npos) << printed;
}

// The peer sends more within one of the host's frames than the host takes
// in (the host is held for a while after each burst): it is cut off, and
// the host says so instead of saying it left.
TEST_F(Network_Start, A_Player_Cut_Off_For_Flooding_The_Load_Is_Named_As_Such) {
  Host_With_Peer(true);
  const platform::Net_Bytes ack = Network_App_Message::Encode_Empty(NETWORK_MSGID_ACTIVE_CLIENT_ACK);
  renderer->onFrame = [&](uint32_t) {
    peer->Pump();
    if (!peer->Is_Connected() || !peerLog.Has(Line("active", HUMAN_SLOT))) {
      return;
    }
    for (uint32_t i = 0; i < 3 * CNetworkAppMsgList::CAPACITY; ++i) {
      peer->Send(ack.data(), static_cast<uint32_t>(ack.size()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  };
  const int32_t peerId = peer->Local_Player_Id();
  testing::internal::CaptureStderr();
  Multiplayer_Map_Info map = Map(LEVEL, {HUMAN_SLOT});
  app->StartNetworkGameAsHost(&map);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("player " + std::to_string(peerId) +
                         " \"Peer\" was cut off for sending too much while the game loaded; the game goes on "
                         "without them\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("left while"), std::string::npos) << printed;
  EXPECT_EQ(DirectPlay_Server()->Find_Player(peerId), nullptr);
  EXPECT_FALSE(DirectPlay_Server()->Was_Cut_For_Flooding(peerId)) << "forgotten once told";
}

// The host keeps sending chat and empty frames, and relays a third
// machine's reports of stages past the last, but never starts the level:
// the joined machine leaves twice the limit after the load last went on
// (its own, echoed by the host), not a millisecond sooner.
TEST_F(Network_Start, A_Joined_Machine_Leaves_A_Host_Whose_Load_Goes_No_Further_Though_It_Keeps_Talking) {
  constexpr int64_t LIMIT_MS = 60000;
  // Sent after the echo of the guest's load: once the guest has it, it has
  // read the echo.
  constexpr int32_t MARK = 4242;
  Join_Peer_Host();
  Load_Clock_Steps clock;
  clock.atLimit = 2 * LIMIT_MS;
  app->Set_Load_Silence_Limit(static_cast<uint32_t>(LIMIT_MS));
  app->Set_Load_Clock([&clock] { return clock.now; });
  const platform::Net_Bytes start =
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{GAME_SET, SCENARIO});
  host->Send_To_All(start.data(), static_cast<uint32_t>(start.size()));
  CDirectPlay8Client *const session = DirectPlay_Client();
  ASSERT_TRUE(Pump_Until([&] { host->Pump(); app->OnIdle(); }, [&] { return !session->Game_Set_Path().empty(); }));
  const int32_t guestId = session->Local_Player_Id();
  constexpr int32_t THIRD_MACHINE = 9;
  int32_t forgedStage = 7;
  bool marked = false;
  renderer->onFrame = [&](uint32_t) {
    if (host == nullptr) {
      return;
    }
    host->Pump();
    const platform::Net_Bytes keepAlive = Network_App_Message::Encode_Empty(NETWORK_MSGID_KEEP_ALIVE);
    host->Send_To_All(keepAlive.data(), static_cast<uint32_t>(keepAlive.size()));
    host->Send_Lobby_Message(L"Hal", L"still here", 0);
    host->Send_Load_Progress(THIRD_MACHINE, ++forgedStage, 0);
    if (!hostLog.Has(Line("loaded", guestId))) {
      return;
    }
    if (!marked) {
      marked = true;
      const platform::Net_Bytes mark = Network_App_Message::Encode_Number(NETWORK_MSGID_SET_ACTIVE_CLIENT, MARK);
      host->Send_To_Player(guestId, mark.data(), static_cast<uint32_t>(mark.size()));
    }
    if (DirectPlay_Client() == session && session->Active_Player_Id() == MARK &&
        clock.Advance([&] { return DirectPlay_Client() == session && session->Is_Connected(); })) {
      host.reset();
    }
  };
  testing::internal::CaptureStderr();
  app->PostAppMessage(CQvApp::APP_JOIN_NETWORK_GAME, 0, 0);
  app->OnIdle();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(clock.heldAtLimit) << printed;
  EXPECT_NE(printed.find("the host loaded no further for 120 seconds while the game loaded; left\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(DirectPlay_Client(), nullptr);
  EXPECT_TRUE(app->GetFrontEnd()->IsVisible());
}

// The level does not load: the session goes with it, so the player learns
// the game is over, and the host is back in the front end.
TEST_F(Network_Start, A_Host_Start_That_Fails_Ends_The_Session_And_Returns_To_The_Front_End) {
  Host_With_Peer(false);
  renderer->onFrame = [&](uint32_t) { peer->Pump(); };
  Multiplayer_Map_Info map = Map(L"save_games\\Missing.lvl", {HUMAN_SLOT});
  app->StartNetworkGameAsHost(&map);
  EXPECT_EQ(DirectPlay_Server(), nullptr);
  EXPECT_EQ(Server::Instance(), nullptr);
  EXPECT_EQ(app->GetGameWindow(), nullptr);
  EXPECT_EQ(app->Get_Network_Session(), nullptr);
  EXPECT_TRUE(app->GetFrontEnd()->IsVisible());
  EXPECT_FALSE(app->GetLoadingScreen()->IsVisible());
  EXPECT_TRUE(Pump_Until([&] { peer->Pump(); }, [&] { return !peer->Is_Connected(); }));
}

TEST_F(Network_Start, A_Client_Start_Whose_Game_Set_Does_Not_Load_Leaves_The_Session_And_Returns_To_The_Front_End) {
  Join_Peer_Host();
  const platform::Net_Bytes start =
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{"Quellvane Game Set\\Missing.gsf", SCENARIO});
  host->Send_To_All(start.data(), static_cast<uint32_t>(start.size()));
  // The application's step pumps its session.
  CDirectPlay8Client *const session = DirectPlay_Client();
  ASSERT_TRUE(Pump_Until([&] { host->Pump(); app->OnIdle(); }, [&] { return !session->Game_Set_Path().empty(); }));
  renderer->onFrame = [&](uint32_t) { host->Pump(); };
  app->PostAppMessage(CQvApp::APP_JOIN_NETWORK_GAME, 0, 0);
  app->OnIdle();
  EXPECT_EQ(DirectPlay_Client(), nullptr);
  EXPECT_EQ(app->GetGameWindow(), nullptr);
  EXPECT_EQ(app->Get_Network_Session(), nullptr);
  EXPECT_TRUE(app->GetFrontEnd()->IsVisible());
  EXPECT_TRUE(Pump_Until([&] { host->Pump(); }, [&] { return host->Player_Count() == 1; }));
}

}  // namespace

}  // namespace network_start_test
