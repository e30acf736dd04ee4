/*
 * Drives the diplomacy, report and tribute windows, and the objectives window, inside a real game
 * window with a fake renderer, fixed input and a small game set. Tests add players to a level,
 * change their state or send news, click buttons, and then read the windows' rows, the message
 * lines and the open window. What a window would tell the host is checked by catching the client's
 * frames and decoding them back into messages. No draw loop runs, so tests call the rebuild
 * methods themselves after changing a player. The first player added is the local one, and most
 * checks depend on that order.
 */
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "clientserver/Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "core/CStringTable.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Player_Blueprint.h"
#include "interface/CDiplomacyWnd.h"
#include "interface/CDiplomaticReportWnd.h"
#include "interface/CTributesWnd.h"
#include "interface/Game.h"
#include "interface/Mission_Objectives_Window.h"
#include "players/Client_Level.h"
#include "players/Client_Object_Kinds.h"
#include "players/Client_Player.h"
#include "players/Player_Window_News.h"
#include "players/Schematic_Overlay.h"
#include "sound/Sound_Manager.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

namespace panel_windows_test {

namespace {

// A five-step ladder (S0 the friendliest), two tribute items, and the
// player kinds the windows leave out.
constexpr const char *PANEL_GAME_SET = R"(VERSION 3.1
DECLARE_ITEM "Food"
DECLARE_ITEM "Wood"
DECLARE_ITEM "Gold"
PLAYER "Human Player"
END_PLAYER
PLAYER "Neutral Player"
END_PLAYER
PLAYER "Baresark Player"
END_PLAYER
DIPLOMATIC_LADDER
	STATUS "S0"
	STATUS "S1"
	STATUS "S2"
	STATUS "S3"
	STATUS "S4"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "S4"
TRIBUTES
	TRIBUTE_ITEM "Food"
	TRIBUTE_ITEM "Gold"
END_TRIBUTES
)";

// A player the test can mark as destroyed by the server.
class Test_Player : public Client_Player {
 public:
  // Client_Side_Object and Client_Manifestation are virtual bases, so the most derived class has
  // to construct them itself; the arguments Client_Player passes on to them are ignored here.
  Test_Player(const int32_t id, Manifestor_Blueprint *const blueprint)
      : Client_Side_Object(id), Client_Manifestation(id, blueprint), Client_Player(id, blueprint) {}
  // Sets the mark alone: the player stays allocated and stays in the level. The windows therefore
  // have to leave it out by looking at the mark.
  void Mark_Gone() { Mark_Destroyed(); }
};

// The type byte of the message a changed stock puts in the queue. Sent must recognise it, because
// its fields differ from those of the messages under test.
constexpr uint8_t ITEM_CHANGE = 92;

// One decoded message. The value holds the new status, the offered stance (-1 for a withdrawn
// offer) or the tribute's item index, depending on the type. The amount is filled for tributes and
// stays 0 otherwise.
struct Sent_Message {
  uint8_t type;
  int32_t player;
  int32_t value;
  float amount;
};

// Input that never changes: the cursor rests in the corner and no key is held, so nothing but the
// test's own calls moves the windows. The screen size agrees with the one SetUp gives the
// renderer.
class Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = 0;
    y = 0;
    return true;
  }
  bool Is_Key_Down(uint32_t) const override { return false; }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }
};

// Counts the trumpet calls the news plays; the handle is a token.
class Trumpet_Counter : public Sound_Manager {
 public:
  // Installs itself as the sound manager for its lifetime, so a test must create it before the
  // news it wants counted. The destructor leaves no manager installed and does not bring back an
  // earlier one.
  Trumpet_Counter() { Install(this); }
  ~Trumpet_Counter() override { Install(nullptr); }
  Trumpet_Counter(const Trumpet_Counter &) = delete;
  Trumpet_Counter &operator=(const Trumpet_Counter &) = delete;

  void Register_Source(int32_t, Sound_Source_Link &, int32_t) override {}
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &) override {}
  void Register_Interface_Source(Sound_Source_Link &link) override {
    // Counts a registration only if a sound has been selected on the link.
    if (link.selected != nullptr) {
      ++calls;
    }
  }
  void Stop_Source_Voice(Sound_Source_Link &) override {}
  void Detach_Link(Sound_Source_Link &) override {}
  void Play_Music_File(const std::string &, int32_t) override {}
  void Set_Music_Track(const std::string &, int32_t) override {}
  void Stop_Music() override {}
  void Fade_Out_Music() override {}
  bool Is_Music_Playing() override { return false; }
  void Update_Music() override {}
  Sound_Handle *Get_Sound_Handle(const std::string &fileName) override {
    // Any other file name gets no handle, so the counters also prove that the news asks for this
    // very sound.
    if (fileName != "Quellvane Game Set\\Sounds\\Acts of god\\trumpet_call_3.wav") {
      return nullptr;
    }
    ++handlesOut;
    // The address of the counter serves as a handle that is not null. It is no real Sound_Handle
    // and must not be read through; it may only be passed back.
    return reinterpret_cast<Sound_Handle *>(&handlesOut);
  }
  // Ignores which handle comes back, as there is just one token. A count of 0 at the end means
  // that as many were released as were given out.
  void Release_Sound_Handle(Sound_Handle &) override { --handlesOut; }

  int32_t calls = 0;
  int32_t handlesOut = 0;
};

