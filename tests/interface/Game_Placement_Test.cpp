/*
 * Tests placing a building: how the preview snaps, colours and turns, what the placement message
 * carries, which tower a wall piece leads to, and when a sound plays. SetUp mounts a copied game
 * set, installs a flat height grid and a tile grid as the current ones, and puts a window over
 * them. The tests then move a ground point by hand instead of a mouse. Set-up order matters, since
 * the tiles look up their terrain among blueprints that must be loaded by then, and TearDown takes
 * things down roughly in reverse.
 */
#include "PelmWindows/CPwApplication.h"
#include "clientserver/Client.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "interface/Game.h"
#include "objects/Wall.h"
#include "players/CUserProfileManager.h"
#include "players/Client_Player.h"
#include "players/Game_Services.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Switches.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/Test_Paths.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"
#include "v/Structures/Renderable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>

namespace game_placement_test {

namespace {

// Tiles a side. A tile is 5 units wide, so the play area runs from 0 to 60 and a point at x = 61
// lies off it.
constexpr uint32_t TILES = 12;
// The one rock tile of the client's map.
constexpr int32_t ROCK_X = 8;
// With 5-unit tiles, the rock covers x from 40 to 45 and z from 10 to 15.
constexpr int32_t ROCK_Z = 2;

// Answers that there is no cursor position, so the tests supply the ground point themselves
// through Point_At.
class No_Input : public Game_Input_Source {
 public:
  bool Cursor_Position(int32_t &, int32_t &) const override { return false; }
  bool Is_Key_Down(uint32_t) const override { return false; }
  void Centre_Cursor() override {}
  int32_t Screen_Width() const override { return 1024; }
  int32_t Screen_Height() const override { return 768; }
};

// The sound tags the players' own sources ask for.
class Placement_Sounds : public Sound_Manager {
 public:
  // Installed for exactly as long as it lives. Copying is barred because the destructor of a copy
  // would uninstall the original.
  Placement_Sounds() { Install(this); }
  ~Placement_Sounds() override { Install(nullptr); }
  Placement_Sounds(const Placement_Sounds &) = delete;
  Placement_Sounds &operator=(const Placement_Sounds &) = delete;

  // Registering a source is the one request recorded, so tags lists the sound tags in the order
  // they were asked for.
  void Register_Source(const int32_t soundTag, Sound_Source_Link &, int32_t) override { tags.push_back(soundTag); }
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &) override {}
  void Stop_Source_Voice(Sound_Source_Link &) override {}
  void Detach_Link(Sound_Source_Link &) override {}
  void Play_Music_File(const std::string &, int32_t) override {}
  void Set_Music_Track(const std::string &, int32_t) override {}
  void Stop_Music() override {}
  void Fade_Out_Music() override {}
  bool Is_Music_Playing() override { return false; }
  void Update_Music() override {}
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound_Handle(Sound_Handle &) override {}

  std::vector<int32_t> tags;
};

// Player 10 is this machine's.
class Local_Player_World : public Recording_Client_World {
 public:
  // The id is ignored, so player has to be set before the client is told to choose.
  Client_Side_Object *Choose_Local_Player(int32_t) override { return player; }
  Client_Side_Object *player = nullptr;
};

// The game window over the placement game set (tests/fixtures/placement)
// with the program's own services: a flat play area of 12 by 12 grass tiles
// with one rock tile, on the client's grid.
class Game_Placement_Test : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture data is copied into a temporary directory and mounted there, which keeps
    // anything written under that root out of the source tree.
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/placement/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Placement.gsf")) << Game_Set::Get_Load_Error();
    services = std::make_unique<Game_Services>();
    Landscape::Build_Input ground;
    // Heights stand at tile corners, so 12 tiles need 13 heights a side, 169 in all, each 0 for
    // flat ground.
    ground.gridWidth = TILES + 1;
    ground.gridHeight = TILES + 1;
    ground.heights.assign((TILES + 1) * (TILES + 1), 0.0f);
    ASSERT_TRUE(heights.Build(ground));
    Landscape::Set_Current(&heights);
    tiles = std::make_unique<Client_Landscape>(TILES, TILES);
    for (int32_t z = 0; z < static_cast<int32_t>(TILES); ++z) {
      for (int32_t x = 0; x < static_cast<int32_t>(TILES); ++x) {
        tiles->Get_Tile(x, z)->groundTerrain = Terrain_Blueprint::Registry.Find_By_Name("Grass");
      }
    }
    // Has to follow the loop, which would turn the rock back into grass.
    tiles->Get_Tile(ROCK_X, ROCK_Z)->groundTerrain = Terrain_Blueprint::Registry.Find_By_Name("Rock");
    Client_Landscape::Set_Current(tiles.get());
    Test_Application();
    game = new Game(nullptr, &input);
    CPwApplication::Instance().AddChild(game);
  }
  void TearDown() override {
    // The window goes first, while the landscapes, services and blueprints it works with still
    // stand. The current tile grid is likewise unset before it is freed, so no pointer to a dead
    // one is left behind.
    game->Destroy();
    Client_Landscape::Set_Current(nullptr);
    tiles.reset();
    Landscape::Set_Current(nullptr);
    services.reset();
    Game_Set::Unload();
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  static Building_Blueprint *Blueprint(const char *name) { return Building_Blueprint::Registry.Find_By_Name(name); }
  // Setting the point alone does not move the preview: Update_Placement snaps and tests it, so
  // both calls come before a test reads the result.
  void Point_At(const float x, const float z) {
    game->Set_Cursor_Point({x, 0.0f, z});
    game->Update_Placement();
  }

  Temp_Directory root;
  std::unique_ptr<Game_Services> services;
  Landscape heights;
  std::unique_ptr<Client_Landscape> tiles;
  No_Input input;
  Game *game = nullptr;
};

