/*
 * Checks what speed, inaccuracy and lead accuracy a missile answers when its body leaves them out,
 * repeats them or gives values out of range. The game set is loaded by the fixture, and each
 * blueprint is asked with the same server object, which its expressions are evaluated for.
 */
#include "clientserver/Server_Side_Object.h"
#include "gameset/Missile_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

namespace missile_blueprint_test {

namespace {

// "Twice" gives each expression twice: the first line counts. "Unread" has
// a speed line that names no kind of expression, so a later one still reads.
const char *const MISSILES = R"(VERSION 3.1
MISSILE "Plain"
END_MISSILE
MISSILE "Twice"
	MISSILE_SPEED CONSTANT 12
	MISSILE_SPEED CONSTANT 30
	SPATIAL_INACCURACY CONSTANT 0.5
	SPATIAL_INACCURACY CONSTANT 3
	LEAD_ACCURACY CONSTANT 0.4
	LEAD_ACCURACY CONSTANT 0.9
	DO_NOT_COLLIDE_WITH "Tree" "Rock"
END_MISSILE
MISSILE "Negative"
	MISSILE_SPEED CONSTANT -3
	SPATIAL_INACCURACY CONSTANT -1
	LEAD_ACCURACY CONSTANT 1.5
END_MISSILE
MISSILE "Zero"
	MISSILE_SPEED CONSTANT 0
	SPATIAL_INACCURACY CONSTANT 0
	LEAD_ACCURACY CONSTANT 0
END_MISSILE
MISSILE "Exact"
	LEAD_ACCURACY CONSTANT 1
END_MISSILE
MISSILE "Unread"
	MISSILE_SPEED NO_SUCH_EXPRESSION 9
	MISSILE_SPEED CONSTANT 5
END_MISSILE
)";

class Missile_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Missiles.gsf", MISSILES);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Missiles.gsf"))) << Game_Set::Get_Load_Error();
  }
};

}  // namespace

TEST_F(Missile_Test, FlightAnswersFallBackOutsideTheirRanges) {
  struct Case {
    const char *name;
    float speed;
    float inaccuracy;
    float leadAccuracy;
  };
  // A speed counts only above 0 and otherwise falls back to 2, so -3 and 0 both answer 2. A
  // negative inaccuracy answers 0. A lead accuracy of 0 or 1.5 answers 1, while 0.4 is used as it
  // is.
  const Case cases[] = {
      {"Plain", 2.0f, 0.0f, 1.0f},    {"Twice", 12.0f, 0.5f, 0.4f}, {"Negative", 2.0f, 0.0f, 1.0f},
      {"Zero", 2.0f, 0.0f, 1.0f},     {"Exact", 2.0f, 0.0f, 1.0f},  {"Unread", 5.0f, 0.0f, 1.0f},
  };
  Server_Side_Object object(7);
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.name);
    const Missile_Blueprint *const missile = Missile_Blueprint::Registry.Find_By_Name(entry.name);
    ASSERT_NE(missile, nullptr);
    // Neither values out of range nor the unreadable speed line make the blueprint invalid.
    EXPECT_TRUE(missile->OK);
    EXPECT_FLOAT_EQ(missile->Get_Missile_Speed(object), entry.speed);
    EXPECT_FLOAT_EQ(missile->Get_Spatial_Inaccuracy(object), entry.inaccuracy);
    EXPECT_FLOAT_EQ(missile->Get_Lead_Accuracy(object), entry.leadAccuracy);
  }
}

}  // namespace missile_blueprint_test
