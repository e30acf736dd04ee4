/*
 * Tests the equation node that asks whether a straight line from a given point to a found object
 * is free. A small game set holds one equation for each line of sight, and the fixture lays out a
 * landscape with a ridge, a viewer and two targets. Tests put buildings across the flat row and
 * evaluate an equation on the viewer, where 1 means seen and 0 means hidden. The game set has to
 * be loaded and both landscapes installed before any body is placed.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "tests/objects/Physical_Test_Fixture.h"
#include "tests/terrain/Test_Server_Landscape.h"

#include <memory>
#include <string>
#include <vector>

namespace line_of_sight_test {

namespace {

// Tiles along each side. A tile is five units wide, so the map runs from 0 to 40 and 37.5 is the
// middle of the last tile.
constexpr uint32_t SIZE = 8;

// Sight runs along two
// rows: row z = 5 crosses a ridge ten units high at x = 20; row z = 32.5 is
// flat, with the Peasant 102 at its far end and room for buildings at x = 20.
constexpr const char *SIGHT_SET = R"(VERSION 3.1
NAME "Sight"

DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Enemy"

CHARACTER "Peasant" "Peasant\"
END_CHARACTER

BUILDING "Hut" "Hut\"
END_BUILDING

BUILDING "Tent" "Hut\"
	IGNORE_FRIENDLY_MISSILE_COLLISION
END_BUILDING

BUILDING "Arch" "Hut\"
	IGNORE_ALL_MISSILE_COLLISION
END_BUILDING

PLAYER "Human"
END_PLAYER

OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION

EQUATION "Low Along Row"
	ENODE HAS_DIRECT_LINE_OF_SIGHT_TO FINDER_SELF ABSOLUTE_POSITION 2.5 1 32.5 0 0 FINDER_SPECIFIC_ID 102
END_EQUATION
EQUATION "Low At Building"
	ENODE HAS_DIRECT_LINE_OF_SIGHT_TO FINDER_SELF ABSOLUTE_POSITION 2.5 1 32.5 0 0 FINDER_SPECIFIC_ID 20
END_EQUATION
EQUATION "Low At Player"
	ENODE HAS_DIRECT_LINE_OF_SIGHT_TO FINDER_SELF ABSOLUTE_POSITION 2.5 1 32.5 0 0 FINDER_SPECIFIC_ID 50
END_EQUATION
EQUATION "Low Over Ridge"
	ENODE HAS_DIRECT_LINE_OF_SIGHT_TO FINDER_SELF ABSOLUTE_POSITION 7.5 1.5 5 0 0 FINDER_SPECIFIC_ID 103
END_EQUATION
EQUATION "High Over Ridge"
	ENODE HAS_DIRECT_LINE_OF_SIGHT_TO FINDER_SELF ABSOLUTE_POSITION 7.5 30 5 0 0 FINDER_SPECIFIC_ID 103
END_EQUATION
EQUATION "Eye Off The Map"
	ENODE HAS_DIRECT_LINE_OF_SIGHT_TO FINDER_SELF ABSOLUTE_POSITION -5 1 32.5 0 0 FINDER_SPECIFIC_ID 102
END_EQUATION
)";

class Line_Of_Sight_Test : public Physical_Test {
 protected:
  void SetUp() override {
    Physical_Test::SetUp();
    // Installed before the load, so that the game set asks these services while it reads the
    // characters and buildings.
    Game_Set::Set_Services(&boxes);
    root.Write("data.pmp/Quellvane Game Set/Sight.gsf", SIGHT_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Sight.gsf")) << Game_Set::Get_Load_Error();
    Landscape::Build_Input input;
    input.gridWidth = SIZE + 1;
    input.gridHeight = SIZE + 1;
    for (uint32_t z = 0; z <= SIZE; ++z) {
      for (uint32_t x = 0; x <= SIZE; ++x) {
        // Heights belong to the corners of tiles, hence nine a side, stored row by row along x.
        // Corner 4 is at x = 20, and the corners with z up to 2 carry the ridge from z = 0 to 10,
        // well away from the flat row at 32.5.
        input.heights.push_back(x == 4 && z <= 2 ? 10.0f : 0.0f);
      }
    }
    ASSERT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
    Server_Landscape::Set_Current(&tiles);
    viewer = Character(101, red, 2.5f, 32.5f);
    farTarget = Character(102, blue, 37.5f, 32.5f);
    ridgeTarget = Character(103, blue, 32.5f, 5.0f);
  }
  void TearDown() override {
    // The bodies go while the landscapes they were placed on are still current.
    buildings.clear();
    viewer.reset();
    farTarget.reset();
    ridgeTarget.reset();
    Server_Landscape::Set_Current(nullptr);
    Landscape::Set_Current(nullptr);
    Physical_Test::TearDown();
  }

  std::unique_ptr<Server_Character> Character(const int32_t id, Server_Player &owner, const float x, const float z) {
    auto body = std::make_unique<Server_Character>(id, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    body->Set_Owner(&owner);
    body->Add_Blueprint_Reactions();
    body->Set_Position(x, 0.0f, z, false);
    EXPECT_TRUE(body->Update_Map_Cell_At(body->position));
    return body;
  }
  // Stands in the middle of the flat row, after those already there.
  Server_Building &Building(const char *kind, Server_Player &owner) {
    // The first building gets id 20, the one "Low At Building" looks for. Ids follow the size of
    // the list, so clearing it makes the next building 20 again.
    const auto id = static_cast<int32_t>(20 + buildings.size());
    auto building = std::make_unique<Server_Building>(id, Building_Blueprint::Registry.Find_By_Name(kind));
    building->Set_Owner(&owner);
    building->Add_Blueprint_Reactions();
    building->Set_Position(20.0f, 0.0f, 32.5f, false);
    EXPECT_TRUE(building->Update_Map_Cell_At(building->position));
    buildings.push_back(std::move(building));
    return *buildings.back();
  }
  float Sees(const std::string &equation) {
    // The viewer is the context, so FINDER_SELF in the equations finds it, and its owner red is
    // the side whose missiles count.
    return Equation_Blueprint::Registry.Find_By_Name(equation)->Evaluate_Server(*viewer);
  }

  Box_Models boxes;
  Landscape ground;
  Test_Server_Landscape tiles{SIZE, SIZE};
  Server_Player red{50, Player_Blueprint::Registry.Find_By_Name("Human")};
  Server_Player blue{51, Player_Blueprint::Registry.Find_By_Name("Human")};
  std::unique_ptr<Server_Character> viewer;
  std::unique_ptr<Server_Character> farTarget;
  std::unique_ptr<Server_Character> ridgeTarget;
  // Declared after the players, so buildings still standing are destroyed before their owners.
  std::vector<std::unique_ptr<Server_Building>> buildings;
};

TEST_F(Line_Of_Sight_Test, TheGroundHidesWhatLiesBehindAHillThatRisesAboveTheSegment) {
  EXPECT_EQ(Sees("Low Over Ridge"), 0.0f);
  // The ridge lies halfway between 7.5 and 32.5, so a line from height 30 down to the ground is
  // still about 15 high there and clears the ten units. From 1.5 it runs far below the top.
  EXPECT_EQ(Sees("High Over Ridge"), 1.0f);
  EXPECT_EQ(Sees("Eye Off The Map"), 0.0f) << "no place for the eye";
}

TEST_F(Line_Of_Sight_Test, BuildingsBlockUnlessMissilesOfTheViewersSideFlyThroughThem) {
  EXPECT_EQ(Sees("Low Along Row"), 1.0f) << "nothing between";
  // Status 0 is "Allied" and 1 is "Enemy", in the order of the ladder. For red's own buildings
  // blue's status plays no part.
  const struct {
    const char *kind;
    bool own;
    int32_t blueTowardRed;  // the ladder's step from the building's owner
    float sees;
  } cases[] = {
      {"Hut", true, 1, 0.0f},   // every building blocks, the viewer's own too
      {"Tent", true, 1, 1.0f},  // friendly missiles fly through the own one
      {"Tent", false, 1, 0.0f},  // an enemy's
      {"Tent", false, 0, 1.0f},  // an ally's: the first step of the ladder
      {"Arch", false, 1, 1.0f},  // all missiles fly through
  };
  for (const auto &c : cases) {
    blue.Set_Diplomatic_Status(&red, c.blueTowardRed);
    Building(c.kind, c.own ? red : blue);
    EXPECT_EQ(Sees("Low Along Row"), c.sees) << c.kind << (c.own ? " own" : " foreign") << " at " << c.blueTowardRed;
    // Without this the next building would share the tile with the last one, and the order on the
    // tile would decide the result.
    buildings.clear();
  }
}

TEST_F(Line_Of_Sight_Test, ABuildingMissilesFlyThroughHidesTheRestOfItsTileFromTheTest) {
  Building("Arch", blue);
  // Both stand on the same spot, so only the order in which they were placed differs between the
  // two halves of the test.
  Building("Hut", blue);
  EXPECT_EQ(Sees("Low Along Row"), 1.0f) << "the Hut behind the Arch on its tile is never tested";
  buildings.clear();
  Building("Hut", blue);
  Building("Arch", blue);
  EXPECT_EQ(Sees("Low Along Row"), 0.0f);
}

TEST_F(Line_Of_Sight_Test, TheTargetsOwnBoundsNeverBlockAndOnlyBodiesCanBeSeen) {
  Building("Hut", blue);
  // The same Hut at the same place would hide the Peasant behind it, but here it is the target
  // itself.
  EXPECT_EQ(Sees("Low At Building"), 1.0f);
  EXPECT_EQ(Sees("Low At Player"), 0.0f) << "a player has no body";
}

TEST_F(Line_Of_Sight_Test, AReplicaAnswersNothing) {
  // Shows first that the line is free on the server, so the 0 below comes from asking a client
  // object and not from something in the way.
  ASSERT_EQ(Sees("Low Along Row"), 1.0f);
  Client_Building replica(20, Building_Blueprint::Registry.Find_By_Name("Hut"));
  EXPECT_EQ(Equation_Blueprint::Registry.Find_By_Name("Low Along Row")->Evaluate_Client(replica), 0.0f);
}

}  // namespace

}  // namespace line_of_sight_test
