/*
 * Loads a game set with two players and checks what their blueprints keep from the PLAYER block.
 * The tribute conditions are mixed with words of other kinds, so the tests show that each word
 * reaches its own list or value and that the conditions stay in file order. Blueprints are fetched
 * by name from the global registry after the fixture has loaded the file.
 */
#include "gameset/Command_Blueprint.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

namespace player_blueprint_test {

namespace {

const char *const PLAYERS = R"(VERSION 3.1
DECLARE_ITEM "Food"
COMMAND "Move"
END_COMMAND
COMMAND "Trade"
END_COMMAND
CONDITION "At Peace"
END_CONDITION
CONDITION "Has Market"
END_CONDITION
PLAYER "Merchant Prince"
	ALLOW_TRIBUTE_CONDITION "has market"
	ALLOW_TRIBUTE_CONDITION "Never Defined"
	OFFERS_COMMAND "Move"
	ALLOW_TRIBUTE_CONDITION "At Peace"
	OFFERS_COMMAND "Trade"
	DEFAULT_TO_NEUTRAL_PLAYER
	STARTS_WITH_ITEM "Food" 2
END_PLAYER
PLAYER "Hermit"
	ALLOW_TRIBUTE_CONDITION "Never Defined"
END_PLAYER
)";

class Player_Blueprint_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Players.gsf", PLAYERS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Players.gsf"))) << Game_Set::Get_Load_Error();
  }
};

}  // namespace

TEST_F(Player_Blueprint_Test, TributeConditionsKeepFileOrderAmongTheOtherWords) {
  const Player_Blueprint *const prince = Player_Blueprint::Registry.Find_By_Name("Merchant Prince");
  ASSERT_NE(prince, nullptr);
  EXPECT_TRUE(prince->OK);
  ASSERT_EQ(prince->Get_Allow_Tribute_Condition_Count(), 2);
  // The file writes "has market" in lower case, so this also shows that a condition is found
  // whatever its case. "Never Defined" stood between the two and leaves no gap: "At Peace" has
  // index 1.
  EXPECT_EQ(prince->Get_Allow_Tribute_Condition(0), Condition_Blueprint::Registry.Find_By_Name("Has Market"));
  EXPECT_EQ(prince->Get_Allow_Tribute_Condition(1), Condition_Blueprint::Registry.Find_By_Name("At Peace"));
  // An index below zero or equal to the count gives null instead of reading outside the list.
  EXPECT_EQ(prince->Get_Allow_Tribute_Condition(-1), nullptr);
  EXPECT_EQ(prince->Get_Allow_Tribute_Condition(2), nullptr);

  // The shared and order-processor words are still read, and the late
  // resolve has put "Move" last.
  EXPECT_TRUE(prince->Get_Default_To_Neutral_Player());
  // "Food" is the only item declared, so it has index 0.
  EXPECT_FLOAT_EQ(prince->Get_Starting_Amount(0), 2.0f);
  ASSERT_EQ(prince->Get_Offered_Command_Count(), 2);
  EXPECT_EQ(prince->Get_Offered_Command(0)->Get_Name(), "Trade");
  EXPECT_EQ(prince->Get_Offered_Command(1)->Get_Name(), "Move");
}

TEST_F(Player_Blueprint_Test, AnUndefinedConditionAddsNothingAndKeepsThePlayerValid) {
  const Player_Blueprint *const hermit = Player_Blueprint::Registry.Find_By_Name("Hermit");
  ASSERT_NE(hermit, nullptr);
  EXPECT_TRUE(hermit->OK);
  EXPECT_EQ(hermit->Get_Allow_Tribute_Condition_Count(), 0);
}

}  // namespace player_blueprint_test
