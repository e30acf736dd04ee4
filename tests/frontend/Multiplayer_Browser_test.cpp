#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/DirectPlay_Test_Peers.h"
#include "tests/clientserver/Enumeration_Test_Peers.h"

#include "frontend/CNetworkMessageWnd.h"
#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailLookingForServerWnd.h"
#include "frontend/CRetailMultiplayerClientLobby.h"
#include "frontend/Command_Line.h"
#include "frontend/Network_Connect_Wait.h"
#include "frontend/Retail_browse_multiplayer_games.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"
#include "frontend/Retail_main_menu.h"
#include "frontend/Retail_multiplayer_game_configuraton_menu.h"
#include "frontend/Retail_multiplayer_menu.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "clientserver/DirectPlay_Objects.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "platform/Net_Server.h"
#include "platform/Registry.h"
#include "players/CUserProfileManager.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace multiplayer_browser_test {

using platform::Net_Result;

namespace {

bool Ends_With(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A host that lets a player in and ends the session before sending it
// anything.
class Closing_Host {
 public:
  bool Host() {
    platform::Net_Server_Settings settings;
    settings.bindAddress = "127.0.0.1";
    settings.application = NETWORK_APPLICATION_GUID;
    settings.sessionName = u"Short Lived";
    session.Set_Enumeration_Answer(Network_App_Message::Encode_Enumeration_Answer(1, 4));
    return session.Host(settings) == Net_Result::Ok;
  }
  void Pump() {
    platform::Net_Event event;
    while (session.Poll(event)) {
      if (event.type == platform::Net_Event_Type::Player_Created) {
        session.Close_Player(event.playerId);
      }
    }
  }

  platform::Net_Server session;
};

// The front end past the profile screen over a saved area whose current
// profile is "Amy"; a real host on a free loopback port; the joining
// session made beforehand towards that port, so the browser looks there.
class Multiplayer_Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    Delete_Game_File_Manager();
    root.Write("data.pmp/.keep", "");
    for (const char *const name : {"Amy", "Fifteen Letters", "Sixteen  Letters"}) {
      root.Write(std::string("saved/Users/") + name + ".usr",
                 "\xFF\xFE" + Wide_To_Utf16le_Bytes(L"User Name \"" + Utf8_To_Wide(name) + L"\" End_User"));
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    profiles = std::make_unique<CUserProfileManager>(*Game_file_manager::Get());
    profiles->load_all_profiles();
    profiles->SetCurrentProfile(L"Amy");

    app = new CQvApp(settings);
    renderer.onFrame = nullptr;
    app->Init(&renderer);
  }

  void TearDown() override {
    renderer.onFrame = nullptr;
    Delete_DirectPlay_Client();
    if (frontEnd != nullptr) {
      frontEnd->Destroy();
    }
    app->Destroy();
    Process_Command_Line() = {};
    server.reset();
    profiles.reset();
    Delete_Game_File_Manager();
  }

  // Made after the command line is set, as the program does.
  void Open_Front_End() {
    frontEnd = new Retail_front_end(nullptr, &settings, profiles.get());
    app->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    multiplayer = frontEnd->Get_Main_Menu()->Get_Multiplayer_Menu();
    browser = multiplayer->Get_Browser();
    browser->Set_Local_Search_Address("127.0.0.1");
    // Past the profile screen, as a chosen profile leaves it.
    front_end_pop_menu(*frontEnd);
  }

  void Start_Server(const int32_t minorVersion = 7) {
    DirectPlay_Settings hosting = Session_Settings(0, minorVersion);
    server = std::make_unique<CDirectPlay8Server>(hosting);
    ASSERT_EQ(Net_Result::Ok, server->Create());
    ASSERT_EQ(Net_Result::Ok, server->Host(L"Hal", L"Test Game", 4, false));
  }

  // The joining session the browser takes over; with port 0 it looks
  // nowhere, and a local search fails.
  void Make_Client(const uint16_t port) {
    CDirectPlay8Client *const client = new CDirectPlay8Client(Session_Settings(port, 7));
    Set_DirectPlay_Client(client);
    ASSERT_EQ(Net_Result::Ok, client->Create());
  }

  static DirectPlay_Settings Session_Settings(const uint16_t port, const int32_t minorVersion) {
    DirectPlay_Settings session;
    session.port = port;
    session.bindAddress = "127.0.0.1";
    session.versionMajor = 1;
    session.versionMinor = minorVersion;
    return session;
  }

  // The browser over the multiplayer menu, listing the host once it answered.
  void Browse_Host() {
    Make_Client(server->Port());
    Open_Browser();
    ASSERT_EQ(Top(), browser);
    ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return List().GetRowCount() == 1; }));
  }

  // Main menu, multiplayer, join.
  void Open_Browser() {
    Click(*frontEnd->Get_Main_Menu()->Get_Buttons()[1]);
    Click(*multiplayer->Get_Buttons()[1]);
  }

  void Pump() {
    if (server) {
      server->Pump();
    }
    if (CDirectPlay8Client *const client = DirectPlay_Client()) {
      client->Pump();
    }
  }

  void Click(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    Click_At((l + r) / 2, (t + b) / 2);
  }

  void Click_At(const float x, const float y) {
    renderer.cursorX = x;
    renderer.cursorY = y;
    app->OnMessage(CPwApplication::WM_MOUSEMOVE, 0, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }

  void Type(const std::wstring &text) {
    app->SetFocus(browser->Get_Name_Box());
    for (const wchar_t c : text) {
      app->OnMessage(CPwApplication::WM_CHAR, static_cast<uint32_t>(c), 0);
    }
  }

  // Clicks OK; returns what the boxes logged.
  std::string Join() {
    testing::internal::CaptureStderr();
    Click(*browser->Get_OK_Button());
    return testing::internal::GetCapturedStderr();
  }

  Retail_list_box &List() const { return *browser->Get_Sessions_List(); }
  std::wstring Cell(const int32_t row, const int32_t column) const {
    const std::wstring *const text = List().GetItemText(row, column);
    return text != nullptr ? *text : L"(none)";
  }
  CPwWindow *Top() const { return frontEnd->Get_Menu_Stack().back(); }

  Temp_Directory root;
  platform::Registry store;
  CQvRegistryObj settings{store};
  std::unique_ptr<CUserProfileManager> profiles;
  Fake_Renderer renderer;
  CQvApp *app = nullptr;
  Retail_front_end *frontEnd = nullptr;
  Retail_multiplayer_menu *multiplayer = nullptr;
  Retail_browse_multiplayer_games *browser = nullptr;
  std::unique_ptr<CDirectPlay8Server> server;
};

