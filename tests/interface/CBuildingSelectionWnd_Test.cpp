/*
 * Drives the building panel the way a player does and checks which buttons and tabs it shows and
 * which build orders reach the host. The fixture loads a small game set, makes a local player and
 * client, and puts the panel in a game window. Tests select characters, open the panel and click;
 * what the client then sends lands in a recording host, whose frames are decoded back into
 * placements. Selection, remembered tab and running placement persist between steps, so many
 * checks depend on the steps before them.
 */
#include "interface/CBuildingSelectionWnd.h"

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
#include "interface/Game.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "players/Client_Player.h"
#include "players/Player_Messages.h"
#include "terrain/Landscape.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Fake_Building_Placement.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace cbuildingselectionwnd_test {

namespace {

// The Windows virtual key code for Shift, defined here because no Windows header is included.
constexpr uint32_t VK_SHIFT = 0x10;

// A builder of five shown military buildings (a sixth is never displayed),
// two economic ones and one of no category; a farmer of economic ones
// alone; a sheep that builds nothing.
const char *const GAME_SET = R"(VERSION 3.1
ORDER "Build"
	CLASS_TYPE BUILD
END_ORDER
COMMAND "Build"
	USE_ORDER "Build"
END_COMMAND
FOOTPRINT "One"
	TILE_OFFSET 0 0
	END_TILE_OFFSET
END_FOOTPRINT
BUILDING "Tower"
	DISPLAY_CATEGORY MILITARY
	USE_FOOTPRINT "One"
END_BUILDING
BUILDING "Hidden"
	DISPLAY_CATEGORY MILITARY
END_BUILDING
BUILDING "Barracks"
	DISPLAY_CATEGORY MILITARY
END_BUILDING
BUILDING "Stable"
	DISPLAY_CATEGORY MILITARY
END_BUILDING
BUILDING "Forge"
	DISPLAY_CATEGORY MILITARY
END_BUILDING
BUILDING "Keep"
	DISPLAY_CATEGORY MILITARY
END_BUILDING
BUILDING "Farm"
	DISPLAY_CATEGORY ECONOMIC
END_BUILDING
BUILDING "Mill"
	DISPLAY_CATEGORY ECONOMIC
END_BUILDING
BUILDING "Shed"
END_BUILDING
COMMAND "Build Tower"
	BUTTON "tower.tga"
	USE_ORDER "Build"
	STAMPDOWN_OBJECT BUILDING "Tower"
END_COMMAND
COMMAND "Build Hidden"
	BUTTON "a.tga"
	CONDITION_DISPLAY CONSTANT 0
	USE_ORDER "Build"
END_COMMAND
COMMAND "Build Barracks"
	BUTTON "a.tga"
	USE_ORDER "Build"
END_COMMAND
COMMAND "Build Stable"
	BUTTON "a.tga"
	USE_ORDER "Build"
END_COMMAND
COMMAND "Build Forge"
	BUTTON "a.tga"
	USE_ORDER "Build"
END_COMMAND
COMMAND "Build Keep"
	BUTTON "a.tga"
	USE_ORDER "Build"
END_COMMAND
COMMAND "Build Farm"
	BUTTON "a.tga"
	USE_ORDER "Build"
END_COMMAND
COMMAND "Build Mill"
	BUTTON "a.tga"
	USE_ORDER "Build"
END_COMMAND
COMMAND "Build Shed"
	BUTTON "a.tga"
	USE_ORDER "Build"
END_COMMAND
BUILDING "Stockade Foundation"
	BUILDING_TYPE WALL
END_BUILDING
BUILDING "Stockade"
	BUILDING_TYPE WALL
END_BUILDING
BUILDING "Unaligned Tower Stone Foundation"
	BUILDING_TYPE TOWER
END_BUILDING
BUILDING "Unaligned Tower Stone"
	BUILDING_TYPE TOWER
END_BUILDING
CHARACTER "Peasant"
	OFFERS_COMMAND "Build"
	CAN_BUILD "Tower"
	CAN_BUILD "Hidden"
	CAN_BUILD "Barracks"
	CAN_BUILD "Farm"
	CAN_BUILD "Stable"
	CAN_BUILD "Forge"
	CAN_BUILD "Keep"
	CAN_BUILD "Mill"
END_CHARACTER
CHARACTER "Farmer"
	CAN_BUILD "Farm"
	CAN_BUILD "Mill"
END_CHARACTER
CHARACTER "Squatter"
	CAN_BUILD "Shed"
END_CHARACTER
CHARACTER "Sheep"
END_CHARACTER
)";

