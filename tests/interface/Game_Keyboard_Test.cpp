/*
 * Drives the game window with key and character events and checks what it changes in the client
 * and what it sends to the server. The fixture joins a client, a local player with id 10 and a
 * Game window whose key state comes from Keys_Input. A test makes and selects units, presses keys,
 * then calls Sent, which flushes the client's queue into a local host and decodes the frames. No
 * server answers, so tests supply replies themselves. Sent also empties the queue, so each call
 * reports only what happened since the one before.
 */
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwMessageBox.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "interface/CGameCamera.h"
#include "interface/Game.h"
#include "interface/Game_App.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "players/Client_Object_Kinds.h"
#include "players/Client_Player.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game_keyboard_test {

namespace {

// The system's virtual-key codes. Letters and digits need no constant, because their codes equal
// the characters 'A' to 'Z' and '0' to '9'.
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F5 = 0x74;
// A message type that a test expects also needs its body length in the table inside Sent, or Sent
// reports it as unexpected.
constexpr uint8_t MESSAGE_KILL = 219;
constexpr uint8_t MESSAGE_ASK_FINDER = 222;
constexpr uint8_t MESSAGE_CHEAT = 189;
constexpr uint8_t MESSAGE_SET_ITEM = 92;

// The smallest set these tests need. \"Aldwen Older\" is there because it only begins with a
// spared hero's name, and the finder's name carries the letter of its hot key in quotes.
constexpr const char *KEYS_GAME_SET = R"(VERSION 3.1
DECLARE_ITEM "Food"
DECLARE_ITEM "Wood"
DECLARE_ITEM "Gold"
PLAYER "Human"
END_PLAYER
CHARACTER "Peasant"
END_CHARACTER
CHARACTER "Hero Pagan"
END_CHARACTER
CHARACTER "Aldwen"
END_CHARACTER
CHARACTER "Aldwen Older"
END_CHARACTER
BUILDING "Manor"
	BUILDING_TYPE CIVIC_CENTER
END_BUILDING
BUILDING "Farm"
	BUILDING_TYPE RURAL
END_BUILDING
OBJECT_FINDER_DEFINITION "Hot Key - 'B'"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
)";

// Keys as the system reports them, on a layout of the test's choosing.
class Keys_Input : public Game_Input_Source {
 public:
  // The cursor rests in the middle of the 1024 by 768 screen reported below, away from the edges.
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = 512;
    y = 384;
    return true;
  }
  // This is the system's view of the keys and is independent of the key-down events a test sends
  // to the window, so the two can be made to disagree.
  bool Is_Key_Down(const uint32_t key) const override { return down.count(key) != 0; }
  // Only keys listed in the layout move; the others keep the scan code of the base class.
  uint32_t Scan_Code(const uint32_t key) const override {
    const auto moved = layout.find(key);
    return moved != layout.end() ? moved->second : Game_Input_Source::Scan_Code(key);
  }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }

  std::set<uint32_t> down;
  // Virtual keys that sit at another place than on the US layout.
  std::map<uint32_t, uint32_t> layout;
};

class Local_Player_World : public Recording_Client_World {
 public:
  // Ignores the id asked for and hands out the player the fixture has stored, or null before it
  // has stored one.
  Client_Side_Object *Choose_Local_Player(int32_t) override { return localPlayer; }
  Client_Side_Object *localPlayer = nullptr;
};

// One decoded message: the network id it is addressed to, its type byte and the raw bytes after
// that.
struct Sent_Message {
  int32_t target;
  uint8_t type;
  std::vector<uint8_t> body;
  // Reads four bytes, lowest first: 10 27 00 00 in hex gives 0x2710, which is 10000. The shift is
  // done unsigned so that a high top byte does not run into the sign, and at() throws if the body
  // is too short.
  int32_t Word(const size_t at) const {
    int32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
      value |= static_cast<int32_t>(static_cast<uint32_t>(body.at(at + i)) << (8 * i));
    }
    return value;
  }
};

