/*
 * Drives the host's multiplayer lobby against a real session on loopback, with joining machines
 * that speak the bare transport. The fixture builds a data area, an application and a front end; a
 * test then calls Host, usually Join, and works the lobby's controls directly. Records travel only
 * while something pumps, so a test waits with Settle, which turns the server and the players over
 * until a condition holds. Results are read from the lobby's controls, the menu stack, the
 * messages the application kept, captured output and the records a player received.
 */
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/DirectPlay_Test_Peers.h"
#include "tests/core/Temp_Directory.h"

#include "frontend/CColourSelector.h"
#include "frontend/CLobbyMsgList.h"
#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailMultiplayerMapSelection.h"
#include "frontend/CRetailMultiplayerServerLobby.h"
#include "frontend/Multiplayer_Game_Settings.h"
#include "frontend/Multiplayer_Map_Info.h"
#include "frontend/Player_Colour_ARGB.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"
#include "frontend/Retail_main_menu.h"

#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwRadioButtonGroup.h"
#include "PelmWindows/CPwSpinCtrl.h"
#include "PelmWindows/CPwWindow.h"
#include "clientserver/DirectPlay_Objects.h"
#include "core/Game_file_manager.h"
#include "platform/Net_Client.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace server_lobby_test {

using platform::Net_Bytes;
using platform::Net_Result;

namespace {

constexpr const char *MINIMAP = "Maps\\Lakes\\Lakes_minimap.pcx";

// The application that keeps the messages posted to it, on a clock the test
// sets.
class Recording_App : public CQvApp {
 public:
  explicit Recording_App(CQvRegistryObj &settings) : CQvApp(settings) {}
  // The third argument is dropped. The second is kept as a bare integer, so a test that expects a
  // pointer has to cast its own pointer to compare.
  void PostAppMessage(const int32_t code, const uintptr_t first, uintptr_t) override {
    posted.push_back({code, first});
  }
  // Time stands still unless a test moves now, which lets the settings rhythm be checked to the
  // millisecond without waiting.
  uint32_t GetTime() override { return now; }

  struct Posted {
    int32_t code;
    uintptr_t first;
  };
  std::vector<Posted> posted;
  uint32_t now = 100000;

 protected:
  // Being protected, this keeps the object off the stack and away from a plain delete; TearDown
  // ends it through Destroy.
  ~Recording_App() override = default;
};

// A joining machine on the bare transport: it keeps every record the host
// sends and writes its own.
class Wire_Player {
 public:
  // A true result does not yet mean the player has joined: id stays 0 until Poll sees
  // Connect_Complete. The 1 and 7 in the connect data are the same numbers Host sets as the
  // session's major and minor version.
  bool Connect(const uint16_t port, const std::wstring &name) {
    platform::Net_Connect_Request request;
    request.application = NETWORK_APPLICATION_GUID;
    request.connectData = Network_App_Message::Encode_Connect_Data(Connect_Data{{}, 1, 7});
    request.playerName = Wide_To_Utf16(name);
    return session.Connect("127.0.0.1", port, request) == Net_Result::Ok;
  }
  // Drains every waiting event in one call. Event types other than these three are passed over.
  void Poll() {
    platform::Net_Event event;
    while (session.Poll(event)) {
      if (event.type == platform::Net_Event_Type::Connect_Complete) {
        id = static_cast<int32_t>(event.playerId);
      } else if (event.type == platform::Net_Event_Type::Session_Ended) {
        ended = true;
      } else if (event.type == platform::Net_Event_Type::Received) {
        records.push_back(event.data);
      }
    }
  }
  // The result of the send is not looked at, so a record that fails to go out shows only as a
  // later Settle that does not come true.
  void Send(const Net_Bytes &record) { session.Send(record.data(), static_cast<uint32_t>(record.size())); }
  // The records of that id, in arrival order.
  std::vector<Net_Bytes> Records(const uint32_t messageId) const {
    // Filters copies out of the full list and leaves records untouched, so a test can ask again
    // and again inside a Settle condition.
    std::vector<Net_Bytes> found;
    for (const Net_Bytes &record : records) {
      if (Network_App_Message::Id(record.data(), static_cast<uint32_t>(record.size())) == messageId) {
        found.push_back(record);
      }
    }
    return found;
  }