// A hosting session exists while it lives: the game is a network game.
struct Network_Game {
  // The server is global state, so the destructor has to take it away again or later tests would
  // count as network games too. Tests declare an object of this type at the point where the
  // network game should begin.
  Network_Game() { Set_DirectPlay_Server(new CDirectPlay8Server(DirectPlay_Settings{})); }
  ~Network_Game() { Delete_DirectPlay_Server(); }
  Network_Game(const Network_Game &) = delete;
  Network_Game &operator=(const Network_Game &) = delete;
};

// The local player 10 in a level of the kinds given, under a game window
// whose panel windows the test drives.
class Panel_Windows_Test : public Game_Set_Test {
 protected:
  // The game set must be loaded before any player is added, because Add looks up the player kinds
  // by name in its registry.
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Panel.gsf", PANEL_GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Panel.gsf"))) << Game_Set::Get_Load_Error();
    Install_Client_Object_Kinds();
    client = std::make_unique<Client>(world);
    level = std::make_unique<Client_Level>(1, nullptr);
    // The id Add gives to its first player, which makes that one the local player.
    client->Set_Active_Player(10);
    // Set before the game window is created, and the same size that Input reports. TearDown puts
    // 800 by 600 back, since the renderer is shared between tests.
    Test_Renderer().width = 1024;
    Test_Renderer().height = 768;
    game = new Game(nullptr, &input);
    // The window hangs under the shared test application, so TearDown has to take it down with
    // Destroy; the raw pointer here is just for reaching it.
    Test_Application().AddChild(game);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    game->Show(true);
  }
  void TearDown() override {
    // The windows go first, as their rows point at players. The players follow, then the level
    // that lists them and the client.
    game->Destroy();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    players.clear();
    level.reset();
    client.reset();
    Game_Set_Test::TearDown();
  }

  // Players in level order from id 10 (the local one first).
  Test_Player &Add(const char *kind = "Human Player") {
    // Counts on from 10: the first call gives 10, the third 12. Tests therefore call Add once for
    // the local player before they add the others.
    const int32_t id = 10 + static_cast<int32_t>(players.size());
    // The kind must be one the panel game set declares. The players are held by pointer, so
    // references returned earlier stay good when the vector grows.
    players.push_back(std::make_unique<Test_Player>(id, Player_Blueprint::Registry.Find_By_Name(kind)));
    // The level gets a plain pointer; the players vector remains the owner.
    level->Add_Member(players.back().get());
    return *players.back();
  }
  // Needs at least one Add before it, as it reads the front of the vector.
  Client_Player &Local() { return *players.front(); }
  // The newest message line's text; empty without one.
  std::wstring Newest_Line() const {
    return game->Message_Lines().empty() ? std::wstring() : game->Message_Lines().front().text;
  }
  static std::wstring Text(const wchar_t *key) { return Global_String_Table().Lookup(key); }

  std::vector<Sent_Message> Sent() {
    struct Host : Client_Host_Link {
      // Copies the bytes, because the frames are decoded only after Send has returned.
      void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
      std::vector<std::vector<uint8_t>> frames;
    } host;
    struct Log : Frame_Message_Handler {
      void Read_Message(int32_t, Network_Packet &packet) override {
        Sent_Message message{};
        // A type byte comes first, then the other player's id. A tribute follows with a 16-bit
        // item and a float, the diplomacy messages with one 32-bit value.
        packet.Read_Bytes(&message.type, 1);
        // The stock the test sets travels too: an item and its value.
        if (message.type == ITEM_CHANGE) {
          int16_t item = 0;
          packet.Read_Bytes(&item, 2);
          packet.Read_Float();
          return;
        }
        message.player = packet.Read_Int32();
        if (message.type == CTributesWnd::MESSAGE_TRIBUTE) {
          int16_t item = 0;
          packet.Read_Bytes(&item, 2);
          message.value = item;
          message.amount = packet.Read_Float();
        } else {
          message.value = packet.Read_Int32();
        }
        // Fails if a message was shorter than the layout read here, which would otherwise show up
        // as odd values in the log.
        EXPECT_FALSE(packet.Has_Error());
        messages.push_back(message);
      }
      std::vector<Sent_Message> messages;
    } log;
    client->Set_Host(&host);
    client->Send();
    // The host is a local object, so the client must let go of it before this method returns.
    client->Set_Host(nullptr);
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    return log.messages;
  }

  Recording_Client_World world;
  std::unique_ptr<Client> client;
  std::unique_ptr<Client_Level> level;
  std::vector<std::unique_ptr<Test_Player>> players;
  Input input;
  Game *game = nullptr;
};

// --- The game window's open window.

