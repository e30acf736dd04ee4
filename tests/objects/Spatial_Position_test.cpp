#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "objects/Server_Prop.h"
#include "clientserver/Server_Spatial.h"
#include "players/Server_Player.h"
#include "tests/objects/Physical_Test_Fixture.h"

namespace spatial_position_test {

namespace {

// The place kept on the object is the one its spatial interface answers,
// whichever way a kind routes that query, and none where it answers none.
TEST_F(Physical_Test, TheKeptPlaceIsThePositionOfThePartThatAnswersTheSpatialInterface) {
  Server_Spatial spatial(1);
  Server_Prop lamp(2, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
  Server_Character peasant(3, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  Server_Building hut(4, Building_Blueprint::Registry.Find_By_Name("Hut"));
  Server_Player player(5, Player_Blueprint::Registry.Find_By_Name("Human"));
  Server_Side_Object *const objects[] = {&spatial, &lamp, &peasant, &hut, &player};
  for (Server_Side_Object *const object : objects) {
    SCOPED_TRACE(object->Network_Id());
    void *part = nullptr;
    const Vec3<float> *const answered = object->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)
                                            ? &static_cast<Server_Spatial *>(part)->position
                                            : nullptr;
    EXPECT_EQ(object->Spatial_Position(), answered);
    EXPECT_EQ(answered == nullptr, object == &player);
  }
}

}  // namespace

}  // namespace spatial_position_test
