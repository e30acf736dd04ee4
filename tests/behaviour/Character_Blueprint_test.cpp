/*
 * Checks how character blocks are read, completed after reading and then used to answer questions
 * about terrain, speed, position, commands and indicator size. Most tests take characters from one
 * text loaded by the fixture; others parse a short body in memory and resolve it by hand, which
 * lets them try single lines. Tile and position tests build small grids and make them current,
 * since the characters ask the current landscapes rather than take one as an argument. The
 * landscapes and the animation hook are global, so the fixture clears them after each test. The
 * last test loads the demo game set and checks that its names are found.
 */
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Animation_Extents.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Movement_Band_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "tests/terrain/Test_Server_Landscape.h"
#include "tests/core/Memory_File.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace character_blueprint_test {

namespace {

// "Archer" crosses grass and shallow water but not deep water; "Scout" uses
// every word of its own, with unknown names and repeats mixed in.
const char *const CHARACTERS = R"(VERSION 3.1
ANIMATION_TAG "Walk"
TERRAIN "Grass"
	TERRAIN_COST 1
END_TERRAIN
TERRAIN "Rock"
	TERRAIN_COST 1000
END_TERRAIN
TERRAIN "Water"
	TERRAIN_COST 900
END_TERRAIN
TERRAIN "Shallow Water"
	TERRAIN_COST 4
END_TERRAIN
OBJECT_FINDER_DEFINITION "Camp"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Field"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
ORDER "Charge"
	CLASS_TYPE ATTACK
END_ORDER
ORDER "Shoot"
	CLASS_TYPE MISSILE
END_ORDER
COMMAND "Charge"
	USE_ORDER "Charge"
END_COMMAND
COMMAND "Shoot"
	USE_ORDER "Shoot"
END_COMMAND
BUILDING "Hut"
END_BUILDING
BUILDING "Mill"
END_BUILDING
CHARACTER "Plain"
END_CHARACTER
CHARACTER "Archer"
	CAN_TRAVERSE "Grass"
	CAN_TRAVERSE "Shallow Water"
	CAN_TRAVERSE "Nowhere"
	MAX_GRADIENT 60
END_CHARACTER
CHARACTER "Scout"
	CAN_BUILD "Mill"
	CAN_BUILD "Nowhere"
	CAN_BUILD "hut"
	CAN_BUILD "MILL"
	CAN_TRAVERSE "Grass"
	CAN_TRAVERSE "grass"
	CHARACTER_TYPE RURAL
	CHARACTER_TYPE NOT_A_TYPE
	WHEEL_ON_FACING 1
	IDEAL_TURN_RADIUS 3.5
	MINIMUM_TURN_RADIUS 1.5
	MINIMUM_ROTATE_TIME 0.25
	FORMATION_SEPERATION_X 4
	FORMATION_SEPERATION_Y 5
	PREFERRED_SPACING 2
	SCALE_HEALTH_INDICATOR_BY 0.5
	FORMATION_ATTACK_COMMAND "Charge"
	DEFAULT_ATTACK_COMMAND "Shoot"
	DEFAULT_ATTACK_COMMAND "Nothing"
	AI__SPAWN_LOCATION_SELECTOR FINDER_RESULTS "Camp"
	AI__SPAWN_LOCATION_SELECTOR FINDER_RESULTS "Field"
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 1
		PLAY_ANIMATION TAG "Walk"
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 3
		PLAY_ANIMATION TAG "Walk"
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 5
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED 7
		PLAY_ANIMATION TAG "Walk"
		PLAY_ANIMATION
		END_PLAY_ANIMATION
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		NATURAL_MOVEMENT_SPEED -1
		PLAY_ANIMATION TAG "Walk"
	END_MOVEMENT_BAND
	MOVEMENT_BAND
		PLAY_ANIMATION TAG "Walk"
	END_MOVEMENT_BAND
	OFFERS_COMMAND "Shoot"
	DEFAULT_TO_NEUTRAL_PLAYER
	OBJECT_IS_SELECTABLE 0
	CAN_BE_BUILT_UPON 1
END_CHARACTER
)";

