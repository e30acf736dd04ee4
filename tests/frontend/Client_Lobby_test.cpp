/*
 * Runs the client lobby against a real host in the same process, joined over the loopback address,
 * and checks what it shows, sends and does to the menu stack. The fixture puts a plain window in
 * the browser's place, and Join hosts, finds and connects a session and then pushes the lobby on
 * top. Network events reach the lobby only while Settle pumps both ends, so a test acts first,
 * pumps until the effect shows, then checks. Other tests call the lobby's listener methods
 * directly and need no session. The DirectPlay client, the command line and the game settings are
 * shared by the process, so the fixture resets them.
 */
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/DirectPlay_Test_Peers.h"

#include "frontend/CColourSelector.h"
#include "frontend/CLobbyMsgList.h"
#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailMultiplayerClientLobby.h"
#include "frontend/Command_Line.h"
#include "frontend/Multiplayer_Game_Settings.h"
#include "frontend/Player_Colour_ARGB.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"
#include "frontend/Retail_main_menu.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwTabPageContent.h"
#include "clientserver/DirectPlay_Objects.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace client_lobby_test {

using platform::Net_Result;

namespace {

// The join start's parameter, whichever form the message's first argument
// takes there.
template <class Result, class Class, class Argument>
Argument First_Argument(Result (Class::*)(Argument));
using Join_Argument = decltype(First_Argument(&CQvApp::StartNetworkGameAsClient));

// The application that records the joins it is asked to start.
class Recording_App : public CQvApp {
 public:
  explicit Recording_App(CQvRegistryObj &settings) : CQvApp(settings) {}
  void StartNetworkGameAsClient(const Join_Argument lobby) override {
    // Only the address is kept, to be compared with the lobby's own; no join is carried out.
    joined.push_back(reinterpret_cast<uintptr_t>(lobby));
  }
  std::vector<uintptr_t> joined;

 protected:
  // Protected, so a test cannot delete the application itself and has to call Destroy.
  ~Recording_App() override = default;
};

// Without a display a box is logged as "[title] text" and answered at once;
// the tests run without a language file, so texts show as their keys.
std::string Box(const char *title, const char *text) {
  // The title stands in brackets before the text: title A and text B give "[Missing: A] Missing:
  // B".
  return std::string("[Missing: ") + title + "] Missing: " + text;
}

// The front end with a stand-in for the host browser on its stack and the
// client lobby over it, and a host on a free loopback port that the lobby's
// DirectPlay client has joined as "Ann".
class Client_Lobby : public ::testing::Test {
 protected:
  void SetUp() override {
    // There is one application per process, so one left over from elsewhere has to go before a new
    // one is made.
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    app = new Recording_App(settings);
    renderer.onFrame = nullptr;
    app->Init(&renderer);
    frontEnd = new Retail_front_end(nullptr, &settings);
    app->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    front_end_pop_menu(*frontEnd);
    browser = new CPwWindow;
    frontEnd->AddChild(browser);
    lobby = new CRetailMultiplayerClientLobby(frontEnd);
    frontEnd->AddChild(lobby);
    // The browser goes on the stack here, but the lobby does not: Join pushes it after connecting,
    // and some tests use the lobby without opening it.
    front_end_push_menu(*frontEnd, browser);
    // These settings outlive the test, and a manor flag left over from another one would upset the
    // checks.
    Multiplayer_Game_Settings::Current() = {};
  }

  void TearDown() override {
    // The client goes first. It holds the lobby as its listener, so it must not outlast the lobby,
    // and the host's end right after is no longer reported to anyone.
    Delete_DirectPlay_Client();
    server.reset();
    lobby->Destroy();
    browser->Destroy();
    frontEnd->Destroy();
    app->Destroy();
    Process_Command_Line() = {};
  }

  DirectPlay_Settings Settings() const {
    DirectPlay_Settings session;
    // Port 0 asks the system for a free port. Once the host exists its actual port is used, which
    // is how the client finds it.
    session.port = server ? server->Port() : 0;
    session.bindAddress = "127.0.0.1";
    session.versionMajor = 1;
    session.versionMinor = 7;
    return session;
  }

