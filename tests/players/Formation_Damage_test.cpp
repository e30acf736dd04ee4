#include "clientserver/Item_Change.h"
#include "clientserver/Package.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "objects/Server_Character.h"
#include "players/Server_Formation.h"
#include "tests/objects/Object_Test_Fixture.h"

namespace formation_damage_test {

namespace {

// A Peasant of the objects' game set, with 10 hit points.
class Item_Test : public Object_Test {
 protected:
  void SetUp() override {
    Object_Test::SetUp();
    peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    ASSERT_NE(peasant, nullptr);
  }

  Character_Blueprint *peasant = nullptr;
};

TEST_F(Item_Test, DamageToACharacterInAFormationGoesToTheFormation) {
  Server_Formation formation(41, Formation_Blueprint::Registry.Find_By_Name("Line"));
  Server_Character character(5, peasant);
  character.Set_Controller(&formation);
  Package package(nullptr);
  package.Add_Item_Change({Item_Change::REDUCE, Item("Hit Points"), 3.0f});
  character.Receive_Package(package);
  // The formation counts each hit and, not formed up, passes it on to the
  // character once, whichever way the hit came.
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Hit Points")), 7.0f);
  character.Decrease_Item(Item("Hit Points"), 2.0f);
  EXPECT_FLOAT_EQ(character.Get_Item(Item("Hit Points")), 5.0f);
  EXPECT_FLOAT_EQ(formation.Damage_Taken(), 5.0f);
}

}  // namespace

}  // namespace formation_damage_test