// An equation whose value the test sets, the same on both sides.
class Set_Equation : public Equation_Blueprint {
 public:
  // The base class reads the name from the parser, which must already stand on the EQUATION word.
  explicit Set_Equation(Text_File_Parser &parser) : Equation_Blueprint(parser) {}
  // Ignores the object, so the result depends on nothing but the value the test has set.
  float Evaluate_Server(Server_Side_Object &) const override { return static_cast<float>(value); }
  float Evaluate_Client(Client_Side_Object &) const override { return static_cast<float>(value); }
  // May be changed between calls; the next evaluation uses the new value, so one equation serves a
  // whole table of cases.
  double value = 0.0;
};

// Returns a parser that has already stepped onto the first keyword, as the blueprint constructors
// here expect. The text is copied into the file's bytes, so a temporary string may be passed.
std::unique_ptr<Text_File_Parser> Parser_Over(const std::string &text) {
  auto parser = std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                                   &Game_Set_Keyword_Table());
  EXPECT_TRUE(parser->Next_Keyword());
  return parser;
}

// Offers two ways to get a character: Character finds one that the loaded file declared, and
// Read_Character makes one from a body given in the test.
class Character_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Characters.gsf", CHARACTERS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Characters.gsf"))) << Game_Set::Get_Load_Error();
  }
  // The tests put their own local grids and hook into these globals. Clearing them here also
  // covers a test that a failed assertion ended early, so nothing stale reaches the next one.
  void TearDown() override {
    Server_Landscape::Set_Current(nullptr);
    Client_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
    Animation_Extents::Read = nullptr;
    Game_Set_Test::TearDown();
  }

  // The name must be one that the loaded file declares, because the result is returned as a
  // reference. The registry keeps ownership.
  static const Character_Blueprint &Character(const char *name) {
    const Character_Blueprint *const character = Character_Blueprint::Registry.Find_By_Name(name);
    EXPECT_NE(character, nullptr) << name;
    return *character;
  }
  // Gives nullptr for an unknown name, which the demo test relies on to report a missing terrain.
  static Terrain_Blueprint *Terrain(const char *name) { return Terrain_Blueprint::Registry.Find_By_Name(name); }

  // A character read and late-resolved outside the game set's files.
  static std::unique_ptr<Character_Blueprint> Read_Character(const std::string &name, const std::string &body) {
    // The end word is appended directly, so a body that is not empty must finish with a line
    // break.
    const auto parser = Parser_Over("CHARACTER \"" + name + "\"\n" + body + "END_CHARACTER\n");
    auto character = std::make_unique<Character_Blueprint>(*parser);
    // The constructor has consumed the opening line, so the parser must now be told which word
    // closes the block before the body is read.
    parser->Begin_Block(GSK_END_CHARACTER);
    EXPECT_TRUE(character->Parse_Body(*parser));
    // This character is in no registry and so has to be resolved by hand. The step turns
    // MAX_GRADIENT into the limit compared with slopes and fills in what the body left unsaid.
    character->Late_Resolve();
    return character;
  }
  // Filed in the game set's registry, which deletes it on unload.
  static Set_Equation &Add_Equation(const std::string &name) {
    // The opening line is enough, since no body is parsed for this equation.
    const auto parser = Parser_Over("EQUATION \"" + name + "\"\n");
    // The registry takes ownership, so the pointer is not wrapped; the caller gets a reference for
    // setting the value.
    Set_Equation *const equation = new Set_Equation(*parser);
    EXPECT_TRUE(Equation_Blueprint::Registry.Add_With_Name(equation));
    return *equation;
  }
  // A 4 x 4 grid, every tile grass, with the game set's waters.
  template <typename Grid>
  static void Lay_Grass(Grid &grid) {
    // Every tile needs a ground terrain, because a tile without one is refused whatever its slope.
    for (int32_t row = 0; row < 4; row++) {
      for (int32_t column = 0; column < 4; column++) {
        grid.Get_Tile(column, row)->groundTerrain = Terrain("Grass");
      }
    }
    // The grid has to know which terrains are its waters, as the tile tests below treat shallow
    // water differently from other covers.
    grid.Set_Water_Terrains(Terrain("Water"), Terrain("Shallow Water"));
  }
};

