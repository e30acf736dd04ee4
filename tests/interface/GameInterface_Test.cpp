/*
 * Runs the in-game panel against a real client and checks what it shows and what it sends. The
 * fixture loads a small game set, sets up a local player and puts a Game window with its panel
 * into the test application. Tests build units, select them through the client and rebuild the
 * panel by hand, because selecting alone does not go through the panel here. Clicks are delivered
 * straight to the buttons; the frames the client sends are captured by a recording host and
 * decoded into plain numbers for comparison.
 */
#include "interface/GameInterface.h"

#include "PelmWindows/CPwApplication.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "interface/CCharacterSpawnWnd.h"
#include "interface/CEconomicStatsWnd.h"
#include "interface/CFormationSelectionWnd.h"
#include "interface/Game.h"
#include "interface/Panel_Model_View.h"
#include "interface/Rotating_renderable.h"
#include "interface/cCommandButton.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "orders/Order_Parameters.h"
#include "players/Client_Formation.h"
#include "players/Client_Object_Kinds.h"
#include "players/Player_Messages.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace gameinterface_test {

namespace {

// The Windows virtual-key code of Shift. Putting it into Fake_Input::down makes the panel see the
// key as held.
constexpr uint32_t VK_SHIFT = 0x10;

// Condition "No" tests a constant 0 and so fails, which puts Warning, Waiting and Impossible each
// into the state it is named for. The Peasant offers eight commands, more than the panel has room
// for. The Barracks mixes research and spawn commands, so the panel has to sort them into columns.
// Archer and Knight differ in the amount of the military item, 2 against 1, and the orb test
// relies on that difference.
const char *const GAME_SET = R"(VERSION 3.1
DECLARE_ITEM "Hit Points Of Object Being Spawned"
DECLARE_ITEM "Hit Point Capacity Of Object Being Spawned"
DECLARE_ITEM "I'm A Military Unit"
CONDITION "Yes"
END_CONDITION
CONDITION "No"
	TEST CONSTANT 0
END_CONDITION
ORDER "Walk"
	CLASS_TYPE MOVE
END_ORDER
ORDER "Stand"
	CLASS_TYPE FACE_TOWARDS
END_ORDER
ORDER "Spawn Peasant"
	CLASS_TYPE SPAWN
END_ORDER
ORDER "Spawn Archer"
	CLASS_TYPE SPAWN
END_ORDER
ORDER "Spawn Knight"
	CLASS_TYPE SPAWN
END_ORDER
ORDER "Iron"
	CLASS_TYPE UPGRADE
END_ORDER
ORDER "Steel"
	CLASS_TYPE UPGRADE
END_ORDER
ORDER "March"
	CLASS_TYPE FACE_TOWARDS
END_ORDER
COMMAND "Move"
	BUTTON "move.tga"
	CURSOR "walk.tga"
	USE_ORDER "Walk"
END_COMMAND
COMMAND "Available"
	BUTTON "a.tga"
	BUTTON_HIGHLIGHTED "h.tga"
	BUTTON_DEPRESSED "d.tga"
	USE_ORDER "Stand"
END_COMMAND
COMMAND "Warning"
	BUTTON "a.tga"
	CONDITION_WARNING "No"
	USE_ORDER "Stand"
END_COMMAND
COMMAND "Waiting"
	BUTTON "a.tga"
	BUTTON_WAIT "w.tga"
	CONDITION_WAIT "No"
	USE_ORDER "Stand"
END_COMMAND
COMMAND "Impossible"
	BUTTON "a.tga"
	BUTTON_IMPOSSIBLE "i.tga"
	CONDITION_IMPOSSIBLE "No"
	USE_ORDER "Stand"
END_COMMAND
COMMAND "Guard"
	BUTTON "a.tga"
	CURSOR "guard.tga"
	USE_ORDER "Stand"
END_COMMAND
COMMAND "Sixth"
	BUTTON "a.tga"
END_COMMAND
COMMAND "Seventh"
	BUTTON "a.tga"
END_COMMAND
COMMAND "Spawn Peasant"
	BUTTON "a.tga"
	USE_ORDER "Spawn Peasant"
END_COMMAND
COMMAND "Spawn Archer"
	BUTTON "a.tga"
	USE_ORDER "Spawn Archer"
END_COMMAND
COMMAND "Spawn Knight"
	BUTTON "a.tga"
	USE_ORDER "Spawn Knight"
END_COMMAND
COMMAND "Research Iron"
	BUTTON "a.tga"
	USE_ORDER "Iron"
END_COMMAND
COMMAND "Research Steel"
	BUTTON "a.tga"
	USE_ORDER "Steel"
END_COMMAND
COMMAND "Disband"
	BUTTON "a.tga"
	FLAG ALWAYS_OFFERED_BY_FORMATION
END_COMMAND
COMMAND "Line"
	FORMATION_TYPE LINE
	USE_ORDER "March"
END_COMMAND
COMMAND "Wedge"
	FORMATION_TYPE WEDGE
	USE_ORDER "March"
END_COMMAND
COMMAND "Column"
	FORMATION_TYPE COLUMN
	USE_ORDER "March"
END_COMMAND
COMMAND "Orb"
	FORMATION_TYPE ORB
	USE_ORDER "March"
END_COMMAND
CHARACTER "Peasant"
	OFFERS_COMMAND "Guard"
	OFFERS_COMMAND "Available"
	OFFERS_COMMAND "Warning"
	OFFERS_COMMAND "Waiting"
	OFFERS_COMMAND "Impossible"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Sixth"
	OFFERS_COMMAND "Seventh"
END_CHARACTER
CHARACTER "Archer"
	OFFERS_COMMAND "Available"
	STARTS_WITH_ITEM "I'm A Military Unit" 2
END_CHARACTER
CHARACTER "Knight"
	STARTS_WITH_ITEM "I'm A Military Unit" 1
END_CHARACTER
BUILDING "Barracks"
	OFFERS_COMMAND "Research Iron"
	OFFERS_COMMAND "Spawn Peasant"
	OFFERS_COMMAND "Spawn Archer"
	OFFERS_COMMAND "Research Steel"
	OFFERS_COMMAND "Spawn Knight"
END_BUILDING
BUILDING "Farm"
	OFFERS_COMMAND "Spawn Peasant"
END_BUILDING
FORMATION "Line"
	OFFERS_COMMAND "Sixth"
	OFFERS_COMMAND "Available"
	OFFERS_COMMAND "Disband"
END_FORMATION
FORMATION "Wedge"
END_FORMATION
FORMATION "Column"
END_FORMATION
FORMATION "Orb"
END_FORMATION
)";