  platform::Net_Client session;
  int32_t id = 0;
  bool ended = false;
  std::vector<Net_Bytes> records;
};

uint32_t Word(const Net_Bytes &bytes, const size_t at) {
  // Reads four bytes with the lowest first: 0x36 0x23 0x00 0x00 gives 0x2336, which is 9014. The
  // top byte is made unsigned before the shift because a byte of 0x80 or more shifted by 24 would
  // not fit a signed int. The caller must make sure that at + 3 lies inside the record.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The host's lobby on the front end, over a data area with one known
// two-player map, opened above two stand-ins for the multiplayer menu and
// the host configuration.
class Server_Lobby : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the application is initialised, so that SDL finds the offscreen driver
    // and needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The application and the file manager are shared by the whole process, so whatever an earlier
    // test left is removed before new ones are made.
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    Delete_Game_File_Manager();
    // The level names the scenario and the scenario names the minimap, whose path is later
    // expected in the selected map record. Both files are written before the file manager starts
    // on the directory.
    root.Write("data.pmp/Save_Games/2 Player Lakes.lvl",
               "NUM_HUMAN_PLAYERS 2 0 1\nGAME_SET \"Quellvane Game Set\"\nMAP \"Maps\\Lakes\\Lakes.scn\"\n");
    root.Write("data.pmp/Maps/Lakes/Lakes.scn", std::string("SCENARIO_MINIMAP \"") + MINIMAP + "\"\n");
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    // These settings outlive a test, so they are put back to their defaults; otherwise values kept
    // by one test's OK would show in the next.
    Multiplayer_Game_Settings::Current() = {};

    app = new Recording_App(settings);
    app->Init(&renderer);
    frontEnd = new Retail_front_end(nullptr, &settings);
    app->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    front_end_pop_menu(*frontEnd);
    // The loop variable is a reference to the pointer, so the assignment fills standIns itself.
    for (CPwWindow *&menu : standIns) {
      menu = new CPwWindow;
      menu->Show(false);
      frontEnd->AddChild(menu);
    }
    lobby = new CRetailMultiplayerServerLobby(frontEnd);
    lobby->Show(false);
    frontEnd->AddChild(lobby);
  }

  // The order matters. The players go first, while the server still exists, and the server goes
  // before the lobby because it holds the lobby as its listener. The call also runs after tests
  // that have already ended the session themselves.
  void TearDown() override {
    players.clear();
    Delete_DirectPlay_Server();
    lobby->Destroy();
    for (CPwWindow *menu : standIns) {
      menu->Destroy();
    }
    frontEnd->Destroy();
    app->Destroy();
    Delete_Game_File_Manager();
  }

  // Hosts for one other player, as the host configuration does, and opens
  // the lobby.
  void Host(const bool dedicated) {
    DirectPlay_Settings session;
    // Port 0 lets the system pick a free port, so runs do not collide; Join asks the server which
    // one it got.
    session.port = 0;
    session.bindAddress = "127.0.0.1";
    session.versionMajor = 1;
    session.versionMinor = 7;
    lobby->Reset();
    auto *const server = new CDirectPlay8Server(session);
    Set_DirectPlay_Server(server);
    // The listener is set before the session is created and hosted, so the lobby is in place for
    // whatever the session reports from its start, the host's own row included.
    server->Set_Lobby_Listener(lobby);
    ASSERT_EQ(Net_Result::Ok, server->Create());
    ASSERT_EQ(Net_Result::Ok, server->Host(L"Hal", L"Game", 3, dedicated));
    lobby->SetMinimumPlayers(2);
    lobby->RefreshMaps();
    for (CPwWindow *menu : standIns) {
      front_end_push_menu(*frontEnd, menu);
    }
    front_end_push_menu(*frontEnd, lobby);
  }