TEST_F(Game_Placement_Test, A_Footprint_Snaps_The_Preview_To_Tile_Centres_And_Is_Tested_Green_Or_Red) {
  game->Start_Placement_Preview(Blueprint("Field"));
  ASSERT_TRUE(game->Is_Placing());
  struct Case {
    float x, z;
    float snappedX, snappedZ;
    bool valid;
    const char *reason;
  };
  // The snapped value is the tile number times 5 plus 2.5. For example 12.1 and 13.9 both lie in
  // tile 2 and give 12.5, while 5.01 is just inside tile 1 and gives 7.5. The last case points at
  // (41, 14), inside the rock tile, and snaps to (42.5, 12.5).
  const Case cases[] = {
      {12.1f, 13.9f, 12.5f, 12.5f, true, nullptr},
      {14.99f, 5.01f, 12.5f, 7.5f, true, nullptr},
      {0.01f, 54.99f, 2.5f, 52.5f, true, nullptr},
      {ROCK_X * 5.0f + 1.0f, ROCK_Z * 5.0f + 4.0f, ROCK_X * 5.0f + 2.5f, ROCK_Z * 5.0f + 2.5f, false,
       "BUILDING_PLACEMENT_INVALID_TERRAIN_TYPE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    Point_At(c.x, c.z);
    const Renderable &preview = *game->Placement_Preview();
    EXPECT_EQ(preview.position.x, c.snappedX);
    EXPECT_EQ(preview.position.z, c.snappedZ);
    // A refused tile still shows its preview, tinted red, unlike a point off the play area, which
    // hides it.
    EXPECT_TRUE(preview.Flags() & Renderable::VISIBLE);
    EXPECT_EQ(game->Placement_Valid(), c.valid);
    EXPECT_EQ(preview.tint, Colour(c.valid ? 0x0000FF00u : 0x00FF0000u));
    EXPECT_EQ(game->Hover_Text(), c.reason == nullptr ? L"" : Global_String_Table().LookupNarrow(c.reason));
  }
  // Off the play area the preview hides and says why.
  Point_At(61.0f, 10.0f);
  EXPECT_FALSE(game->Placement_Preview()->Flags() & Renderable::VISIBLE);
  EXPECT_FALSE(game->Placement_Valid());
  EXPECT_EQ(game->Hover_Text(), Global_String_Table().LookupNarrow("BUILDING_PLACEMENT_CANNOT_BUILD_HERE"));
}

TEST_F(Game_Placement_Test, Starting_The_Same_Blueprint_Again_Keeps_The_Preview_Where_And_As_It_Stands) {
  game->Start_Placement_Preview(Blueprint("Field"));
  Point_At(22.5f, 22.5f);
  game->Set_Placement_Heading(std::numbers::pi_v<float> / 2.0f);
  const Renderable *const first = game->Placement_Preview();
  // Asking for the blueprint already being placed must not rebuild anything: the preview pointer,
  // the heading in the pose and the snapped position all have to survive.
  game->Start_Placement_Preview(Blueprint("Field"));
  EXPECT_EQ(game->Placement_Preview(), first);
  EXPECT_EQ(game->Placement_Pose()[1], std::numbers::pi_v<float> / 2.0f);
  EXPECT_EQ(first->heading, std::numbers::pi_v<float> / 2.0f);
  EXPECT_EQ(first->position.x, 22.5f);
  game->Start_Placement_Preview(Blueprint("Hall"));
  EXPECT_EQ(game->Placement_Pose()[1], 0.0f) << "another building starts square";
  // For an ordinary building the blueprint to send is the one shown, and ending the preview resets
  // it to null.
  EXPECT_EQ(game->Placement_Sent_Blueprint(), Blueprint("Hall"));
  game->End_Placement_Preview();
  EXPECT_FALSE(game->Is_Placing());
  EXPECT_EQ(game->Placement_Sent_Blueprint(), nullptr);
}

TEST_F(Game_Placement_Test, The_Rotation_Keys_Turn_The_Preview_A_Quarter_Turn_Each_Way_Round) {
  constexpr float HALF_PI = 1.5707964f;
  game->Start_Placement_Preview(Blueprint("Field"));
  Point_At(22.5f, 22.5f);
  // Turning up from 0 passes a quarter, a half and three quarters of a turn, then lands on 0 and
  // not on 2 pi. Turning down wraps the other way, from 0 to 4.712389. The comparisons are exact,
  // so each heading must be this very float, with no error gathered from repeated adding.
  const float up[] = {HALF_PI, 3.1415927f, 4.712389f, 0.0f};
  for (const float expected : up) {
    game->Turn_Placement(true);
    EXPECT_EQ(game->Placement_Pose()[1], expected);
    EXPECT_EQ(game->Placement_Preview()->heading, expected);
  }
  const float down[] = {4.712389f, 3.1415927f, HALF_PI, 0.0f};
  for (const float expected : down) {
    game->Turn_Placement(false);
    EXPECT_EQ(game->Placement_Pose()[1], expected);
  }
  // A heading that is no quarter turn is left as it was: 1.0 stays 1.0, neither snapped nor raised
  // by 1.5707964.
  game->Set_Placement_Heading(1.0f);
  game->Turn_Placement(true);
  EXPECT_EQ(game->Placement_Pose()[1], 1.0f) << "near none of the four";
}

TEST_F(Game_Placement_Test, A_Random_Stamp_Down_Angle_Lies_Within_A_Quarter_Turn_Whatever_The_Preview) {
  // A generator of the test's own with a fixed seed gives the same thousand angles on each run, so
  // the checks below cannot fail by chance.
  Lcg_Random random(GLOBAL_RANDOM_SEED);
  // The preview's heading of 3.0 is beyond a quarter turn, so an angle taken or offset from it
  // would break the upper bound.
  const std::array<float, 2> preview = {0.0f, 3.0f};
  std::set<float> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::array<float, 2> sent = Game::Sent_Heading(*Blueprint("Shrine"), preview, random);
    EXPECT_EQ(sent[0], 0.0f);
    ASSERT_GE(sent[1], 0.0f);
    // The bound is taken as a double, 1.57079633, so the float nearest to it, 1.57079637, already
    // counts as too large.
    ASSERT_LT(static_cast<double>(sent[1]), std::numbers::pi / 2.0);
    seen.insert(sent[1]);
  }
  // Leaves room for a few repeats among the 1000 but rules out a small set of fixed angles.
  EXPECT_GT(seen.size(), 900u);
  // A Field, unlike a Shrine, sends the preview's pair unchanged.
  EXPECT_EQ(Game::Sent_Heading(*Blueprint("Field"), preview, random), preview);
}