// The local player: its commands go to the server as messages to it.
constexpr int32_t PLAYER_ID = 10;

// Returns the test's player for whatever id is asked, so the player pointer has to be set before
// the client handles the choice of player.
class Player_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return player; }
  Client_Side_Object *player = nullptr;
};

// Stands in for the connection to the server: what the client sends ends up here, one entry for
// each frame.
class Recording_Host : public Client_Host_Link {
 public:
  // The bytes are copied, because the frame pointer belongs to the caller.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

// One message of a frame: its target, type and fields in order, each
// field as a number whatever its width (the order target record of a
// command as its order's id).
struct Sent_Message {
  int32_t target;
  uint8_t type;
  // For an issued command the places are: 0 the modifier, 1 and 2 flags, 3 the repeat, 4 the panel
  // byte, 5 the order id, 6 the command id, 7 the number of objects, and from 8 on their ids.
  // Tests pick fields by these places.
  std::vector<int32_t> fields;
};

// Frames carry no message lengths: the messages the panel sends are read
// as they are laid out, the player's other types skipped whole.
class Message_Log : public Frame_Message_Handler {
 public:
  // The type byte comes first and decides how the rest is read. The reads must follow the wire
  // order exactly, since a field too many or too few would shift everything after it in the frame.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Sent_Message message{target, 0, {}};
    packet.Read_Bytes(&message.type, 1);
    const auto word = [&] { message.fields.push_back(packet.Read_Int32()); };
    const auto byte = [&] {
      uint8_t value = 0;
      packet.Read_Bytes(&value, 1);
      message.fields.push_back(value);
    };
    // Stores the length before the ids, so {5, 7} becomes 2, 5, 7 and the last field of a message
    // is its last object. A failed ASSERT leaves only this lambda.
    const auto ids = [&] {
      std::vector<int32_t> list;
      ASSERT_TRUE(Player_Messages::Read_Id_List(packet, list));
      message.fields.push_back(static_cast<int32_t>(list.size()));
      message.fields.insert(message.fields.end(), list.begin(), list.end());
    };
    switch (message.type) {
      case Player_Messages::CANCEL_ORDERS_OF_KIND:
        word();
        ids();
        break;
      case Player_Messages::CANCEL_SPAWN_ORDERS:
        word();
        word();
        ids();
        break;
      // The order target is read by its own class, since its size is not known here; only the id
      // of its order is kept, to keep fields a list of numbers.
      case Player_Messages::ISSUE_COMMAND: {
        word();
        byte();
        byte();
        word();
        byte();
        Order_Parameters target;
        target.Read_Packet(packet, false);
        // -1 marks a target without an order, so that the later fields keep their places.
        message.fields.push_back(target.orderBlueprint != nullptr ? target.orderBlueprint->Get_Id() : -1);
        word();
        ids();
        break;
      }
      // A message of another type has to be consumed to its last byte, or the next one would be
      // read from the wrong place. A type that Skip does not know yields no value and fails the
      // test. Skipped messages are not logged, so they do not count in the tests' totals.
      default:
        EXPECT_TRUE(Player_Messages::Skip(message.type, packet).value_or(false)) << int{message.type};
        return;
    }
    // Catches a layout above that no longer matches what the client writes.
    EXPECT_FALSE(packet.Has_Error());
    messages.push_back(message);
  }
  std::vector<Sent_Message> messages;
};

// Replaces mouse and keyboard: the cursor stays at 0, 0, and a key is held exactly when a test has
// put its code into down.
class Fake_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = 0;
    y = 0;
    return true;
  }
  bool Is_Key_Down(const uint32_t key) const override { return down.count(key) != 0; }
  void Centre_Cursor() override {}
  // The screen size agrees with the 1024 by 768 that SetUp gives the renderer. The relative
  // positions in the tests are whole pixels at that size, for example 0.0107421875 * 1024 = 11.
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }
  // Nothing takes a key out again, so a Shift put in by a test stays held until that test ends.
  std::set<uint32_t> down;
};