// A client whose local player 10 controls the characters a test makes, under
// a game window.
class Game_Keyboard_Test : public Game_Set_Test {
 protected:
  // The order matters: the game set has to be loaded before blueprints are looked up by name, and
  // the client and player have to exist before the window that works on them.
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Keys.gsf", KEYS_GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Keys.gsf"))) << Game_Set::Get_Load_Error();
    Install_Client_Object_Kinds();
    Time_Manager::Client_Clock().Reset();
    client = std::make_unique<Client>(world);
    player = std::make_unique<Client_Player>(10, Player_Blueprint::Registry.Find_By_Name("Human"));
    // Has to be set before the message below, since that message makes the client take its local
    // player from the world.
    world.localPlayer = player.get();
    Network_Packet choose(8);
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    choose.Write_Bytes(&type, 1);
    // The message is a single type byte without a body, wrapped again as a packet that can be read
    // from its start.
    Network_Packet received(choose.Stream().Aligned_Data(), 1);
    ASSERT_TRUE(client->Handle_Server_Message(received));
    ASSERT_EQ(client->Local_Player(), player.get());
    // Throws away what choosing the player queued, so that a test's first Sent holds only its own
    // messages.
    Sent();
    CPwApplication &app = Test_Application();
    // The renderer has to agree with the screen size that Keys_Input reports.
    Test_Renderer().width = 1024;
    Test_Renderer().height = 768;
    game = new Game(nullptr, &input);
    app.AddChild(game);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    game->Show(true);
    app.SetFocus(game);
  }
  // Takes things down against their dependencies: the window first, then the characters, which
  // refer to the player as their controller, then the player and last the client. The renderer
  // outlives the fixture, so its size is put back too.
  void TearDown() override {
    game->Destroy();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    characters.clear();
    player.reset();
    client.reset();
    Time_Manager::Client_Clock().Reset();
    Game_Set_Test::TearDown();
  }

  // Makes a selectable unit of the local player. The fixture owns it, and the returned reference
  // stays good when more are made, because the vector moves only the pointers.
  Client_Character &Make(const char *blueprint, const float x, const float z) {
    auto made = std::make_unique<Client_Character>(nextId++, Character_Blueprint::Registry.Find_By_Name(blueprint));
    made->set_position({x, 0.0f, z}, 0);
    made->Set_Controller(player.get());
    made->Set_Selectable(true);
    characters.push_back(std::move(made));
    return *characters.back();
  }
  // Starts from an empty selection, so the result does not depend on what was selected before. The
  // units are added in the order given, which is also the order tests expect in the messages.
  void Select(const std::vector<Client_Character *> &objects) {
    client->Select_Only(nullptr);
    for (Client_Character *const object : objects) {
      client->Toggle_Selected(object);
    }
  }
  // Tells only the window; the system's key state in input stays as it was.
  void Press(const uint32_t key) {
    game->OnKeyDown(key, 1);
    game->OnKeyUp(key);
  }
  // Sends characters without key events, so cheat words can be typed without setting off the hot
  // keys of their letters.
  void Type(const std::wstring &text) {
    for (const wchar_t c : text) {
      game->OnChar(c, 1);
    }
  }

  // Everything the client queued since the last call.
  std::vector<Sent_Message> Sent() {
    // Keeps a copy of each frame, since decoding starts only after the client has finished
    // sending.
    struct Host : Client_Host_Link {
      void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
      std::vector<std::vector<uint8_t>> frames;
    } host;
    struct Log : Frame_Message_Handler {
      void Read_Message(const int32_t target, Network_Packet &packet) override {
        Sent_Message message{target, 0, {}};
        packet.Read_Bytes(&message.type, 1);
        // The body's length by type: a frame's messages follow one another.
        const std::map<uint8_t, size_t> lengths = {
            {MESSAGE_FASTER, 0},     {MESSAGE_SLOWER, 0},   {MESSAGE_PAUSE_REQUEST, 0}, {MESSAGE_RESUME_REQUEST, 0},
            {MESSAGE_PLAYER_CHOSEN, 4}, {MESSAGE_KILL, 0}, {MESSAGE_ASK_FINDER, 4}, {MESSAGE_CHEAT, 5},       {MESSAGE_SET_ITEM, 6},
        };
        const auto length = lengths.find(message.type);
        // Without a known length the start of the next message cannot be found, so the test fails
        // here and nothing is recorded for this one.
        if (length == lengths.end()) {
          ADD_FAILURE() << "unexpected message " << int(message.type);
          return;
        }
        message.body.resize(length->second);
        if (!message.body.empty()) {
          packet.Read_Bytes(message.body.data(), static_cast<uint32_t>(message.body.size()));
        }
        messages.push_back(message);
      }
      std::vector<Sent_Message> messages;
    } log;
    client->Set_Host(&host);
    client->Send();
    // The host is a local of this function; left set, the client would keep a pointer to a dead
    // object.
    client->Set_Host(nullptr);
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    // The list is a member of a local, which the language does not move on return by itself.
    return std::move(log.messages);
  }
  // Drops the bodies for tests that care only about who was addressed and with what. It empties
  // the queue just as Sent does.
  std::vector<std::pair<int32_t, uint8_t>> Sent_Types() {
    std::vector<std::pair<int32_t, uint8_t>> types;
    for (const Sent_Message &message : Sent()) {
      types.emplace_back(message.target, message.type);
    }
    return types;
  }

  Local_Player_World world;
  std::unique_ptr<Client> client;
  std::unique_ptr<Client_Player> player;
  std::vector<std::unique_ptr<Client_Character>> characters;
  // Shared by characters and buildings so that ids never clash, and started well above the player
  // ids 10 to 12.
  int32_t nextId = 100;
  Keys_Input input;
  Game *game = nullptr;
};