// The slope of a right angle as the late resolve writes it.
const float NINETY_DEGREES = std::cos(1.5707964f);

}  // namespace

// Scout's body mixes good lines with unknown names and repeats, so each check also shows which
// line won.
TEST_F(Character_Test, KeywordsFillTheFieldsAndUnknownNamesAddNothing) {
  const Character_Blueprint &scout = Character("Scout");
  EXPECT_TRUE(scout.OK);
  // NOT_A_TYPE follows RURAL and leaves it in place.
  EXPECT_EQ(scout.Get_Character_Type(), Character_Blueprint::RURAL);
  // The buildings keep the order of the lines: Mill comes first although Hut is declared earlier.
  // "MILL" repeats an entry and "Nowhere" finds none, so four lines leave two buildings.
  EXPECT_EQ(scout.Get_Buildable_Buildings(), (std::vector<Building_Blueprint *>{
                                                 Building_Blueprint::Registry.Find_By_Name("Mill"),
                                                 Building_Blueprint::Registry.Find_By_Name("Hut")}));
  // Grass is named twice in different case; it gives one mask bit and one entry in the list.
  EXPECT_EQ(scout.Get_Terrain_Mask(), Terrain("Grass")->Get_Mask());
  EXPECT_EQ(scout.Get_Traversable_Terrains().size(), 1u);
  EXPECT_TRUE(scout.Get_Wheel_On_Facing());
  EXPECT_FLOAT_EQ(scout.Get_Ideal_Turn_Radius(), 3.5f);
  EXPECT_FLOAT_EQ(scout.Get_Minimum_Turn_Radius(), 1.5f);
  EXPECT_FLOAT_EQ(scout.Get_Minimum_Rotate_Time(), 0.25f);
  EXPECT_FLOAT_EQ(scout.Get_Formation_Separation_X(), 4.0f);
  EXPECT_FLOAT_EQ(scout.Get_Formation_Separation_Y(), 5.0f);
  EXPECT_FLOAT_EQ(scout.Get_Preferred_Spacing(), 2.0f);
  EXPECT_FLOAT_EQ(scout.Get_Health_Indicator_Scale(), 0.5f);
  // An order and a command are both called "Charge"; each kind has its own registry, so the names
  // do not clash.
  EXPECT_EQ(scout.Get_Formation_Attack_Command(), Command_Blueprint::Registry.Find_By_Name("Charge"));
  // A later unknown name clears the command; the first selector stays.
  EXPECT_EQ(scout.Get_Default_Attack_Command(), nullptr);
  EXPECT_EQ(scout.Get_Spawn_Location_Selector(), Object_Finder_Blueprint::Registry.Find_By_Name("Camp"));
  // Bands without an animation, without a speed (or a speed of -1), or
  // whose later animation line is invalid are dropped.
  ASSERT_EQ(scout.Get_Movement_Band_Count(), 2);
  EXPECT_FLOAT_EQ(scout.Get_Movement_Band(0)->Get_Natural_Movement_Speed(), 1.0f);
  EXPECT_FLOAT_EQ(scout.Get_Movement_Band(1)->Get_Natural_Movement_Speed(), 3.0f);
  EXPECT_NE(scout.Get_Movement_Band(0)->Get_Animation_Selector(), nullptr);
  EXPECT_NE(scout.Get_Movement_Band(1)->Get_Animation_Selector(), nullptr);
  // An index past the last band gives nullptr rather than a failure.
  EXPECT_EQ(scout.Get_Movement_Band(2), nullptr);
  // The words of every entity kind and of the unit still reach their layers.
  EXPECT_TRUE(scout.Get_Default_To_Neutral_Player());
  EXPECT_FALSE(scout.Get_Selectable());
  EXPECT_TRUE(scout.Get_Can_Be_Built_Upon());
  // Shoot alone is counted. Charge, named as the formation attack command, does not enter this
  // list, though Offers_Command accepts it in a later test.
  EXPECT_EQ(scout.Get_Offered_Command_Count(), 1);
  EXPECT_EQ(scout.Get_Subtype_Count(), 1);

  // Plain has an empty body, so these values are the defaults a character has when no line sets
  // them.
  const Character_Blueprint &plain = Character("Plain");
  EXPECT_EQ(plain.Get_Character_Type(), Character_Blueprint::INDEPENDANT);
  EXPECT_FLOAT_EQ(plain.Get_Formation_Separation_X(), 2.8f);
  EXPECT_FLOAT_EQ(plain.Get_Formation_Separation_Y(), 2.8f);
  EXPECT_FLOAT_EQ(plain.Get_Preferred_Spacing(), 1.2f);
  EXPECT_FLOAT_EQ(plain.Get_Ideal_Turn_Radius(), 0.5f);
  EXPECT_FLOAT_EQ(plain.Get_Health_Indicator_Size(), 1.0f);
  EXPECT_FALSE(plain.Get_Can_Be_Built_Upon());
  EXPECT_TRUE(plain.Get_Ignores_Friendly_Missile_Collision());
  EXPECT_EQ(plain.Get_Movement_Speed_Equation(), nullptr);
}