// Holds one client with its local player, the window under test and the units a test makes. Google
// Test builds a new fixture for each test, so ids, held keys and captured frames start afresh.
class GameInterface_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // Both files have to be written before they are needed: the game set by the load that follows,
    // the picture by the spawn window of the panel.
    Write_Game_Set_File("Panel.gsf", GAME_SET);
    Write_Spawn_Panel_Picture();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Panel.gsf"))) << Game_Set::Get_Load_Error();
    // As the program does before a client takes part: the selection then
    // knows buildings, characters and formations apart.
    Install_Client_Object_Kinds();
    client = std::make_unique<Client>(world);
    client->Set_Host(&host);
    player = std::make_unique<Client_Side_Object>(PLAYER_ID);
    // The world must know the player before the message below is handled, because the client asks
    // the world for it.
    world.player = player.get();
    Network_Packet choose(8);
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    choose.Write_Bytes(&type, 1);
    ASSERT_TRUE(client->Handle_Server_Message(choose));
    // The client's own answer to the choice is no concern of the panel.
    client->Send();
    host.frames.clear();
    // The renderer is shared with other tests; TearDown puts 800 by 600 back.
    Test_Renderer().width = 1024;
    Test_Renderer().height = 768;
    // Handed to the application as a child and ended by Destroy in TearDown, so no smart pointer
    // holds it.
    game = new Game(nullptr, &input);
    Test_Application().AddChild(game);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    game->Show(true);
    panel = game->Command_Panel();
    ASSERT_NE(panel, nullptr);
    // The panel's windows and buttons are made here, after the game window has its size and is
    // shown.
    panel->Create();
  }
  // The order matters. The window goes first, while the units it may show still exist; the units
  // go before the player that was set as their controller; the client goes after both.
  void TearDown() override {
    game->Destroy();
    objects.clear();
    player.reset();
    client.reset();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    Game_Set_Test::TearDown();
  }

  // Four pixels in a row: the left two opaque, the right two clear.
  void Write_Spawn_Panel_Picture() const {
    // A TGA header of 18 bytes: type 2 is uncompressed true colour, then width 4, height 1 and 32
    // bits a pixel. The descriptor 0x28 means eight alpha bits and rows stored from the top.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 4;
    bytes[14] = 1;
    bytes[16] = 32;
    bytes[17] = 0x28;
    // Alpha runs FF, 80, 00, 00. The half-transparent second pixel counts as opaque, and the third
    // is white but clear, so the colour must not decide.
    for (const uint32_t argb : {0xFF102030u, 0x80102030u, 0x00FFFFFFu, 0x00000000u}) {
      // TGA stores the lowest byte first, that is blue, green, red, alpha: 0xFF102030 is written
      // as 30 20 10 FF.
      for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((argb >> shift) & 0xFF));
      }
    }
    root.Write("data.pmp/Interface/InGame/Top Panel/Panel with Spawn and Upgrade Tabs.tga", bytes);
  }

  // Gives the object the next free id and its controller, and keeps it in objects until TearDown.
  // The returned reference stays valid when the vector grows, because the vector moves only the
  // pointers and not the objects.
  template <typename Replica, typename Blueprint>
  Replica &Make(Blueprint *blueprint, Client_Side_Object *controller) {
    EXPECT_NE(blueprint, nullptr);
    auto replica = std::make_unique<Replica>(nextId++, blueprint);
    replica->Set_Controller(controller);
    Replica &made = *replica;
    objects.push_back(std::move(replica));
    return made;
  }
  // Without a controller the character belongs to the local player; tests pass another player to
  // get a foreign unit.
  Client_Character &Character(const char *name, Client_Side_Object *controller = nullptr) {
    return Make<Client_Character>(Character_Blueprint::Registry.Find_By_Name(name),
                                  controller != nullptr ? controller : player.get());
  }
  Client_Building &Building(const char *name) {
    return Make<Client_Building>(Building_Blueprint::Registry.Find_By_Name(name), player.get());
  }
  // The blueprint is "Line" for every formation made here, whatever its type, so the offered
  // commands are the same and only the type varies. The leader is the first and only member.
  Client_Formation &Formation(const int32_t type, Client_Character &leader) {
    Client_Formation &formation = Make<Client_Formation>(Formation_Blueprint::Registry.Find_By_Name("Line"), player.get());
    formation.Set_Type(type);
    formation.Add_Member(&leader);
    return formation;
  }
  // Starts from an empty selection and adds the objects one by one in the given order. The panel
  // is not told, so a test has to call RebuildCommands before it looks at the buttons.
  void Select(const std::vector<Client_Side_Object *> &selection) {
    client->Select_Only(nullptr);
    for (Client_Side_Object *const object : selection) {
      client->Toggle_Selected(object);
    }
  }
  // Names are in the order of the buttons on the panel, so comparing the list checks the order
  // too.
  std::vector<std::string> Button_Commands() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < panel->GetCommandButtonCount(); ++i) {
      names.push_back(panel->GetCommandButton(i)->GetCommand()->Get_Name());
    }
    return names;
  }
  // What the client sent since the last call, of the given types.
  std::vector<Sent_Message> Sent() {
    // Commands wait in the client until it sends, so the sending is forced before the frames are
    // read. Clearing the frames afterwards keeps a message from being reported by two calls.
    client->Send();
    Message_Log log;
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    host.frames.clear();
    return log.messages;
  }
  static int32_t Id_Of_Order(const char *name) { return Order_Blueprint::Registry.Find_By_Name(name)->Get_Id(); }
  // Hands the building the message by which it learns of a queued order, without going through the
  // client. The one-byte id tells entries apart, so the same order can be queued twice under
  // different ids.
  static void Queue_Order(Client_Building &building, const char *order, const uint8_t id) {
    Network_Packet packet(64);
    packet.Write_Int32(Id_Of_Order(order));
    packet.Write_Bytes(&id, 1);
    packet.Write_Int32(1);
    ASSERT_TRUE(building.Handle_Message(Client_Order_Processor::MESSAGE_ORDER_QUEUED, packet));
  }
  // The window reuses its buttons from one building to the next, so a button counts only when it
  // has a parent and is visible. Returns null when no such button carries the command.
  CCommandProgressButton *Spawn_Button(const char *command) const {
    for (CCommandProgressButton *const button : panel->GetSpawnWindow()->GetButtons()) {
      if (button->GetParent() != nullptr && button->IsVisible() && button->GetCommand()->Get_Name() == command) {
        return button;
      }
    }
    return nullptr;
  }

  Player_World world;
  Recording_Host host;
  std::unique_ptr<Client> client;
  std::unique_ptr<Client_Side_Object> player;
  // Owns the units made by Make; the tests, the client and the panel only refer to them.
  std::vector<std::unique_ptr<Client_Side_Object>> objects;
  // Starts well above 10 and 11, the ids of the local player and of the enemy in the tests, so no
  // unit shares an id with a player.
  int32_t nextId = 100;
  Fake_Input input;
  Game *game = nullptr;
  CGameInterface *panel = nullptr;
};

