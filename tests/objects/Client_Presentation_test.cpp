/*
 * Checks the markers and effects a client shows around its objects, and the display flags an
 * object takes from its blueprint. The fixture loads a small game set from text and makes its own
 * scene the landscape's current one, so that whatever is shown can be counted among the root's
 * children. Markers and effects are created through objects or the presentation, then removed by
 * call, by the death of the body they ride on, or by a time passed to Expire_Effects.
 */
#include "clientserver/Time_Manager.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Client_Marker.h"
#include "objects/Client_Presentation.h"
#include "objects/Client_Prop.h"
#include "objects/Indicator.h"
#include "platform/Registry.h"
#include "terrain/Client_Landscape.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_presentation_test {

namespace {

const char *const KINDS = R"(VERSION 3.1
PROP "Lamp" ""
END_PROP
PROP "Ghost" ""
	OBJECT_IS_RENDERABLE 0
	HAS_STATIC_SHADOW 1
	PERPENDICULAR_TO_LANDSCAPE 1
END_PROP
MARKER "Spot"
END_MARKER
)";

class Client_Presentation_Test : public Game_Set_Test {
 protected:
  // The file has to be written before it is loaded, and the blueprints loaded before a test looks
  // them up by name. The scene is set last, so a failed load leaves none set.
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Kinds.gsf", KINDS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Kinds.gsf"))) << Game_Set::Get_Load_Error();
    Client_Landscape::Set_Scene(&scene);
  }
  // The scene is a member and dies after this runs, so the landscape's pointer to it is cleared
  // while it still exists.
  void TearDown() override {
    Client_Landscape::Set_Scene(nullptr);
    Game_Set_Test::TearDown();
  }
  std::unique_ptr<Client_Prop> Lamp(const int32_t id) {
    return std::make_unique<Client_Prop>(id, Prop_Blueprint::Registry.Find_By_Name("Lamp"));
  }
  // Counts direct children of the root only; a marker riding on a body is a child of that body and
  // does not show up here.
  size_t In_Scene() { return scene.Root().Children().size(); }

  // Declaration order matters: the options are built from the registry and the scene from the
  // options, and destruction runs the other way round.
  platform::Registry registry;
  Engine_options options{registry};
  Scene_manager scene{options, 0};
  Client_Presentation presentation;
  // A model without a mesh or animation: an effect of it has played at once.
  Animation_resource still;
};

TEST_F(Client_Presentation_Test, MarkersStackTwoUnitsApartOnABodyAndAboveAPlace) {
  auto lamp = Lamp(5);
  Indicator *const first = lamp->Add_Indicator(0);
  Indicator *const second = lamp->Add_Indicator(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Parent(), lamp.get()) << "rides on the body";
  // The index picks the height: 3 for index 0, and 3 + 2 = 5 for index 1.
  EXPECT_FLOAT_EQ(first->position.y, 3.0f);
  EXPECT_FLOAT_EQ(second->position.y, 5.0f);

  Client_Marker spot(6, Marker_Blueprint::Registry.Find_By_Name("Spot"));
  const size_t before = In_Scene();
  Indicator *const above = spot.Add_Indicator(0);
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(In_Scene(), before + 1) << "stands in the scene on its own, above the marker's place";
  EXPECT_EQ(above->position, (Vec3<float>{0.0f, 2.0f, 0.0f}));
  // Attaching again moves the marker without adding a second node. Its height is that of the place
  // plus 2, here 1 + 2 = 3.
  above->Attach_Above(spot, {10.0f, 1.0f, 20.0f});
  EXPECT_EQ(In_Scene(), before + 1);
  EXPECT_EQ(above->position, (Vec3<float>{10.0f, 3.0f, 20.0f}));
  // Two on the lamp and one above the spot; the count covers both ways of attaching.
  EXPECT_EQ(presentation.Indicator_Count(), 3u);

  EXPECT_TRUE(lamp->Remove_Indicator(0));
  EXPECT_EQ(presentation.Indicator_Count(), 2u);
  EXPECT_TRUE(spot.Remove_Indicator(0));
  EXPECT_EQ(In_Scene(), before);
}