// Serves both as the id of the local player and as the target expected on each placement message.
constexpr int32_t PLAYER_ID = 10;

// Answers the client's choice of local player with whatever the fixture stored, ignoring the
// requested id. The pointer is not owned, and it must be set before the choose message is handled,
// since it starts as null.
class Player_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return player; }
  Client_Side_Object *player = nullptr;
};

class Recording_Host : public Client_Host_Link {
 public:
  // Copies the bytes into a vector, so a frame can be decoded after the sender's buffer has gone.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

// The placements of a frame, read field by field; other types skipped.
class Placement_Log : public Frame_Message_Handler {
 public:
  struct Placement {
    int32_t target;
    int32_t blueprintId;
    float x;
    float z;
    uint8_t keep;
    std::vector<int32_t> builders;
  };
  // Reads one message in exact wire order. The packet is a running cursor, so even fields no test
  // looks at must be read, or the ones after them would be taken from the wrong bytes.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    if (type != Player_Messages::PLACE_BUILDING) {
      // A message of another type still has to be consumed. An empty result and a false one both
      // count as a failure here, so a type that cannot be skipped shows up in the test with its
      // number.
      EXPECT_TRUE(Player_Messages::Skip(type, packet).value_or(false)) << int{type};
      return;
    }
    // Braced initialisers are evaluated from left to right, and the blueprint id is the only read
    // among them. The remaining fields are filled in by the statements below, in packet order.
    Placement placement{target, packet.Read_Int32(), 0.0f, 0.0f, 0, {}};
    placement.x = packet.Read_Float();
    // The float between x and z is read only to move past it, as are the two floats and two
    // integers after z.
    packet.Read_Float();
    placement.z = packet.Read_Float();
    packet.Read_Float();
    packet.Read_Float();
    packet.Read_Int32();
    packet.Read_Int32();
    uint8_t bytes[2] = {};
    // Two single bytes follow each other; only the second, the keep flag, is compared by the
    // tests.
    packet.Read_Bytes(bytes, 2);
    placement.keep = bytes[1];
    EXPECT_TRUE(Player_Messages::Read_Id_List(packet, placement.builders));
    // Checked once after the last field, so a message shorter than this layout fails the test
    // instead of passing with leftover values.
    EXPECT_FALSE(packet.Has_Error());
    placements.push_back(placement);
  }
  std::vector<Placement> placements;
};

// Reports no cursor position, so the placement point comes from the tests' own Set_Cursor_Point
// calls. Keys count as held while they are in the set, and the screen size matches the one SetUp
// gives the renderer.
class Key_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &, int32_t &) const override { return false; }
  bool Is_Key_Down(const uint32_t key) const override { return down.count(key) != 0; }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }
  std::set<uint32_t> down;
};

// A world with a flat play area of 40 by 40 units and placement services
// that take every building.
class Flat_Placement {
 public:
  // Nine by nine grid points need 81 heights, all zero for flat ground. The landscape becomes the
  // current one only after it is built.
  Flat_Placement() {
    Landscape::Build_Input input;
    input.gridWidth = 9;
    input.gridHeight = 9;
    input.heights.assign(81, 0.0f);
    EXPECT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
  }
  // The destructor body runs before the members are destroyed, so the current landscape is cleared
  // while the ground still exists. Copying is deleted because the global pointer refers to this
  // very object's ground.
  ~Flat_Placement() { Landscape::Set_Current(nullptr); }
  Flat_Placement(const Flat_Placement &) = delete;
  Flat_Placement &operator=(const Flat_Placement &) = delete;