TEST_F(GameInterface_Test, A_Button_Takes_Its_Images_From_The_Command_State_And_Is_Enabled_Exactly_When_Not_Impossible) {
  Client_Character &peasant = Character("Peasant");
  struct Case {
    const char *command;
    int32_t state;
    const char *normal;
    bool enabled;
  };
  // One command for each state. A warning keeps the normal image, waiting and impossible bring
  // their own, and only the impossible one disables the button.
  const Case cases[] = {
      {"Impossible", COMMAND_BUTTON_IMPOSSIBLE, "i.tga", false},
      {"Waiting", COMMAND_BUTTON_WAIT, "w.tga", true},
      {"Warning", COMMAND_BUTTON_WARNING, "a.tga", true},
      {"Available", COMMAND_BUTTON_AVAILABLE, "a.tga", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    const Command_Blueprint &command = *Command_Blueprint::Registry.Find_By_Name(c.command);
    // The look is worked out without a button first, then compared with the button the panel
    // really makes from the same command and object.
    const CCommandButton::Look look = CCommandButton::Look_Of(command, peasant);
    EXPECT_EQ(look.state, c.state);
    EXPECT_EQ(look.normal, c.normal);
    CCommandButton *const button = panel->AddCommandButton(command, peasant);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->IsEnabled(), c.enabled);
    EXPECT_EQ(button->GetObject(), &peasant);
  }
}

// Two units of one kind offer the same eight commands, which shows that duplicates are merged.
// Guard has a button and a cursor and therefore appears in both lists.
TEST_F(GameInterface_Test, The_Selection_Offers_Six_Buttons_At_Most_Each_Command_Once_And_Move_As_Last_Cursor_Command) {
  Client_Character &first = Character("Peasant");
  Client_Character &second = Character("Peasant");
  Select({&first, &second});
  panel->RebuildCommands(nullptr, false, false);
  // Move gets no button; the seventh command with a button is dropped.
  EXPECT_EQ(Button_Commands(),
            (std::vector<std::string>{"Guard", "Available", "Warning", "Waiting", "Impossible", "Sixth"}));
  ASSERT_EQ(panel->Cursor_Commands().size(), 2u);
  EXPECT_EQ(panel->Cursor_Commands()[0]->Get_Name(), "Guard");
  EXPECT_EQ(panel->Cursor_Commands()[1]->Get_Name(), "Move");
  // With no object named in the rebuild, the first one selected is shown.
  EXPECT_EQ(panel->GetShownObject(), &first);
  EXPECT_EQ(panel->Sounds_Played(), 1);
  // The per-frame rebuild keeps the list and plays nothing.
  panel->RefreshCommands();
  EXPECT_EQ(panel->Cursor_Commands().size(), 2u);
  EXPECT_EQ(panel->Sounds_Played(), 1);
}