  // Waits for both ends: the host must show one more row than before and the player must have its
  // id. The returned reference survives later joins because the vector holds pointers, and growing
  // it moves only those.
  Wire_Player &Join(const std::wstring &name) {
    players.push_back(std::make_unique<Wire_Player>());
    Wire_Player &player = *players.back();
    const int32_t rows = Rows();
    EXPECT_TRUE(player.Connect(DirectPlay_Server()->Port(), name));
    EXPECT_TRUE(Settle([&] { return Rows() == rows + 1 && player.id != 0; }));
    return player;
  }

  // Needs a live server, since it pumps it without a check. The players are polled in the same
  // round, so a record sent by one side can be answered by the other while the condition is still
  // being waited for.
  bool Settle(const std::function<bool()> &done) {
    return Pump_Until(
        [&] {
          DirectPlay_Server()->Pump();
          for (const auto &player : players) {
            player->Poll();
          }
        },
        done);
  }

  // Long enough for a record sent on loopback to arrive.
  void Pump_Briefly() {
    // Serves checks that something does not happen: the condition is only the passing of 200
    // milliseconds, which gives an unwanted record time to show up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    Settle([&] { return std::chrono::steady_clock::now() > end; });
  }

  // Goes through the selection menu as a user would: it opens above the lobby, its single row is
  // chosen and OK returns to the lobby. A failed ASSERT leaves only this helper, and the calling
  // test goes on.
  void Choose_Map() {
    lobby->On_Select_Map(nullptr);
    CRetailMultiplayerMapSelection &selection = *lobby->Get_Map_Selection();
    ASSERT_EQ(frontEnd->Get_Menu_Stack().back(), &selection);
    ASSERT_EQ(selection.Get_Map_List()->GetRowCount(), 1);
    selection.Get_Map_List()->SetSelection(0);
    selection.On_OK_Clicked(nullptr);
    ASSERT_EQ(frontEnd->Get_Menu_Stack().back(), lobby);
  }

  void Choose_Colour(const int32_t colour) {
    lobby->On_Colour_Chosen(lobby->Get_Colour_Selector()->Find_Item(colour));
  }

  int32_t Rows() const { return lobby->Get_Players_List()->GetRowCount(); }
  // Finds the row through the player record attached to it, not through its position, and gives -1
  // when no row belongs to that player. The host's own id is 0.
  int32_t Row_Of(const int32_t playerId) const {
    Retail_list_box &list = *lobby->Get_Players_List();
    for (int32_t row = 0; row < list.GetRowCount(); ++row) {
      if (static_cast<DirectPlay_Player_Record *>(list.GetItemData(row))->playerId == playerId) {
        return row;
      }
    }
    return -1;
  }

  // The title and text of the box OK shows, as a headless run logs it;
  // empty when it shows none.
  std::string Press_OK() {
    // The capture spans this one call, so the text belongs to this press alone. OK is expected to
    // return 0 whether it refuses or starts the game.
    testing::internal::CaptureStderr();
    EXPECT_EQ(lobby->OK(), 0);
    return testing::internal::GetCapturedStderr();
  }

  Temp_Directory root;
  platform::Registry store;
  // Must stay below store: members are built in the order they are declared, and this one is built
  // from it.
  CQvRegistryObj settings{store};
  Fake_Renderer renderer;
  Recording_App *app = nullptr;
  Retail_front_end *frontEnd = nullptr;
  CPwWindow *standIns[2] = {};
  CRetailMultiplayerServerLobby *lobby = nullptr;
  std::vector<std::unique_ptr<Wire_Player>> players;
};

