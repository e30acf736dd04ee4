/*
 * Checks on a test server which simple kinds of object take orders, what a missile counts as
 * struck, and what it writes about its flight. Objects are built from named blueprints with Make
 * and then asked through their own methods or through sources. The flight test relies on its order
 * of calls: the idle missile is asked first, then an order is issued and one update run before the
 * flight is written.
 */
#include "clientserver/Network_Packet.h"
#include "gameset/Container_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Container.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Order_Processor.h"
#include "objects/Server_Prop.h"
#include "orders/Server_Order.h"
#include "objects/Task_Missile.h"
#include "tests/players/Kinds_World.h"

namespace server_thin_kinds_test {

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
  // Each object stands 10 units beyond the last, at x 7.5, 17.5 and 27.5, so that no two share a
  // spot.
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
  ASSERT_NE(missile, nullptr);
  EXPECT_EQ(sources->Collision_Subject(*missile), nullptr) << "nothing struck yet";
  // The missile is given a network id, not a pointer, and Collision_Subject has to turn that id
  // back into the object.
  missile->Set_Hit_Object_Id(struck->Network_Id());
  EXPECT_EQ(sources->Collision_Subject(*missile), struck);
  EXPECT_EQ(sources->Collision_Subject(*struck), nullptr) << "only missiles strike";
}

TEST_F(Thin_Kinds_Test, OnlyAMissileInFlightWritesItsFlightForTheLevelStart) {
  auto *const missile = dynamic_cast<Server_Missile *>(Make(Named<Missile_Blueprint>("Stone"), {2.5f, 3.0f, 2.5f}));
  Server_Side_Object *const target = Make(Named<Marker_Blueprint>("Flag"), {22.5f, 0.0f, 2.5f});
  ASSERT_NE(missile, nullptr);
  EXPECT_EQ(missile->position.y, 3.0f) << "a missile is not put down on the ground";
  Network_Packet idle(Network_Packet::MESSAGE_CAPACITY);
  EXPECT_FALSE(missile->Write_Flight(idle));
  EXPECT_TRUE(idle.Stream().Is_Empty()) << "no order, no flight";

  ASSERT_NE(missile->Issue_Order_On(Order_Blueprint::Registry.Find_By_Name("Fly"), Server_Order_Processor::MODE_REPLACE,
                                    target),
            nullptr);
  missile->Update();
  Network_Packet flying(Network_Packet::MESSAGE_CAPACITY);
  ASSERT_TRUE(missile->Write_Flight(flying));
  // The reads must follow the order of writing: the missile's id, then the player's, which leaves
  // the flight itself unread for the comparison below.
  EXPECT_EQ(flying.Read_Int32(), missile->Network_Id()) << "the key";
  EXPECT_EQ(flying.Read_Int32(), player->Network_Id());
  const auto *const flight =
      dynamic_cast<const Task_Missile *>(static_cast<Server_Order *>(missile->Get_Active_Order())->Current_Task());
  ASSERT_NE(flight, nullptr);
  Network_Packet told(Network_Packet::MESSAGE_CAPACITY);
  flight->Write_Flight(told);
  // Both ids are already read from the first packet, 64 bits in all, so what is left must be as
  // long as the flight written alone. The lengths are compared here, not the contents.
  EXPECT_EQ(flying.Stream().Unread_Bit_Count(), told.Stream().Unread_Bit_Count()) << "then the flight as its launch told it";
}

}  // namespace

}  // namespace server_thin_kinds_test