TEST_F(GameInterface_Test, A_Click_Gives_The_Command_To_The_Selection_And_A_Click_On_An_Impossible_One_Nothing) {
  Client_Character &peasant = Character("Peasant");
  Select({&peasant});
  panel->RebuildCommands(nullptr, true, false);
  const struct {
    const char *command;
    bool right;
    size_t sent;
  } cases[] = {{"Impossible", false, 0}, {"Available", false, 1}, {"Available", true, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    // Each case starts from newly built buttons. The button is looked up after the rebuild, since
    // a pointer from the previous pass need not be on the panel any more.
    panel->RebuildCommands(nullptr, true, true);
    CCommandButton *button = nullptr;
    for (int32_t i = 0; i < panel->GetCommandButtonCount(); ++i) {
      if (panel->GetCommandButton(i)->GetCommand()->Get_Name() == c.command) {
        button = panel->GetCommandButton(i);
      }
    }
    ASSERT_NE(button, nullptr);
    // The command is given on the release, so no press has to come before it.
    if (c.right) {
      button->OnRButtonUp(0, 0, 0);
    } else {
      button->OnLButtonUp(0, 0, 0);
    }
    const std::vector<Sent_Message> sent = Sent();
    ASSERT_EQ(sent.size(), c.sent);
    EXPECT_FALSE(panel->IsLeftClick() || panel->IsRightClick()) << "the flags last only as long as the click";
    if (c.sent != 0) {
      // Type 3 is the issued command. Field 4 is the panel byte and the last field the id of the
      // one selected unit.
      EXPECT_EQ(sent[0].type, 3);
      // The panel byte tells a right click on the button.
      EXPECT_EQ(sent[0].fields[4], c.right ? 1 : 0);
      EXPECT_EQ(sent[0].fields.back(), peasant.Network_Id());
    }
  }
}

// As a terminated unit has left the selection: the panel shows the rest of
// it when the unit was the one shown, and stays as it is for another.
TEST_F(GameInterface_Test, A_Terminated_Unit_The_Panel_Shows_Leaves_It_For_The_Rest_Of_The_Selection) {
  Client_Character &first = Character("Peasant");
  Client_Character &second = Character("Peasant");
  // Never selected and never shown, so its end must leave the panel alone.
  Client_Character &elsewhere = Character("Peasant");
  Select({&first, &second});
  panel->RebuildCommands(nullptr, false, false);
  ASSERT_EQ(panel->GetShownObject(), &first);
  game->Unit_Terminated(elsewhere);
  EXPECT_EQ(panel->GetShownObject(), &first);
  // The unit leaves the selection before the panel hears of its end. In the other order the panel
  // could pick the dying unit again as part of the rest.
  client->Remove_From_Groups(&first);
  game->Unit_Terminated(first);
  EXPECT_EQ(panel->GetShownObject(), &second);
  client->Remove_From_Groups(&second);
  game->Unit_Terminated(second);
  EXPECT_EQ(panel->GetShownObject(), nullptr);
  // With the last unit gone, the rebuild finds nothing and the buttons go as well.
  EXPECT_EQ(panel->GetCommandButtonCount(), 0);
}

TEST_F(GameInterface_Test, Another_Players_Unit_Is_Shown_But_Offers_No_Commands) {
  // Any controller other than the local player makes the unit foreign; 11 differs from PLAYER_ID,
  // which is enough.
  Client_Side_Object enemy(11);
  Client_Character &theirs = Character("Peasant", &enemy);
  Select({&theirs});
  panel->RebuildCommands(&theirs, false, false);
  EXPECT_EQ(panel->GetCommandButtonCount(), 0);
  EXPECT_TRUE(panel->Cursor_Commands().empty());
  // The shown object is the one commands refer to, so it stays null here. That the unit's model is
  // still displayed is checked in the test of the turning model.
  EXPECT_EQ(panel->GetShownObject(), nullptr);
  // The selection is emptied while the enemy, a local variable, still exists.
  Select({});
}

TEST_F(GameInterface_Test, A_Building_Shows_Spawns_In_The_Left_Column_And_Research_In_The_Right_From_The_Top) {
  Client_Building &barracks = Building("Barracks");
  Select({&barracks});
  panel->RebuildCommands(nullptr, false, false);
  CCharacterSpawnWnd *const window = panel->GetSpawnWindow();
  ASSERT_TRUE(window->IsVisible());
  // Three spawns and two researches. They all go to the spawn window, so the ordinary command
  // buttons below stay empty.
  EXPECT_EQ(window->GetButtonsSetUp(), 5);
  EXPECT_EQ(panel->GetCommandButtonCount(), 0);
  struct Place {
    const char *command;
    // The two columns start at pixels 11 and 69 of 1024.
    float left;
    int32_t row;
    int32_t tag;
  };
  const Place places[] = {
      {"Spawn Peasant", 0.0107421875f, 0, CCommandProgressButton::CHARACTER_SPAWN},
      {"Spawn Archer", 0.0107421875f, 1, CCommandProgressButton::CHARACTER_SPAWN},
      {"Spawn Knight", 0.0107421875f, 2, CCommandProgressButton::CHARACTER_SPAWN},
      {"Research Iron", 0.0673828125f, 0, CCommandProgressButton::RESEARCH},
      {"Research Steel", 0.0673828125f, 1, CCommandProgressButton::RESEARCH},
  };
  for (const Place &place : places) {
    SCOPED_TRACE(place.command);
    const CCommandProgressButton *const button = Spawn_Button(place.command);
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->GetRelativeRect().left, place.left);
    // Rows are 58 of 768 pixels apart and begin at pixel 48. Row 2 is at 0.0625 + 2 * 0.0755208 =
    // 0.2135416, pixel 164. The small tolerance covers the rounded row height.
    EXPECT_NEAR(button->GetRelativeRect().top, 0.0625f + static_cast<float>(place.row) * 0.0755208f, 1e-6f);
    EXPECT_EQ(button->GetTypeCode(), place.tag);
  }
}