TEST_F(Game_Keyboard_Test, Letters_Act_By_The_Keys_Place_And_Typing_Takes_The_Layouts_Character) {
  // A layout with A and Q swapped: the key at Q's place gives 'A'.
  input.layout = {{'A', 16}, {'Q', 30}};
  // Scan code 16 is Q's place on the US layout and 30 is A's, so each key acts as the letter that
  // belongs to its place.
  EXPECT_EQ(game->Letter_Of('A'), 'Q');
  EXPECT_EQ(game->Letter_Of('Q'), 'A');
  EXPECT_EQ(game->Letter_Of('F'), 'F');
  // The keys right of P turn buildings and are no letters.
  EXPECT_EQ(game->Letter_Of(0xDB), 0);
  EXPECT_EQ(game->Letter_Of('1'), 0);

  game->OnKeyDown('A', 1);
  EXPECT_TRUE(game->Key_Q_Held());
  // On this layout the key named Q sits at A's place, so letting it go must not end the hold on Q;
  // only the key that started the hold can.
  game->OnKeyUp('Q');
  EXPECT_TRUE(game->Key_Q_Held());
  game->OnKeyUp('A');
  EXPECT_FALSE(game->Key_Q_Held());
  // What the key types is the layout's: 'a' starts no cheat word.
  game->OnChar(L'a', 1);
  EXPECT_TRUE(game->Typed_Text().empty());
  game->OnChar(L'z', 1);
  EXPECT_EQ(game->Typed_Text(), L"z");
}

TEST_F(Game_Keyboard_Test, Held_Keys_Are_Set_By_Key_Down_And_Cleared_By_Key_Up_Only) {
  const struct {
    uint32_t key;
    bool (Game::*held)() const;
  } cases[] = {
      {VK_SHIFT, &Game::Shift_Held}, {VK_CONTROL, &Game::Ctrl_Held}, {VK_F1, &Game::F1_Held},
      {'F', &Game::Key_F_Held},      {'G', &Game::Key_G_Held},       {'Q', &Game::Key_Q_Held},
      {'R', &Game::Key_R_Held},
  };
  for (const auto &c : cases) {
    game->OnKeyDown(c.key, 1);
    // Another key going down in between must not end the hold.
    game->OnKeyDown('Z', 1);
    EXPECT_TRUE((game->*c.held)()) << c.key;
    game->OnKeyUp(c.key);
    EXPECT_FALSE((game->*c.held)()) << c.key;
  }
  // The list is shown from the start, and one press of F5 turns it off.
  EXPECT_TRUE(game->Score_List_Shown());
  Press(VK_F5);
  EXPECT_FALSE(game->Score_List_Shown());
}

