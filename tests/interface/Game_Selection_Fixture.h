/*
 * Supplies a fixture that plays a person's hands on the game window. It loads a small game set,
 * makes a client with its own player and an enemy, and puts a window over them whose picks the
 * test decides. Tests create objects with Make, act through Hover, Move_To and Click, and read the
 * outcome from Selection and Sent. Frame is where input takes effect: it hands the window its
 * picks before the events are worked off, so a bare mouse call needs a frame after it.
 */
#pragma once

#include "PelmWindows/CPwApplication.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "interface/CGameCamera.h"
#include "interface/Game.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "players/Client_Object_Kinds.h"
#include "players/Client_Player.h"
#include "terrain/Client_Landscape.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A small game set for the game window's hands: peasants that move and
// repair, spearmen that attack only with their own thrust, archers that
// attack, barracks that spawn peasants and send them to a rally point, a
// hut that costs wood to mend, a tower and a wall piece.
inline constexpr const char *SELECTION_GAME_SET = R"(VERSION 3.1
DECLARE_ITEM "Wood"
DECLARE_ITEM "Gold"
DECLARE_ITEM "Food"
DECLARE_ITEM "Wood Repair Cost"
DECLARE_ITEM "Gold Repair Cost"
DECLARE_ITEM "Food Repair Cost"
DECLARE_ITEM "Is a Foundation"
DECLARE_ITEM "I'm A Military Unit"
DECLARE_ITEM "I Am A Peasant"
DECLARE_ITEM "Single Click Selects All Units Of This Type"
PLAYER "Human"
END_PLAYER
ORDER "Command Move"
	CLASS_TYPE MOVE
END_ORDER
ORDER "Attack"
	CLASS_TYPE ATTACK
END_ORDER
ORDER "Thrust"
	CLASS_TYPE ATTACK
END_ORDER
ORDER "Repair"
	CLASS_TYPE REPAIR
END_ORDER
ORDER "Spawn Peasant"
	CLASS_TYPE SPAWN
END_ORDER
ORDER "Rally"
	CLASS_TYPE MOVE
END_ORDER
ORDER "Lunge"
	CLASS_TYPE ATTACK
END_ORDER
COMMAND "Move"
	USE_ORDER "Command Move"
END_COMMAND
COMMAND "Attack"
	USE_ORDER "Attack"
END_COMMAND
COMMAND "Thrust"
	BLUEPRINT_TOOLTIP TOOLTIP_THRUST
	USE_ORDER "Thrust"
END_COMMAND
COMMAND "Repair"
	USE_ORDER "Repair"
END_COMMAND
COMMAND "Spawn Peasant"
	USE_ORDER "Spawn Peasant"
END_COMMAND
COMMAND "Rally"
	FLAG CAN_BE_ASSIGNED_TO_SPAWNED_UNITS
	USE_ORDER "Rally"
END_COMMAND
COMMAND "Formation"
END_COMMAND
COMMAND "Lunge"
	USE_ORDER "Lunge"
	CURSOR "Lunge.tga"
END_COMMAND
CHARACTER "Peasant"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Repair"
	STARTS_WITH_ITEM "I Am A Peasant" 1
END_CHARACTER
CHARACTER "Spearman"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Formation"
	OFFERS_COMMAND "Thrust"
	DEFAULT_ATTACK_COMMAND "Thrust"
	STARTS_WITH_ITEM "I'm A Military Unit" 1
END_CHARACTER
CHARACTER "Lancer"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Lunge"
END_CHARACTER
CHARACTER "Archer"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Attack"
	OFFERS_COMMAND "Formation"
	STARTS_WITH_ITEM "I'm A Military Unit" 2
END_CHARACTER
FOOTPRINT "One"
	TILE_OFFSET 0 0
	END_TILE_OFFSET
END_FOOTPRINT
BUILDING "Barracks"
	BUILDING_TYPE RURAL
	USE_FOOTPRINT "One"
	OFFERS_COMMAND "Spawn Peasant"
	OFFERS_COMMAND "Rally"
END_BUILDING
BUILDING "Hut"
	USE_FOOTPRINT "One"
	STARTS_WITH_ITEM "Wood Repair Cost" 5
END_BUILDING
BUILDING "Tower"
	BUILDING_TYPE TOWER
	USE_FOOTPRINT "One"
END_BUILDING
BUILDING "Wall"
	BUILDING_TYPE WALL
	USE_FOOTPRINT "One"
END_BUILDING
)";

// Keys and the cursor as a player's hands give them.
class Selection_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &x, int32_t &y) const override {
    x = cursorX;
    y = cursorY;
    return true;
  }
  // Keys are Windows virtual-key codes, where a letter is its own capital, such as 'Q'. A key
  // stays held until the test takes it out of the set.
  bool Is_Key_Down(const uint32_t key) const override { return down.count(key) != 0; }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }

  int32_t cursorX = 512;
  int32_t cursorY = 384;
  std::set<uint32_t> down;
};