TEST_F(Panel_Windows_Test, One_Panel_Window_Is_Open_At_A_Time_And_Its_Button_Stops_Flashing) {
  Add();
  CPwButton &button = *game->Tributes_Button();
  // Flashing is switched on by hand so that the later check can show that opening the window stops
  // it.
  button.SetFlashing(true);
  // Closing with nothing open must be harmless and leave no window open.
  game->Close_Current_Window();
  EXPECT_EQ(game->Open_Window(), nullptr);
  game->On_Diplomacy_Button(nullptr);
  EXPECT_EQ(game->Open_Window(), game->Diplomacy_Window());
  // The open window's own button keeps it open.
  game->On_Diplomacy_Button(nullptr);
  EXPECT_TRUE(game->Diplomacy_Window()->IsVisible());
  game->On_Tributes_Button(nullptr);
  EXPECT_EQ(game->Open_Window(), game->Tributes_Window());
  EXPECT_FALSE(game->Diplomacy_Window()->IsVisible());
  EXPECT_FALSE(button.IsFlashing());
  game->Close_Current_Window();
  EXPECT_EQ(game->Open_Window(), nullptr);
  EXPECT_FALSE(game->Tributes_Window()->IsVisible());
}

// The objectives button opens its window as the other three do, and keeps
// it open when pressed again; only the O key closes it.
TEST_F(Panel_Windows_Test, The_Objectives_Button_Keeps_Its_Window_Open_And_Only_The_O_Key_Closes_It) {
  Add();
  CPwButton &button = *game->Objectives_Button();
  button.Enable(true);
  button.SetFlashing(true);
  game->On_Objectives_Button(nullptr);
  ASSERT_NE(game->Objectives_Window(), nullptr);
  EXPECT_EQ(game->Open_Window(), game->Objectives_Window());
  EXPECT_FALSE(button.IsFlashing());
  // The window is already open here, so a button that toggled would have closed it after the first
  // press.
  for (int32_t press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    game->On_Objectives_Button(nullptr);
    EXPECT_EQ(game->Open_Window(), game->Objectives_Window());
    EXPECT_TRUE(game->Objectives_Window()->IsVisible());
  }
  // The key does toggle: the first press closes the open window and the second opens it again.
  game->OnKeyDown('O', 1);
  EXPECT_EQ(game->Open_Window(), nullptr);
  EXPECT_FALSE(game->Objectives_Window()->IsVisible());
  game->OnKeyDown('O', 1);
  EXPECT_EQ(game->Open_Window(), game->Objectives_Window());
  EXPECT_TRUE(game->Objectives_Window()->IsVisible());
  // Another window's button puts the objectives away, its own brings them
  // back.
  game->On_Diplomacy_Button(nullptr);
  EXPECT_EQ(game->Open_Window(), game->Diplomacy_Window());
  EXPECT_FALSE(game->Objectives_Window()->IsVisible());
  game->On_Objectives_Button(nullptr);
  EXPECT_EQ(game->Open_Window(), game->Objectives_Window());
  EXPECT_FALSE(game->Diplomacy_Window()->IsVisible());
}

// Enter puts the objectives away, as it reads on through the text windows;
// the windows the player works in stay.
TEST_F(Panel_Windows_Test, Enter_Puts_The_Objectives_Window_Away_And_Leaves_The_Others_Open) {
  Add();
  ASSERT_NE(game->Objectives_Window(), nullptr);
  game->Open_In_Game_Window(nullptr, game->Objectives_Window());
  ASSERT_TRUE(game->Objectives_Window()->IsVisible());
  game->OnKeyDown(VK_RETURN, 1);
  EXPECT_EQ(game->Open_Window(), nullptr);
  EXPECT_FALSE(game->Objectives_Window()->IsVisible());
  // Enter is pressed with the diplomacy window open this time, and must leave it alone.
  game->On_Diplomacy_Button(nullptr);
  game->OnKeyDown(VK_RETURN, 1);
  EXPECT_EQ(game->Open_Window(), game->Diplomacy_Window());
}

// The news only raises a flag on the game window. The test stops there and runs no update, so it
// checks the request and not the opening of the load window.
TEST_F(Panel_Windows_Test, A_Game_Set_Request_For_The_Load_Window_Waits_For_The_Next_Update) {
  Add();
  EXPECT_FALSE(game->Load_Window_Requested());
  Player_Window_News::Installed()->Load_Window_Requested();
  EXPECT_TRUE(game->Load_Window_Requested());
}

// --- Diplomacy.

using Diplomacy_Test = Panel_Windows_Test;

// Lists the button states from stance 0 upwards. The expected lists are written in the same order,
// so their index is the stance, although on screen stance 0 stands rightmost.
std::vector<int32_t> States(const CDiplomacyWnd::Row &row) {
  std::vector<int32_t> states;
  for (const auto &[stance, button] : row.buttons) {
    states.push_back(button->Get_State());
  }
  return states;
}

