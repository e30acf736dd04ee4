/*
 * Checks that the different ways of asking an object where it is and which way it faces agree with
 * the part behind its interface query. Server objects of several kinds are built and, where values
 * matter, placed; the base class getters and the functions Position_Of and Spatial_Of are then
 * compared with the queried part or with the values set. A fake owner stands for the object with
 * no place, for which those calls must fail, and a client replica shows that an overridden
 * position is the one reported.
 */
#include "clientserver/Missile_Flight.h"
#include "clientserver/Client_Spatial.h"
#include "clientserver/Server_Body.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Prop.h"
#include "clientserver/Server_Spatial.h"
#include "tests/objects/Fake_Owners.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <initializer_list>

namespace spatial_position_test {

namespace {

// The place kept on the object is the one its spatial interface answers,
// whichever way a kind routes that query, and none where it answers none.
TEST_F(Physical_Test, TheKeptPlaceIsThePositionOfThePartThatAnswersTheSpatialInterface) {
  Server_Spatial spatial(1);
  Server_Prop lamp(2, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
  Server_Character peasant(3, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  Server_Building hut(4, Building_Blueprint::Registry.Find_By_Name("Hut"));
  Fake_Server_Owner player(5);
  Server_Side_Object *const objects[] = {&spatial, &lamp, &peasant, &hut, &player};
  for (Server_Side_Object *const object : objects) {
    SCOPED_TRACE(object->Network_Id());
    void *part = nullptr;
    // Addresses are compared rather than values, since equal coordinates alone would not show that
    // the kept pointer leads to the position inside the answering part.
    const Vec3<float> *const answered = object->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)
                                            ? &static_cast<Server_Spatial *>(part)->position
                                            : nullptr;
    EXPECT_EQ(object->Spatial_Position(), answered);
    EXPECT_EQ(answered == nullptr, object == &player);
  }
}

// The game set reads places, facings, bodies and flights through the base;
// wherever an object answers the interface, the base gives what the part
// behind it holds.
TEST_F(Physical_Test, TheBaseGivesWhatThePartsBehindTheInterfacesHold) {
  Server_Spatial spatial(1);
  Server_Prop lamp(2, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
  Server_Character peasant(3, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  Server_Building hut(4, Building_Blueprint::Registry.Find_By_Name("Hut"));
  Fake_Server_Owner player(5);
  Server_Missile stone(6, nullptr);
  // Pitch comes first and heading second; the two differ so that swapping them would show.
  const float angles[2] = {0.25f, 1.5f};
  Server_Spatial *const placed[] = {&spatial, &lamp, &peasant, &hut, &stone};
  for (Server_Spatial *const object : placed) {
    // Adding the id gives each object its own x, from 2 for the plain spatial to 7 for the
    // missile, so a place taken from the wrong object would not match.
    object->Set_Position(Vec3<float>{1.0f + static_cast<float>(object->Network_Id()), 2.0f, 3.0f}, false);
    object->Set_Facing(angles, false);
  }
  Server_Side_Object *const objects[] = {&spatial, &lamp, &peasant, &hut, &player, &stone};
  for (Server_Side_Object *const object : objects) {
    SCOPED_TRACE(object->Network_Id());
    void *part = nullptr;
    Vec3<float> place{};
    if (object->Query_Interface(Server_Positional::SERVER_POSITIONAL_ID, &part)) {
      ASSERT_TRUE(object->Place_In_World(place));
      EXPECT_EQ(place, static_cast<Server_Positional *>(part)->position);
    } else {
      EXPECT_FALSE(object->Place_In_World(place));
    }
    float pitch = 0.0f;
    float heading = 0.0f;
    if (object->Query_Interface(Server_Directional::SERVER_DIRECTIONAL_ID, &part)) {
      ASSERT_TRUE(object->Facing_In_World(pitch, heading));
      EXPECT_EQ(pitch, static_cast<Server_Directional *>(part)->pitch);
      EXPECT_EQ(heading, static_cast<Server_Directional *>(part)->heading);
    } else {
      EXPECT_FALSE(object->Facing_In_World(pitch, heading));
    }
    const bool physical = object->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part);
    // The untyped pointer holds the address of the physical object part, so it is cast back to
    // that type first and only then converted to the body base, which may lie at another address.
    // Casting straight to the body would skip that adjustment.
    EXPECT_EQ(object->Body(), physical ? static_cast<Server_Body *>(static_cast<Server_Physical_Object *>(part)) : nullptr);
    const bool missile = object->Query_Interface(Server_Missile::SERVER_MISSILE_ID, &part);
    // The flight needs the same two steps, by way of the missile type.
    EXPECT_EQ(object->Flight(),
              missile ? static_cast<const Missile_Flight *>(static_cast<Server_Missile *>(part)) : nullptr);
    // Pins the kinds themselves, because the comparisons above would also pass if a query and its
    // getter both came back empty: the lamp, peasant, hut and missile are physical, and of these
    // objects the missile alone has a flight.
    EXPECT_EQ(physical, object != &spatial && object != &player);
    EXPECT_EQ(missile, object == &stone);
  }
}

// A replica whose place is the point it is aimed at, a unit above where it
// stands, as a drawn body's is.
class Aimed_Replica : public Client_Spatial {
 public:
  // Client_Side_Object is a virtual base, so the most derived class has to initialise it; the id
  // given to Client_Spatial would not reach it.
  explicit Aimed_Replica(const int32_t networkId) : Client_Side_Object(networkId), Client_Spatial(networkId) {}
  Vec3<float> Position() const override { return {position.x, position.y + 1.0f, position.z}; }
};

// The game set's places read the part behind the interface the object
// answers, a replica's through its own answer, and write nothing for an
// object without one.
TEST_F(Physical_Test, ObjectPlacesAreThoseOfTheAnsweringPartAndNoneWithoutOne) {
  Server_Spatial spatial(1);
  Server_Prop lamp(2, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
  Server_Character peasant(3, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  Fake_Server_Owner player(5);
  Server_Missile stone(6, nullptr);
  const float angles[2] = {0.25f, 1.5f};
  for (Server_Spatial *const object : std::initializer_list<Server_Spatial *>{&spatial, &lamp, &peasant, &stone}) {
    object->Set_Position(Vec3<float>{1.0f + static_cast<float>(object->Network_Id()), 2.0f, 3.0f}, false);
    object->Set_Facing(angles, false);
  }
  // A place none of the objects has, so a call that writes on failure, or reports success without
  // writing, is caught.
  const Vec3<float> untouched{-7.0f, -7.0f, -7.0f};
  for (Server_Side_Object *const object : std::initializer_list<Server_Side_Object *>{&spatial, &lamp, &peasant,
                                                                                     &player, &stone}) {
    SCOPED_TRACE(object->Network_Id());
    const bool placed = object != &player;
    const Vec3<float> expected =
        placed ? Vec3<float>{1.0f + static_cast<float>(object->Network_Id()), 2.0f, 3.0f} : untouched;
    Vec3<float> position = untouched;
    EXPECT_EQ(Position_Of(*object, position), placed);
    EXPECT_EQ(position, expected);
    // Reset so that Spatial_Of has to write the position itself and cannot pass on what
    // Position_Of left.
    position = untouched;
    float pitch = -1.0f;
    float heading = -1.0f;
    EXPECT_EQ(Spatial_Of(*object, position, pitch, heading), placed);
    EXPECT_EQ(position, expected);
    EXPECT_EQ(pitch, placed ? 0.25f : -1.0f);
    EXPECT_EQ(heading, placed ? 1.5f : -1.0f);
  }

  Aimed_Replica replica(7);
  replica.Set_Place({4.0f, 5.0f, 6.0f});
  replica.Set_Heading(0.25f, 1.5f);
  Test_Client_Object placeless(8);
  Vec3<float> position = untouched;
  float pitch = -1.0f;
  float heading = -1.0f;
  EXPECT_TRUE(Spatial_Of(replica, position, pitch, heading));
  // The stored y of 5 comes back as 6, so the override was asked and not the position field.
  EXPECT_EQ(position, (Vec3<float>{4.0f, 6.0f, 6.0f}));
  EXPECT_EQ(pitch, 0.25f);
  EXPECT_EQ(heading, 1.5f);
  position = untouched;
  EXPECT_TRUE(Position_Of(replica, position));
  EXPECT_EQ(position, (Vec3<float>{4.0f, 6.0f, 6.0f}));
  position = untouched;
  EXPECT_FALSE(Position_Of(placeless, position));
  EXPECT_FALSE(Spatial_Of(placeless, position, pitch, heading));
  // Covers both failed calls above, neither of which may write to the position.
  EXPECT_EQ(position, untouched);
}

}  // namespace

}  // namespace spatial_position_test