TEST_F(GameInterface_Test, Only_Opaque_Pixels_Of_The_Shown_Spawn_Panel_Picture_Keep_Clicks_From_The_World) {
  Client_Building &barracks = Building("Barracks");
  Select({&barracks});
  // At this point of the picture the answer is true once the window is shown, so only its being
  // hidden can give false here.
  EXPECT_FALSE(panel->IsOverSpawnWindow(0.02f, 0.03f)) << "hidden";
  panel->RebuildCommands(nullptr, false, false);
  ASSERT_TRUE(panel->GetSpawnWindow()->IsVisible());
  // The picture spans x 0.0107421875 to 0.1572265625 and y 0.014322917 to 0.0625.
  const struct {
    float x;
    float y;
    // The picture is 0.146484375 wide, about 0.0366 for each of its four pixels. So x 0.05 falls
    // on the second pixel, which is half transparent and still counts, and 0.13 falls on the
    // fourth, which is clear. The values next to each other test the left, top and bottom edges,
    // which belong to the picture themselves.
    bool over;
  } cases[] = {
      {0.0107421875f, 0.03f, true}, {0.0107f, 0.03f, false},  {0.05f, 0.014322917f, true},
      {0.05f, 0.0143f, false},      {0.05f, 0.0625f, true},   {0.05f, 0.0626f, false},
      {0.13f, 0.03f, false},        {0.1572265625f, 0.03f, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(panel->IsOverSpawnWindow(c.x, c.y), c.over) << c.x << ", " << c.y;
  }
}

TEST_F(GameInterface_Test, A_Count_Shows_As_Its_Number_And_Zero_Shows_None) {
  Client_Building &barracks = Building("Barracks");
  Select({&barracks});
  panel->RebuildCommands(nullptr, false, false);
  CCommandProgressButton *const button = Spawn_Button("Spawn Archer");
  ASSERT_NE(button, nullptr);
  button->SetCount(12);
  EXPECT_EQ(button->GetCaption(), L"12");
  // A text put in from outside shows whether SetCount writes the caption again. An unchanged count
  // must leave it alone; only a change of the number replaces it.
  button->SetText(L"kept");
  button->SetCount(12);
  EXPECT_EQ(button->GetCaption(), L"kept");
  button->SetCount(0);
  EXPECT_EQ(button->GetCaption(), L"");
  EXPECT_EQ(button->GetShownCount(), 0);
}

TEST_F(GameInterface_Test, Only_The_Button_Of_The_Active_Order_Shows_Progress_And_Each_Counts_Its_Queued_Orders) {
  Client_Building &barracks = Building("Barracks");
  // Progress is the hit points reached against the capacity: 3 of 4 gives the 75 expected below.
  barracks.Set_Item_And_Send(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS_OF_OBJECT_BEING_SPAWNED), 3);
  barracks.Set_Item_And_Send(
      Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINT_CAPACITY_OF_OBJECT_BEING_SPAWNED), 4);
  // The archer order is first in the queue and so the active one. It is queued twice, with a
  // peasant in between, so its count of 2 has to come from the whole queue and not from
  // neighbouring entries.
  Queue_Order(barracks, "Spawn Archer", 1);
  Queue_Order(barracks, "Spawn Peasant", 2);
  Queue_Order(barracks, "Spawn Archer", 3);
  Select({&barracks});
  panel->RebuildCommands(nullptr, false, false);
  CCommandProgressButton *const archer = Spawn_Button("Spawn Archer");
  CCommandProgressButton *const peasant = Spawn_Button("Spawn Peasant");
  ASSERT_NE(archer, nullptr);
  ASSERT_NE(peasant, nullptr);
  EXPECT_TRUE(archer->IsProgressShown());
  EXPECT_EQ(archer->GetProgressBar()->GetPos(), 75);
  EXPECT_EQ(archer->GetCaption(), L"2");
  EXPECT_FALSE(peasant->IsProgressShown());
  EXPECT_EQ(peasant->GetCaption(), L"1");
  // A command with nothing queued has no caption, rather than a 0.
  EXPECT_EQ(Spawn_Button("Spawn Knight")->GetCaption(), L"");

  // Another building starts from clean buttons.
  Client_Building &farm = Building("Farm");
  Select({&farm});
  panel->RebuildCommands(nullptr, false, false);
  // The Farm offers a single spawn. The peasant order queued at the Barracks must not show on it,
  // although the command is the same.
  ASSERT_EQ(panel->GetSpawnWindow()->GetButtonsSetUp(), 1);
  CCommandProgressButton *const reused = panel->GetSpawnWindow()->GetButtons().front();
  EXPECT_EQ(reused->GetCommand()->Get_Name(), "Spawn Peasant");
  EXPECT_FALSE(reused->IsProgressShown());
  EXPECT_EQ(reused->GetCaption(), L"");
}

TEST_F(GameInterface_Test, A_Right_Click_Cancels_One_Queued_Spawn_Or_Ten_With_Shift_And_A_Research_By_Its_Order) {
  Client_Building &barracks = Building("Barracks");
  Client_Character &peasant = Character("Peasant");
  Select({&peasant, &barracks});
  // The Barracks is named as the object to show, because the peasant comes first in the selection
  // and the spawn window is needed.
  panel->RebuildCommands(&barracks, true, false);
  const int32_t peasantId = Character_Blueprint::Registry.Find_By_Name("Peasant")->Get_Id();
  Spawn_Button("Spawn Peasant")->OnRButtonUp(0, 0, 0);
  // Shift stays held for the research click too, which shows that a research cancel carries no
  // amount.
  input.down.insert(VK_SHIFT);
  Spawn_Button("Spawn Peasant")->OnRButtonUp(0, 0, 0);
  Spawn_Button("Research Iron")->OnRButtonUp(0, 0, 0);
  const std::vector<Sent_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  for (const Sent_Message &message : sent) {
    EXPECT_EQ(message.target, PLAYER_ID);
  }
  // Spawn cancels name the character and list the selected buildings only.
  EXPECT_EQ(sent[0].type, 53);
  // The fields are the character, the amount to cancel, the number of buildings and their ids. The
  // peasant is selected too but is not listed. With Shift the amount is 10 instead of 1.
  EXPECT_EQ(sent[0].fields, (std::vector<int32_t>{peasantId, 1, 1, barracks.Network_Id()}));
  EXPECT_EQ(sent[1].fields, (std::vector<int32_t>{peasantId, 10, 1, barracks.Network_Id()}));
  EXPECT_EQ(sent[2].type, 52);
  // A research cancel names the order itself and lists the whole selection, here two objects in
  // the order they were selected.
  EXPECT_EQ(sent[2].fields,
            (std::vector<int32_t>{Id_Of_Order("Iron"), 2, peasant.Network_Id(), barracks.Network_Id()}));
}

