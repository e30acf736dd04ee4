/*
 * Runs FACE_TOWARDS, COPY_FACING_OF and TELEPORT action sequences on a peasant and checks where it
 * ends up and which way it faces. SetUp loads PLACEMENT_SET, builds a small landscape with a lake,
 * makes it the current one and then creates the peasant and two posts whose ids the set's finders
 * name. Each test starts a sequence by name through Run, with the peasant as the object the
 * sequence acts for. The landscape, the object lookup and the game set are global, so TearDown
 * removes the objects first and then clears these.
 */
#include "core/Diagnostic_Trace.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Object_Kinds.h"
#include "objects/Server_Character.h"
#include "objects/Server_Prop.h"
#include "terrain/Landscape.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace placement_action_test {

namespace {

// Ids 11 and 12 are the posts made in SetUp, and no object has id 77, so "Nobody" finds nothing.
// The post shares the peasant's folder, which lets one animation file serve both blueprints.
constexpr const char *PLACEMENT_SET = R"(VERSION 3.1
NAME "Placement"

OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Posts"
	FINDER_UNION
		FINDER_SPECIFIC_ID 11
		FINDER_SPECIFIC_ID 12
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Nobody"
	FINDER_SPECIFIC_ID 77
END_OBJECT_FINDER_DEFINITION

ACTION_SEQUENCE "Face The Posts"
	ACTION FACE_TOWARDS FINDER_SELF FINDER_RESULTS "Posts"
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Face Nobody"
	ACTION FACE_TOWARDS FINDER_SELF FINDER_RESULTS "Nobody"
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Copy Nobody"
	ACTION COPY_FACING_OF FINDER_SELF FINDER_RESULTS "Nobody"
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Into The Pond"
	ACTION TELEPORT FINDER_SELF ABSOLUTE_POSITION 12.5 30 12.5 0 1
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Far Heading"
	ACTION TELEPORT FINDER_SELF ABSOLUTE_POSITION 12.5 30 12.5 0 3.4e38
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Endless Heading"
	ACTION TELEPORT FINDER_SELF ABSOLUTE_POSITION 12.5 30 12.5 0 inf
END_ACTION_SEQUENCE
ACTION_SEQUENCE "No Number Offset"
	ACTION TELEPORT FINDER_SELF OFFSET_FROM FINDER_SELF CONSTANT nan CONSTANT 0 CONSTANT 0
END_ACTION_SEQUENCE

CHARACTER "Peasant" "Peasant\"
END_CHARACTER
PROP "Post" "Peasant\"
END_PROP
)";

// A pond at level 8: ground 6.5 high under its surface at (12.5, 12.5).
float Pond(const uint32_t x, const uint32_t z) {
  if (x == 1 && z == 1) {
    return 0.0f;
  }
  // Has to come before the range test below, which also covers (2, 2). With tiles of 5 units,
  // (12.5, 12.5) is the middle of the tile between grid points 2 and 3, and the diagonal from 10
  // to 3 gives (10 + 3) / 2 = 6.5. The mean of all four corners would be 4.75.
  if (x == 2 && z == 2) {
    return 10.0f;
  }
  return x >= 2 && x <= 3 && z >= 2 && z <= 3 ? 3.0f : 20.0f;
}

// A peasant and two posts on a landscape with a pond; the server hears
// what they send.
class Placement_Action_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Placement.gsf", PLACEMENT_SET);
    root.Write("data.pmp/Quellvane Game Set/Peasant/Default.Anim3", "");
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Placement.gsf")) << Game_Set::Get_Load_Error();
    Install_Object_Kinds();
    server.Set_Host(&host);
    Landscape::Build_Input input;
    // Grid points, not tiles: 7 by 7 points enclose 6 by 6 tiles and need 49 heights, pushed row
    // by row with x running fastest.
    input.gridWidth = 7;
    input.gridHeight = 7;
    for (uint32_t z = 0; z <= 6; ++z) {
      for (uint32_t x = 0; x <= 6; ++x) {
        input.heights.push_back(Pond(x, z));
      }
    }
    ASSERT_TRUE(ground.Build(input));
    // The arguments are x, level and z. The lake is added to ground that is already built, and
    // Rebuild follows so that the water is there before the landscape becomes current.
    ground.Lakes().Add_Lake(12.5f, 8.0f, 12.5f);
    ground.Lakes().Rebuild();
    Landscape::Set_Current(&ground);
    peasant = std::make_unique<Server_Character>(10, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    peasant->Set_Position(0.0f, 0.0f, 10.0f, false);
    for (const int32_t id : {11, 12}) {
      posts.push_back(std::make_unique<Server_Prop>(id, Prop_Blueprint::Registry.Find_By_Name("Post")));
    }
    // The targets' heights differ; only their x and z count.
    posts[0]->Set_Position(0.0f, 0.0f, 0.0f, false);
    posts[1]->Set_Position(10.0f, 7.0f, 20.0f, false);
  }
  void TearDown() override {
    // The objects go before the set is unloaded, because they were made from its blueprints.
    peasant.reset();
    posts.clear();
    Landscape::Set_Current(nullptr);
    CQuickObjectLookup::Instance().Clear();
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  // The name must be one declared in PLACEMENT_SET, since the blueprint found is used without a
  // check.
  void Run(const char *sequence) {
    Action_Sequence_Blueprint::Registry.Find_By_Name(sequence)->Execute(peasant.get());
  }

  Temp_Directory root;
  Memory_Models models;
  Recording_Server_World world;
  Frame_Recording_Host host;
  Server server{world};
  Landscape ground;
  std::unique_ptr<Server_Character> peasant;
  std::vector<std::unique_ptr<Server_Prop>> posts;
};