  // Hosts, joins as the browser does (Reset, the lobby as listener, the
  // connect) and opens the lobby.
  void Join() {
    // On a second Join the old host still exists while Settings is read, so the new one takes over
    // its port. The assignment destroys the old host before Create is called on the new one.
    server = std::make_unique<CDirectPlay8Server>(Settings());
    serverLog.Listen_To(*server);
    ASSERT_EQ(server->Create(), Net_Result::Ok);
    ASSERT_EQ(server->Host(L"Hal", L"Test Game", 4, false), Net_Result::Ok);
    Set_DirectPlay_Client(new CDirectPlay8Client(Settings()));
    CDirectPlay8Client &client = *DirectPlay_Client();
    lobby->Reset();
    client.Set_Lobby_Listener(lobby);
    ASSERT_EQ(client.Create(), Net_Result::Ok);
    ASSERT_EQ(client.Start_Enumeration("127.0.0.1"), Net_Result::Ok);
    // The connect below takes the first host found, so the list must not be empty.
    ASSERT_TRUE(Settle([&] { return !client.Hosts().empty(); }));
    // The connect waits on its own thread while the host is pumped here.
    std::atomic<bool> done{false};
    // A plain variable is enough: the thread writes it before it ends, and it is read only after
    // the join. The flag polled meanwhile has to be atomic.
    Net_Result result = Net_Result::Timed_Out;
    std::thread connecting([&] {
      result = client.Connect(client.Hosts().front().key, L"Ann");
      done = true;
    });
    Pump_Until([&] { server->Pump(); }, [&] { return done.load(); });
    // Joined before the result is asserted, because a failed assertion returns at once, and
    // destroying a thread that is still joinable ends the program.
    connecting.join();
    ASSERT_EQ(result, Net_Result::Ok);
    front_end_push_menu(*frontEnd, lobby);
  }

  // Pumps host and client in turn until the condition holds. The result is false if it never does,
  // so callers assert it. Either end may be gone, since tests remove the host, and Cancel deletes
  // the client.
  bool Settle(const std::function<bool()> &done) {
    return Pump_Until(
        [&] {
          if (server) {
            server->Pump();
          }
          if (CDirectPlay8Client *const client = DirectPlay_Client()) {
            client->Pump();
          }
        },
        done);
  }

  void Host_Sends(const platform::Net_Bytes &record) {
    server->Send_To_All(record.data(), static_cast<uint32_t>(record.size()));
  }

