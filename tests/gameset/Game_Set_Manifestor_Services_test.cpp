/*
 * Checks that the manifestor services answer from the game set that is current at the time of the
 * call. One services object is made before anything is loaded and gives empty answers; the same
 * object is asked again once a small set with one building and one reaction is loaded. The ids
 * from the registries serve as the indexes that it must accept or refuse.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Reaction_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

namespace game_set_manifestor_services_test {

namespace {

TEST_F(Game_Set_Test, ObjectBasesFindOnlyEntityBlueprintsByTheirIndexOnTheWire) {
  const Game_Set_Manifestor_Services blueprints;
  EXPECT_EQ(blueprints.Blueprint_Count(), 0);
  EXPECT_EQ(blueprints.Manifestor_At(0), nullptr);

  Write_Game_Set_File("Wire.gsf", R"(VERSION 3.1
SOUND_TAG "Ping"
MUSIC_TAG "Battle"
MUSIC_TAG "Calm"
SPECIAL_EFFECT_TAG "Sparks"
BUILDING "Hall"
END_BUILDING
REACTION "Flee"
END_REACTION
)");
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Wire.gsf"))) << Game_Set::Get_Load_Error();
  Building_Blueprint *const hall = Building_Blueprint::Registry.Find_By_Name("Hall");
  const Reaction_Blueprint *const flee = Reaction_Blueprint::Registry.Find_By_Name("Flee");
  ASSERT_NE(hall, nullptr);
  ASSERT_NE(flee, nullptr);

  const int32_t count = blueprints.Blueprint_Count();
  EXPECT_EQ(count, Game_Set::Get_Current()->Get_Blueprint_Count());
  EXPECT_EQ(blueprints.Manifestor_At(hall->Get_Id()), hall);
  EXPECT_EQ(blueprints.Blueprint_Index(*hall), hall->Get_Id());
  EXPECT_EQ(blueprints.Blueprint_Name(*hall), "Hall");
  // The reaction has an id of its own but is no entity, while -1 and count lie just outside the
  // two ends of the range.
  for (const int32_t index : {flee->Get_Id(), -1, count}) {
    EXPECT_EQ(blueprints.Manifestor_At(index), nullptr) << index;
  }
  // The sound tags follow the seven every game set has.
  EXPECT_EQ(blueprints.Sound_Tag_Count(), 8);
  EXPECT_EQ(blueprints.Music_Tag_Count(), 2);
  EXPECT_EQ(blueprints.Special_Effect_Tag_Count(), 1);
}

}  // namespace

}  // namespace game_set_manifestor_services_test