TEST_F(Placement_Action_Test, FaceTowardsTurnsToTheMeanOfTheTargetsOnTheGround) {
  // The mean of (0, 0) and (10, 20) is (5, 10): due +x of the peasant at
  // (0, 10), a quarter turn from -z. Either target alone would give 0 or
  // three eighths of a turn.
  Run("Face The Posts");
  EXPECT_NEAR(peasant->heading, std::numbers::pi_v<float> / 2.0f, 1e-5f);
}

TEST_F(Placement_Action_Test, NoTargetsOrModelsTurnNobody) {
  // Not zero, so a turn to a default heading would show, and exactly representable as a float, so
  // it can be compared for equality.
  peasant->heading = 0.25f;
  for (const char *sequence : {"Face Nobody", "Copy Nobody"}) {
    Run(sequence);
    EXPECT_EQ(peasant->heading, 0.25f) << sequence;
  }
}

TEST_F(Placement_Action_Test, TeleportOverALakePutsTheObjectOnTheGroundUnderTheWater) {
  // Confirms that the water really stands at 8 here. Without it the ground height expected below
  // would prove nothing about lakes.
  ASSERT_FLOAT_EQ(ground.Height_At(true, 12.5f, 12.5f), 8.0f);
  Run("Into The Pond");
  EXPECT_FLOAT_EQ(peasant->position.x, 12.5f);
  EXPECT_FLOAT_EQ(peasant->position.y, 6.5f) << "the ground, not the surface at 8 nor the asked 30";
  EXPECT_FLOAT_EQ(peasant->position.z, 12.5f);
  EXPECT_FLOAT_EQ(peasant->heading, 1.0f);
}

// A place or heading that is no finite number would be packed into the
// clients' messages and written into saves nobody can read back: the
// object stays where it is, and the line is named once.
TEST_F(Placement_Action_Test, ATeleportToAPlaceOrHeadingThatIsNotFiniteLeavesTheObjectAndNamesTheLine) {
  std::vector<std::string> traces;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
  struct Case {
    const char *sequence;
    bool moves;
  };
  // 3.4e38 is just under the largest float, about 3.403e38, so that huge heading is still finite
  // and the teleport goes through. The other two bring in an infinity and a NaN.
  const Case cases[] = {
      {"Far Heading", true}, {"Endless Heading", false}, {"No Number Offset", false}};
  for (const Case &c : cases) {
    peasant->Set_Position(1.0f, 0.0f, 2.0f, false);
    peasant->heading = 0.25f;
    traces.clear();
    // Run twice on purpose: a refused teleport must leave one trace, not two.
    Run(c.sequence);
    Run(c.sequence);
    // A NaN that reached the position would fail here as well, because it equals nothing.
    EXPECT_EQ(peasant->position.x, c.moves ? 12.5f : 1.0f) << c.sequence;
    EXPECT_EQ(peasant->position.z, c.moves ? 12.5f : 2.0f) << c.sequence;
    // For the huge heading this checks only that the heading changed, not what it became.
    EXPECT_EQ(peasant->heading == 0.25f, !c.moves) << c.sequence;
    // Stops the test on a mismatch, so traces[0] below is known to exist.
    ASSERT_EQ(traces.size(), c.moves ? 0u : 1u) << c.sequence;
    if (!c.moves) {
      EXPECT_NE(traces[0].find("Placement.gsf'("), std::string::npos) << traces[0];
      EXPECT_NE(traces[0].find("TELEPORT"), std::string::npos) << traces[0];
      EXPECT_NE(traces[0].find("not a finite number"), std::string::npos) << traces[0];
    }
  }
  Set_Diagnostic_Sink(previous);
}

}  // namespace

}  // namespace placement_action_test