  Fake_Building_Placement placement;

 private:
  Landscape ground;
};

// A client whose local player is player 10, the game window and the
// building panel in it, and the characters the tests select.
class CBuildingSelectionWnd_Test : public Game_Set_Test {
 protected:
  // The order matters: the game set comes first because blueprints are looked up by name, then the
  // client and its player, then the window tree. The panel is hidden before it joins the game, so
  // each test opens it itself.
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Builders.gsf", GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Builders.gsf"))) << Game_Set::Get_Load_Error();
    client = std::make_unique<Client>(world);
    client->Set_Host(&host);
    player = std::make_unique<Client_Player>(PLAYER_ID, nullptr);
    // Must precede the choose message below, which makes the client ask the world for its local
    // player.
    world.player = player.get();
    Network_Packet choose(8);
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    choose.Write_Bytes(&type, 1);
    ASSERT_TRUE(client->Handle_Server_Message(choose));
    // Flushes whatever choosing the player queued, then drops it, so that Sent reports only what
    // the test itself caused.
    client->Send();
    host.frames.clear();
    Test_Renderer().width = 1024;
    Test_Renderer().height = 768;
    // The game keeps using the input source during placement, so the source is a fixture member
    // that outlives it.
    game = new Game(nullptr, &input);
    Test_Application().AddChild(game);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    game->Show(true);
    window = new CBuildingSelectionWnd;
    window->Show(false);
    game->AddChild(window);
  }
  void TearDown() override {
    // The command panel owns the window in a game.
    window->Destroy();
    // The windows go before the objects, player and client they work with. The characters go
    // before the player, because each was given it as controller.
    game->Destroy();
    objects.clear();
    player.reset();
    client.reset();
    // Undoes the 1024 by 768 set in SetUp, so the size does not carry over to other tests that use
    // the same renderer.
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    Game_Set_Test::TearDown();
  }

  // Makes a character controlled by the local player and keeps it in the fixture until TearDown.
  // The reference is taken before the pointer is moved and stays valid, because moving a
  // unique_ptr, or growing the vector, does not move the character itself.
  Client_Character &Character(const char *name) {
    auto replica = std::make_unique<Client_Character>(nextId++, Character_Blueprint::Registry.Find_By_Name(name));
    replica->Set_Controller(player.get());
    Client_Character &made = *replica;
    objects.push_back(std::move(replica));
    return made;
  }
  // Selects the objects in the given order. Toggling relies on starting from a cleared selection:
  // an object that was still selected, or one listed twice, would be switched off instead.
  void Select(const std::vector<Client_Side_Object *> &selection) {
    client->Select_Only(nullptr);
    for (Client_Side_Object *const object : selection) {
      client->Toggle_Selected(object);
    }
  }
  // The shown buttons' commands, each with its column and row of the grid.
  struct Placed {
    std::string command;
    int32_t column;
    int32_t row;
    // Lets whole grids be compared with one EXPECT_EQ, including the order of the buttons.
    bool operator==(const Placed &) const = default;
  };
  // Works the grid cell back from each visible button's position, so the tests check the layout
  // and not just the list of commands.
  std::vector<Placed> Shown() const {
    std::vector<Placed> shown;
    for (CBuildingSelectionWnd::CBuildButton *const button : window->Build_Buttons()) {
      if (!button->IsVisible()) {
        continue;
      }
      const CPwRect &rect = button->GetRelativeRect();
      // As fractions of 1024 by 768, the first button sits at 11 and 48 pixels and each step is 58
      // pixels. A left edge of 0.0673828125 gives (0.0673828125 - 0.0107421875) / 0.056640625 = 1,
      // the second column. Rounding absorbs float error, so a button slightly off its cell still
      // counts as in it.
      shown.push_back({button->GetCommand()->Get_Name(),
                       static_cast<int32_t>(std::lround((rect.left - 0.0107421875f) / 0.056640625f)),
                       static_cast<int32_t>(std::lround((rect.top - 0.0625f) / 0.0755208f))});
    }
    return shown;
  }
  // Returns the type code of the pressed tab, or 0 when none is pressed. A second pressed tab is
  // reported as a failure.
  int32_t Pressed_Tab() const {
    int32_t pressed = 0;
    for (CBuildingSelectionWnd::CCustomButton *const tab :
         {window->Military_Tab(), window->Alignment_Tab(), window->Economic_Tab()}) {
      if (tab->IsPressed()) {
        EXPECT_EQ(pressed, 0) << "one tab at a time";
        pressed = tab->GetTypeCode();
      }
    }
    return pressed;
  }
  // Flushes the client, decodes every recorded frame and then empties the recording, so each call
  // returns only the placements made since the last one.
  std::vector<Placement_Log::Placement> Sent() {
    client->Send();
    Placement_Log log;
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    host.frames.clear();
    return log.placements;
  }

  Player_World world;
  Recording_Host host;
  std::unique_ptr<Client> client;
  std::unique_ptr<Client_Player> player;
  std::vector<std::unique_ptr<Client_Side_Object>> objects;
  // Shared by characters and buildings, so no two objects of a test get the same network id; it
  // starts well above the player's id.
  int32_t nextId = 100;
  Key_Input input;
  // Plain pointers, because both windows are ended through Destroy in TearDown and not by a smart
  // pointer.
  Game *game = nullptr;
  CBuildingSelectionWnd *window = nullptr;
};

