/*
 * Drives the dedicated server's window against a real server and client that talk over the
 * loopback address in one process. The tests pump both ends by hand: a test acts, pumps until the
 * effect shows or a wait is over, and then looks at the list. The server has the window as its
 * listener, which is how a departure reaches the rows. Messages to the application are recorded by
 * their codes, which the shut-down and cancel tests compare.
 */
#include "Front_End_Fixture.h"
#include "tests/clientserver/DirectPlay_Test_Peers.h"

#include "clientserver/DirectPlay_Objects.h"
#include "frontend/CDedicatedServerWnd.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"
#include "interface/Game_App.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwListBox.h"
#include "platform/Registry.h"
#include "v/Structures/Draw_context.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dedicated_server_window_test {

using platform::Net_Result;

namespace {

// The application as the window reaches it: it writes down the messages
// posted to it.
class Posted_Messages : public Game_App {
 public:
  void PostAppMessage(const int32_t code, uintptr_t, uintptr_t) override { codes.push_back(code); }
  bool RestartLevel(const std::wstring &) override { return false; }
  void FadeOutMusic() override {}
  bool IsGameRunning() const override { return false; }
  void SetGameRunning(bool) override {}
  CPwWindow *Create_In_Game_Menu() override { return nullptr; }
  bool Run_In_Game_Load_Window() override { return false; }
  void Run_Setup_Menu() override {}
  void On_Game_Begun() override {}

  std::vector<int32_t> codes;
};

class Dedicated_Server_Window : public Front_End_Fixture {
 protected:
  void SetUp() override {
    Front_End_Fixture::SetUp();
    ASSERT_EQ(Game_App::Instance(), &posted);
    frontEnd = new Retail_front_end(nullptr, &settings);
    application->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    window = new CDedicatedServerWnd(frontEnd);
    frontEnd->AddChild(window);
    window->Show(true);
  }
  // The server holds the window as its listener, so it is deleted while the window still stands,
  // and the client closes before the server it joined. Delete_DirectPlay_Server also runs here
  // after tests that hosted nothing or deleted the server already.
  void TearDown() override {
    if (client) {
      client->Close();
    }
    client.reset();
    Delete_DirectPlay_Server();
    window->Destroy();
    frontEnd->Destroy();
    Front_End_Fixture::TearDown();
  }

  static DirectPlay_Settings Loopback(const uint16_t port) {
    DirectPlay_Settings session;
    session.port = port;
    session.bindAddress = "127.0.0.1";
    session.versionMajor = 1;
    session.versionMinor = 7;
    return session;
  }

  // A dedicated host for one player, with Ann joined.
  void Host_With_Ann() {
    // Port 0 lets the system pick a free port; the client is then given the real one from
    // server.Port(). The listener is set before hosting, so it is in place when the first player
    // joins.
    Set_DirectPlay_Server(new CDirectPlay8Server(Loopback(0)));
    CDirectPlay8Server &server = *DirectPlay_Server();
    server.Set_Dedicated_Listener(window);
    ASSERT_EQ(server.Create(), Net_Result::Ok);
    ASSERT_EQ(server.Host(L"Hal", L"Served", 2, true), Net_Result::Ok);
    client = std::make_unique<CDirectPlay8Client>(Loopback(server.Port()));
    clientLog.Listen_To(*client);
    ASSERT_EQ(client->Create(), Net_Result::Ok);
    ASSERT_EQ(client->Start_Enumeration("127.0.0.1"), Net_Result::Ok);
    ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return !client->Hosts().empty(); }));
    std::atomic<bool> done{false};
    Net_Result result = Net_Result::Timed_Out;
    // Connect holds its thread until the attempt is decided, and that needs a server that is being
    // pumped. It therefore runs on a thread of its own while this one pumps the server alone. done
    // is atomic because both threads use it; result is plain and is read only after the join.
    std::thread connecting([&] {
      result = client->Connect(client->Hosts().front().key, L"Ann");
      done = true;
    });
    Pump_Until([&] { server.Pump(); }, [&] { return done.load(); });
    connecting.join();
    ASSERT_EQ(result, Net_Result::Ok);
    ann = client->Local_Player_Id();
    // The client has its id already, but the server may not have entered the player yet, so pump
    // on until it can find him.
    ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return server.Find_Player(ann) != nullptr; }));
  }
  void Pump() {
    // Asked for anew at each pump, as a test may have deleted the server in between.
    if (CDirectPlay8Server *const server = DirectPlay_Server()) {
      server->Pump();
    }
    if (client) {
      client->Pump();
    }
  }
  // Pumps for a while: long enough for a kick to have arrived.
  void Pump_A_While() {
    for (int32_t pass = 0; pass < 50; ++pass) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::string Fill() {
    // Filling prints a line with the number of players, which is caught here for the test to
    // compare.
    testing::internal::CaptureStdout();
    window->Fill_Player_List();
    return testing::internal::GetCapturedStdout();
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (int32_t row = 0; row < List().GetRowCount(); ++row) {
      names.push_back(*List().GetItemText(row, 0));
    }
    return names;
  }
  CPwListBox &List() const { return *window->Get_Player_List(); }

  Posted_Messages posted;
  platform::Registry store;
  CQvRegistryObj settings{store};
  Retail_front_end *frontEnd = nullptr;
  CDedicatedServerWnd *window = nullptr;
  std::unique_ptr<CDirectPlay8Client> client;
  Client_Log clientLog;
  int32_t ann = 0;
};