TEST_F(Game_Placement_Test, The_Placement_Message_Carries_Its_Fields_In_Order) {
  Game::Placement_Request request;
  request.blueprintId = 153;
  request.position = {62.5f, 10.0f, 42.5f};
  request.heading = {0.0f, 1.5f};
  request.wallStep = -1;
  request.wallStyle = 3;
  request.keepPlacing = true;
  request.builders = {101, 103};
  Network_Packet packet(256);
  Game::Write_Placement(packet, request);
  // The write position counts bits, so adding 7 before dividing by 8 rounds up to whole bytes and
  // keeps a partly filled last one.
  Network_Packet read(packet.Stream().Aligned_Data(), (packet.Stream().Write_Position() + 7) / 8);
  uint8_t bytes[2] = {};
  read.Read_Bytes(bytes, 1);
  // The reads below must match the writer in order and width, because the stream carries nothing
  // to tell one field from another.
  EXPECT_EQ(bytes[0], 20);
  EXPECT_EQ(read.Read_Int32(), 153);
  for (const float expected : {62.5f, 10.0f, 42.5f, 0.0f, 1.5f}) {
    EXPECT_EQ(read.Read_Float(), expected);
  }
  EXPECT_EQ(read.Read_Int32(), -1);
  EXPECT_EQ(read.Read_Int32(), 3);
  read.Read_Bytes(bytes, 2);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 1) << "Shift held";
  EXPECT_EQ(read.Read_Int32(), 2);
  EXPECT_EQ(read.Read_Int32(), 101);
  EXPECT_EQ(read.Read_Int32(), 103);
  EXPECT_FALSE(read.Has_Error());
  // No bits may be left after the last builder, so a field added to the writer but not read here
  // fails the test.
  EXPECT_EQ(read.Stream().Unread_Bit_Count(), 0u);
}