TEST_F(Character_Test, LateResolveFillsTheUnsaidGradientAndTerrains) {
  const Character_Blueprint &plain = Character("Plain");
  // Compared exactly, which needs the same float cosine on both sides. The float nearest a right
  // angle lies slightly above it, so the cosine is about -4.37e-8 and not 0; the next two checks
  // pin that sign and size.
  EXPECT_EQ(plain.Get_Gradient_Limit(), NINETY_DEGREES);
  EXPECT_LT(plain.Get_Gradient_Limit(), 0.0f);
  EXPECT_GT(plain.Get_Gradient_Limit(), -4.4e-8f);
  // Every terrain, the built-in one too, in id order; the mask stays empty.
  std::vector<const Terrain_Blueprint *> everyTerrain;
  auto iterator = Terrain_Blueprint::Registry.Begin();
  while (const Terrain_Blueprint *const terrain = Terrain_Blueprint::Registry.Get_Next(iterator)) {
    everyTerrain.push_back(terrain);
  }
  // Four terrains come from the text and one is built in.
  EXPECT_EQ(everyTerrain.size(), 5u);
  EXPECT_EQ(std::vector<const Terrain_Blueprint *>(plain.Get_Traversable_Terrains().begin(),
                                                   plain.Get_Traversable_Terrains().end()),
            everyTerrain);
  // The full list does not widen the mask, and the mask is what the tile tests use. A character
  // without CAN_TRAVERSE is therefore refused everywhere, as a later test checks.
  EXPECT_EQ(plain.Get_Terrain_Mask(), 0u);

  struct Case {
    const char *line;
    float limit;
  };
  // A limit is the cosine of the angle, so a steeper allowance is a smaller number: 60 degrees
  // gives about 0.5. Angles are held between 0 and 90 first, so 120 counts as 90 and -5 as 0,
  // whose cosine is 1.
  const Case cases[] = {
      {"MAX_GRADIENT 60\n", std::cos(60.0f * 0.017453292f)},
      {"MAX_GRADIENT 120\n", std::cos(90.0f * 0.017453292f)},
      {"MAX_GRADIENT -5\n", 1.0f},
      {"MAX_GRADIENT 0\n", 1.0f},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.line);
    EXPECT_EQ(Read_Character("Trial", entry.line)->Get_Gradient_Limit(), entry.limit);
  }
}

// The unknown "Nowhere" in Archer's body adds no bit, so the mask is exactly the two terrains
// found.
TEST_F(Character_Test, TheArchersMaskHoldsTheTerrainsItCrosses) {
  const uint64_t archerMask = Terrain("Grass")->Get_Mask() | Terrain("Shallow Water")->Get_Mask();
  EXPECT_EQ(Character("Archer").Get_Terrain_Mask(), archerMask);
}