TEST_F(Multiplayer_Browser, Menu_Hosts_Joins_And_Goes_Back_And_Leaving_The_Browser_Leaves_The_Session) {
  Open_Front_End();
  Click(*frontEnd->Get_Main_Menu()->Get_Buttons()[1]);
  ASSERT_EQ(Top(), multiplayer);
  const wchar_t *const captions[] = {L"MULTIPLAYER_MENU_HOST_GAME_BUTTON", L"MULTIPLAYER_MENU_JOIN_GAME_BUTTON",
                                     L"MULTIPLAYER_MENU_BACK_BUTTON"};
  ASSERT_EQ(multiplayer->Get_Buttons().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(multiplayer->Get_Buttons()[i]->GetCaption(), std::wstring(L"Missing: ") + captions[i]);
  }
  EXPECT_EQ(multiplayer->Get_Title_Label()->text, L"Missing: MULTIPLAYER_MENU_TITLE");

  Click(*multiplayer->Get_Buttons()[0]);
  EXPECT_EQ(Top(), multiplayer->Get_Host_Configuration());
  front_end_pop_menu(*frontEnd);

  Start_Server();
  Make_Client(server->Port());
  Click(*multiplayer->Get_Buttons()[1]);
  ASSERT_EQ(Top(), browser);
  EXPECT_EQ(browser->GetName(), "Join Game Wnd");
  EXPECT_EQ(browser->Get_Title_Label()->text, L"Missing: MULTIPLAYER_GAME_BROWSE_MENU_TITLE");
  ASSERT_EQ(List().GetColumns().size(), 3u);
  Click(*browser->Get_Cancel_Button());
  EXPECT_EQ(DirectPlay_Client(), nullptr);
  EXPECT_EQ(Top(), multiplayer);

  Click(*multiplayer->Get_Buttons()[2]);
  EXPECT_EQ(Top(), frontEnd->Get_Main_Menu());
}