TEST_F(Game_Keyboard_Test, A_Digit_Keeps_The_Selection_As_A_Group_When_The_System_Says_Ctrl_Is_Down) {
  Client_Character &first = Make("Peasant", 10.0f, 10.0f);
  Client_Character &second = Make("Peasant", 20.0f, 10.0f);
  Select({&first, &second});
  // Ctrl went down while another window had the focus: the window saw no
  // key-down, the system knows.
  input.down = {VK_CONTROL};
  // With Ctrl down the digit stores the selection under its number; without it, as further down,
  // the digit recalls a stored group.
  Press('1');
  ASSERT_NE(client->Find_Group(1), nullptr);
  EXPECT_EQ(client->Find_Group(1)->Members().size(), 2u);

  // The window's own Ctrl flag without the system's Ctrl selects instead.
  input.down.clear();
  Select({&first});
  // Sets the window's flag while the system reports no key down, the reverse of the case above.
  game->OnKeyDown(VK_CONTROL, 1);
  Press('2');
  EXPECT_EQ(client->Find_Group(2), nullptr);
  // Only one unit is selected at this point, so two members afterwards prove that group 1 was
  // recalled and not overwritten.
  Press('1');
  EXPECT_EQ(client->Current_Selection().Members().size(), 2u);
}

// Each kill is addressed to the unit itself and has no body. In a mixed selection the heroes are
// skipped and the others still go.
TEST_F(Game_Keyboard_Test, Delete_Kills_The_Own_Selected_Units_But_Never_The_Heroes) {
  Client_Character &peasant = Make("Peasant", 10.0f, 10.0f);
  Client_Character &hero = Make("Hero Pagan", 11.0f, 10.0f);
  Client_Character &aldwen = Make("Aldwen", 12.0f, 10.0f);
  Client_Character &older = Make("Aldwen Older", 13.0f, 10.0f);
  const struct {
    std::vector<Client_Character *> selected;
    std::vector<std::pair<int32_t, uint8_t>> sent;
  } cases[] = {
      {{&hero, &aldwen}, {}},
      {{&peasant, &hero}, {{peasant.Network_Id(), MESSAGE_KILL}}},
      // Only the exact names are spared.
      {{&older}, {{older.Network_Id(), MESSAGE_KILL}}},
  };
  for (const auto &c : cases) {
    Select(c.selected);
    Press(VK_DELETE);
    EXPECT_EQ(Sent_Types(), c.sent) << c.selected.size();
  }
}

// The application of a network game played, or not, for the manors.
class Manor_Victory_App : public Game_App {
 public:
  // Only Is_Manor_Victory_Chosen matters to the test; the other overrides do nothing or give a
  // fixed answer because the base class demands them.
  void PostAppMessage(int32_t, uintptr_t, uintptr_t) override {}
  bool RestartLevel(const std::wstring &) override { return false; }
  void FadeOutMusic() override {}
  bool IsGameRunning() const override { return true; }
  void SetGameRunning(bool) override {}
  CPwWindow *Create_In_Game_Menu() override { return nullptr; }
  bool Run_In_Game_Load_Window() override { return false; }
  void Run_Setup_Menu() override {}
  void On_Game_Begun() override {}
  bool Is_Manor_Victory_Chosen() const override { return manorVictory; }
  bool manorVictory = true;
};