TEST_F(Character_Test, MovementBandsAreChosenByNearestNaturalSpeed) {
  const Character_Blueprint &scout = Character("Scout");
  const Movement_Band_Blueprint *const slow = scout.Get_Movement_Band(0);
  const Movement_Band_Blueprint *const fast = scout.Get_Movement_Band(1);
  EXPECT_FLOAT_EQ(slow->Get_Natural_Movement_Speed(), 1.0f);
  EXPECT_FLOAT_EQ(fast->Get_Natural_Movement_Speed(), 3.0f);
  struct Case {
    float speed;
    const Movement_Band_Blueprint *band;
  };
  // Equally near bands go to the first.
  const Case cases[] = {{0.0f, slow}, {2.0f, slow}, {2.5f, fast}, {40.0f, fast}};
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.speed);
    EXPECT_EQ(scout.Select_Movement_Band(entry.speed), entry.band);
  }
  EXPECT_EQ(Character("Plain").Select_Movement_Band(1.0f), nullptr);
  // There is no greatest distance: the one band is chosen for -100 although it lies 109 away.
  const auto single = Read_Character("Single", "MOVEMENT_BAND\nNATURAL_MOVEMENT_SPEED 9\nPLAY_ANIMATION TAG \"Walk\"\nEND_MOVEMENT_BAND\n");
  EXPECT_EQ(single->Select_Movement_Band(-100.0f), single->Get_Movement_Band(0));
}

TEST_F(Character_Test, MovementSpeedFallsBackDifferentlyOnEachSide) {
  // The equation must be in the registry before Walker is read and resolved, or the name would
  // find nothing.
  Set_Equation &pace = Add_Equation("Pace");
  const auto walker = Read_Character("Walker", "MOVEMENT_SPEED_EQUATION \"Pace\"\n");
  ASSERT_EQ(walker->Get_Movement_Speed_Equation(), &pace);
  Server_Side_Object server(5);
  Client_Side_Object client(6);
  struct Case {
    double value;
    float serverSpeed;
    float clientSpeed;
  };
  // The server never goes below 0.75, so 0.2 is raised to it. The client keeps any positive
  // result, even 0.2, and falls back to 0.75 for zero or less.
  const Case cases[] = {{0.2, 0.75f, 0.2f}, {2.0, 2.0f, 2.0f}, {0.0, 0.75f, 0.75f}, {-1.0, 0.75f, 0.75f}};
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.value);
    pace.value = entry.value;
    EXPECT_FLOAT_EQ(walker->Get_Movement_Speed(server), entry.serverSpeed);
    EXPECT_FLOAT_EQ(walker->Get_Movement_Speed_Client(client), entry.clientSpeed);
  }
  // With no equation at all, both sides use the same 0.75.
  EXPECT_FLOAT_EQ(Character("Plain").Get_Movement_Speed(server), 0.75f);
  EXPECT_FLOAT_EQ(Character("Plain").Get_Movement_Speed_Client(client), 0.75f);
}