// Joining from the command line goes on to the browser once per start:
// backing out of it shows the multiplayer menu, which stays, and its Back
// reaches the main menu.
TEST_F(Multiplayer_Browser, The_Command_Line_Join_Acts_Once_And_Backing_Out_Reaches_The_Main_Menu) {
  Process_Command_Line().join = true;
  Process_Command_Line().serverAddress = L"127.0.0.1";
  Make_Client(0);
  Open_Front_End();
  ASSERT_EQ(Top(), browser);
  CRetailLookingForServerWnd &looking = *browser->Get_Looking_For_Server_Window();
  EXPECT_TRUE(looking.IsVisible());
  EXPECT_FALSE(browser->IsVisible());
  EXPECT_EQ(looking.Get_Label()->text, L"Missing: NETWORK_LOOKING_FOR_HOST: 127.0.0.1");

  browser->Back(nullptr);
  EXPECT_EQ(Top(), multiplayer);
  EXPECT_TRUE(multiplayer->IsVisible());
  EXPECT_FALSE(looking.IsVisible());
  Click(*multiplayer->Get_Buttons()[2]);
  EXPECT_EQ(Top(), frontEnd->Get_Main_Menu());
  EXPECT_TRUE(frontEnd->Get_Main_Menu()->IsVisible());

  // Joining again by hand looks at the same address; Cancel there ends
  // the program.
  Make_Client(0);
  Click(*frontEnd->Get_Main_Menu()->Get_Buttons()[1]);
  Click(*multiplayer->Get_Buttons()[1]);
  EXPECT_EQ(Top(), browser);
  ASSERT_TRUE(looking.IsVisible());
  // A click on the flag beside it leaves the window and its button on top.
  Click_At(20.0f, 20.0f);
  Click(*looking.Get_Cancel_Button());
  EXPECT_EQ(DirectPlay_Client(), nullptr);
  EXPECT_FALSE(app->IsQuitting());
  app->OnIdle();
  EXPECT_TRUE(app->IsQuitting());
}

// The player's name is at most 15 characters, whether typed, remembered
// or taken from the profile; the name typed is remembered.
TEST_F(Multiplayer_Browser, Player_Names_Stop_At_Fifteen_Characters) {
  const struct {
    const wchar_t *remembered;
    const wchar_t *profile;
    const wchar_t *typed;
    const wchar_t *shown;
  } cases[] = {
      {L"", L"Fifteen Letters", L"", L"Fifteen Letters"},
      {L"", L"Sixteen  Letters", L"", L"Sixteen  Letter"},
      {L"Remembered", L"Fifteen Letters", L"", L"Remembered"},
      {L"Sixteen  Letters", L"Amy", L"", L"Sixteen  Letter"},
      {L"", L"Amy", L"", L"Amy"},
      {L"Ann", L"Amy", L"123456789012", L"Ann123456789012"},
      {L"Ann", L"Amy", L"1234567890123", L"Ann123456789012"},
  };
  Start_Server();
  for (const auto &c : cases) {
    SCOPED_TRACE(Wide_To_Utf8(c.remembered) + "|" + Wide_To_Utf8(c.profile) + "|" + Wide_To_Utf8(c.typed));
    settings.WriteString("Network", "PlayerName", c.remembered);
    profiles->SetCurrentProfile(c.profile);
    Open_Front_End();
    Make_Client(server->Port());
    front_end_push_menu(*frontEnd, browser);
    Type(c.typed);
    EXPECT_EQ(browser->Get_Name_Box()->GetText(), c.shown);
    browser->Back(nullptr);
    std::wstring kept;
    settings.ReadString("Network", "PlayerName", kept);
    EXPECT_EQ(kept, c.shown);
    frontEnd->Destroy();
    frontEnd = nullptr;
  }
}