TEST_F(Server_Lobby, A_Start_Asks_For_A_Colour_Then_A_Map_Then_Ready_Players_And_Always_Keeps_The_Settings) {
  Host(false);
  EXPECT_TRUE(lobby->Get_Colour_Selector()->IsVisible());
  Wire_Player &ann = Join(L"Ann");
  lobby->Get_Food_Spin()->SetValue(1000);
  lobby->Get_Wood_Spin()->SetValue(950);
  lobby->Get_Gold_Spin()->SetValue(50);
  lobby->Get_Max_Units_Spin()->SetValue(300);
  lobby->Get_Victory_Group()->Select(CRetailMultiplayerServerLobby::VICTORY_DESTROY_ENEMY);

  // No colour and no map: the colour comes first.
  const std::string colourBox = Press_OK();
  EXPECT_NE(colourBox.find("NETWORK_YOU_MUST_SELECT_A_COLOUR_BEFORE_YOU_CAN_START"), std::string::npos) << colourBox;
  // A reference, so the later check of manorVictory sees what the third press kept without
  // fetching the settings again. The five values were kept although this press was refused.
  const Multiplayer_Game_Settings &kept = Multiplayer_Game_Settings::Current();
  EXPECT_EQ(kept.startingFood, 1000);
  EXPECT_EQ(kept.startingWood, 950);
  EXPECT_EQ(kept.startingGold, 50);
  EXPECT_EQ(kept.maximumUnits, 300);
  EXPECT_EQ(kept.manorVictory, 0);

  Choose_Colour(3);
  const std::string mapBox = Press_OK();
  EXPECT_NE(mapBox.find("NETWORK_SELECT_A_MAP"), std::string::npos) << mapBox;

  Choose_Map();
  lobby->Get_Victory_Group()->Select(CRetailMultiplayerServerLobby::VICTORY_MANOR);
  // Colour and map are now set, and only Ann's readiness is lacking. The refused press still keeps
  // the new victory choice, but it posts nothing and leaves the lobby on top.
  const std::string waitBox = Press_OK();
  EXPECT_NE(waitBox.find("NETWORK_STILL_WAITING_FOR_PLAYERS"), std::string::npos) << waitBox;
  EXPECT_EQ(kept.manorVictory, 1);
  EXPECT_TRUE(app->posted.empty());
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), lobby);

  ann.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED,
                                                    Player_Value_Message{ann.id, 1}));
  ASSERT_TRUE(Settle([&] { return DirectPlay_Server()->All_Ready(); }));
  EXPECT_EQ(Press_OK(), "");
  ASSERT_EQ(app->posted.size(), 1u);
  EXPECT_EQ(app->posted[0].code, Game_App::APP_HOST_NETWORK_GAME);
  // The message carries the address of the selected map itself, cast to an integer.
  EXPECT_EQ(app->posted[0].first, reinterpret_cast<uintptr_t>(lobby->Get_Map_Selection()->GetSelectedMap()));
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), static_cast<CPwWindow *>(frontEnd->Get_Main_Menu()));
}

TEST_F(Server_Lobby, A_Dedicated_Host_Sees_No_Colours_And_Starts_Without_One) {
  Host(true);
  EXPECT_FALSE(lobby->Get_Colour_Selector()->IsVisible());
  Wire_Player &ann = Join(L"Ann");
  ann.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED,
                                                    Player_Value_Message{ann.id, 1}));
  ASSERT_TRUE(Settle([&] { return DirectPlay_Server()->All_Ready(); }));
  Choose_Map();
  // No colour was chosen in this test, and the empty text shows that a dedicated host is not asked
  // for one.
  EXPECT_EQ(Press_OK(), "");
  ASSERT_EQ(app->posted.size(), 1u);
  EXPECT_EQ(app->posted[0].code, Game_App::APP_HOST_NETWORK_GAME);
}

TEST_F(Server_Lobby, The_Hosts_Own_Row_Is_Never_Kicked_Another_Players_Is) {
  Host(false);
  Wire_Player &ann = Join(L"Ann");
  Retail_list_box &list = *lobby->Get_Players_List();
  Retail_button &kick = *lobby->Get_Kick_Button();

  list.SetSelection(Row_Of(0));
  EXPECT_EQ(kick.GetMode(), 0);
  // Calls the handler directly although the button is in mode 0, so the lobby itself has to
  // refuse, not just the button.
  lobby->On_Kick(nullptr);
  Pump_Briefly();
  EXPECT_FALSE(ann.ended);
  EXPECT_EQ(Rows(), 2);

  list.SetSelection(Row_Of(ann.id));
  EXPECT_EQ(kick.GetMode(), 1);
  // The report is printed while the session is pumped, so the capture has to cover Settle as well
  // as the kick. The outcome is stored and checked after the capture has ended.
  testing::internal::CaptureStdout();
  lobby->On_Kick(nullptr);
  const bool gone = Settle([&] { return ann.ended && Rows() == 1; });
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(gone);
  EXPECT_NE(report.find("lobby left " + std::to_string(ann.id) + "\n"), std::string::npos) << report;
  EXPECT_EQ(kick.GetMode(), 0);
}

