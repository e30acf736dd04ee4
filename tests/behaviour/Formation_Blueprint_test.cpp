#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace formation_blueprint_test {

namespace {

// "Wedge" shares its name with a command, in other case; "Square" does not.
// Square's first two banners load and its third does not; Wedge's loads.
// The two players stand for kinds of a formation's first member.
const char *const FORMATIONS = R"(VERSION 3.1
COMMAND "Move"
END_COMMAND
COMMAND "Halt"
END_COMMAND
COMMAND "WEDGE"
END_COMMAND
COMMAND "Disband"
	FLAG ALWAYS_OFFERED_BY_FORMATION
END_COMMAND
FORMATION "Square"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Halt"
	OFFERS_COMMAND "Disband"
	REPRESENT_AS "Banners\Square.Anim3"
	REPRESENT_AS "Banners\Square Two.Anim3"
	REPRESENT_AS "Banners\Missing.Anim3"
END_FORMATION
FORMATION "Wedge"
	DAMAGE_SHARE_PERCENTAGE 37.5
	NUMBER_OF_DAMAGE_SHARERS 4
	REPRESENT_AS "Banners\Wedge.Anim3"
	OFFERS_COMMAND "Move"
END_FORMATION
PLAYER "Halter"
	OFFERS_COMMAND "Halt"
END_PLAYER
PLAYER "Idler"
END_PLAYER
)";

class Formation_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    services.loadable = {Path("Banners\\Square.Anim3"), Path("Banners\\Square Two.Anim3"),
                         Path("Banners\\Wedge.Anim3")};
    Game_Set::Set_Services(&services);
    Write_Game_Set_File("Formations.gsf", FORMATIONS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Formations.gsf"))) << Game_Set::Get_Load_Error();
  }
  static const Formation_Blueprint &Formation(const char *name) {
    return *Formation_Blueprint::Registry.Find_By_Name(name);
  }
};

}  // namespace

TEST_F(Formation_Test, KeywordsSetTheirFieldsAndCommandsKeepTheirLineOrder) {
  const Formation_Blueprint &square = Formation("Square");
  EXPECT_EQ(square.Get_Damage_Share_Percentage(), 0.0f);
  EXPECT_EQ(square.Get_Number_Of_Damage_Sharers(), 0);
  // No "Move" last for formations.
  ASSERT_EQ(square.Get_Offered_Command_Count(), 3);
  EXPECT_EQ(square.Get_Offered_Command(0)->Get_Name(), "Move");
  EXPECT_EQ(square.Get_Offered_Command(1)->Get_Name(), "Halt");
  EXPECT_EQ(square.Get_Offered_Command(2)->Get_Name(), "Disband");

  const Formation_Blueprint &wedge = Formation("Wedge");
  EXPECT_FLOAT_EQ(wedge.Get_Damage_Share_Percentage(), 37.5f);
  EXPECT_EQ(wedge.Get_Number_Of_Damage_Sharers(), 4);
  EXPECT_EQ(wedge.Get_Offered_Command_Count(), 1);
}

TEST_F(Formation_Test, EveryFormationHasABannerTagOfItsOwn) {
  const Formation_Blueprint &square = Formation("Square");
  const Formation_Blueprint &wedge = Formation("Wedge");
  EXPECT_NE(square.Get_Banner_Tag(), wedge.Get_Banner_Tag());
  EXPECT_EQ(Game_Set::Indicator_Tags.Get(square.Get_Banner_Tag()), "Formation Banner");
  EXPECT_EQ(Game_Set::Indicator_Tags.Get(wedge.Get_Banner_Tag()), "Formation Banner");

  // The file is looked up below the game-set root with the textures folder.
  EXPECT_TRUE(Fake_Game_Set_Services::Has(
      services.animationRequests,
      Path("Banners\\Wedge.Anim3") + " | " + Game_Set::Get_Current()->Get_Textures_Folder()));
  EXPECT_NE(wedge.Get_Banner_Animation(), nullptr);
  const Game_Set &gameSet = *Game_Set::Get_Current();
  EXPECT_EQ(gameSet.Get_Indicator_Animation(wedge.Get_Banner_Tag()), wedge.Get_Banner_Animation());
  // Each line replaces the banner: the second gives back the first, and the
  // missing file of the last leaves the formation none while the game set
  // keeps showing the second.
  EXPECT_EQ(square.Get_Banner_Animation(), nullptr);
  EXPECT_NE(gameSet.Get_Indicator_Animation(square.Get_Banner_Tag()), nullptr);
  EXPECT_NE(gameSet.Get_Indicator_Animation(square.Get_Banner_Tag()), wedge.Get_Banner_Animation());
  EXPECT_EQ(services.releasedAnimations, 1);
}