// A host that answered once shows its name alone; each later answer fills
// its players and latency. A refresh keeps the host chosen before: it is
// selected again as soon as it answers, the first host standing in until
// then.
TEST_F(Multiplayer_Browser, Rows_Fill_On_Later_Answers_And_The_Chosen_Host_Is_Selected_Again_After_A_Refresh) {
  Start_Server();
  Open_Front_End();
  ASSERT_NO_FATAL_FAILURE(Browse_Host());
  const int32_t key = DirectPlay_Client()->Hosts().front().key;
  const Retail_browse_multiplayer_games::Remembered_Host chosen{"127.0.0.1", server->Port(),
                                                                 DirectPlay_Client()->Host_Guid(key)};
  EXPECT_EQ(Cell(0, 0), L"Test Game");
  EXPECT_EQ(List().GetSelection(), 0);
  EXPECT_EQ(browser->Get_Remembered_Host(), chosen);
  ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return !Cell(0, 1).empty(); }));
  EXPECT_EQ(Cell(0, 1), L"1/4");
  EXPECT_NE(Cell(0, 2), L"");

  const platform::Net_Guid other{9};
  browser->OnHostFound(900, L"Other", other);
  EXPECT_EQ(Cell(1, 1), L"");
  EXPECT_EQ(Cell(1, 2), L"");
  browser->OnHostInfo(900, 35, 2, 8);
  browser->OnHostInfo(901, 99, 7, 8);
  EXPECT_EQ(Cell(1, 1), L"2/8");
  EXPECT_EQ(Cell(1, 2), L"35");
  EXPECT_EQ(List().GetSelection(), 0);

  Click(*browser->Get_Refresh_Button());
  EXPECT_EQ(List().GetRowCount(), 0);
  browser->OnHostFound(900, L"Other", other);
  EXPECT_EQ(List().GetSelection(), 0);
  EXPECT_EQ(browser->Get_Remembered_Host(), chosen);
  ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return List().GetRowCount() == 2; }));
  EXPECT_EQ(Cell(1, 0), L"Test Game");
  EXPECT_EQ(List().GetSelection(), 1);
}

// A name another machine sent takes one row, its line break folded. A host
// that makes room for another in the bounded list leaves its row to the
// newcomer, so no other row moves and the player's choice stays on the
// game it was on; the selected game is the one the list keeps.
TEST_F(Multiplayer_Browser, A_Name_Takes_One_Row_And_A_Host_Dropped_From_The_List_Leaves_Its_Row_To_The_Next) {
  Open_Front_End();
  browser->OnHostFound(1, L"First", platform::Net_Guid{1});
  browser->OnHostFound(2, L"Evil\r\nForged row", platform::Net_Guid{2});
  browser->OnHostFound(3, L"Third", platform::Net_Guid{3});
  ASSERT_EQ(List().GetRowCount(), 3);
  EXPECT_EQ(Cell(1, 0), L"Evil  Forged row");
  List().SetSelection(2);
  EXPECT_TRUE(browser->Is_Host_Chosen(3));
  EXPECT_FALSE(browser->Is_Host_Chosen(1));
  EXPECT_FALSE(browser->Is_Host_Chosen(-1));

  browser->OnHostInfo(1, 20, 2, 4);
  browser->OnHostLost(1);
  ASSERT_EQ(List().GetRowCount(), 3);
  EXPECT_EQ(Cell(0, 0), L"");
  EXPECT_EQ(Cell(0, 1), L"");
  EXPECT_EQ(List().GetSelection(), 2);
  browser->OnHostLost(7);
  browser->OnHostFound(4, L"Fourth", platform::Net_Guid{4});
  ASSERT_EQ(List().GetRowCount(), 3);
  EXPECT_EQ(Cell(0, 0), L"Fourth");
  EXPECT_EQ(Cell(2, 0), L"Third");
  EXPECT_EQ(List().GetSelection(), 2);
  browser->OnHostFound(5, L"Fifth", platform::Net_Guid{5});
  EXPECT_EQ(Cell(3, 0), L"Fifth");

  // A selected row that goes all the same leaves no game to join.
  browser->OnHostLost(3);
  EXPECT_EQ(List().GetSelection(), -1);
  EXPECT_FALSE(browser->Is_Host_Chosen(3));
  browser->Get_Name_Box()->SetText(L"Ann");
  List().SetSelection(2);
  testing::internal::CaptureStderr();
  EXPECT_EQ(browser->OK(), 0);
  const std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_NE(boxes.find("NETWORK_YOU_MUST_SELECT_A_GAME_BEFORE_PRESSING_JOIN"), std::string::npos) << boxes;
}