// Deleting the player's last manor in a network game played for the manors
// asks first; No keeps it. Every other case deletes without a question.
TEST_F(Game_Keyboard_Test, Delete_Asks_Before_The_Last_Manor_Of_A_Network_Game_Played_For_The_Manors) {
  Manor_Victory_App app;
  Client_Character &peasant = Make("Peasant", 10.0f, 10.0f);
  Client_Player other(11, Player_Blueprint::Registry.Find_By_Name("Human"));
  // An owner under the player, as its cities and towns are.
  Client_Player settlement(12, Player_Blueprint::Registry.Find_By_Name("Human"));
  // Makes the settlement's owner the player, so a building of the settlement belongs to the player
  // only through one step in between.
  settlement.Set_Controller(player.get());
  std::vector<std::unique_ptr<Client_Building>> buildings;
  const auto build = [&](const char *name, Client_Side_Object *owner) -> Client_Building & {
    buildings.push_back(
        std::make_unique<Client_Building>(nextId++, Building_Blueprint::Registry.Find_By_Name(name)));
    buildings.back()->Set_Controller(owner);
    buildings.back()->Set_Selectable(true);
    return *buildings.back();
  };
  Client_Building &manor = build("Manor", player.get());
  Client_Building &farm = build("Farm", player.get());
  // Another player's manor stands throughout, yet the first question still has to come, so it must
  // not count as a manor of the local player.
  build("Manor", &other);
  // The presence of this client makes the game count as a network game; deleting it near the end
  // turns the same setup into a single-player one.
  Set_DirectPlay_Client(new CDirectPlay8Client(DirectPlay_Settings{}));
  CPwApplication &application = Test_Application();
  std::vector<std::wstring> asked;
  // Each question is answered once, with the button of the test's choice.
  bool answered = false;
  // Button 1 is Yes and button 2 is No.
  int32_t button = 2;
  // The question is open while the Delete press is still being handled, so the test cannot answer
  // it after Press returns. The answer is given from inside the frame drawing instead.
  Test_Renderer().onFrame = [&](uint32_t) {
    // The cast gives null for a modal window of another kind, which is then left alone.
    auto *const box = answered || application.GetModalList().empty()
                          ? nullptr
                          : dynamic_cast<CPwMessageBox *>(application.GetModalList().front());
    if (box == nullptr) {
      return;
    }
    answered = true;
    asked.push_back(box->GetText());
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    (button == 1 ? box->GetButton1() : box->GetButton2())->GetScreenRect(l, t, r, b);
    // The two mouse messages carry no position of their own, so the cursor is first put in the
    // middle of the chosen button.
    Test_Renderer().cursorX = (l + r) / 2;
    Test_Renderer().cursorY = (t + b) / 2;
    application.OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    application.OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  };
  application.SetInputHook([] {});
  const auto pressDelete = [&] {
    // Lets the hook answer one new question for this press.
    answered = false;
    Press(VK_DELETE);
  };
  const auto select = [&](const std::vector<Client_Side_Object *> &objects) {
    client->Select_Only(nullptr);
    for (Client_Side_Object *const object : objects) {
      client->Toggle_Selected(object);
    }
  };
  const std::pair<int32_t, uint8_t> killManor{manor.Network_Id(), MESSAGE_KILL};
  const std::pair<int32_t, uint8_t> killPeasant{peasant.Network_Id(), MESSAGE_KILL};
  const std::pair<int32_t, uint8_t> killFarm{farm.Network_Id(), MESSAGE_KILL};
  // The question: No deletes nothing of the selection, Yes all of it.
  select({&peasant, &manor});
  pressDelete();
  // Has to stop the test on failure, because the next line reads the first entry.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find(L"GAME_DELETE_MANOR"), std::wstring::npos);
  EXPECT_TRUE(Sent_Types().empty());
  button = 1;
  // The selection from above is still in place, since No changed nothing.
  pressDelete();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{killPeasant, killManor}));
  button = 2;
  // No manor selected, or the manor victory not chosen: no question.
  select({&farm});
  pressDelete();
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{killFarm}));
  // Sending a kill does not remove the manor here, as no server carries it out, so the same
  // selected manor serves all the cases that follow.
  select({&manor});
  app.manorVictory = false;
  pressDelete();
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{killManor}));
  app.manorVictory = true;
  // A second manor of the player's, standing in one of its settlements.
  build("Manor", &settlement);
  // With the settlement's manor the player has two, so losing one is not the end and no question
  // comes.
  pressDelete();
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{killManor}));
  // Brings the player back to a single manor, so that in the next case only the missing network
  // game can explain the silence.
  buildings.pop_back();
  // A single-player game asks nothing.
  Delete_DirectPlay_Client();
  pressDelete();
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{killManor}));
  // Still the two questions from the start: none of the four presses since then asked.
  EXPECT_EQ(asked.size(), 2u);
  // Both hooks are taken off before the locals they refer to go out of scope.
  application.SetInputHook(nullptr);
  Test_Renderer().onFrame = nullptr;
  // The buildings die at the end of this test, before TearDown, so the client must not keep them
  // selected.
  client->Select_Only(nullptr);
}