TEST_F(CBuildingSelectionWnd_Test, Five_Shown_Military_Buildings_Fill_Rows_Of_Two_Two_And_One_In_The_Builders_Order) {
  // The sheep is selected first and builds nothing, so the panel has to look past it to the
  // peasant.
  Client_Character &sheep = Character("Sheep");
  Client_Character &peasant = Character("Peasant");
  Select({&sheep, &peasant});
  window->Show(true);
  EXPECT_EQ(Pressed_Tab(), CBuildingSelectionWnd::MILITARY_TAB);
  // Button n sits in column n % 2 and row n / 2: Keep, at index 4, gets column 0 and row 2. Hidden
  // and Farm come earlier in the peasant's list but leave no gap, since positions count shown
  // buttons only.
  const std::vector<Placed> expected = {
      {"Build Tower", 0, 0}, {"Build Barracks", 1, 0}, {"Build Stable", 0, 1}, {"Build Forge", 1, 1},
      {"Build Keep", 0, 2}};
  EXPECT_EQ(Shown(), expected);
  // The same tab clicked again stays pressed and shows the same grid.
  window->Military_Tab()->OnLButtonDown(0, 0, 0);
  EXPECT_EQ(Pressed_Tab(), CBuildingSelectionWnd::MILITARY_TAB);
  EXPECT_EQ(Shown(), expected);
  window->Economic_Tab()->OnLButtonDown(0, 0, 0);
  EXPECT_EQ(Pressed_Tab(), CBuildingSelectionWnd::ECONOMIC_TAB);
  EXPECT_EQ(Shown(), (std::vector<Placed>{{"Build Farm", 0, 0}, {"Build Mill", 1, 0}}));
}