  // Clicks the middle of the widget: edges 0.2 and 0.4 give 0.3. The messages carry zeros for the
  // position, so the place is set on the renderer's cursor beforehand. The move comes before the
  // press, as with a real mouse.
  void Click(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    renderer.cursorX = (l + r) / 2;
    renderer.cursorY = (t + b) / 2;
    app->OnMessage(CPwApplication::WM_MOUSEMOVE, 0, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }

  int32_t Own_Id() const { return DirectPlay_Client()->Local_Player_Id(); }
  // Rows shift when players leave, so tests look a player up by id. -1 means not listed.
  int32_t Row_Of(const int32_t playerId) const {
    for (int32_t row = 0; row < lobby->GetPlayerCount(); ++row) {
      if (lobby->GetPlayerId(row) == playerId) {
        return row;
      }
    }
    return -1;
  }
  // The menu on top is the last on the stack, which must not be empty here.
  CPwWindow *Top() const { return frontEnd->Get_Menu_Stack().back(); }
  std::vector<std::wstring> Chat_Lines() const {
    std::vector<std::wstring> lines;
    for (const CLobbyMsgList::Message &message : lobby->Get_Chat_List()->Get_Messages()) {
      lines.push_back(message.prefix + message.text);
    }
    return lines;
  }

  platform::Registry store;
  // Declared after the store it refers to and before the application pointer, so it is ready when
  // SetUp passes it on.
  CQvRegistryObj settings{store};
  Fake_Renderer renderer;
  Recording_App *app = nullptr;
  Retail_front_end *frontEnd = nullptr;
  CPwWindow *browser = nullptr;
  CRetailMultiplayerClientLobby *lobby = nullptr;
  std::unique_ptr<CDirectPlay8Server> server;
  Server_Log serverLog;
};

TEST_F(Client_Lobby, Lists_The_Players_As_They_Come_And_Go_And_Reports_Each) {
  testing::internal::CaptureStdout();
  Join();
  // Kept in a variable and asserted only after the capture has ended; a failed assertion here
  // would return with the output still captured.
  const bool bothListed = Settle([&] { return lobby->GetPlayerCount() == 2; });
  const int32_t annRow = Row_Of(Own_Id());
  const int32_t halRow = Row_Of(0);
  // Copied now, because the calls below remove a row from the list the name comes from.
  const std::wstring annName = annRow >= 0 ? lobby->GetPlayerName(annRow) : L"";
  const std::wstring halName = halRow >= 0 ? lobby->GetPlayerName(halRow) : L"";
  // A player already listed is not listed twice; one gone is reported once.
  lobby->OnPlayerAdded(Own_Id(), L"Ann");
  lobby->OnPlayerRemoved(0);
  lobby->OnPlayerRemoved(0);
  const std::string report = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(bothListed);
  EXPECT_EQ(annName, L"Ann");
  // The host has id 0, and its name arrives with the "(s) " mark in front.
  EXPECT_EQ(halName, L"(s) Hal");
  EXPECT_EQ(lobby->GetPlayerCount(), 1);
  EXPECT_EQ(lobby->GetPlayerId(0), Own_Id());
  const std::string joined = "lobby player " + std::to_string(Own_Id()) + " \"Ann\"\n";
  EXPECT_NE(report.find("lobby player 0 \"(s) Hal\"\n"), std::string::npos);
  EXPECT_NE(report.find(joined), std::string::npos);
  // The first and the last match are the same place, so the line was printed once despite the
  // second OnPlayerAdded.
  EXPECT_EQ(report.find(joined), report.rfind(joined));
  EXPECT_NE(report.find("lobby left 0\n"), std::string::npos);
  EXPECT_EQ(report.find("lobby left 0\n"), report.rfind("lobby left 0\n"));
  // Without its list the table is empty.
  CRetailMultiplayerClientLobby *const unbuilt = new CRetailMultiplayerClientLobby(frontEnd);
  EXPECT_EQ(unbuilt->GetPlayerCount(), 0);
  EXPECT_EQ(unbuilt->GetPlayerId(0), -1);
  EXPECT_EQ(unbuilt->GetPlayerName(0), nullptr);
  EXPECT_EQ(unbuilt->GetPlayerColour(0), 0xFFFFFFFFu);
  // This lobby was not added to the front end, so its list does not exist; the getters answer with
  // 0, -1, null and white instead of reading it.
  unbuilt->Destroy();
}

TEST_F(Client_Lobby, Settings_Page_Is_Read_Only_And_Shows_What_The_Host_Sends) {
  for (CPwWidget *const widget : std::initializer_list<CPwWidget *>{
           lobby->Get_Max_Units_Box(), lobby->Get_Food_Box(), lobby->Get_Wood_Box(), lobby->Get_Gold_Box(),
           lobby->Get_Map_Name_Box(), lobby->Get_Max_Units_Label()}) {
    SCOPED_TRACE(widget->GetName());
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_EQ(widget->GetParent(), lobby->Get_Settings_Page());
  }
  EXPECT_FALSE(lobby->Get_OK_Button()->IsVisible());

  Join();
  // The numbers are food, wood, gold, victory condition and maximum units, in that order.
  Host_Sends(Network_App_Message::Encode_Game_Settings(Game_Settings_Message{650, 700, 250, 1, 1200}));
  Host_Sends(Network_App_Message::Encode_Selected_Map(Selected_Map_Message{"Maps\\Duel.tga", L"Duel"}));
  // The map is sent after the settings, so once its name shows, the settings have been handled
  // too.
  ASSERT_TRUE(Settle([&] { return lobby->Get_Map_Name_Box()->GetText() == L"Duel"; }));
  EXPECT_EQ(lobby->Get_Max_Units_Box()->GetText(), L"1200");
  EXPECT_EQ(lobby->Get_Food_Box()->GetText(), L"650");
  EXPECT_EQ(lobby->Get_Wood_Box()->GetText(), L"700");
  EXPECT_EQ(lobby->Get_Gold_Box()->GetText(), L"250");
  EXPECT_EQ(lobby->Get_Victory_Text()->text, L"Missing: NETWORK_VIC_DESTROY_ENEMY");
  // Condition 1 on the wire is the fight to destroy the enemy, so the manor flag is 0.
  EXPECT_EQ(Multiplayer_Game_Settings::Current().manorVictory, 0);
}

// The host keeps 1 for a manor game; its wire value is 0. Only the two
// conditions there are change anything.
TEST_F(Client_Lobby, Victory_Condition_Sets_The_Manor_Flag_As_The_Host_Keeps_It) {
  // Condition 0 turns the flag on and 1 turns it off. Condition 2 is tried with the flag both
  // ways, to show that it is left as it was and that no text appears.
  const struct {
    uint8_t victory;
    uint8_t flagBefore;
    uint8_t flagAfter;
    const wchar_t *shown;
  } cases[] = {{0, 0, 1, L"Missing: NETWORK_VIC_MANOR"},
               {1, 1, 0, L"Missing: NETWORK_VIC_DESTROY_ENEMY"},
               {2, 1, 1, L""},
               {2, 0, 0, L""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.victory);
    lobby->Get_Victory_Text()->text.clear();
    Multiplayer_Game_Settings::Current().manorVictory = c.flagBefore;
    lobby->OnSettingsReceived(200, 400, 400, 200, c.victory);
    EXPECT_EQ(Multiplayer_Game_Settings::Current().manorVictory, c.flagAfter);
    EXPECT_EQ(lobby->Get_Victory_Text()->text, c.shown);
  }
  // Before the window is built, settings change nothing.
  CRetailMultiplayerClientLobby *const unbuilt = new CRetailMultiplayerClientLobby(frontEnd);
  // The loop leaves the flag at 0, and condition 0 would turn it to 1 if it were handled, so the 0
  // below shows that the call had no effect.
  unbuilt->OnSettingsReceived(200, 400, 400, 200, 0);
  unbuilt->OnMapInfo("Maps\\Duel.tga", L"Duel");
  EXPECT_EQ(Multiplayer_Game_Settings::Current().manorVictory, 0);
  unbuilt->Destroy();
}

TEST_F(Client_Lobby, Start_Pops_The_Lobby_And_The_Browser_And_Posts_529_With_The_Lobby) {
  Join();
  Host_Sends(Network_App_Message::Encode_Start_Loading(
      Start_Loading_Message{"Quellvane Game Set\\Game.gam", "Save_Games\\Duel.lvl"}));
  ASSERT_TRUE(Settle([&] { return Top() != lobby; }));
  EXPECT_EQ(Top(), frontEnd->Get_Main_Menu());
  // The join is only queued at this point; OnIdle carries it out, with the lobby's address as the
  // message argument.
  EXPECT_TRUE(app->joined.empty());
  app->OnIdle();
  EXPECT_EQ(app->joined, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(lobby)});
  // The running game tells of a lost connection from here on, not the lobby.
  testing::internal::CaptureStderr();
  server.reset();
  // The client has to notice the loss while the errors are captured, or the missing box would
  // prove nothing.
  Settle([&] { return !DirectPlay_Client()->Is_Connected(); });
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("NETWORK_NETWORK_CLIENT"), std::string::npos);
}