// A machine answers every search from 64 addresses, each answer a game of
// its own; the real game answers the first search only, and the player
// selects it. Its row stays where it was, under the player's choice, while
// the flood takes the other rows in turn, and OK joins the real game.
TEST_F(Multiplayer_Browser, Under_A_Flood_The_Selected_Game_Keeps_Its_Row_And_Is_Joined) {
  constexpr uint32_t SEARCHES = DirectPlay_Host_List::CURRENT_SEARCHES + 1;
  Real_Game game(Session_Settings(0, 7));
  ASSERT_TRUE(game.Ready());
  Flooding_Machines flood(DirectPlay_Host_List::IN_ALL);
  ASSERT_TRUE(flood.bound);
  std::atomic<bool> stop{false};
  std::thread answering([&] {
    uint32_t searches = 0;
    sockaddr_in asker = {};
    platform::Net_Enumeration_Query query;
    while (!stop) {
      if (!game.searches->Receive_Query(query, asker)) {
        continue;
      }
      if (++searches == 1) {
        game.Answer(query, asker);
      }
      flood.Answer_All(query, asker);
    }
  });
  Open_Front_End();
  Make_Client(game.Port());
  Open_Browser();
  const auto row = [this]() {
    for (int32_t r = 0; r < List().GetRowCount(); ++r) {
      if (Cell(r, 0) == L"Real Game") {
        return r;
      }
    }
    return -1;
  };
  ASSERT_TRUE(Pump_Until([&] { Pump(); }, [&] { return row() >= 0; }));
  const int32_t chosen = row();
  List().SetSelection(chosen);
  // The flood has taken every row it could once the first search's games
  // are no longer current: all but the chosen.
  const auto takenAtLast = [] {
    return std::count_if(DirectPlay_Client()->Hosts().begin(), DirectPlay_Client()->Hosts().end(),
                         [](const DirectPlay_Host_Record &record) { return record.answer.search >= SEARCHES; });
  };
  bool stayed = true;
  const bool flooded = Pump_Until(
      [&] {
        Pump();
        stayed = stayed && Cell(chosen, 0) == L"Real Game" && List().GetSelection() == chosen;
      },
      [&] { return takenAtLast() == static_cast<int64_t>(DirectPlay_Host_List::IN_ALL) - 1; });
  stop = true;
  answering.join();
  ASSERT_TRUE(flooded);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(List().GetRowCount(), static_cast<int32_t>(DirectPlay_Host_List::IN_ALL));

  renderer.onFrame = [&game](uint32_t) { game.session->Pump(); };
  browser->Get_Name_Box()->SetText(L"Ann");
  testing::internal::CaptureStdout();
  const std::string boxes = Join();
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(Ends_With(report, "net joined \"Real Game\"\n")) << report << boxes;
  EXPECT_EQ(game.session->Player_Count(), 2);
  EXPECT_EQ(game.relay->taken, 1);
}