// A tower dropped on a wall piece shows the built tower of that piece's
// style and sends the tower of its foundations, which the builders raise.
TEST_F(Game_Placement_Test, A_Tower_On_A_Wall_Takes_The_Tower_Of_The_Walls_Style_Pair) {
  struct Case {
    const char *wall;
    int32_t style;
  };
  for (const Case c : {Case{"Stockade Foundation", 0}, Case{"Stockade", 1}}) {
    SCOPED_TRACE(c.wall);
    // Starts as a kind the wall piece does not have, so the STRAIGHT check proves that the call
    // filled it in.
    Wall::Piece_Kind kind = Wall::GATEHOUSE;
    ASSERT_EQ(Wall::Find_Style_Of_Piece(Blueprint(c.wall), &kind), c.style);
    EXPECT_EQ(kind, Wall::STRAIGHT);
    // Foundation style 0 and built style 1 both lead to the same built tower. Stepping back a row
    // from that tower's own style, not from the wall's, gives the foundation to send.
    Building_Blueprint *const shown = Wall::Next_Row_Piece(c.style, Wall::TOWER);
    EXPECT_EQ(shown, Blueprint("Unaligned Tower Stone"));
    const int32_t shownStyle = Wall::Find_Style_Of_Piece(shown, &kind);
    EXPECT_EQ(Wall::Previous_Row_Piece(shownStyle, kind), Blueprint("Unaligned Tower Stone Foundation"));
  }
  // A building that is no wall piece has style -1, and the kind argument may be left out. STYLES
  // is itself no valid style and yields null.
  EXPECT_EQ(Wall::Find_Style_Of_Piece(Blueprint("Field")), -1);
  EXPECT_EQ(Wall::Style_Piece(Wall::STYLES, Wall::TOWER), nullptr);
}

}  // namespace

TEST_F(Game_Placement_Test, A_Placement_Sent_Plays_The_Players_Own_Sound_And_One_Refused_Plays_None) {
  Local_Player_World world;
  Client client(world);
  Client_Player player(10, Player_Blueprint::Registry.Find_By_Name("Human Player"));
  world.player = &player;
  Network_Packet choose(8);
  const uint8_t type = MESSAGE_CHOOSE_PLAYER;
  choose.Write_Bytes(&type, 1);
  // The client gets its local player by asking the world, which hands back the player set above
  // whatever the id. That is why the packet holds no more than its type byte.
  ASSERT_TRUE(client.Handle_Server_Message(choose));
  ASSERT_EQ(client.Local_Player(), &player);
  Sound_Switches::Set_Sound_On(true);
  // Installed after the player is made, so tags holds just what is asked for from here on.
  Placement_Sounds sounds;
  game->Start_Placement_Preview(Blueprint("Field"));
  Point_At(ROCK_X * 5.0f + 1.0f, ROCK_Z * 5.0f + 1.0f);
  ASSERT_FALSE(game->Placement_Valid());
  // The point (41, 11) is on the rock tile, so this request is refused and must stay silent.
  game->Send_Placement();
  EXPECT_TRUE(sounds.tags.empty());
  Point_At(12.1f, 13.9f);
  ASSERT_TRUE(game->Placement_Valid());
  game->Send_Placement();
  // Exactly one entry, so the accepted placement asked for its sound once and the refused one
  // added nothing.
  EXPECT_EQ(sounds.tags, std::vector<int32_t>{0});
}

}  // namespace game_placement_test