TEST_F(Character_Test, TileTestsWeighSlopeTerrainAndShallowWater) {
  Test_Server_Landscape grid(4, 4);
  Lay_Grass(grid);
  // The slope is taken from the current server landscape and not from the tile, so the grid must
  // be current before any tile is tested.
  Server_Landscape::Set_Current(&grid);
  const Character_Blueprint &archer = Character("Archer");
  // Swimmer sets no gradient, so its limit is the near-zero cosine of 90 degrees and the slopes in
  // the table pass. It crosses deep water but not shallow, the reverse of Archer.
  const auto swimmer = Read_Character("Swimmer", "CAN_TRAVERSE \"Grass\"\nCAN_TRAVERSE \"Water\"\n");

  // The ground and cover names become the tile's two terrains, nullptr meaning none. The value
  // normalY is the upward part of the steepest normal: 1 is flat, and smaller is steeper.
  struct Case {
    const char *what;
    const char *ground;
    const char *cover;
    float normalY;
    bool archerPasses;
    bool swimmerPasses;
  };
  // The slope must be greater than the limit, so exactly 60 degrees is refused. A cover normally
  // hides the ground, which is why grass over rock passes. Shallow water does not: Archer may
  // cross it, yet is refused where rock or deep water lies beneath, so both terrains must be in
  // the mask.
  const Case cases[] = {
      {"flat grass", "Grass", nullptr, 1.0f, true, true},
      {"steeper than 60 degrees", "Grass", nullptr, 0.49f, false, true},
      {"exactly 60 degrees", "Grass", nullptr, std::cos(60.0f * 0.017453292f), false, true},
      {"rock", "Rock", nullptr, 1.0f, false, false},
      {"no terrain", nullptr, nullptr, 1.0f, false, false},
      {"deep water", "Water", nullptr, 1.0f, false, true},
      {"shallow water over rock", "Rock", "Shallow Water", 1.0f, false, false},
      {"shallow water over grass", "Grass", "Shallow Water", 1.0f, true, false},
      {"shallow water over deep water", "Water", "Shallow Water", 1.0f, false, false},
      {"grass covering rock", "Rock", "Grass", 1.0f, true, true},
  };
  // One tile serves all cases, so each round has to write both terrains and the slope again; a
  // cover left from the round before would change the result.
  Landscape_Tile *const tile = grid.Get_Tile(1, 2);
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.what);
    tile->groundTerrain = entry.ground == nullptr ? nullptr : Terrain(entry.ground);
    tile->overrideTerrain = entry.cover == nullptr ? nullptr : Terrain(entry.cover);
    grid.Set_Steepest_Normal(1, 2, {0.0f, entry.normalY, 0.0f});
    EXPECT_EQ(archer.Can_Traverse_Server_Tile(*tile), entry.archerPasses);
    // Given the tile's own column and row, this form must agree with the one that finds them
    // itself.
    EXPECT_EQ(archer.Can_Traverse_Server_Tile_At(*tile, 1, 2), entry.archerPasses);
    EXPECT_EQ(swimmer->Can_Traverse_Server_Tile(*tile), entry.swimmerPasses);
  }

  // Without CAN_TRAVERSE the mask is empty and every tile is refused.
  EXPECT_FALSE(Character("Plain").Can_Traverse_Server_Tile(*grid.Get_Tile(0, 0)));
  EXPECT_FALSE(Character("Plain").Can_Traverse_Terrain(*grid.Get_Tile(0, 0)));
  // A limit of 0 degrees refuses even flat ground; the terrain alone passes.
  const auto rigid = Read_Character("Rigid", "CAN_TRAVERSE \"Grass\"\nMAX_GRADIENT -5\n");
  // The limit is cos 0 = 1 and the slope must exceed it, which even a normal pointing straight up
  // cannot do.
  EXPECT_FALSE(rigid->Can_Traverse_Server_Tile(*grid.Get_Tile(0, 0)));
  EXPECT_TRUE(rigid->Can_Traverse_Terrain(*grid.Get_Tile(0, 0)));
  // The slope of the column and row given, not that of the tile.
  grid.Set_Steepest_Normal(3, 3, {0.0f, 0.1f, 0.0f});
  // The tile at 0, 0 is flat grass that Archer can cross; the refusal comes from the 0.1 set at 3,
  // 3, which is below its limit of 0.5.
  EXPECT_FALSE(archer.Can_Traverse_Server_Tile_At(*grid.Get_Tile(0, 0), 3, 3));
  // No server landscape, no passing.
  Server_Landscape::Set_Current(nullptr);
  EXPECT_FALSE(archer.Can_Traverse_Server_Tile(*grid.Get_Tile(0, 0)));
}

TEST_F(Character_Test, InformationTestsReportCostAndSlopeUnlessTheTileIsMarkedZero) {
  Test_Server_Landscape grid(4, 4);
  Lay_Grass(grid);
  Server_Landscape::Set_Current(&grid);
  const Character_Blueprint &archer = Character("Archer");
  Landscape_Tile *const tile = grid.Get_Tile(2, 1);
  tile->groundTerrain = Terrain("Rock");
  // An upward part of 0.8 is above Archer's limit of 0.5, so the slope passes and the rock is the
  // sole reason for the refusal.
  grid.Set_Steepest_Normal(2, 1, {0.3f, 0.8f, 0.0f});

  // Refused for its rock, but the path finder still learns what it costs.
  float normalY = -9.0f;
  // Neither output can come out as -9 here, so a value still at -9 shows that the call did not
  // write it.
  int32_t cost = -9;
  EXPECT_FALSE(archer.Test_Tile_With_Info(*tile, normalY, cost));
  EXPECT_EQ(cost, 1000);
  EXPECT_FLOAT_EQ(normalY, 0.8f);

  // The cover now decides both answers: the tile passes, and the cost is the 1 of grass instead of
  // the 1000 of rock.
  tile->overrideTerrain = Terrain("Grass");
  EXPECT_TRUE(archer.Test_Tile_At_With_Info(*tile, normalY, cost, 2, 1));
  EXPECT_EQ(cost, 1);

  // A state of 0 refuses the tile before anything is reported. Both outputs keep their old values,
  // so a caller must not read them after such a refusal.
  tile->pathfindingState = 0;
  normalY = -9.0f;
  cost = -9;
  EXPECT_FALSE(archer.Test_Tile_With_Info(*tile, normalY, cost));
  EXPECT_FALSE(archer.Test_Tile_At_With_Info(*tile, normalY, cost, 2, 1));
  EXPECT_EQ(cost, -9);
  EXPECT_EQ(normalY, -9.0f);
}