TEST_F(Server_Lobby, A_Colour_Someone_Holds_Is_Refused_And_Colours_Outside_The_Table_Mark_Nothing) {
  Host(false);
  Wire_Player &ann = Join(L"Ann");
  CColourSelector &colours = *lobby->Get_Colour_Selector();
  Retail_list_box &list = *lobby->Get_Players_List();
  ann.Send(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{ann.id, 2}));
  ASSERT_TRUE(Settle([&] { return colours.Find_Item(2)->IsPressed(); }));
  // Pressed but not own marks a colour held by somebody else; the host's own choice further down
  // gives both.
  EXPECT_FALSE(colours.Find_Item(2)->Is_Own());
  EXPECT_EQ(list.GetItemColour(Row_Of(ann.id), 0), Player_Name_ARGB(2));

  Choose_Colour(2);
  // A colour of -1 means the host holds none, so the refused choice left nothing behind.
  EXPECT_EQ(DirectPlay_Server()->Find_Player(0)->colour, -1);
  EXPECT_FALSE(colours.HasOwnColour());
  Choose_Colour(3);
  // Choosing the held colour a second time must keep it, not give it back.
  Choose_Colour(3);
  EXPECT_EQ(DirectPlay_Server()->Find_Player(0)->colour, 3);
  EXPECT_TRUE(colours.Find_Item(3)->Is_Own());
  EXPECT_EQ(list.GetItemColour(Row_Of(0), 0), Player_Name_ARGB(3));

  // As the session would report them: only the table's colours 1 to 8 count.
  const struct {
    int32_t colour;
    bool marked;
  } cases[] = {{0, false}, {1, true}, {8, true}, {9, false}};
  for (const auto &c : cases) {
    const int32_t row = Row_Of(ann.id);
    // A marker colour tells an untouched cell from a painted one. For 8 the cell takes the player
    // colour and then FIRST_CELL_COLOUR once freed; for 9 it still holds 0xFF123456 after both
    // calls.
    list.SetItemColour(row, 0, 0xFF123456);
    lobby->OnColourReserved(ann.id, c.colour);
    EXPECT_EQ(list.GetItemColour(row, 0), c.marked ? Player_Name_ARGB(c.colour) : 0xFF123456) << c.colour;
    lobby->OnColourFreed(ann.id, c.colour);
    EXPECT_EQ(list.GetItemColour(row, 0), c.marked ? CPwListBox::FIRST_CELL_COLOUR : 0xFF123456) << c.colour;
  }
}