TEST_F(Client_Lobby, A_Host_That_Ends_The_Session_Is_Told_Apart_From_A_Lost_Connection) {
  Join();
  testing::internal::CaptureStderr();
  server.reset();
  ASSERT_TRUE(Settle([&] { return Top() != lobby; }));
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                Box("NETWORK_NETWORK_CLIENT", "NETWORK_CONNECTION_WAS_TERMINATED_BY_THE_SERVER")),
            std::string::npos);
  // Only the lobby is popped, so the player is back at the browser.
  EXPECT_EQ(Top(), browser);
  EXPECT_FALSE(DirectPlay_Client()->Is_Connected());

  // Ended before the lobby was opened (the browser's join wait): the box,
  // and the browser stays.
  for (const Net_Result reason : {Net_Result::Connection_Lost, Net_Result::Protocol_Error}) {
    // The lobby is no longer on top, so the calls must not pop anything, or the browser would be
    // lost. Both reasons give the text for a lost connection, not the one for a host that ended
    // the session.
    testing::internal::CaptureStderr();
    lobby->OnConnectionEnded(reason);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  Box("NETWORK_NETWORK_CLIENT", "NETWORK_CONNECTION_TO_THE_SERVER_HAS_BEEN_LOST")),
              std::string::npos);
    EXPECT_EQ(Top(), browser);
  }
}

TEST_F(Client_Lobby, Own_Chat_Line_Shows_Only_When_The_Host_Relays_It) {
  Join();
  CRetailMultiplayerClientLobby::CMessageEditBox &box = *lobby->Get_Chat_Edit_Box();
  box.SetText(L"hello all");
  box.OnKeyDown(CRetailMultiplayerClientLobby::CMessageEditBox::VK_RETURN, 1);
  EXPECT_EQ(box.GetText(), L"");
  // Nothing has been pumped since the key press, so a line here could only have come from the
  // lobby itself.
  EXPECT_TRUE(Chat_Lines().empty());
  ASSERT_TRUE(Settle([&] { return !Chat_Lines().empty(); }));
  EXPECT_EQ(Chat_Lines(), std::vector<std::wstring>{L"Ann: hello all"});
  EXPECT_TRUE(serverLog.Has("chat Ann hello all -1"));
}