TEST_F(Character_Test, PositionTestsNeedTheBodysBoundsAndAPassableTileOnTheirSide) {
  // Three landscapes take part: this one gives the bounds of the play area, and the other two give
  // the tiles for the server's and the client's test.
  Landscape landscape;
  landscape.Set_Grid_Size(6, 6, 1);
  Landscape::Set_Current(&landscape);
  Test_Server_Landscape server(4, 4);
  Client_Landscape client(4, 4);
  Lay_Grass(server);
  Lay_Grass(client);
  Server_Landscape::Set_Current(&server);
  Client_Landscape::Set_Current(&client);
  // Rock on the server only.
  server.Get_Tile(1, 0)->groundTerrain = Terrain("Rock");
  const Character_Blueprint &archer = Character("Archer");

  const Vec3<float> onGrass = {2.0f, 0.0f, 2.0f};
  // An x of 7.5 falls in column 1 and a z of 2 in row 0, the tile that is rock on the server.
  const Vec3<float> onServerRock = {7.5f, 0.0f, 2.0f};
  const Vec3<float> outside = {-1.0f, 0.0f, 2.0f};
  EXPECT_TRUE(archer.Server_Position_Allowed(onGrass, 0.0f, 0));
  EXPECT_TRUE(archer.Client_Position_Allowed(onGrass, 0.0f, 0));
  EXPECT_FALSE(archer.Server_Position_Allowed(onServerRock, 0.0f, 0));
  EXPECT_TRUE(archer.Client_Position_Allowed(onServerRock, 0.0f, 0));
  // The edge tile under it is grass, but it lies outside the play area.
  EXPECT_FALSE(archer.Server_Position_Allowed(outside, 0.0f, 0));
  EXPECT_FALSE(archer.Client_Position_Allowed(outside, 0.0f, 0));
}

TEST_F(Character_Test, TheFormationAttackCommandIsOfferedAndItsOrderAccepted) {
  const Character_Blueprint &scout = Character("Scout");
  const Command_Blueprint *const charge = Command_Blueprint::Registry.Find_By_Name("Charge");
  const Command_Blueprint *const shoot = Command_Blueprint::Registry.Find_By_Name("Shoot");
  // Scout's OFFERS_COMMAND line names Shoot alone; Charge is offered because it is the formation
  // attack command, and its order is accepted for the same reason.
  EXPECT_TRUE(scout.Offers_Command(charge));
  EXPECT_TRUE(scout.Accepts_Order(Order_Blueprint::Registry.Find_By_Name("Charge")));
  // The offered command answers through the layer as before.
  EXPECT_TRUE(scout.Offers_Command(shoot));
  EXPECT_TRUE(scout.Accepts_Order(Order_Blueprint::Registry.Find_By_Name("Shoot")));

  const Character_Blueprint &plain = Character("Plain");
  EXPECT_FALSE(plain.Offers_Command(charge));
  EXPECT_FALSE(plain.Accepts_Order(Order_Blueprint::Registry.Find_By_Name("Charge")));
  // Plain names no formation attack command, so a null argument must not count as a match for the
  // one left unset.
  EXPECT_FALSE(plain.Offers_Command(nullptr));
  EXPECT_FALSE(plain.Accepts_Order(nullptr));
}

namespace {

// Remembers which animation the hook was last asked about, so the test can tell that it was the
// character's default one.
const Animation_resource *measured = nullptr;

// Stands in for the real measuring with fixed extents, 2 along x and 3 along z, so the expected
// size can be worked out by hand.
bool Knight_Extents(const Animation_resource *animation, float &greatestX, float &greatestZ) {
  measured = animation;
  greatestX = 2.0f;
  greatestZ = 3.0f;
  return true;
}

}  // namespace