// A remembered tab with nothing to show moves on through military,
// alignment and economic, and after three tries stays where it is.
TEST_F(CBuildingSelectionWnd_Test, Opening_Moves_To_The_Next_Tab_That_Shows_A_Building_Three_Tries_At_Most) {
  Client_Character &farmer = Character("Farmer");
  Client_Character &squatter = Character("Squatter");
  Client_Character &peasant = Character("Peasant");
  struct Case {
    Client_Side_Object *builder;
    int32_t tab;
    size_t shown;
  };
  const Case cases[] = {
      {&farmer, CBuildingSelectionWnd::ECONOMIC_TAB, 2},
      // The economic tab is remembered, and the peasant has economic ones.
      {&peasant, CBuildingSelectionWnd::ECONOMIC_TAB, 2},
      // Nothing on any tab: round the three back to the economic one.
      {&squatter, CBuildingSelectionWnd::ECONOMIC_TAB, 0},
  };
  // The cases share one window and their order matters. The farmer moves the panel from military
  // to economic, and that tab is what the peasant then finds; on a fresh window the peasant would
  // open on military with five buttons.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tab);
    Select({c.builder});
    window->Show(true);
    EXPECT_EQ(Pressed_Tab(), c.tab);
    EXPECT_EQ(Shown().size(), c.shown);
    window->Show(false);
    EXPECT_TRUE(Shown().empty()) << "hidden with the window";
  }
}

// The command panel hides and shows the window at every refresh: a tab
// with nothing for the builder must not take a click, or the next refresh
// would open another tab in its place.
TEST_F(CBuildingSelectionWnd_Test, A_Tab_With_Nothing_For_The_Builder_Is_Disabled_And_Its_Click_Keeps_The_Tab) {
  Client_Character &peasant = Character("Peasant");
  Client_Character &farmer = Character("Farmer");
  Select({&peasant});
  window->Show(true);
  ASSERT_EQ(Pressed_Tab(), CBuildingSelectionWnd::MILITARY_TAB);
  EXPECT_TRUE(window->Military_Tab()->IsEnabled());
  EXPECT_TRUE(window->Economic_Tab()->IsEnabled());
  EXPECT_FALSE(window->Alignment_Tab()->IsEnabled());
  window->Alignment_Tab()->OnLButtonDown(0, 0, 0);
  // Hiding and showing again stands for one refresh of the command panel. Had the click on the
  // disabled tab been remembered, this would open a different tab.
  window->Show(false);
  window->Show(true);
  EXPECT_EQ(Pressed_Tab(), CBuildingSelectionWnd::MILITARY_TAB);
  EXPECT_EQ(Shown().size(), 5u);
  // Another builder: the tabs follow what it can build.
  window->Show(false);
  Select({&farmer});
  window->Show(true);
  // The military tab was remembered but is empty for the farmer, so opening moves past alignment
  // to economic.
  EXPECT_EQ(Pressed_Tab(), CBuildingSelectionWnd::ECONOMIC_TAB);
  EXPECT_FALSE(window->Military_Tab()->IsEnabled());
  EXPECT_TRUE(window->Economic_Tab()->IsEnabled());
  EXPECT_FALSE(window->Alignment_Tab()->IsEnabled());
}