TEST_F(Dedicated_Server_Window, OnlyTheListKickAndShutDownShow) {
  EXPECT_FALSE(window->Get_OK_Button()->IsVisible());
  EXPECT_FALSE(window->Get_Cancel_Button()->IsVisible());
  EXPECT_EQ(List().GetName(), "player list");
  EXPECT_EQ(List().GetColumns().size(), 2u);
  // Edges are pixels from the centre: the list is 570 by 260, and the kick button starts 20 below
  // it and shares its right edge at 285.
  EXPECT_EQ(From_Centre(List()), (Edges{-285, -150, 285, 110}));
  EXPECT_EQ(window->Get_Kick_Button()->GetName(), "kick player button");
  EXPECT_EQ(From_Centre(*window->Get_Kick_Button()), (Edges{180, 130, 285, 155}));
  EXPECT_EQ(window->Get_Shutdown_Button()->GetName(), "shutdown server");
  EXPECT_EQ(From_Centre(*window->Get_Shutdown_Button()), (Edges{-80, 170, 55, 205}));
}

TEST_F(Dedicated_Server_Window, TheFillListsTheHostAndEachPlayerOnceAndLatenciesAreWrittenWhenDrawn) {
  Host_With_Ann();
  EXPECT_EQ(Fill(), "dedicated 2 players\n");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"(sd) Hal", L"Ann"}));
  // Neither has chosen a colour.
  EXPECT_EQ(List().GetItemColour(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(List().GetItemColour(1, 0), 0xFFFFFFFFu);

  // A second game's fill does not keep the first game's rows.
  EXPECT_EQ(Fill(), "dedicated 2 players\n");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"(sd) Hal", L"Ann"}));

  Draw_context context(nullptr, nullptr);
  window->Draw(context);
  EXPECT_EQ(*List().GetItemText(0, 1), L"0");
  // Read without pumping since the draw, so the latency should be the one the window wrote. The
  // host's own row shows 0.
  const DirectPlay_Connection_Info *const info = DirectPlay_Server()->Connection_Info(ann);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(*List().GetItemText(1, 1), std::to_wstring(info->roundTripLatencyMilliseconds));

  // Without a session no row is left from the game that ended.
  Delete_DirectPlay_Server();
  EXPECT_EQ(Fill(), "dedicated 0 players\n");
}

TEST_F(Dedicated_Server_Window, KickRemovesOnlyASelectedPlayerAndHisRowGoesWhenHeHasLeft) {
  Host_With_Ann();
  Fill();
  // No row selected, then the host's own entry: nobody leaves.
  Click(*window->Get_Kick_Button());
  List().SetSelection(0);
  Click(*window->Get_Kick_Button());
  // The wait gives a wrongly sent kick time to arrive; checked at once, the client could still
  // look connected either way.
  Pump_A_While();
  EXPECT_TRUE(client->Is_Connected());
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"(sd) Hal", L"Ann"}));

  List().SetSelection(1);
  Click(*window->Get_Kick_Button());
  // The kick alone leaves the row in place; it goes once pumping has brought the departure
  // through.
  EXPECT_EQ(List().GetRowCount(), 2);
  ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return List().GetRowCount() == 1; }));
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"(sd) Hal"});
  EXPECT_TRUE(posted.codes.empty());
}

TEST_F(Dedicated_Server_Window, APlayerWhoLeavesVanishesFromTheList) {
  Host_With_Ann();
  Fill();
  client->Close();
  ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return List().GetRowCount() == 1; }));
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"(sd) Hal"});
  // A departure the list never had changes nothing.
  window->OnPlayerRemoved(ann);
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"(sd) Hal"});
}

TEST_F(Dedicated_Server_Window, ShutDownHidesTheWindowAndEndsTheGame) {
  Click(*window->Get_Shutdown_Button());
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(posted.codes, std::vector<int32_t>{Game_App::APP_END_GAME});
}

TEST_F(Dedicated_Server_Window, CancelEndsTheGameAndAModalLoopButNeverTheMainLoop) {
  // In the main loop: it runs on to the frame that ends it.
  renderer->onFrame = [&](const uint32_t frame) {
    if (frame == 1) {
      window->Cancel();
    } else if (frame == 3) {
      application->EndModal();
    }
  };
  // The count belongs to the fixture's renderer. It is set to 0 before each loop so that frames
  // are numbered from 1, and put back at the end.
  const uint32_t start = renderer->frames;
  renderer->frames = 0;
  application->Run(false);
  EXPECT_EQ(renderer->frames, 3u);

  // In a modal loop: that loop ends after the frame.
  renderer->frames = 0;
  CPwWindow *const modal = new CPwWindow;
  application->RunModal(modal, false);
  EXPECT_EQ(renderer->frames, 1u);
  modal->Destroy();
  renderer->frames = start;
  EXPECT_EQ(posted.codes, (std::vector<int32_t>{Game_App::APP_END_GAME, Game_App::APP_END_GAME}));
}

}  // namespace

}  // namespace dedicated_server_window_test
