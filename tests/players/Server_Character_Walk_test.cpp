/*
 * Checks how a character turns movement commands and routes into positions over time. A small game
 * set written by the test supplies two walkers with known speeds and turning limits, and the
 * fixture stands one of them at (2.5, 2.5) on a walking row. Commands are run directly or queued
 * by a route, Tick moves time on, and a recording instructor keeps what the walker reports back.
 * Expected values follow from distance divided by speed, counted from the time a move starts.
 */
#include "objects/Server_Character.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Terrain_Blueprint.h"
#include "clientserver/CQuickObjectLookup.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Server_Movable_Instructor.h"
#include "orders/Terrain_Region_Map.h"
#include "players/Server_Level.h"
#include "terrain/Landscape.h"

#include "tests/players/Walking_Row_Fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace server_character_walk_test {

namespace {

// The two walkers differ where the tests look. The Crawler's speed of 0.25 lies below the slowest
// walk, it names no spacing, and its ideal turn radius of 0 means that it has none.
const char *const WALKERS = R"(VERSION 3.1
TERRAIN "Grass"
END_TERRAIN
TERRAIN "Rock"
END_TERRAIN
EQUATION "Brisk"
	ENODE CONSTANT 4
END_EQUATION
EQUATION "Crawl"
	ENODE CONSTANT 0.25
END_EQUATION
CHARACTER "Runner"
	CAN_TRAVERSE "Grass"
	MOVEMENT_SPEED_EQUATION "Brisk"
	PREFERRED_SPACING 1.5
	IDEAL_TURN_RADIUS 3
	MINIMUM_TURN_RADIUS 1
	MINIMUM_ROTATE_TIME 2
END_CHARACTER
CHARACTER "Crawler"
	CAN_TRAVERSE "Grass"
	MOVEMENT_SPEED_EQUATION "Crawl"
	IDEAL_TURN_RADIUS 0
END_CHARACTER
)";

// Keeps route results and completion times in the order they arrive, so a test can check both how
// often and when the walker reported. A blocked path leaves no record.
class Walk_Instructor : public Server_Movable_Instructor {
 public:
  void Route_Result(const int32_t code, const Vec2<float> *) override { results.push_back(code); }
  void Movement_Completed(Server_Movable *, const float time) override { completions.push_back(time); }
  void Path_Blocked() override {}

  std::vector<int32_t> results;
  std::vector<float> completions;
};

class Character_Walk_Test : public Walking_Row_Test {
 protected:
  // Calls the game set fixture's own SetUp so that Walkers.gsf can be loaded before the row is
  // laid.
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Walkers.gsf", WALKERS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Walkers.gsf"))) << Game_Set::Get_Load_Error();
    Lay_Walking_Row();
  }
  void TearDown() override {
    // The walker goes first, while the row, the game set and the instructor it may still point to
    // exist. Left to the destructors, the instructor would go before it, being declared later.
    walker.reset();
    Clear_Walking_Row();
    Game_Set_Test::TearDown();
  }

  // Replaces the walker of an earlier call, so a reference from that call must not be used
  // afterwards. Every walker gets id 20 and the same starting place.
  Server_Character &Make(const std::string &blueprint) {
    walker = std::make_unique<Server_Character>(20, Character_Blueprint::Registry.Find_By_Name(blueprint));
    walker->Set_Position(Vec3<float>{2.5f, 0.0f, 2.5f}, false);
    level->Update_Collisions(1.0f);
    return *walker;
  }

  std::unique_ptr<Server_Character> walker;
  Walk_Instructor instructor;
};

TEST_F(Character_Walk_Test, TheBlueprintGivesSpeedSpacingAndTurning) {
  struct Case {
    const char *blueprint;
    float speed;
    float radius;
    float idealTurn;
    bool turns;
  };
  // The crawler's own speed is raised to the slowest walk, and it keeps
  // the blueprint's default spacing.
  for (const Case &c : {Case{"Runner", 4.0f, 1.5f, 3.0f, true}, Case{"Crawler", 0.75f, 1.2f, 0.0f, false}}) {
    SCOPED_TRACE(c.blueprint);
    Server_Character &character = Make(c.blueprint);
    void *part = nullptr;
    ASSERT_TRUE(character.Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part));
    // The pointer must be that of the movable part, which need not have the same address as the
    // whole character.
    EXPECT_EQ(part, static_cast<Server_Movable *>(&character));
    EXPECT_FLOAT_EQ(character.Get_Speed(), c.speed);
    EXPECT_FLOAT_EQ(character.Get_Radius(), c.radius);
    EXPECT_FLOAT_EQ(character.Get_Ideal_Turn_Radius(), c.idealTurn);
    EXPECT_EQ(character.Has_Ideal_Turn_Radius(), c.turns);
    EXPECT_TRUE(character.Can_Traverse_Tile(*landscape->Get_Tile(3, 0)));
  }
}