TEST_F(Server_Lobby, A_Joiner_Gets_The_Chosen_Map_At_Once_And_The_Settings_On_The_Next_Frame) {
  Host(false);
  lobby->Send_Settings_When_Due();
  Wire_Player &ann = Join(L"Ann");
  // Before a map is chosen only the two-second rhythm sends the settings:
  // the first to arrive carries the food of the later sending.
  lobby->Get_Food_Spin()->SetValue(111);
  // The three sending calls fall at 100000, 102000 and 102001. The middle one, with food at 111,
  // must send nothing because the interval is only just reached; the last one is past it, so the
  // first record Ann gets holds 222.
  app->now += CRetailMultiplayerServerLobby::SETTINGS_BROADCAST_MILLISECONDS;
  lobby->Send_Settings_When_Due();
  lobby->Get_Food_Spin()->SetValue(222);
  app->now += 1;
  lobby->Send_Settings_When_Due();
  ASSERT_TRUE(Settle([&] { return !ann.Records(NETWORK_MSGID_GAME_SETTINGS).empty(); }));
  EXPECT_EQ(Word(ann.Records(NETWORK_MSGID_GAME_SETTINGS)[0], 4), 222u);

  Choose_Map();
  ASSERT_TRUE(Settle([&] { return ann.Records(NETWORK_MSGID_SELECTED_MAP).size() == 1; }));
  EXPECT_EQ(lobby->Get_Map_File_Label()->text, lobby->Get_Map_Selection()->GetSelectedMap()->displayName);

  lobby->Get_Food_Spin()->SetValue(650);
  lobby->Get_Victory_Group()->Select(CRetailMultiplayerServerLobby::VICTORY_DESTROY_ENEMY);
  Wire_Player &bob = Join(L"Bob");
  // Bob gets the map without any act of the host, while the settings wait for the next sending
  // call. The clock has not moved since 102001, so that call sends because of the pending resend
  // and not because of the rhythm.
  ASSERT_TRUE(Settle([&] { return bob.Records(NETWORK_MSGID_SELECTED_MAP).size() == 1; }));
  EXPECT_TRUE(bob.Records(NETWORK_MSGID_GAME_SETTINGS).empty());
  EXPECT_TRUE(lobby->Is_Settings_Resend_Pending());
  lobby->Send_Settings_When_Due();
  EXPECT_FALSE(lobby->Is_Settings_Resend_Pending());
  ASSERT_TRUE(Settle([&] { return bob.Records(NETWORK_MSGID_GAME_SETTINGS).size() == 1; }));

  // The records byte by byte.
  const Net_Bytes settings = bob.Records(NETWORK_MSGID_GAME_SETTINGS)[0];
  ASSERT_EQ(settings.size(), 24u);
  EXPECT_EQ(Word(settings, 0), 9014u);
  EXPECT_EQ(Word(settings, 4), 650u);
  EXPECT_EQ(Word(settings, 8), 400u);
  EXPECT_EQ(Word(settings, 12), 200u);
  // The byte is 1 for VICTORY_DESTROY_ENEMY, the opposite sense of manorVictory, which is 0 for
  // that choice. The three bytes after it are not checked; the next word starts at 20.
  EXPECT_EQ(settings[16], 1);
  EXPECT_EQ(Word(settings, 20), 200u);
  const Net_Bytes map = bob.Records(NETWORK_MSGID_SELECTED_MAP)[0];
  ASSERT_EQ(map.size(), 784u);
  EXPECT_EQ(Word(map, 0), 9015u);
  // Reads up to the first zero byte. The path has the 260 bytes from offset 4 up to 264, where the
  // display name begins.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&map[4])), MINIMAP);
  const std::wstring name = lobby->Get_Map_Selection()->GetSelectedMap()->displayName;
  ASSERT_FALSE(name.empty());
  // Runs one step past the last character to check the closing zero as well. Each unit takes two
  // bytes, low byte first, so character 3 is read from offsets 270 and 271.
  for (size_t i = 0; i <= name.size(); ++i) {
    const uint32_t unit = i < name.size() ? static_cast<uint32_t>(name[i]) : 0;
    EXPECT_EQ(map[264 + 2 * i] | map[265 + 2 * i] << 8, unit) << i;
  }
}