TEST_F(Client_Lobby, Ready_Needs_An_Own_Colour_But_Unready_Always_Reaches_The_Host) {
  Join();
  CPwRadioButton &ready = *lobby->Get_Ready_Button();
  const std::string readyLine = Line("ready", Own_Id(), 1);
  const std::string notReadyLine = Line("ready", Own_Id(), 0);

  testing::internal::CaptureStderr();
  // Sets the state a click on the button leaves behind, then calls the handler directly.
  ready.SetChecked(true);
  lobby->On_Ready_Clicked(&ready);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "[] Missing: NETWORK_YOU_MUST_SELECT_A_COLOUR_BEFORE_YOU_CAN_SELECT_READY"),
            std::string::npos);
  EXPECT_FALSE(ready.IsChecked());
  // The refusal left the button unchecked, so this call sends "not ready". Once that has reached
  // the host, an earlier "ready" would be in the log too, which makes its absence meaningful.
  lobby->On_Ready_Clicked(&ready);
  ASSERT_TRUE(Settle([&] { return serverLog.Has(notReadyLine); }));
  EXPECT_FALSE(serverLog.Has(readyLine));

  lobby->On_Colour_Chosen(lobby->Get_Colour_Selector()->Find_Item(3));
  EXPECT_EQ(DirectPlay_Client()->Local_Colour(), 3);
  // The choice is known locally at once, but the selector marks it as the player's own only after
  // the host has answered.
  ASSERT_TRUE(Settle([&] { return lobby->Get_Colour_Selector()->HasOwnColour(); }));
  EXPECT_EQ(lobby->GetPlayerColour(Row_Of(Own_Id())), Player_Name_ARGB(3));
  ready.SetChecked(true);
  lobby->On_Ready_Clicked(&ready);
  ASSERT_TRUE(Settle([&] { return serverLog.Has(readyLine); }));
  EXPECT_TRUE(ready.IsChecked());
}

// Colours come from the host: only the eight player colours are marked.
TEST_F(Client_Lobby, Colour_Reports_Outside_The_Eight_Colours_Are_Refused) {
  // Bea is the only player, so she is row 0. No session is needed, because the reports are handed
  // to the lobby directly.
  lobby->OnPlayerAdded(5, L"Bea");
  const uint32_t unmarked = lobby->GetPlayerColour(0);
  // The values sit on both sides of the range: 1 and 8 are accepted, 0 and 9 refused, and -2 and
  // 127 lie further out.
  const struct {
    int32_t colour;
    bool taken;
  } cases[] = {{-2, false}, {0, false}, {1, true}, {8, true}, {9, false}, {127, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.colour);
    // Reset before each report, so that a colour left by the report before it cannot pass for a
    // new one.
    lobby->Get_Players_List()->SetItemColour(0, 0, unmarked);
    lobby->OnColourReserved(5, c.colour);
    EXPECT_EQ(lobby->GetPlayerColour(0), c.taken ? Player_Name_ARGB(c.colour) : unmarked);
    const CColourSelector::CColourItem *const item = lobby->Get_Colour_Selector()->Find_Item(c.colour);
    EXPECT_EQ(item != nullptr && item->IsPressed(), c.taken);
    lobby->Get_Players_List()->SetItemColour(0, 0, unmarked);
    lobby->OnColourFreed(5, c.colour);
    // A freed report releases the selector's button but still paints the row in the reported
    // colour. For colour 8 the row goes from unmarked to Player_Name_ARGB(8), and the button is no
    // longer pressed.
    EXPECT_EQ(lobby->GetPlayerColour(0), c.taken ? Player_Name_ARGB(c.colour) : unmarked);
    EXPECT_FALSE(item != nullptr && item->IsPressed());
  }
}

TEST_F(Client_Lobby, Cancel_Leaves_The_Session_And_Under_The_Command_Line_Join_Ends_The_Program) {
  // The second pass joins again with the same lobby, so Cancel must leave it fit for another
  // session.
  for (const bool commandLineJoin : {false, true}) {
    SCOPED_TRACE(commandLineJoin);
    Join();
    Process_Command_Line().join = commandLineJoin;
    // Counted before the click, so that messages already waiting do not matter. The quit message
    // is only counted, since OnIdle is not called here.
    const size_t queued = app->Queued_Message_Count();
    Click(*lobby->Get_Cancel_Button());
    EXPECT_EQ(DirectPlay_Client(), nullptr);
    EXPECT_EQ(Top(), browser);
    EXPECT_EQ(app->Queued_Message_Count(), queued + (commandLineJoin ? 1 : 0));
    // Only the host is pumped, because the client is already deleted. The one player left is the
    // host itself, so it has learned that Ann is gone.
    ASSERT_TRUE(Pump_Until([&] { server->Pump(); }, [&] { return server->Player_Count() == 1; }));
  }
}

}  // namespace

}  // namespace client_lobby_test