// A press only sends the finder's id to the server. The found objects come back later, and the
// test plays that answer by calling Jump_To_Next_Object itself.
TEST_F(Game_Keyboard_Test, The_Same_Hot_Key_Steps_Through_The_Found_Objects_Nearest_First) {
  game->Begin_Game();
  const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Registry.Find_By_Name("Hot Key - 'B'");
  ASSERT_NE(finder, nullptr);
  // The hot keys are there after Begin_Game; the set has one finder named for a key, so there is
  // one.
  ASSERT_EQ(game->Hot_Keys().size(), 1u);
  // The far unit is made first and also listed first in each answer, so the near one can lead only
  // through its distance.
  Client_Character &far = Make("Peasant", 90.0f, 90.0f);
  Client_Character &near = Make("Peasant", 10.0f, 10.0f);

  // Three presses over two objects: the nearest, the other, the nearest.
  for (Client_Character *const expected : {&near, &far, &near}) {
    Press('B');
    const std::vector<Sent_Message> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, player->Network_Id());
    EXPECT_EQ(sent[0].type, MESSAGE_ASK_FINDER);
    EXPECT_EQ(sent[0].Word(0), finder->Get_Id());
    EXPECT_TRUE(game->Jump_To_Next_Object({&far, &near}));
    ASSERT_EQ(client->Current_Selection().Members().size(), 1u);
    EXPECT_EQ(client->Current_Selection().Members()[0], expected);
  }
  // Another key starts again at the nearest; a letter with no finder asks
  // nothing.
  Press('B');
  EXPECT_TRUE(game->Jump_To_Next_Object({&far, &near}));
  Press('C');
  // The one message belongs to the B pressed before; C has no finder and added none.
  EXPECT_TRUE(Sent_Types().size() == 1u);
  Press('B');
  EXPECT_TRUE(game->Jump_To_Next_Object({&far, &near}));
  EXPECT_EQ(client->Current_Selection().Members()[0], &near);
  // An empty answer leaves the selection as it is.
  EXPECT_FALSE(game->Jump_To_Next_Object({}));
  EXPECT_EQ(client->Current_Selection().Members()[0], &near);
}

TEST_F(Game_Keyboard_Test, A_Cheat_Word_Counts_Only_When_It_Starts_After_A_Miss) {
  const struct {
    const wchar_t *typed;
    bool fires;
  } cases[] = {
      {L"zephquib", true},
      {L"xzephquib", true},
      // "ze" still matched when the second z came, so the word never began.
      {L"zezephquib", false},
      {L"zephqui", false},
      {L"ZEPHQUIB", false},
  };
  for (const auto &c : cases) {
    // A word that fired leaves its flag set, which would spoil the check of the next row.
    player->Set_Cheat_Flags(0);
    Type(c.typed);
    // A character that fits no word, so the half-typed \"zephqui\" is dropped and cannot run on
    // into the next row.
    Type(L"!");
    const std::vector<Sent_Message> sent = Sent();
    EXPECT_EQ(player->Cheat_Flags(), c.fires ? 4u : 0u) << c.typed;
    ASSERT_EQ(sent.size(), c.fires ? 1u : 0u) << c.typed;
    if (c.fires) {
      EXPECT_EQ(sent[0].target, player->Network_Id());
      EXPECT_EQ(sent[0].type, MESSAGE_CHEAT);
      // The body is the cheat's number, then one byte for its state. Cheat 2 is bit 2 of the
      // flags, 1 << 2, which is the 4 checked above.
      EXPECT_EQ(sent[0].Word(0), 2);
      EXPECT_EQ(sent[0].body.at(4), 1);
    }
  }
}

// The amounts are added to the stock, not put in its place: 25 food becomes 10025, while gold
// starts at 0 and ends at 10000.
TEST_F(Game_Keyboard_Test, The_Resource_Cheat_Adds_10000_Food_Wood_And_Gold) {
  const int16_t food = Item_Declaration_Registry::Find_Item_Index("Food");
  player->Set_Item_And_Send(food, 25.0f);
  // Discards the message that setting the 25 food has queued.
  Sent();
  Type(L"plonkwarbl");
  std::map<int32_t, float> set;
  for (const Sent_Message &message : Sent()) {
    // Passes over the message that reports the cheat itself.
    if (message.type == MESSAGE_SET_ITEM) {
      // The body is a two-byte item index, lowest byte first, followed by the four bytes of a
      // float. Hence the value is read at offset 2 and its bits are taken over unchanged.
      const int16_t item = static_cast<int16_t>(message.body.at(0) | (message.body.at(1) << 8));
      set[item] = std::bit_cast<float>(message.Word(2));
    }
  }
  EXPECT_EQ(set.size(), 3u);
  EXPECT_FLOAT_EQ(set[food], 10025.0f);
  EXPECT_FLOAT_EQ(set[Item_Declaration_Registry::Find_Item_Index("Gold")], 10000.0f);
  EXPECT_EQ(player->Cheat_Flags(), 1u);
}