// Each refusal shows its box and the browser stays, lobby unopened; the
// name needs one character, and a host's refusal is told by the session's
// own box before the browser's.
TEST_F(Multiplayer_Browser, Join_Failures_Tell_Why_And_Keep_The_Browser_Open) {
  Start_Server(8);
  Open_Front_End();
  ASSERT_NO_FATAL_FAILURE(Browse_Host());
  const int32_t hostKey = DirectPlay_Client()->Hosts().front().key;
  renderer.onFrame = [this](uint32_t) { server->Pump(); };
  const std::string cannotConnect = "[Missing: NETWORK_ERROR] Missing: NETWORK_ERROR_CONNECTING_TO_SERVER";
  const struct {
    const wchar_t *name;
    int32_t key;
    std::string boxes;
  } cases[] = {
      {L"", hostKey, "[Missing: NETWORK_PLAYER_NO_NAME] Missing: NETWORK_ENTER_PLAYER_NAME\n"},
      {L"A", -1, "[Missing: NETWORK_ERROR] Missing: NETWORK_YOU_MUST_SELECT_A_GAME_BEFORE_PRESSING_JOIN\n"},
      {L"A", 12345, cannotConnect + "\n"},
      {L"A", hostKey,
       "[Missing: NETWORK_QUELLVANE_CLIENT] Incompatible versions: the host runs version 1.8.\n" + cannotConnect + "\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.boxes);
    browser->Get_Name_Box()->SetText(c.name);
    browser->OnHostsCleared();
    if (c.key >= 0) {
      browser->OnHostFound(c.key, L"Row", platform::Net_Guid{});
    }
    const std::string boxes = Join();
    EXPECT_NE(boxes.find(c.boxes), std::string::npos) << boxes;
    EXPECT_EQ(Top(), browser);
    EXPECT_TRUE(browser->IsVisible());
    EXPECT_FALSE(browser->Get_Client_Lobby()->IsVisible());
    EXPECT_FALSE(DirectPlay_Client()->Is_Connected());
  }
  EXPECT_EQ(Program_Connect_Wait().Get_Window(), nullptr);
  EXPECT_EQ(server->Player_Count(), 1);
}

// The wait window shows while the host is asked; once the host's data is
// in, the lobby opens over the browser with the players already there.
TEST_F(Multiplayer_Browser, Joining_Opens_The_Lobby_Over_The_Browser_And_Reports_The_Session) {
  Start_Server();
  Open_Front_End();
  ASSERT_NO_FATAL_FAILURE(Browse_Host());
  bool waitShown = false;
  renderer.onFrame = [&](uint32_t) {
    const CNetworkMessageWnd *const wait = Program_Connect_Wait().Get_Window();
    waitShown = waitShown || (wait != nullptr && wait->IsVisible());
    server->Pump();
  };
  browser->Get_Name_Box()->SetText(L"Ann");
  testing::internal::CaptureStdout();
  const std::string boxes = Join();
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_EQ(boxes.find("[Missing: NETWORK"), std::string::npos) << boxes;
  // The players already there reach the lobby during the wait, before the
  // join is reported.
  EXPECT_TRUE(Ends_With(report, "Hal\"\nnet joined \"Test Game\"\n")) << report;
  EXPECT_TRUE(waitShown);
  EXPECT_EQ(Program_Connect_Wait().Get_Window(), nullptr);
  ASSERT_EQ(Top(), static_cast<CPwWindow *>(browser->Get_Client_Lobby()));
  EXPECT_EQ(frontEnd->Get_Menu_Stack()[frontEnd->Get_Menu_Stack().size() - 2], browser);
  EXPECT_EQ(server->Player_Count(), 2);
  EXPECT_EQ(browser->Get_Client_Lobby()->GetPlayerCount(), 2);
}

// A session that ends before the host's data arrives ends the wait: the
// lobby's handling of an ended connection applies, its box is the only one,
// and the lobby never opens.
TEST_F(Multiplayer_Browser, A_Connection_Ending_During_The_Wait_Ends_It_Without_Opening_The_Lobby) {
  Closing_Host host;
  ASSERT_TRUE(host.Host());
  Open_Front_End();
  Make_Client(host.session.Port());
  Open_Browser();
  ASSERT_TRUE(Pump_Until([&] { DirectPlay_Client()->Pump(); }, [&] { return List().GetRowCount() == 1; }));
  renderer.onFrame = [&](uint32_t) { host.Pump(); };
  browser->Get_Name_Box()->SetText(L"Ann");
  const std::string boxes = Join();
  const size_t told = boxes.find("[Missing: NETWORK_NETWORK_CLIENT] Missing: NETWORK_CONNECTION_");
  ASSERT_NE(told, std::string::npos) << boxes;
  EXPECT_EQ(boxes.find("[Missing: NETWORK"), told) << boxes;
  EXPECT_EQ(boxes.find("[Missing: NETWORK", told + 1), std::string::npos) << boxes;
  EXPECT_EQ(Top(), browser);
  EXPECT_FALSE(DirectPlay_Client()->Is_Connected());
  const std::vector<CPwWindow *> &stack = frontEnd->Get_Menu_Stack();
  EXPECT_EQ(std::find(stack.begin(), stack.end(), browser->Get_Client_Lobby()), stack.end());
  EXPECT_EQ(Program_Connect_Wait().Get_Window(), nullptr);
}

// Joining an address from the command line takes the first game that
// answers without the player.
TEST_F(Multiplayer_Browser, The_Command_Line_Join_Takes_The_First_Answer) {
  Start_Server();
  Process_Command_Line().join = true;
  Process_Command_Line().serverAddress = L"127.0.0.1";
  settings.WriteString("Network", "PlayerName", L"Ann");
  Make_Client(server->Port());
  Open_Front_End();
  renderer.onFrame = [this](uint32_t) { server->Pump(); };
  testing::internal::CaptureStdout();
  const bool joined = Pump_Until([&] { Pump(); }, [&] { return Top() == browser->Get_Client_Lobby(); });
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(Ends_With(report, "net joined \"Test Game\"\n")) << report;
  ASSERT_TRUE(joined);
  EXPECT_EQ(server->Player_Count(), 2);
  EXPECT_FALSE(browser->Get_Looking_For_Server_Window()->IsVisible());
}

}  // namespace

}  // namespace multiplayer_browser_test