TEST_F(Server_Lobby, Enter_Sends_The_Hosts_Chat_Line_To_Everyone_And_Empties_The_Box) {
  Host(false);
  Wire_Player &ann = Join(L"Ann");
  Choose_Colour(4);
  CRetailMultiplayerServerLobby::CMessageEditBox &box = *lobby->Get_Chat_Edit_Box();
  box.SetText(L"hello all");
  testing::internal::CaptureStdout();
  box.OnKeyDown(CRetailMultiplayerServerLobby::CMessageEditBox::VK_RETURN, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "lobby chat \"Hal\" \"hello all\"\n");
  EXPECT_TRUE(box.GetText().empty());
  // The host's own line is in its list as soon as the key is handled, with no pumping, and it
  // bears the colour chosen above.
  ASSERT_EQ(lobby->Get_Chat_List()->Get_Messages().size(), 1u);
  EXPECT_EQ(lobby->Get_Chat_List()->Get_Messages()[0].colour, 4);
  ASSERT_TRUE(Settle([&] { return ann.Records(NETWORK_MSGID_LOBBY_MESSAGE).size() == 1; }));
  Lobby_Chat_Message sent;
  const Net_Bytes record = ann.Records(NETWORK_MSGID_LOBBY_MESSAGE)[0];
  ASSERT_TRUE(Network_App_Message::Decode_Lobby_Message(record.data(), static_cast<uint32_t>(record.size()), sent));
  EXPECT_EQ(sent.text, L"hello all");
  EXPECT_EQ(sent.senderValue, 4);

  // A player's line break cannot start a report line of its own: it is
  // shown escaped.
  testing::internal::CaptureStdout();
  // Calls the listener method directly, with -1 as the value of a sender without a colour. This
  // adds the second message to the list.
  lobby->OnLobbyMessage(L"Ann\n", L"hi\nlobby left 0", -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "lobby chat \"Ann\\x0A\" \"hi\\x0Alobby left 0\"\n");

  // Without a session the line only goes.
  Delete_DirectPlay_Server();
  box.SetText(L"anyone?");
  box.OnKeyDown(CRetailMultiplayerServerLobby::CMessageEditBox::VK_RETURN, 1);
  EXPECT_TRUE(box.GetText().empty());
  // Still the two messages from before: the line typed without a session was cleared from the box
  // but not added.
  EXPECT_EQ(lobby->Get_Chat_List()->Get_Messages().size(), 2u);
}

TEST_F(Server_Lobby, Reset_Empties_The_Session_And_Keeps_Units_Victory_And_Map) {
  Host(false);
  Join(L"Ann");
  Choose_Colour(5);
  Choose_Map();
  lobby->OnLobbyMessage(L"Ann", L"hi", -1);
  lobby->Get_Lock_Button()->SetChecked(true);
  lobby->Get_Chat_Edit_Box()->SetText(L"half a line");
  // These amounts differ from the 400, 400 and 200 expected after Reset, so a control that was
  // left alone would be noticed.
  lobby->Get_Food_Spin()->SetValue(50);
  lobby->Get_Wood_Spin()->SetValue(50);
  lobby->Get_Gold_Spin()->SetValue(50);
  lobby->Get_Max_Units_Spin()->SetValue(500);
  lobby->Get_Victory_Group()->Select(CRetailMultiplayerServerLobby::VICTORY_DESTROY_ENEMY);

  lobby->Reset();
  // The rows go although the session is still running and Ann is still connected; Reset clears
  // what the lobby shows.
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(lobby->Get_Chat_List()->Get_Messages().empty());
  EXPECT_FALSE(lobby->Get_Colour_Selector()->Find_Item(5)->IsPressed());
  EXPECT_FALSE(lobby->Get_Lock_Button()->IsChecked());
  EXPECT_TRUE(lobby->Get_Chat_Edit_Box()->GetText().empty());
  EXPECT_EQ(lobby->Get_Food_Spin()->GetValue(), 400);
  EXPECT_EQ(lobby->Get_Wood_Spin()->GetValue(), 400);
  EXPECT_EQ(lobby->Get_Gold_Spin()->GetValue(), 200);
  EXPECT_EQ(lobby->Get_Max_Units_Spin()->GetValue(), 500);
  EXPECT_TRUE(lobby->Get_Destroy_Enemy_Button()->IsChecked());
  EXPECT_NE(lobby->Get_Map_Selection()->GetSelectedMap(), nullptr);
}

TEST_F(Server_Lobby, Cancel_Ends_The_Session_For_Every_Player) {
  Host(false);
  Wire_Player &ann = Join(L"Ann");
  lobby->Back(nullptr);
  EXPECT_EQ(DirectPlay_Server(), nullptr);
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), standIns[1]);
  // Settle cannot be used here because it would pump a server that no longer exists, so only Ann's
  // side is polled until she learns of the end.
  EXPECT_TRUE(Pump_Until([&] { ann.Poll(); }, [&] { return ann.ended; }));
}

}  // namespace

}  // namespace server_lobby_test
