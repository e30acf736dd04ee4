#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>

namespace demo_deaths_test {

namespace {

// Whether one of the blueprint's own reactions answers the event "Die" by
// ending the object.
bool Dies_When_Told(const Manifestor_Blueprint &blueprint) {
  const Reaction_Profile_Blueprint *const profile = blueprint.Get_Intrinsic_Profile();
  if (profile == nullptr) {
    return false;
  }
  for (const Reaction_Blueprint *const reaction : profile->Get_Reactions()) {
    for (const Package_Receipt_Trigger_Blueprint *const trigger : reaction->Get_Triggers()) {
      if (trigger->Get_Name() == "Die" && reaction->Get_Name() == "Die When Destroyed") {
        return true;
      }
    }
  }
  return false;
}

template <typename Registry>
int32_t Check_Every_Blueprint(const Registry &registry) {
  int32_t checked = 0;
  auto at = registry.Begin();
  while (const auto *const blueprint = registry.Get_Next(at)) {
    EXPECT_TRUE(Dies_When_Told(*blueprint)) << blueprint->Get_Name();
    ++checked;
  }
  return checked;
}

// The server answers a player's request for a unit's or a building's death
// (the Delete key) with the event "Die" alone: a blueprint without a
// reaction to it would live on.
TEST_F(Game_Set_Test, Every_Demo_Character_And_Building_Dies_When_Told_To) {
  Use_Demo_Game_Set();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Demo.gsf"))) << Game_Set::Get_Load_Error();
  EXPECT_GE(Check_Every_Blueprint(Character_Blueprint::Registry), 5);
  EXPECT_GE(Check_Every_Blueprint(Building_Blueprint::Registry), 31);
}

}  // namespace

}  // namespace demo_deaths_test