TEST_F(GameInterface_Test, No_Spawn_Cancel_Goes_Without_A_Selected_Building_Nor_A_Research_Cancel_Without_A_Selection) {
  const Order_Blueprint &spawn = *Order_Blueprint::Registry.Find_By_Name("Spawn Peasant");
  const Order_Blueprint &research = *Order_Blueprint::Registry.Find_By_Name("Iron");
  Client_Character &peasant = Character("Peasant");
  Select({&peasant});
  // A character is selected but no building, so the list of buildings would be empty and nothing
  // is sent.
  game->Send_Spawn_Cancel(spawn);
  Select({});
  // The panel has no button to click in this state, so the window's function is called directly.
  game->Send_Command_Cancel(research);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GameInterface_Test, The_Three_Layer_Buttons_Toggle_One_Minimap_Flag_Each_And_Statistics_None) {
  struct Case {
    int32_t tag;
    uint32_t flags;
    bool pressed;
  };
  // The cases build on one another. The flags start at 7: military clears 2 and leaves 5, economic
  // clears 1 and leaves 4, resources clears 4 and leaves 0, and the second military click sets 2
  // again. A layer button is pressed while its flag is set.
  const Case cases[] = {
      {CGameInterface::MILITARY_MODE, 5, false},   {CGameInterface::ECONOMIC_MODE, 4, false},
      {CGameInterface::RESOURCES_MODE, 0, false},  {CGameInterface::STATISTICS_MODE, 0, true},
      {CGameInterface::MILITARY_MODE, 2, true},    {CGameInterface::STATISTICS_MODE, 2, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    CGameInterface::CCustomButton *const button = panel->GetModeButton(c.tag);
    ASSERT_NE(button, nullptr);
    // These buttons act on the press and not on the release.
    button->OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT);
    EXPECT_EQ(panel->Minimap_Flags(), c.flags);
    EXPECT_EQ(button->IsPressed(), c.pressed);
    // The statistics button shows and hides the economic statistics window.
    if (c.tag == CGameInterface::STATISTICS_MODE) {
      EXPECT_EQ(panel->GetStatisticsWindow()->IsVisible(), c.pressed);
    }
  }
}

TEST_F(GameInterface_Test, Formations_Of_Mixed_Types_Press_No_Button_And_Of_One_Type_Press_Theirs) {
  CFormationSelectionWnd *const window = panel->GetFormationWindow();
  // Knights lead both formations, so the orb is open to them and all the buttons are visible.
  Client_Formation &wedge = Formation(Client_Formation::WEDGE, Character("Knight"));
  Client_Formation &other = Formation(Client_Formation::WEDGE, Character("Knight"));
  Select({&wedge, &other});
  panel->RebuildCommands(nullptr, true, false);
  ASSERT_TRUE(window->IsVisible());
  for (int32_t tag = 0; tag < CFormationSelectionWnd::BUTTON_COUNT; ++tag) {
    EXPECT_TRUE(window->GetButton(tag)->IsVisible()) << tag;
    EXPECT_EQ(window->GetButton(tag)->IsCurrent(), tag == CFormationSelectionWnd::WEDGE_BUTTON) << tag;
  }
  // One wedge and one orb remain. The window shows the new state only after the panel is rebuilt.
  other.Set_Type(Client_Formation::ORB);
  panel->RebuildCommands(nullptr, true, false);
  for (int32_t tag = 0; tag < CFormationSelectionWnd::BUTTON_COUNT; ++tag) {
    EXPECT_FALSE(window->GetButton(tag)->IsCurrent()) << tag;
  }
  // Nothing selected: no formation window.
  Select({});
  panel->RebuildCommands(nullptr, true, false);
  EXPECT_FALSE(window->IsVisible());
}

TEST_F(GameInterface_Test, A_Formation_Offers_Its_Commands_That_Its_Leader_Takes_And_Shows_Its_Leader) {
  Client_Character &archer = Character("Archer");
  Client_Formation &archers = Formation(Client_Formation::LINE, archer);
  Select({&archers});
  panel->RebuildCommands(nullptr, false, false);
  // The formation offers Sixth, Available and Disband. The archer does not offer Sixth, so it
  // drops out; Disband is not the archer's either, but its flag ALWAYS_OFFERED_BY_FORMATION keeps
  // it in.
  EXPECT_EQ(Button_Commands(), (std::vector<std::string>{"Available", "Disband"}));
  EXPECT_EQ(panel->GetShownObject(), &archer);
}