// The game window with the view's pick in the test's hands.
class Picking_Game : public Game {
 public:
  using Game::Game;
  // Frame overwrites this list each time, so tests fill underCursor or inBox instead.
  std::vector<Renderable *> picks;
  bool hasGround = true;
  Vec3<float> ground{50.0f, 0.0f, 50.0f};

 protected:
  void Collect_Picks(std::vector<Renderable *> &out) override { out = picks; }
  bool Landscape_Pick(Vec3<float> &point) override {
    // The point is filled in even when hasGround is false, so the return value alone tells a hit
    // from a miss.
    point = ground;
    return hasGround;
  }
};

// Each message the client queued: its target, its type and its fields
// after the type, each byte or 16-bit field widened to a word of its own.
struct Queued_Message {
  int32_t target;
  uint8_t type;
  std::vector<int32_t> words;
  // Float fields are logged as their raw 32 bits, and this turns them back: the word 0x3F800000
  // gives 1.0. An index past the end throws.
  float Float(const size_t at) const { return std::bit_cast<float>(words.at(at)); }
};

// A client whose local player 10 controls the objects the test makes, with
// player 12 its enemy, on a 40 by 40 tile grid, under a game window.
class Game_Selection_Test : public Game_Set_Test {
 protected:
  static constexpr uint32_t VK_SHIFT = 0x10;
  static constexpr uint32_t VK_CONTROL = 0x11;

  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Selection.gsf", SELECTION_GAME_SET);
    // Comes before the players and objects, which find their blueprints by name in the registries
    // this fills.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Selection.gsf"))) << Game_Set::Get_Load_Error();
    Well_Known_Blueprints::Fill();
    Install_Client_Object_Kinds();
    Client_Landscape::Set_Current(&grid);
    client = std::make_unique<Client>(world);
    Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human");
    // The order fixes the indexes Make relies on: players[0] is player 10 and players[1] is player
    // 12.
    for (const int32_t id : {10, 12}) {
      players.push_back(std::make_unique<Client_Player>(id, human));
    }
    client->Set_Active_Player(10);
    town = std::make_unique<Test_Client_Object>(11);
    CPwApplication &app = Test_Application();
    // The same size as Selection_Input reports, so the window and the cursor share one scale.
    // TearDown sets 800 by 600, since the renderer is not a member of the fixture and outlives the
    // test.
    Test_Renderer().width = 1024;
    Test_Renderer().height = 768;
    game = new Picking_Game(nullptr, &input);
    app.AddChild(game);
    game->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    game->Show(true);
    app.SetFocus(game);
  }
  void TearDown() override {
    // Users go before what they use: the window first, then the objects, which were given raw
    // pointers to the town and the players, then those two, and the client after them.
    game->Destroy();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    objects.clear();
    town.reset();
    players.clear();
    client.reset();
    Client_Landscape::Set_Current(nullptr);
    Game_Set_Test::TearDown();
  }

  // A selectable object of the kind at (x, z), controlled by the player.
  template <typename Kind = Client_Character>
  Kind &Make(const char *kind, const float x, const float z, const int32_t controller = 10) {
    // Ids count up from 100, clear of players 10 and 12 and of the town, 11.
    const int32_t id = nextId++;
    std::unique_ptr<Client_Physical_Object> made;
    // A name is looked up among the characters first and taken as a building only when none is
    // found there, so the name decides what is made, not Kind.
    if (auto *const character = Character_Blueprint::Registry.Find_By_Name(kind)) {
      made = std::make_unique<Client_Character>(id, character);
    } else {
      auto *const building = Building_Blueprint::Registry.Find_By_Name(kind);
      EXPECT_NE(building, nullptr) << kind;
      made = std::make_unique<Client_Building>(id, building);
    }
    auto *const body = dynamic_cast<Client_Spatial *>(made.get());
    // The place is given to the spatial part and again through set_position, so that both hold the
    // same point at height 0.
    body->Set_Place({x, 0.0f, z});
    made->set_position({x, 0.0f, z}, 0);
    // Any controller other than 10 means the enemy, whatever number is passed.
    made->Set_Controller(players[controller == 10 ? 0 : 1].get());
    made->Set_Selectable(true);
    made->Set_Owner(town.get());
    objects.push_back(std::move(made));
    // Throws std::bad_cast when Kind does not fit what the name made, as
    // Make<Client_Building>("Peasant") would. The reference stays good while later objects are
    // added, since the vector moves only the pointers, and ends when objects is cleared.
    return dynamic_cast<Kind &>(*objects.back());
  }

  // One frame of the window's input: the view takes the rectangle the last
  // frame gave, then the events are worked off and a new one is given.
  void Frame() {
    float rectangle[4];
    // This is the rectangle the previous frame asked for, so picks run one frame behind the
    // cursor. Kind 2 gets the objects under the cursor. Other kinds get the box list, or the
    // objects under the cursor again when that list is empty.
    const int32_t kind = game->Camera()->Take_View_Rectangle(rectangle);
    game->picks = kind == 2 || inBox.empty() ? underCursor : inBox;
    game->Process_Mouse_Events();
    game->Update_Targeting();
    // Comes last, so that the rectangle for the next frame follows from the state the events have
    // just left.
    game->Update_Pick_Rectangle();
  }
  void Move_To(const int32_t x, const int32_t y) {
    // The input source and the mouse message carry the same position, so the window sees one
    // cursor whichever of the two it consults.
    input.cursorX = x;
    input.cursorY = y;
    game->OnMouseMove(x, y, 0);
  }
  // The cursor over the object: it becomes the focus.
  void Hover(Client_Physical_Object &object, const int32_t x = 300, const int32_t y = 300) {
    Move_To(x, y);
    underCursor = {&object};
    // The first frame still works with the rectangle asked for before the move. The second takes
    // the one given for the new position, and the focus settles on the object.
    Frame();
    Frame();
  }
  void Click(const int32_t x, const int32_t y, const uint32_t flags = 0) {
    game->OnLButtonDown(x, y, flags);
    // A frame between press and release has the press worked off on its own before the release
    // arrives.
    Frame();
    game->OnLButtonUp(x, y, flags);
    Frame();
  }

  std::vector<Client_Side_Object *> Selection() const { return client->Current_Selection().Members(); }

  // Everything the client queued since the last call.
  std::vector<Queued_Message> Sent() {
    struct Host : Client_Host_Link {
      // Copies the bytes, since the frames are unpacked only after Send has returned.
      void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
      std::vector<std::vector<uint8_t>> frames;
    } host;
    struct Log : Frame_Message_Handler {
      void Read_Message(const int32_t target, Network_Packet &packet) override {
        Queued_Message message{target, 0, {}};
        packet.Read_Bytes(&message.type, 1);
        const auto word = [&] { message.words.push_back(packet.Read_Int32()); };
        const auto byte = [&] {
          uint8_t value = 0;
          packet.Read_Bytes(&value, 1);
          message.words.push_back(value);
        };
        // Logs the count before the entries, so two ids 101 and 103 become 2, 101, 103. The error
        // check stops the loop once the packet runs out, however large the count.
        const auto list = [&] {
          const int32_t count = packet.Read_Int32();
          message.words.push_back(count);
          for (int32_t i = 0; i < count && !packet.Has_Error(); ++i) {
            word();
          }
        };
        const auto record = [&] {
          for (int i = 0; i < 7; ++i) {
            word();
          }
        };
        // Each case has to read the fields in their order and width on the wire, because one wrong
        // width would shift every field after it.
        switch (message.type) {
          case 3:
            // The comma operator runs these strictly from left to right, which keeps the reads in
            // wire order.
            word(), byte(), byte(), word(), byte(), record(), word(), list();
            break;
          case 60:
            list(), record();
            break;
          case 203:
            word();
            break;
          case 176: {
            word();
            const int32_t count = packet.Read_Int32();
            message.words.push_back(count);
            // The count is of pairs, so a count of 3 is followed by 6 words.
            for (int32_t i = 0; i < 2 * count && !packet.Has_Error(); ++i) {
              word();
            }
            break;
          }
          case 18:
            list();
            break;
          case 92: {
            // Signed, so widening keeps the sign: the bits 0xFFFF are logged as -1.
            int16_t item = 0;
            packet.Read_Bytes(&item, 2);
            message.words.push_back(item);
            word();
            break;
          }
          default:
            // The layout of any other type is unknown here, so it fails the test. The message is
            // still logged, with no words.
            ADD_FAILURE() << "unexpected message " << int(message.type);
        }
        messages.push_back(message);
      }
      std::vector<Queued_Message> messages;
    } log;
    client->Set_Host(&host);
    client->Send();
    // The host is a local of this function, so the client must let go of it before the return.
    client->Set_Host(nullptr);
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    return std::move(log.messages);
  }

  // The grid and the world are declared before the client, so they are made earlier and outlive
  // it.
  Client_Landscape grid{40, 40};
  Recording_Client_World world;
  std::unique_ptr<Client> client;
  std::vector<std::unique_ptr<Client_Player>> players;
  std::unique_ptr<Test_Client_Object> town;
  std::vector<std::unique_ptr<Client_Physical_Object>> objects;
  int32_t nextId = 100;
  Selection_Input input;
  // Handed to the application as a child and ended with Destroy(), so it is held as a raw pointer
  // and not deleted here.
  Picking_Game *game = nullptr;
  // What the view finds around the cursor, and in a box or the whole screen
  // (the same when empty).
  std::vector<Renderable *> underCursor;
  // Like underCursor, this owns nothing, so both need refilling after objects is cleared and
  // before the next frame.
  std::vector<Renderable *> inBox;
};
