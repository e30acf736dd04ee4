#include "gameset/Building_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

namespace manifestor_blueprint_test {

TEST_F(Game_Set_Test, EntityBlueprintsReadTheSharedKeywords) {
  services.loadable = {"Quellvane Game Set\\Effects\\Sparks.Anim3", "Quellvane Game Set\\Effects\\Smoke.Anim3",
                       "Quellvane Game Set\\Indicators\\Carrying.Anim3"};
  Game_Set::Set_Services(&services);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Manifestors.gsf"))) << Game_Set::Get_Load_Error();
  const Building_Blueprint *const foundation = Building_Blueprint::Registry.Find_By_Name("Manor Foundation");
  const Building_Blueprint *const manor = Building_Blueprint::Registry.Find_By_Name("Manor");
  ASSERT_NE(foundation, nullptr);

  EXPECT_EQ(foundation->Find_Type_Tag_Blueprint(0), manor);
  EXPECT_EQ(foundation->Find_Type_Tag_Blueprint(-1), nullptr);
  EXPECT_EQ(manor->Find_Type_Tag_Blueprint(0), nullptr);

  ASSERT_NE(foundation->Get_Value_Tag_Interpretation(0), nullptr);
  EXPECT_EQ(foundation->Get_Value_Tag_Interpretation(0)->Describe(), "DEFINED_VALUE 'Ten(10)");
  ASSERT_NE(Game_Set::Get_Current()->Get_Default_Value_Tag_Interpretation(1), nullptr);
  EXPECT_EQ(Game_Set::Get_Current()->Get_Default_Value_Tag_Interpretation(1)->Describe(), "CONSTANT 2");

  EXPECT_TRUE(foundation->Get_Default_To_Neutral_Player());
  EXPECT_FALSE(foundation->Get_Display_Tooltip());
  EXPECT_TRUE(manor->Get_Display_Tooltip());
  EXPECT_EQ(foundation->Get_Tooltip_Key(), "FOUNDATION_TIP");

  // Every ADD_INDICATOR makes a tag; the one whose animation is missing is
  // left out of the list.
  EXPECT_EQ(foundation->Get_Indicators(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Game_Set::Indicator_Tags.Count(), 4);

  // Two mappings of one tag play together; a tag without its own mapping
  // falls back to the global one.
  EXPECT_EQ(services.combined, 1);
  EXPECT_NE(foundation->Find_Special_Effect(0), nullptr);
  EXPECT_EQ(foundation->Find_Special_Effect(1), Game_Set::Get_Current()->Find_Global_Special_Effect(1));
  EXPECT_NE(manor->Find_Special_Effect(1), nullptr);
  EXPECT_EQ(manor->Find_Special_Effect(0), nullptr);

  const Reaction_Profile_Blueprint *const profile = foundation->Get_Intrinsic_Profile();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->Get_Name(), "Intrinsic");
  EXPECT_EQ(profile->Get_Reactions(), std::vector<Reaction_Blueprint *>{Reaction_Blueprint::Registry.Find_By_Name("Flee")});
  EXPECT_EQ(manor->Get_Intrinsic_Profile(), nullptr);

  // Each handle taken is given back: 2 indicators, the combined effect, the
  // global effect and none for the missing default animation.
  Game_Set::Unload();
  EXPECT_EQ(services.releasedAnimations, 2 + 2 + 1 + 1);
}

}  // namespace manifestor_blueprint_test