TEST_F(Formation_Test, AFormationOffersWhatEveryFormationOffersAndWhatItsLeaderTakes) {
  const Formation_Blueprint &square = Formation("Square");
  const Manifestor_Blueprint *const halter = Player_Blueprint::Registry.Find_By_Name("Halter");
  const Manifestor_Blueprint *const idler = Player_Blueprint::Registry.Find_By_Name("Idler");
  struct Case {
    const char *name;
    const Manifestor_Blueprint *leader;
    std::vector<const char *> offered;
  };
  const Case cases[] = {
      {"no members", nullptr, {}},
      {"a leader that takes none of them", idler, {"Disband"}},
      {"a leader that halts", halter, {"Halt", "Disband"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t n = 0; n < c.offered.size(); ++n) {
      const Command_Blueprint *const command = square.Get_Offered_Command(c.leader, static_cast<int32_t>(n));
      ASSERT_NE(command, nullptr);
      EXPECT_EQ(command->Get_Name(), c.offered[n]);
    }
    EXPECT_EQ(square.Get_Offered_Command(c.leader, static_cast<int32_t>(c.offered.size())), nullptr);
    EXPECT_EQ(square.Get_Offered_Command(c.leader, -1), nullptr);
  }
}

TEST_F(Formation_Test, TheFormationCommandIsTheCommandOfTheSameName) {
  EXPECT_EQ(Formation("Wedge").Get_Formation_Command(), Command_Blueprint::Registry.Find_By_Name("WEDGE"));
  EXPECT_NE(Formation("Wedge").Get_Formation_Command(), nullptr);
  EXPECT_EQ(Formation("Square").Get_Formation_Command(), nullptr);
}

TEST_F(Formation_Test, BannersAreGivenBackWithTheGameSet) {
  const int32_t before = services.releasedAnimations;
  Game_Set::Unload();
  // Square's second banner and Wedge's, once each.
  EXPECT_EQ(services.releasedAnimations, before + 2);
}

// The demo's soldiers take the formation command, so that eight of them
// may form up, and a Line of them offers the commands they take, first
// each kind's own attack.
TEST_F(Formation_Test, TheDemoSoldiersMayFormUpAndTheirLineOffersTheirCommands) {
  Use_Demo_Game_Set();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Demo.gsf"))) << Game_Set::Get_Load_Error();
  const Command_Blueprint *const formation = Well_Known_Blueprints::Formation_Command;
  ASSERT_NE(formation, nullptr);
  for (const auto &[name, attack] : {std::pair{"Spearman", "Attack"}, std::pair{"Archer", "Shoot Arrows"}}) {
    SCOPED_TRACE(name);
    const Character_Blueprint *const soldier = Character_Blueprint::Registry.Find_By_Name(name);
    ASSERT_NE(soldier, nullptr);
    EXPECT_TRUE(soldier->Offers_Command(formation));
    const Command_Blueprint *const first = Formation("Line").Get_Offered_Command(soldier, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Get_Name(), attack);
  }
  EXPECT_FALSE(Character_Blueprint::Registry.Find_By_Name("Peasant")->Offers_Command(formation));
}

}  // namespace formation_blueprint_test