// The body's node deletes what rides on it; the replica's own list then
// names markers that are gone, which must not be deleted again.
TEST_F(Client_Presentation_Test, MarkersAndEffectsOnABodyGoWithIt) {
  auto lamp = Lamp(7);
  lamp->Add_Indicator(0);
  presentation.Attach_Effect(still, *lamp);
  EXPECT_EQ(presentation.Effect_Count(), 1u);
  lamp.reset();
  EXPECT_EQ(presentation.Indicator_Count(), 0u);
  EXPECT_EQ(presentation.Effect_Count(), 0u);
}

// A model without an animation stands for one second of client time; the
// effects go oldest first.
TEST_F(Client_Presentation_Test, EffectsStandInTheSceneUntilTheyHavePlayedOldestFirst) {
  const size_t before = In_Scene();
  Time_Manager &clock = Time_Manager::Client_Clock();
  // Effects take their start from the client clock, so this one runs from 2.0 s to 3.0 s and the
  // next from 2.5 s to 3.5 s.
  clock.Set_Time(2.0f);
  presentation.Show_Effect_At(still, {1.0f, 2.0f, 3.0f}, 0.5f, 0.25f);
  clock.Set_Time(2.5f);
  presentation.Show_Effect_Scaled(still, {4.0f, 0.0f, 4.0f}, {6.0f, 6.0f, 10.0f}, {0.0f, 0.0f, -10.0f});
  // The clock is no longer needed: expiry goes by the milliseconds passed in.
  clock.Reset();
  EXPECT_EQ(presentation.Effect_Count(), 2u);
  EXPECT_EQ(In_Scene(), before + 2);
  // An effect that ends exactly now stays; it goes one millisecond later, at 3001. The second one
  // has the same edge at 3500 and 3501.
  presentation.Expire_Effects(3000);
  EXPECT_EQ(presentation.Effect_Count(), 2u);
  presentation.Expire_Effects(3001);
  EXPECT_EQ(presentation.Effect_Count(), 1u);
  EXPECT_EQ(In_Scene(), before + 1);
  presentation.Expire_Effects(3500);
  EXPECT_EQ(presentation.Effect_Count(), 1u);
  presentation.Expire_Effects(3501);
  EXPECT_EQ(presentation.Effect_Count(), 0u);
  EXPECT_EQ(In_Scene(), before);

  // Without a scene the call must do nothing, rather than keep an effect that no node stands for.
  Client_Landscape::Set_Scene(nullptr);
  presentation.Show_Effect_At(still, {1.0f, 2.0f, 3.0f}, 0.0f, 0.0f);
  EXPECT_EQ(presentation.Effect_Count(), 0u) << "no scene to show it in";
}

TEST_F(Client_Presentation_Test, AnUndrawnBodyIsHiddenAndANewBlueprintBringsItsDisplay) {
  auto lamp = Lamp(8);
  EXPECT_FALSE(presentation.Is_Hidden_On_Landscape(*lamp));
  lamp->Set_Flag(Renderable::VISIBLE, false);
  EXPECT_TRUE(presentation.Is_Hidden_On_Landscape(*lamp));

  // Taking over the lamp's settings sets VISIBLE again, so the flag cleared by hand above does not
  // survive a blueprint change.
  presentation.Take_Over_Display_Settings(*lamp, *Prop_Blueprint::Registry.Find_By_Name("Lamp"));
  EXPECT_NE(lamp->Flags() & Renderable::VISIBLE, 0u);
  // Each keyword of the ghost ends up in one flag: OBJECT_IS_RENDERABLE 0 clears VISIBLE,
  // HAS_STATIC_SHADOW 1 sets STATIC_SHADOW and PERPENDICULAR_TO_LANDSCAPE 1 sets FOOTPRINT_TILT.
  presentation.Take_Over_Display_Settings(*lamp, *Prop_Blueprint::Registry.Find_By_Name("Ghost"));
  EXPECT_EQ(lamp->Flags() & Renderable::VISIBLE, 0u);
  EXPECT_NE(lamp->Flags() & Renderable::STATIC_SHADOW, 0u);
  EXPECT_NE(lamp->Flags() & Renderable::FOOTPRINT_TILT, 0u);
}

}  // namespace

}  // namespace client_presentation_test
