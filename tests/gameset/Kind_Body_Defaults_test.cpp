/*
 * Checks which flag values blueprints of different kinds get from empty bodies, and that an
 * explicit line still overrides them. The fixture loads one small game set, and the test looks its
 * blueprints up by name.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

namespace kind_body_defaults_test {

namespace {

// Containers and props start from their own defaults; a line of the body
// still decides where the word reads a value.
const char *const BODIES = R"(VERSION 3.1
CONTAINER "Sack"
END_CONTAINER
CONTAINER "Platform"
	CAN_BE_BUILT_UPON 1
END_CONTAINER
PROP "Tree"
END_PROP
BUILDING "Hut"
END_BUILDING
)";

class Kind_Body_Defaults_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Bodies.gsf", BODIES);
    // A fatal failure here keeps the test body from running, which matters because the body
    // dereferences registry lookups without a null check.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Bodies.gsf"))) << Game_Set::Get_Load_Error();
  }
};

}  // namespace

TEST_F(Kind_Body_Defaults_Test, ContainersAndPropsStartFromTheirOwnDefaults) {
  EXPECT_FALSE(Container_Blueprint::Registry.Find_By_Name("Sack")->Get_Can_Be_Built_Upon());
  EXPECT_TRUE(Container_Blueprint::Registry.Find_By_Name("Platform")->Get_Can_Be_Built_Upon());
  EXPECT_TRUE(Prop_Blueprint::Registry.Find_By_Name("Tree")->Get_Ignores_All_Missile_Collision());
  // The empty building is the comparison: the missile flag that an empty prop starts with as true
  // is false here.
  const Building_Blueprint &hut = *Building_Blueprint::Registry.Find_By_Name("Hut");
  EXPECT_FALSE(hut.Get_Can_Be_Built_Upon());
  EXPECT_FALSE(hut.Get_Ignores_All_Missile_Collision());
}

}  // namespace kind_body_defaults_test