// A stance friendlier than the current one, meaning a lower number, can only be offered, while a
// less friendly one can be changed to directly. The player's own pending offer turns its button to
// CANCEL, and the other side's offer turns it to ACCEPT. With status 4 and an own offer of 1,
// button 1 reads CANCEL and the rest below 4 read OFFER.
TEST_F(Diplomacy_Test, Each_Row_Has_A_Button_Per_Step_Highest_Leftmost_In_Its_Starting_State) {
  Add();
  Client_Player &other = Add();
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  using D = CDiplomacyWnd;
  // An offer of -1 in a case means that there is none, and the step that sets it is skipped.
  const struct {
    int32_t status;
    int32_t own;
    int32_t theirs;
    std::vector<int32_t> states;
  } cases[] = {
      {2, -1, -1, {D::OFFER, D::OFFER, D::CURRENT, D::CHANGE, D::CHANGE}},
      {4, 1, -1, {D::OFFER, D::CANCEL, D::OFFER, D::OFFER, D::CURRENT}},
      {4, -1, 0, {D::ACCEPT, D::OFFER, D::OFFER, D::OFFER, D::CURRENT}},
      {0, -1, -1, {D::CURRENT, D::CHANGE, D::CHANGE, D::CHANGE, D::CHANGE}},
  };
  for (const auto &c : cases) {
    Local().Set_Diplomatic_Status(&other, c.status);
    // The two players live through all the cases, so offers from the case before must be erased
    // first.
    Local().Erase_Diplomatic_Offer(&other);
    other.Erase_Diplomatic_Offer(&Local());
    if (c.own >= 0) {
      Local().Set_Diplomatic_Offer(&other, c.own);
    }
    if (c.theirs >= 0) {
      other.Set_Diplomatic_Offer(&Local(), c.theirs);
    }
    // The rows are made from the players' state at this moment; a change made afterwards is not in
    // them.
    window.Rebuild();
    ASSERT_EQ(window.Rows().size(), 1u);
    EXPECT_EQ(States(window.Rows()[0]), c.states) << c.status;
  }
  const CDiplomacyWnd::Row_Buttons &buttons = window.Rows()[0].buttons;
  ASSERT_EQ(buttons.size(), 5u);
  EXPECT_GT(buttons.at(0)->GetScreenLeft(), buttons.at(4)->GetScreenLeft());
}

// The other side offers 1 while the status is 4, and the click asks for 0. Being friendlier than
// the offer, it takes the offer: 1 becomes current, and 0 stays as the player's own offer, which
// can be cancelled.
TEST_F(Diplomacy_Test, Offering_Friendlier_Than_Their_Offer_Accepts_It_And_Send_Tells_Both) {
  Add();
  Client_Player &other = Add();
  Local().Set_Diplomatic_Status(&other, 4);
  other.Set_Diplomatic_Offer(&Local(), 1);
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  game->Open_In_Game_Window(nullptr, &window);
  window.Rebuild();
  window.Rows()[0].buttons.at(0)->OnLButtonDown(0, 0, 1);
  using D = CDiplomacyWnd;
  EXPECT_EQ(States(window.Rows()[0]), (std::vector<int32_t>{D::CANCEL, D::CURRENT, D::CHANGE, D::CHANGE, D::CHANGE}));
  // Sends the outcome of the clicks and closes the window. The status goes out before the offer,
  // which is the order checked below.
  window.Apply(nullptr);
  const std::vector<Sent_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].type, CDiplomacyWnd::MESSAGE_SET_STATUS);
  EXPECT_EQ(sent[0].player, other.Network_Id());
  EXPECT_EQ(sent[0].value, 1);
  EXPECT_EQ(sent[1].type, CDiplomacyWnd::MESSAGE_OFFER);
  EXPECT_EQ(sent[1].value, 0);
  EXPECT_EQ(game->Open_Window(), nullptr);
  EXPECT_FALSE(window.IsVisible());
}

// Clicking the button of the player's own offer takes it back: CANCEL turns to OFFER, and applying
// sends an offer of -1. The first half shows that applying an untouched row sends nothing, even
// with an offer pending.
TEST_F(Diplomacy_Test, Withdrawing_The_Own_Offer_Sends_Minus_One_And_No_Change_Sends_Nothing) {
  Add();
  Client_Player &other = Add();
  Local().Set_Diplomatic_Status(&other, 3);
  Local().Set_Diplomatic_Offer(&other, 1);
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  window.Rebuild();
  window.Apply(nullptr);
  EXPECT_TRUE(Sent().empty());
  window.Rebuild();
  window.Rows()[0].buttons.at(1)->OnLButtonDown(0, 0, 1);
  EXPECT_EQ(window.Rows()[0].buttons.at(1)->Get_State(), CDiplomacyWnd::OFFER);
  window.Apply(nullptr);
  const std::vector<Sent_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, CDiplomacyWnd::MESSAGE_OFFER);
  EXPECT_EQ(sent[0].value, -1);
}

