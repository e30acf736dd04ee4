/*
 * Checks the distance equation between an object and its controller in its three modes, and its
 * result of zero when there is no controller or the controller has no place. The fixture loads the
 * equations and positions two spatial objects, but leaves them unlinked, so each test sets the
 * controller it needs before evaluating on the server.
 */
#include "gameset/Equation_Blueprint.h"
#include "clientserver/Server_Spatial.h"
#include "players/Server_Player.h"
#include "gameset/Player_Blueprint.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <string>

namespace distance_between_test {

namespace {

// Distances from an object to its controller, the single-object finders'
// short way, in each mode.
constexpr const char *DISTANCE_SET = R"(VERSION 3.1
NAME "Distances"

PLAYER "Human"
END_PLAYER

OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Controller"
	FINDER_CONTROLLER
END_OBJECT_FINDER_DEFINITION

EQUATION "Apart"
	ENODE DISTANCE_BETWEEN 3D FINDER_SELF FINDER_CONTROLLER
END_EQUATION
EQUATION "Apart On The Ground"
	ENODE DISTANCE_BETWEEN HORIZONTAL FINDER_SELF FINDER_CONTROLLER
END_EQUATION
EQUATION "Apart In Height"
	ENODE DISTANCE_BETWEEN VERTICAL FINDER_CONTROLLER FINDER_SELF
END_EQUATION
)";

class Distance_Between_Test : public Physical_Test {
 protected:
  void SetUp() override {
    Physical_Test::SetUp();
    root.Write("data.pmp/Quellvane Game Set/Distances.gsf", DISTANCE_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Distances.gsf")) << Game_Set::Get_Load_Error();
    // The two places differ by 3, 4 and 12 along x, y and z, so each mode gives a different
    // distance.
    object.Set_Position(3.0f, 4.0f, 5.0f, false);
    controller.Set_Position(6.0f, 8.0f, 17.0f, false);
  }
  void TearDown() override {
    // The controller is declared after the object and so is destroyed first; releasing here ends
    // the link while both still exist.
    object.Release_From_Controller();
    Physical_Test::TearDown();
  }
  float Evaluate(const std::string &name) {
    return Equation_Blueprint::Registry.Find_By_Name(name)->Evaluate_Server(object);
  }

  Server_Spatial object{1};
  Server_Spatial controller{2};
};

TEST_F(Distance_Between_Test, ADistanceToTheControllerIsMeasuredInTheModesPlaneOrAxis) {
  object.Set_Controller(&controller);
  // In 3D, 9 + 16 + 144 = 169, whose root is 13. The ground plane is x and z, giving the root of 9
  // + 144 = 153, and height is y alone, giving 4.
  const struct {
    const char *equation;
    float distance;
  } cases[] = {{"Apart", 13.0f}, {"Apart On The Ground", 12.3693171f}, {"Apart In Height", 4.0f}};
  for (const auto &row : cases) {
    SCOPED_TRACE(row.equation);
    EXPECT_FLOAT_EQ(Evaluate(row.equation), row.distance);
  }
}

TEST_F(Distance_Between_Test, NoControllerOrAControllerWithoutAPlaceGivesZero) {
  EXPECT_EQ(Evaluate("Apart"), 0.0f);
  Server_Player player(3, Player_Blueprint::Registry.Find_By_Name("Human"));
  object.Set_Controller(&player);
  EXPECT_EQ(Evaluate("Apart"), 0.0f);
  // The player is local and is destroyed when this body ends, before TearDown runs, so the link
  // must be dropped here.
  object.Release_From_Controller();
}

}  // namespace

}  // namespace distance_between_test
