/*
 * Checks which object kinds take orders and which object a missile is reported to have struck, by
 * making objects from named blueprints in the shared kinds world and querying them.
 */
#include "gameset/Container_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Container.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Order_Processor.h"
#include "objects/Server_Prop.h"
#include "tests/objects/Kinds_World.h"

namespace {

using Thin_Kinds_Test = Kinds_World;

// Containers and missiles take orders (a missile's flight is one); props
// and every kind but the marker are no markers.
TEST_F(Thin_Kinds_Test, ContainersAndMissilesTakeOrdersAndPropsDoNot) {
  struct Case {
    Manifestor_Blueprint *blueprint;
    bool ordered;
  };
  const Case cases[] = {{Named<Container_Blueprint>("Sack"), true},
                        {Named<Missile_Blueprint>("Stone"), true},
                        {Named<Prop_Blueprint>("Rock"), false}};
  // Objects are made ten units apart along x, at 7.5, 17.5 and 27.5, so that no two share a place.
  float x = 7.5f;
  for (const Case &c : cases) {
    ASSERT_NE(c.blueprint, nullptr);
    SCOPED_TRACE(c.blueprint->Get_Name());
    Server_Side_Object *const made = Make(c.blueprint, {x, 0.0f, 7.5f});
    x += 10.0f;
    ASSERT_NE(made, nullptr);
    void *part = nullptr;
    EXPECT_EQ(made->Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part), c.ordered);
    EXPECT_FALSE(made->Query_Interface(2017, &part)) << "no marker";
  }
}

TEST_F(Thin_Kinds_Test, TheCollisionSubjectIsTheObjectTheMissileStruck) {
  Server_Side_Object *const struck = Make(Named<Container_Blueprint>("Sack"), {7.5f, 0.0f, 7.5f});
  auto *const missile = dynamic_cast<Server_Missile *>(Make(Named<Missile_Blueprint>("Stone"), {12.5f, 0.0f, 7.5f}));
  // Null here means either that nothing was made or that what was made is no missile.
  ASSERT_NE(missile, nullptr);
  EXPECT_EQ(sources->Collision_Subject(*missile), nullptr) << "nothing struck yet";
  // The missile is given a network id, not a pointer; the subject query has to turn that id back
  // into the very container made above.
  missile->Set_Hit_Object_Id(struck->Network_Id());
  EXPECT_EQ(sources->Collision_Subject(*missile), struck);
  EXPECT_EQ(sources->Collision_Subject(*struck), nullptr) << "only missiles strike";
}

}  // namespace