TEST_F(Character_Walk_Test, ACommandRunsAtTheGivenOrOwnSpeedAndArcsTurnNoFasterThanTheRotateTime) {
  Server_Character &runner = Make("Runner");
  // 20 units long: 5 s at the Runner's own speed of 4, or 2 s at a given speed of 10.
  const Move_Command straight = Move_Command::Straight({2.5f, 2.5f}, {22.5f, 2.5f});
  EXPECT_FALSE(runner.Execute_Move_Command(straight, 1.0f, 0.0f)) << "no instructor";

  // A quarter turn on a circle of 1 would take 0.39 s at 4 units a second;
  // a full turn takes at least 2 s, so a quarter takes 0.5 s.
  const Move_Command arc = Move_Command::Arc({2.5f, 3.5f}, 1.0f, 1.5f * std::numbers::pi_v<float>, 0.0f, false);
  // A speed of 0 stands for the character's own. At a given speed of 1 the quarter arc of pi / 2
  // units takes about 1.57 s, longer than the 0.5 s limit, so the limit changes nothing there.
  struct Case {
    const char *name;
    Move_Command command;
    float speed;
    float duration;
  };
  const Case cases[] = {
      {"own speed", straight, 0.0f, 5.0f},
      {"given speed", straight, 10.0f, 2.0f},
      {"slowed arc", arc, 0.0f, 0.5f},
      {"given speed on an arc", arc, 1.0f, std::numbers::pi_v<float> / 2.0f},
  };
  // A move without length, run to give the character an instructor; the commands below would be
  // refused without one, as above.
  runner.Run_Single_Command(false, Move_Command::Straight({2.5f, 2.5f}, {2.5f, 2.5f}), &instructor, 0.0f);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(runner.Execute_Move_Command(c.command, 2.0f, c.speed));
    EXPECT_FLOAT_EQ(runner.Current_Move().startTime, 2.0f);
    EXPECT_NEAR(runner.Current_Move().endTime, 2.0f + c.duration, 1e-5f);
  }

  // Stopping rests the character where it had got to.
  runner.Execute_Move_Command(straight, 1.0f, 0.0f);
  // 2.5 s after the start at 4 units a second makes 10 units, so it rests at 2.5 + 10 = 12.5.
  runner.Stop_At(3.5f);
  EXPECT_FALSE(runner.Is_Moving());
  EXPECT_FLOAT_EQ(runner.position.x, 12.5f);
}

TEST_F(Character_Walk_Test, ARouteWalksItsCommandsBackToBackAndArrivesWhenTheLastEnds) {
  Server_Character &runner = Make("Runner");
  // 45 units play as three pieces of 15, 3.75 s each at 4 units a second.
  runner.Set_Route(true, {{2.5f, 2.5f}, {47.5f, 2.5f}}, nullptr, nullptr, &instructor, nullptr, false, 0.0f);
  // The result arrives before Set_Route returns; no tick is needed for it.
  EXPECT_EQ(instructor.results, std::vector<int32_t>{Server_Movable::ROUTE_WALKED_DIRECTLY});
  ASSERT_TRUE(runner.Has_Current_Command());
  // One of the three pieces is already being walked, which leaves two waiting.
  EXPECT_EQ(runner.Commands().size(), 2u);

  // One tick spans the end of the first piece: the second starts exactly
  // where and when it ended.
  Tick(8.0f);
  // The route starts at time 1, so the first piece ends at 1 + 3.75 = 4.75, at x 2.5 + 15 = 17.5.
  // Starting the second at the tick's time of 8 instead would lose 3.25 s of walking.
  EXPECT_FLOAT_EQ(runner.Current_Move().startTime, 4.75f);
  EXPECT_FLOAT_EQ(runner.Current_Move().command.from.x, 17.5f);
  EXPECT_FLOAT_EQ(runner.position.x, 2.5f + 4.0f * 7.0f);

  // The whole route takes 45 / 4 = 11.25 s and so ends at 1 + 11.25 = 12.25, exactly this tick.
  Tick(12.25f);
  EXPECT_TRUE(instructor.completions.empty()) << "a move ending exactly now ends next tick";
  Tick(12.5f);
  // The time reported is when the move ended, not the later tick that noticed it.
  EXPECT_EQ(instructor.completions, std::vector<float>{12.25f});
  EXPECT_FALSE(runner.Is_Moving());
  EXPECT_FLOAT_EQ(runner.position.x, 47.5f);
  EXPECT_EQ(runner.Instructor(), nullptr);
  EXPECT_FALSE(runner.In_Moving_List());
}

// A loaded game's walks set out while the level is read, before the level
// starts its objects: settling on the ground then must not stop them.
TEST_F(Character_Walk_Test, AWalkSetOutBeforeTheLevelStartsGoesOnThroughTheStart) {
  Server_Character &runner = Make("Runner");
  runner.Set_Route(true, {{2.5f, 2.5f}, {47.5f, 2.5f}}, nullptr, nullptr, &instructor, nullptr, false, 0.0f);
  // Comes after the route on purpose, in the order a loaded game has it.
  runner.Start();
  EXPECT_TRUE(runner.Is_Moving());
  Tick(8.0f);
  // Seven seconds at 4 units a second, the same place as on a walk with no start in between, so no
  // time was lost either.
  EXPECT_FLOAT_EQ(runner.position.x, 2.5f + 4.0f * 7.0f);
}

}  // namespace

}  // namespace server_character_walk_test