// Going from 1 to the less friendly 3 needs no consent, so 3 is current right after the click. The
// pending offer of 0 is dropped, every stance below 3 can be offered again, and applying sends
// status 3 followed by an offer of -1.
TEST_F(Diplomacy_Test, A_Change_Takes_Effect_At_Once_And_Lower_Choices_Become_Offers) {
  Add();
  Client_Player &other = Add();
  Local().Set_Diplomatic_Status(&other, 1);
  Local().Set_Diplomatic_Offer(&other, 0);
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  window.Rebuild();
  window.Rows()[0].buttons.at(3)->OnLButtonDown(0, 0, 1);
  using D = CDiplomacyWnd;
  EXPECT_EQ(States(window.Rows()[0]), (std::vector<int32_t>{D::OFFER, D::OFFER, D::OFFER, D::CURRENT, D::CHANGE}));
  window.Apply(nullptr);
  const std::vector<Sent_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].value, 3);
  EXPECT_EQ(sent[1].value, -1);
}

// The local player and the two special kinds get no row. Of the two players added later, the one
// marked as destroyed is left out although it is still in the level, so a single row remains.
TEST_F(Diplomacy_Test, Only_The_Other_Players_That_Are_In_The_Game_Get_Rows) {
  Add();
  Add("Neutral Player");
  Add("Baresark Player");
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  window.Rebuild();
  EXPECT_TRUE(window.Rows().empty());
  Test_Player &gone = Add();
  Client_Player &kept = Add();
  gone.Mark_Gone();
  window.Rebuild();
  ASSERT_EQ(window.Rows().size(), 1u);
  EXPECT_EQ(window.Rows()[0].player, &kept);
}

TEST_F(Diplomacy_Test, Reset_Restores_The_Rows_And_Stays_Open_Cancel_Restores_And_Closes) {
  Add();
  Client_Player &other = Add();
  Local().Set_Diplomatic_Status(&other, 2);
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  game->Open_In_Game_Window(nullptr, &window);
  window.Rebuild();
  window.Rows()[0].buttons.at(4)->OnLButtonDown(0, 0, 1);
  // Only marks the rows as out of date. They are remade on the next line but two, by hand, because
  // nothing draws here.
  window.Reset(nullptr);
  EXPECT_TRUE(window.Needs_Rebuild());
  EXPECT_TRUE(window.IsVisible());
  window.Rebuild();
  EXPECT_EQ(window.Rows()[0].buttons.at(2)->Get_State(), CDiplomacyWnd::CURRENT);
  // The click on stance 4 was never applied, so the queue must still be empty after closing.
  window.Cancel(nullptr);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_TRUE(Sent().empty());
}