// Target 0 is the server itself rather than an object in the game.
TEST_F(Game_Keyboard_Test, Speed_And_Pause_Keys_Ask_The_Server_Itself) {
  Press(VK_ADD);
  Press(VK_SUBTRACT);
  Press('P');
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{
                              {0, MESSAGE_FASTER}, {0, MESSAGE_SLOWER}, {0, MESSAGE_PAUSE_REQUEST}}));
  // The same key asks to resume once the client's clock is paused. The clock is stopped by hand
  // because no server answers the request.
  Time_Manager::Client_Clock().Pause();
  Press('P');
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{{0, MESSAGE_RESUME_REQUEST}}));
  // A script that disables the interface leaves the speed keys alone.
  client->Disable_Game_Interface(false);
  Press(VK_ADD);
  Press('P');
  // Only the speed key got through; P sent nothing while the interface was disabled.
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{{0, MESSAGE_FASTER}}));
}

// The local player out of the game (message 198) keeps its window in the
// interface-off mode; another player's replica leaves it alone. Off once:
// the selection goes, the whole map is shown through cheat 2, and a second
// switch sends nothing more.
TEST_F(Game_Keyboard_Test, Out_Of_The_Game_The_Interface_Goes_Off_Once_Emptying_The_Selection_And_Revealing_All) {
  // Hands the replica a one-byte message as if it had come from the server, and returns whether
  // the replica accepted it.
  const auto out_of_game = [](Client_Player &replica) {
    Network_Packet written(8);
    const uint8_t type = Client_Player::MESSAGE_OUT_OF_GAME;
    written.Write_Bytes(&type, 1);
    Network_Packet received(written.Stream().Aligned_Data(), 1);
    return replica.Handle_Server_Message(received);
  };
  Client_Player other(12, Player_Blueprint::Registry.Find_By_Name("Human"));
  // The other player goes first, because after the local player's message the interface is off and
  // this check could no longer tell the two apart.
  ASSERT_TRUE(out_of_game(other));
  EXPECT_FALSE(client->Is_Game_Interface_Disabled());
  ASSERT_TRUE(out_of_game(*player));
  EXPECT_TRUE(client->Is_Game_Interface_Hard_Disabled());

  Select({&Make("Peasant", 20.0f, 20.0f)});
  Sent();
  // The message only changed the client's state; the window's own switch is called here by the
  // test.
  game->Switch_Interface_Off();
  EXPECT_TRUE(game->Is_Interface_Off());
  EXPECT_TRUE(game->Is_Input_Locked());
  EXPECT_TRUE(client->Current_Selection().Members().empty());
  // Cheat 2 again appears as flag 4, and the message that follows is addressed to player 10.
  EXPECT_EQ(player->Cheat_Flags(), 4u);
  EXPECT_EQ(Sent_Types(), (std::vector<std::pair<int32_t, uint8_t>>{{10, MESSAGE_CHEAT}}));
  game->Switch_Interface_Off();
  EXPECT_TRUE(Sent_Types().empty());
}

TEST_F(Game_Keyboard_Test, Space_Flies_The_Camera_To_The_First_Selected_Unit) {
  // With nothing selected there is nowhere to fly, so the camera must stay out of target mode.
  Press(VK_SPACE);
  EXPECT_FALSE(game->Camera()->In_Target_Mode());
  Client_Character &peasant = Make("Peasant", 40.0f, 30.0f);
  Select({&peasant});
  Press(VK_SPACE);
  EXPECT_TRUE(game->Camera()->In_Target_Mode());
}

}  // namespace

}  // namespace game_keyboard_test