TEST_F(CBuildingSelectionWnd_Test, A_Build_Button_Starts_The_Buildings_Placement_And_Shift_Keeps_Placing) {
  // This local hides the fixture's member of the same name; inside this test, world means the
  // placement services.
  Flat_Placement world;
  Client_Character &peasant = Character("Peasant");
  Select({&peasant});
  window->Show(true);
  CBuildingSelectionWnd::CBuildButton &tower = *window->Build_Buttons().front();
  ASSERT_EQ(tower.GetCommand()->Get_Name(), "Build Tower");
  // Press and release together make the click that starts the placement.
  tower.OnLButtonDown(0, 0, 0);
  tower.OnLButtonUp(0, 0, 0);
  ASSERT_TRUE(game->Is_Placing());
  EXPECT_EQ(game->Placement_Sent_Blueprint(), Building_Blueprint::Registry.Find_By_Name("Tower"));

  const int32_t towerId = Building_Blueprint::Registry.Find_By_Name("Tower")->Get_Id();
  struct Case {
    bool shift;
    bool placing;
  };
  // The Shift case must come first: it leaves the placement running, and the second case releases
  // that same placement without starting a new one.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.shift);
    input.down.clear();
    if (c.shift) {
      input.down.insert(VK_SHIFT);
    }
    game->Set_Cursor_Point({21.0f, 0.0f, 13.0f});
    // Moves the preview to the cursor point and judges the spot, so it has to run before validity
    // is asked or the placement released.
    game->Update_Placement();
    ASSERT_TRUE(game->Placement_Valid());
    game->Release_Placement();
    const std::vector<Placement_Log::Placement> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, PLAYER_ID);
    EXPECT_EQ(sent[0].blueprintId, towerId);
    // The point snaps to the centre of its five-unit tile: x 21 lies between 20 and 25, giving
    // 22.5, and z 13 lies between 10 and 15, giving 12.5.
    EXPECT_EQ(sent[0].x, 22.5f);
    EXPECT_EQ(sent[0].z, 12.5f);
    EXPECT_EQ(sent[0].keep, c.shift ? 1 : 0);
    EXPECT_EQ(sent[0].builders, std::vector<int32_t>{peasant.Network_Id()});
    EXPECT_EQ(game->Is_Placing(), c.placing);
  }
  // A refused spot sends nothing.
  world.placement.refused.push_back("Tower");
  // The release without Shift ended the placement, so a new one is started here directly, without
  // the panel.
  game->Start_Placement_Preview(Building_Blueprint::Registry.Find_By_Name("Tower"));
  game->Set_Cursor_Point({21.0f, 0.0f, 13.0f});
  game->Update_Placement();
  EXPECT_FALSE(game->Placement_Valid());
  game->Release_Placement();
  EXPECT_TRUE(Sent().empty());
  // A refused release also leaves the placement running, although Shift is not held.
  EXPECT_TRUE(game->Is_Placing());
}

// Dropped on an own wall piece, a tower takes the tower of that piece's
// style with the piece's facing, and asks for the foundations' tower.
TEST_F(CBuildingSelectionWnd_Test, A_Tower_On_An_Own_Wall_Shows_That_Walls_Tower_With_Its_Facing) {
  const Flat_Placement world;
  Client_Character &peasant = Character("Peasant");
  auto wall = std::make_unique<Client_Building>(nextId++, Building_Blueprint::Registry.Find_By_Name("Stockade"));
  // The centre of the tile that the cursor point 21, 13 falls in, so the tower dropped there meets
  // this wall.
  wall->position = {22.5f, 0.0f, 12.5f};
  wall->heading = std::numbers::pi_v<float> / 2.0f;
  // Membership is what makes the wall the player's own; the test keeps ownership of the object.
  ASSERT_TRUE(player->Add_Member(wall.get()));
  Select({&peasant});
  Building_Blueprint *const tower = Building_Blueprint::Registry.Find_By_Name("Unaligned Tower Stone");
  game->Start_Placement_Preview(tower);
  // Off the wall the tower stays as chosen.
  game->Set_Cursor_Point({32.0f, 0.0f, 13.0f});
  game->Update_Placement();
  // x 32 falls in the tile from 30 to 35, two tiles away from the wall, so no facing is taken
  // over.
  EXPECT_EQ(game->Placement_Preview()->heading, 0.0f);
  game->Set_Cursor_Point({21.0f, 0.0f, 13.0f});
  game->Update_Placement();
  EXPECT_EQ(game->Placement_Sent_Blueprint(), tower);
  // Exact comparison works because the wall's heading is expected unchanged.
  EXPECT_EQ(game->Placement_Preview()->heading, std::numbers::pi_v<float> / 2.0f);
  EXPECT_EQ(game->Placement_Pose()[1], 0.0f) << "the player's own heading is kept";
  game->Release_Placement();
  const std::vector<Placement_Log::Placement> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // The message names the foundation blueprint, while Placement_Sent_Blueprint above still gives
  // the tower that was chosen.
  EXPECT_EQ(sent[0].blueprintId, Building_Blueprint::Registry.Find_By_Name("Unaligned Tower Stone Foundation")->Get_Id());
  // The wall dies at the end of this test but the player lives until TearDown, so it must leave
  // the player first.
  player->Release_Member(wall.get());
}

}  // namespace

}  // namespace cbuildingselectionwnd_test