TEST_F(GameInterface_Test, Marching_Units_Get_No_Orb_And_A_Late_Orb_Click_Leaves_Them_Out_Of_The_Message) {
  CFormationSelectionWnd *const window = panel->GetFormationWindow();
  Client_Formation &archers = Formation(Client_Formation::LINE, Character("Archer"));
  Client_Formation &knights = Formation(Client_Formation::LINE, Character("Knight"));
  Select({&archers});
  panel->RebuildCommands(nullptr, true, false);
  EXPECT_FALSE(window->GetButton(CFormationSelectionWnd::ORB_BUTTON)->IsVisible());
  EXPECT_TRUE(window->GetButton(CFormationSelectionWnd::WEDGE_BUTTON)->IsVisible());

  // The selection changes without a rebuild, so the window still stands as it was for the archers
  // alone. Sending from the hidden orb button plays the late click.
  Select({&archers, &knights});
  input.down.insert(VK_SHIFT);
  window->Send(window->GetButton(CFormationSelectionWnd::ORB_BUTTON));
  // The formation that may take the orb changes on the client at once, before any answer from the
  // server; the other keeps its line.
  EXPECT_EQ(archers.Type(), Client_Formation::LINE);
  EXPECT_EQ(knights.Type(), Client_Formation::ORB);
  const std::vector<Sent_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, PLAYER_ID);
  // Shift gives the modifier 1, then two clear flags, the repeat 1, the
  // panel byte, the order, the command and only the formation that may
  // take the orb.
  EXPECT_EQ(sent[0].type, 3);
  EXPECT_EQ(sent[0].fields, (std::vector<int32_t>{1, 0, 0, 1, 0, Id_Of_Order("March"),
                                                  Command_Blueprint::Registry.Find_By_Name("Orb")->Get_Id(), 1,
                                                  knights.Network_Id()}));
}

}  // namespace

TEST(Rotating_renderable, Turns_From_The_Frame_Clock_At_Its_Speed_However_Long_The_Game_Has_Run) {
  constexpr float QUARTER = std::numbers::pi_v<float> / 2.0f;
  const struct {
    // At a quarter turn a second, 1000 ms gives a quarter turn and 4000 ms a whole one, which is 0
    // again. The last time is 900000 whole turns and a quarter. As radians that would be over five
    // million, where floats lie 0.5 apart, so whole turns have to be dropped before the angle is
    // formed. It also exceeds a signed 32-bit number.
    uint32_t time;
    float heading;
  } cases[] = {{0, 0.0f}, {1000, QUARTER}, {4000, 0.0f}, {5000, QUARTER}, {3'600'001'000u, QUARTER}};
  Rotating_renderable model(0.25f);
  // Hidden: the heading is set for the frame and nothing is drawn.
  model.Set_Flag(Renderable::VISIBLE, false);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.time);
    Render_context context;
    // Each case gets a new context and jumps in time, so the heading has to follow from the clock
    // alone and not from adding up steps.
    context.time = c.time;
    model.render(context);
    EXPECT_NEAR(model.heading, c.heading, 1e-4f);
  }
}

TEST_F(GameInterface_Test, The_Turning_Model_Wears_The_Shown_Units_Model_In_Its_Owners_Colours_Until_Cleared) {
  const Rotating_renderable *const turning = panel->Turning_Model();
  ASSERT_NE(turning, nullptr);
  // One turn takes five seconds.
  EXPECT_FLOAT_EQ(turning->Turns_Per_Second(), 0.2f);
  EXPECT_EQ(turning->Parent(), &panel->Model_View()->Scene().Root()) << "it stands in the panel's own scene";
  // The two models are told apart by address only, so empty resources are enough.
  Animation_resource ours;
  Animation_resource theirs;
  Client_Character &peasant = Character("Peasant");
  peasant.Set_Model(&ours, 0);
  peasant.meshVariant = 3;
  Client_Side_Object enemy(11);
  Client_Character &stranger = Character("Peasant", &enemy);
  stranger.Set_Model(&theirs, 0);

  Select({&peasant});
  panel->RebuildCommands(nullptr, false, false);
  EXPECT_EQ(turning->Model(), &ours);
  EXPECT_EQ(turning->meshVariant, 3u);
  // The variant that selects the colours is the network id of the unit's owner: 10 for the local
  // player and 11 for the enemy below.
  EXPECT_EQ(panel->Model_Variant(), PLAYER_ID);
  EXPECT_EQ(turning->heading, 0.0f);
  // Another player's unit shows its own model and colours.
  Select({&stranger});
  panel->RebuildCommands(&stranger, false, false);
  EXPECT_EQ(turning->Model(), &theirs);
  EXPECT_EQ(panel->Model_Variant(), 11);
  // Without an object the model, the variant and the shown model all have to be cleared together.
  panel->Show_Object_Model(nullptr, 0);
  EXPECT_EQ(turning->Model(), nullptr);
  EXPECT_EQ(panel->Model_Variant(), 0);
  EXPECT_EQ(panel->Shown_Model(), nullptr);
  // The view is drawn only while there is a model to show.
  panel->Update_Model_View();
  EXPECT_FALSE(panel->Model_View()->Enabled());
  // The resources and the enemy are local, while the characters live on until TearDown. The
  // selection and both models are therefore cleared before the test returns.
  Select({});
  peasant.Set_Model(nullptr, 0);
  stranger.Set_Model(nullptr, 0);
}

TEST_F(GameInterface_Test, A_Building_Is_Shown_Through_The_Model_Holder_Turned_As_It_Stands_In_Its_Owners_Colours) {
  Client_Building &farm = Building("Farm");
  // The second angle is the one that becomes the heading, as the check of 1.0 below shows.
  const float angles[2] = {0.0f, 1.0f};
  farm.set_direction(angles);
  farm.meshVariant = 2;
  Select({&farm});
  panel->RebuildCommands(nullptr, true, false);
  const Renderable *const shown = panel->Shown_Model();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, static_cast<const Renderable *>(&farm)) << "the holder carries the finished look";
  // A building keeps the heading it has in the world, unlike a character, whose model turns. The
  // holder is a separate object, so heading and mesh variant have to be carried over to it.
  EXPECT_EQ(shown->heading, 1.0f);
  EXPECT_EQ(shown->meshVariant, 2u);
  EXPECT_EQ(panel->Model_Variant(), PLAYER_ID);
  Select({});
}

}  // namespace gameinterface_test