// -1 has a name of its own, and every other number outside 0 to 4 is called out of range. Both
// ends of the five-step ladder are tried.
TEST_F(Diplomacy_Test, Stances_Outside_The_Ladder_Are_Named_So_And_Give_No_Status_To_Send) {
  EXPECT_EQ(CDiplomacyWnd::Stance_Name(-1), "<Invalid>");
  EXPECT_EQ(CDiplomacyWnd::Stance_Name(-2), "<Out Of Range>");
  EXPECT_EQ(CDiplomacyWnd::Stance_Name(0), "S0");
  EXPECT_EQ(CDiplomacyWnd::Stance_Name(4), "S4");
  EXPECT_EQ(CDiplomacyWnd::Stance_Name(5), "<Out Of Range>");
  Add();
  Client_Player &other = Add();
  // A status the ladder does not have. The window must get through a rebuild and an apply with it
  // and send nothing.
  Local().Set_Diplomatic_Status(&other, 7);
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  window.Rebuild();
  window.Apply(nullptr);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(Diplomacy_Test, A_Listed_Player_Going_Away_Clears_The_Rows_Of_The_Windows) {
  Add();
  Add();
  Add();
  CDiplomacyWnd &diplomacy = *game->Diplomacy_Window();
  CDiplomaticReportWnd &report = *game->Report_Window();
  CTributesWnd &tributes = *game->Tributes_Window();
  diplomacy.Rebuild();
  report.Rebuild_Players();
  tributes.Rebuild();
  // Destroys the last player while all three windows list it. Their rows point at players, so
  // every window drops all its rows at once and not just the one concerned. A rebuild then finds
  // the one other player that is left.
  players.pop_back();
  EXPECT_TRUE(diplomacy.Rows().empty());
  EXPECT_TRUE(report.Row_Players().empty());
  EXPECT_TRUE(tributes.Rows().empty());
  diplomacy.Rebuild();
  EXPECT_EQ(diplomacy.Rows().size(), 1u);
}

// The direction matters: a change made by the other side flashes the diplomacy button, a change by
// the local player concerns the row.
TEST_F(Diplomacy_Test, Status_News_Remakes_The_Local_Row_And_Flashes_The_Button_When_Told_By_The_Other) {
  Add();
  Client_Player &other = Add();
  CDiplomacyWnd &window = *game->Diplomacy_Window();
  window.Rebuild();
  Player_Window_News &news = *Player_Window_News::Installed();
  other.Set_Diplomatic_Status(&Local(), 1);
  news.Diplomatic_Status_Changed(other, Local(), 1);
  EXPECT_TRUE(game->Diplomacy_Button()->IsFlashing());
  Local().Set_Diplomatic_Status(&other, 3);
  // Kept to compare with afterwards. The news must neither ask for a rebuild of the whole window
  // nor replace the buttons on the spot, so right after it the same button object is still in the
  // row.
  CPwWidget *const before = window.Rows()[0].buttons.at(3);
  news.Diplomatic_Status_Changed(Local(), other, 3);
  EXPECT_FALSE(window.Needs_Rebuild());
  EXPECT_EQ(window.Rows()[0].buttons.at(3), before) << "remade at the next draw";
}

// The trumpet sounds in any game, but the message line is added only while a session is hosted.
// That is why the same news is sent once before the network game exists and once after.
TEST_F(Diplomacy_Test, News_From_The_Other_Side_Sounds_The_Trumpet_And_Names_The_Status_In_Network_Games_Only) {
  Add();
  Client_Player &other = Add();
  Player_Window_News &news = *Player_Window_News::Installed();
  Trumpet_Counter trumpet;
  const size_t linesBefore = game->Message_Lines().size();
  news.Diplomatic_Status_Changed(other, Local(), 1);
  EXPECT_EQ(trumpet.calls, 1);
  EXPECT_EQ(game->Message_Lines().size(), linesBefore);

  const Network_Game network;
  news.Diplomatic_Status_Changed(other, Local(), 2);
  EXPECT_EQ(trumpet.calls, 2);
  EXPECT_EQ(trumpet.handlesOut, 0);
  ASSERT_EQ(game->Message_Lines().size(), linesBefore + 1);
  // The text key ends in the ladder's name for the new status, so status 2 asks for the entry
  // ending in S2.
  EXPECT_EQ(Newest_Line(), Text(L"Diplomatic_Change_Received_S2"));
  EXPECT_EQ(game->Message_Lines().front().colour, Controller_Colour(other));

  // The local player's own change is news to nobody.
  news.Diplomatic_Status_Changed(Local(), other, 3);
  EXPECT_EQ(trumpet.calls, 2);
  EXPECT_EQ(game->Message_Lines().size(), linesBefore + 1);
}

TEST_F(Diplomacy_Test, An_Offer_To_The_Local_Player_And_Its_Withdrawal_Are_Announced) {
  Add();
  Client_Player &other = Add();
  Player_Window_News &news = *Player_Window_News::Installed();
  Trumpet_Counter trumpet;
  const Network_Game network;
  // The news names only the two players, so the offer itself is read from the player and has to be
  // set before the call. Once it is erased, the same call announces a cancelled offer.
  other.Set_Diplomatic_Offer(&Local(), 1);
  news.Diplomatic_Offer_Changed(other, Local());
  EXPECT_EQ(Newest_Line(), Text(L"Diplomatic_Offer_Received_S1"));
  EXPECT_TRUE(game->Diplomacy_Button()->IsFlashing());
  other.Erase_Diplomatic_Offer(&Local());
  news.Diplomatic_Offer_Changed(other, Local());
  EXPECT_EQ(Newest_Line(), Text(L"Diplomatic_Offer_Cancelled"));
  EXPECT_EQ(trumpet.calls, 2);

  const size_t lines = game->Message_Lines().size();
  // The local player's own offer to somebody else adds no line and no trumpet call.
  Local().Set_Diplomatic_Offer(&other, 2);
  news.Diplomatic_Offer_Changed(Local(), other);
  EXPECT_EQ(game->Message_Lines().size(), lines);
  EXPECT_EQ(trumpet.calls, 2);
}

// --- The diplomatic report.

using Report_Test = Panel_Windows_Test;

// With the players local, e1, e2 and e3 listed, the rows leave out the last and the columns leave
// out the first. Each pair then appears once, giving 3 + 2 + 1 = 6 cells. The Baresark player and
// the destroyed one take no place in either.
TEST_F(Report_Test, The_Table_Is_A_Triangle_Of_The_Local_Player_And_Every_Listed_Player_But_The_Last) {
  Client_Player &local = Add();
  Client_Player &e1 = Add();
  Add("Baresark Player");
  Client_Player &e2 = Add();
  Test_Player &gone = Add();
  gone.Mark_Gone();
  Client_Player &e3 = Add();
  e1.Set_Diplomatic_Status(&e3, 0);
  CDiplomaticReportWnd &report = *game->Report_Window();
  report.Rebuild_Players();
  // The cells pair up the players found by the call before, so this order has to be kept.
  report.Rebuild_Cells();
  EXPECT_EQ(report.Row_Players(), (std::vector<Client_Player *>{&local, &e1, &e2}));
  EXPECT_EQ(report.Column_Players(), (std::vector<Client_Player *>{&e1, &e2, &e3}));
  std::vector<std::pair<Client_Player *, Client_Player *>> cells;
  for (const CDiplomaticReportWnd::Cell &cell : report.Cells()) {
    cells.emplace_back(cell.from, cell.to);
  }
  EXPECT_EQ(cells, (std::vector<std::pair<Client_Player *, Client_Player *>>{
                       {&local, &e1}, {&local, &e2}, {&local, &e3}, {&e1, &e2}, {&e1, &e3}, {&e2, &e3}}));
  // No gap where the left-out players stand: the columns are 40 px apart.
  EXPECT_FLOAT_EQ(report.Cells()[1].image->GetScreenLeft() - report.Cells()[0].image->GetScreenLeft(), 40.0f);
  // Cell 4 is the pair e1 and e3, whose status was set to 0, the ladder's S0.
  EXPECT_EQ(*report.Cells()[4].image->GetTooltipText(), Global_String_Table().Lookup(L"S0"));
}

// The smallest table: two listed players leave one for the row and one for the column.
TEST_F(Report_Test, One_Other_Player_Gives_One_Row_One_Column_One_Cell) {
  Add();
  Add();
  CDiplomaticReportWnd &report = *game->Report_Window();
  report.Rebuild_Players();
  report.Rebuild_Cells();
  EXPECT_EQ(report.Row_Players().size(), 1u);
  EXPECT_EQ(report.Column_Players().size(), 1u);
  EXPECT_EQ(report.Cells().size(), 1u);
}

TEST_F(Report_Test, A_Change_Between_Two_Other_Players_Remakes_The_Cells_Alone) {
  Add();
  Client_Player &a = Add();
  Client_Player &b = Add();
  CDiplomaticReportWnd &report = *game->Report_Window();
  report.Rebuild_Players();
  report.Rebuild_Cells();
  const std::vector<Client_Player *> rows = report.Row_Players();
  // Neither player is the local one, so the list of players stands and only the cells are out of
  // date. The diplomacy button stays quiet because the change does not touch the local player.
  Player_Window_News::Installed()->Diplomatic_Status_Changed(a, b, 0);
  EXPECT_TRUE(report.Cells_Changed());
  EXPECT_FALSE(report.Players_Changed());
  EXPECT_FALSE(game->Diplomacy_Button()->IsFlashing());
}

// While the report button is disabled, the news passes without flash, trumpet or message line.
// Once enabled, the same pair brings all three, through this button and not through the diplomacy
// one.
TEST_F(Report_Test, A_Change_Between_Two_Other_Players_Alerts_Through_The_Report_Button_Only_While_It_Is_Enabled) {
  Add();
  Client_Player &a = Add();
  Client_Player &b = Add();
  Trumpet_Counter trumpet;
  const Network_Game network;
  CPwButton &button = *game->Global_Diplomacy_Button();
  const size_t lines = game->Message_Lines().size();
  button.Enable(false);
  Player_Window_News::Installed()->Diplomatic_Status_Changed(a, b, 0);
  EXPECT_FALSE(button.IsFlashing());
  EXPECT_EQ(trumpet.calls, 0);
  EXPECT_EQ(game->Message_Lines().size(), lines);

  button.Enable(true);
  // A status beyond the ladder, so the text key is made with the out of range name instead of a
  // step's name.
  Player_Window_News::Installed()->Diplomatic_Status_Changed(a, b, 7);
  EXPECT_TRUE(button.IsFlashing());
  EXPECT_FALSE(game->Diplomacy_Button()->IsFlashing());
  EXPECT_EQ(trumpet.calls, 1);
  EXPECT_EQ(Newest_Line(), Text(L"Diplomatic_Change_Global_<Out Of Range>"));
}

// --- Tributes.

class Tributes_Test : public Panel_Windows_Test {
 protected:
  // One local player and two others, which gives the tribute window two rows.
  void SetUp() override {
    Panel_Windows_Test::SetUp();
    Add();
    Add();
    Add();
    // Must follow the base SetUp, as the index comes from the items the game set declares. Gold is
    // the second tribute item, hence the index 1 that the tests use for its column.
    gold = static_cast<int16_t>(Item_Declaration_Registry::Find_Item_Index("Gold"));
  }
  // Also queues an item message, which Sent reads past.
  void Stock(const float value) { Local().Set_Item_And_Send(gold, value); }
  // Only valid after a rebuild has made the rows.
  CTributesWnd::CPwTributeButton &Cell(const size_t row) { return *window().Rows()[row].buttons.at(gold); }
  CTributesWnd &window() { return *game->Tributes_Window(); }
  int16_t gold = -1;
};

// A click goes to the next multiple of its step, not by the full step: from 37, adding 10 gives 40
// and adding 50 gives 50, while removing 10 gives 30. From a multiple such as 30 it moves a whole
// step, to 20. With only 3 unassigned, adding 10 stops at 3, and removing never goes below 0.
TEST_F(Tributes_Test, Clicks_Move_Amounts_To_The_Next_Step_Within_What_Is_Unassigned) {
  const struct {
    int32_t stock;
    int32_t amount;
    bool add;
    int32_t step;
    int32_t after;
  } cases[] = {
      {95, 0, true, 10, 10},  {95, 0, true, 50, 50},  {3, 0, true, 10, 3},    {100, 37, true, 10, 40},
      {100, 37, true, 50, 50}, {100, 37, false, 10, 30}, {100, 37, false, 50, 0}, {100, 30, false, 50, 0},
      {100, 30, false, 10, 20}, {100, 0, false, 10, 0},
  };
  for (const auto &c : cases) {
    // The window is the same for all the cases, so amounts from the one before have to go first.
    window().Clear_Amounts();
    // The case names what is left unassigned, so the player needs that plus the amount: 100 and 37
    // take a stock of 137.
    Stock(static_cast<float>(c.stock + c.amount));
    window().Rebuild();
    if (c.amount > 0) {
      // Put the amount on the cell as clicks would.
      while (Cell(0).Amount() < c.amount) {
        // Steps of 1 can reach any start, such as 37, which steps of 10 or 50 would jump over.
        window().Add(Cell(0), 1);
      }
    }
    ASSERT_EQ(window().Unassigned()[1], c.stock);
    if (c.add) {
      window().Add(Cell(0), c.step);
    } else {
      window().Remove(Cell(0), c.step);
    }
    EXPECT_EQ(Cell(0).Amount(), c.after) << c.stock << " " << c.amount << " " << c.step;
    EXPECT_EQ(window().Assigned()[1], c.after);
    // Assigned and unassigned must always add up to the stock, whichever way the click went.
    EXPECT_EQ(window().Unassigned()[1] + window().Assigned()[1], c.stock + c.amount);
    EXPECT_EQ(Cell(0).GetCaption(), std::to_wstring(c.after));
  }
}

// The cells hold 60 and 40, the whole stock of 100. When it falls to 60, each is scaled by 60 /
// 100, to 36 and 24, and the header shows 0 left to assign. A stock of -5 counts as 0 and empties
// both.
TEST_F(Tributes_Test, A_Stock_Falling_Below_What_Is_Assigned_Keeps_Each_Cells_Share) {
  Stock(100);
  window().Rebuild();
  for (int i = 0; i < 6; ++i) {
    window().Add(Cell(0), 10);
  }
  for (int i = 0; i < 4; ++i) {
    window().Add(Cell(1), 10);
  }
  Stock(60);
  window().Update_Available();
  EXPECT_EQ(Cell(0).Amount(), 36);
  EXPECT_EQ(Cell(1).Amount(), 24);
  EXPECT_EQ(window().Column_Header(1)->text, L"0");
  // A stock below nothing gives nothing to share out.
  Stock(-5);
  window().Update_Available();
  EXPECT_EQ(Cell(0).Amount() + Cell(1).Amount(), 0);
  EXPECT_EQ(window().Column_Header(1)->text, L"0");
}

TEST_F(Tributes_Test, Send_Sends_One_Tribute_Per_Cell_Holding_Something_And_Closes) {
  Stock(100);
  game->Open_In_Game_Window(nullptr, &window());
  window().Rebuild();
  window().Add(Cell(0), 10);
  // A second click on the same cell adds to it, so a single message with 20 is expected and not
  // two with 10. The other cells are empty and send nothing.
  window().Add(Cell(0), 10);
  window().Send(nullptr);
  const std::vector<Sent_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, CTributesWnd::MESSAGE_TRIBUTE);
  EXPECT_EQ(sent[0].player, window().Rows()[0].player->Network_Id());
  EXPECT_EQ(sent[0].value, gold);
  EXPECT_EQ(sent[0].amount, 20.0f);
  EXPECT_FALSE(window().IsVisible());
  // The rows outlast the closing, but their amounts are cleared, so the same tribute is not sent
  // again the next time.
  EXPECT_EQ(Cell(0).Amount(), 0);
  EXPECT_EQ(window().Assigned()[1], 0);
}

