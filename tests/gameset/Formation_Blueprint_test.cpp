#include "gameset/Command_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>

namespace {

// "Wedge" shares its name with a command, in other case; "Square" does not.
// Square's first banner loads and its second does not; Wedge's loads.
const char *const FORMATIONS = R"(VERSION 3.1
COMMAND "Move"
END_COMMAND
COMMAND "Halt"
END_COMMAND
COMMAND "WEDGE"
END_COMMAND
FORMATION "Square"
	OFFERS_COMMAND "Move"
	OFFERS_COMMAND "Halt"
	REPRESENT_AS "Banners\Square.Anim3"
	REPRESENT_AS "Banners\Missing.Anim3"
END_FORMATION
FORMATION "Wedge"
	DAMAGE_SHARE_PERCENTAGE 37.5
	NUMBER_OF_DAMAGE_SHARERS 4
	REPRESENT_AS "Banners\Wedge.Anim3"
	OFFERS_COMMAND "Move"
END_FORMATION
)";

class Formation_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    services.loadable = {Path("Banners\\Square.Anim3"), Path("Banners\\Wedge.Anim3")};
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
  ASSERT_EQ(square.Get_Offered_Command_Count(), 2);
  EXPECT_EQ(square.Get_Offered_Command(0)->Get_Name(), "Move");
  EXPECT_EQ(square.Get_Offered_Command(1)->Get_Name(), "Halt");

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
  // Each line replaces the banner, so a missing file on the last line leaves
  // none, and the one it replaced is given back.
  EXPECT_EQ(square.Get_Banner_Animation(), nullptr);
  EXPECT_EQ(services.releasedAnimations, 1);
}

TEST_F(Formation_Test, TheFormationCommandIsTheCommandOfTheSameName) {
  EXPECT_EQ(Formation("Wedge").Get_Formation_Command(), Command_Blueprint::Registry.Find_By_Name("WEDGE"));
  EXPECT_NE(Formation("Wedge").Get_Formation_Command(), nullptr);
  EXPECT_EQ(Formation("Square").Get_Formation_Command(), nullptr);
}

TEST_F(Formation_Test, BannersAreGivenBackWithTheGameSet) {
  const int32_t before = services.releasedAnimations;
  Game_Set::Unload();
  EXPECT_EQ(services.releasedAnimations, before + 1);
}