TEST_F(Character_Test, TheHealthIndicatorSpansTheDefaultAnimationTimesTheXScale) {
  // The fixture has already loaded its own text. That is unloaded first and the services are set
  // again, so that the load below runs with them.
  Game_Set::Unload();
  Game_Set::Set_Services(&services);
  Write_Game_Set_File("Knights.gsf", R"(VERSION 3.1
CHARACTER "Knight" "Knight\"
	SCALE_APPEARANCE 2 5 7
	SCALE_HEALTH_INDICATOR_BY 1
END_CHARACTER
CHARACTER "Ghost" "Ghost\"
END_CHARACTER
)");
  root.Write("data.pmp/Quellvane Game Set/Knight/Default.Anim3", "");
  // The file is written to disk with forward slashes, while the services know the animation by its
  // name with backslashes; the two must describe the same path.
  services.loadable = {"Quellvane Game Set\\Knight\\Default.Anim3"};
  // The hook has to be in place before the load, because the animation is measured while the game
  // set is loading.
  Animation_Extents::Read = Knight_Extents;
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Knights.gsf"))) << Game_Set::Get_Load_Error();

  const Character_Blueprint &knight = Character("Knight");
  ASSERT_NE(knight.Get_Default_Animation(), nullptr);
  EXPECT_EQ(measured, knight.Get_Default_Animation());
  // (2 x 3 + 2 x 2) x (1 + 1) x 0.55
  EXPECT_FLOAT_EQ(knight.Get_Health_Indicator_Size(), 11.0f);
  // No animation to measure keeps the default size.
  EXPECT_FLOAT_EQ(Character("Ghost").Get_Health_Indicator_Size(), 1.0f);
}

// The demo's characters name terrains, buildings and commands of other
// files; a misspelt name would be dropped without a word.
TEST_F(Character_Test, DemoCharactersFindEveryNameTheyUse) {
  Use_Demo_Game_Set();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Demo.gsf"))) << Game_Set::Get_Load_Error();

  // Collects one bit for each dry terrain, to be compared with whole masks below.
  uint64_t dryLand = 0;
  for (const char *const name : {"Grass", "Dirt", "Forest", "Shore"}) {
    ASSERT_NE(Terrain(name), nullptr) << name;
    dryLand |= Terrain(name)->Get_Mask();
  }
  const uint64_t wading = dryLand | Terrain("Shallow Water")->Get_Mask();
  for (const char *const name : {"Peasant", "Spearman", "Archer", "Merchant"}) {
    SCOPED_TRACE(name);
    const Character_Blueprint &character = Character(name);
    // Equality with the whole mask catches both a terrain name that was dropped and one too many.
    EXPECT_EQ(character.Get_Terrain_Mask(), wading);
    EXPECT_GE(character.Get_Movement_Band_Count(), 1);
    EXPECT_NE(character.Get_Movement_Band(0)->Get_Animation_Selector(), nullptr);
  }
  // Wolf lacks the shallow water bit that the four characters above have.
  EXPECT_EQ(Character("Wolf").Get_Terrain_Mask(), dryLand);
  EXPECT_NE(Character("Wolf").Get_Spawn_Location_Selector(), nullptr);
  // An unknown building name adds no entry, so a misspelling would lower this count.
  EXPECT_EQ(Character("Peasant").Get_Buildable_Buildings().size(), 10u);
  // Spearmen strike; Archers shoot.
  for (const auto &[name, command] : {std::pair{"Spearman", "Attack"}, std::pair{"Archer", "Shoot Arrows"}}) {
    SCOPED_TRACE(name);
    const Command_Blueprint *const attack = Command_Blueprint::Registry.Find_By_Name(command);
    // Without this check, a missing command would equal a field left unset, both being nullptr,
    // and the two comparisons below would pass.
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(Character(name).Get_Formation_Attack_Command(), attack);
    EXPECT_EQ(Character(name).Get_Default_Attack_Command(), attack);
  }
}

}  // namespace character_blueprint_test