// An amount is shown whole while it fits its cell, then in thousands, then
// in millions; never as a form that reads nothing ("0k").
TEST(Tributes_Amount, Is_Shown_Whole_Else_In_Thousands_Else_In_Millions_As_Room_Allows) {
  // Ten pixels a character.
  const auto measure = [](const std::wstring &text) { return 10.0f * static_cast<float>(text.size()); };
  // Thousands and millions are cut off, not rounded: 999999 reads 999k. That takes 40 pixels where
  // 30 are given, but is shown because millions would read 0M. 12345678 needs 60 pixels as 12345k
  // and so becomes 12M. 2000M is wider than its cell too, as there is no shorter form after
  // millions, and 0 is shown even with no room at all.
  const struct {
    int32_t amount;
    float width;
    const wchar_t *shown;
  } cases[] = {
      {99999, 50.0f, L"99999"}, {100000, 50.0f, L"100k"}, {999, 30.0f, L"999"},    {1000, 30.0f, L"1k"},
      {999999, 30.0f, L"999k"}, {1000000, 30.0f, L"1M"},  {12345678, 40.0f, L"12M"}, {2000000000, 40.0f, L"2000M"},
      {0, 0.0f, L"0"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CTributesWnd::Shown_Amount(c.amount, c.width, measure), c.shown) << c.amount << " in " << c.width;
  }
}

}  // namespace

}  // namespace panel_windows_test
