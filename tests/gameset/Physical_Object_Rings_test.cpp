/*
 * Loads a small game set of two props, one with ring sprites and a scale and one with neither, and
 * checks what the prop blueprint draws and builds from those words. The fixture installs the fake
 * services before loading, then each test looks a prop up in the global registry and calls it
 * directly. Decals are returned through a list the caller passes in, so the tests read position,
 * size and sprite from that list without rendering a frame.
 */
#include "clientserver/Client_Side_Object.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "platform/Registry.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

#include <cmath>

namespace physical_object_rings_test {

namespace {

// The selection radius of 3 lies below the minimum of 5 and the stamping radius of 10 above it, so
// both sides of that limit are drawn. "Plain" has an empty body and shows the defaults.
const char *const RINGS = R"(VERSION 3.1
APPEARANCE_TAG "Winter"
PROP "Ringed" ""
	DISPLAY_SPRITE_WHEN_SELECTED "Ring.tga" CONSTANT 3
	DISPLAY_SPRITE_WHEN_STAMPING_DOWN "Ring.tga" CONSTANT 10
	SCALE_APPEARANCE 2 3 4
	PHYSICAL_SUBTYPE "Oak" "Oak\"
		APPEARANCE "Winter"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
END_PROP
PROP "Plain" ""
END_PROP
)";

constexpr float TWO_PI = 6.28318531f;

class Physical_Object_Rings_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // The ring texture has to be listed as loadable before the load, since the first test needs a
    // sprite that is not null.
    services.loadable = {Game_Set::Get_Root_Folder() + "Textures\\Ring.tga"};
    Game_Set::Set_Services(&services);
    Write_Game_Set_File("Rings.gsf", RINGS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Rings.gsf"))) << Game_Set::Get_Load_Error();
  }
  static const Prop_Blueprint &Prop(const char *name) { return *Prop_Blueprint::Registry.Find_By_Name(name); }

  Fake_Game_Set_Services services;
  // The order of these members matters: options is built from registry and scene from options, and
  // C++ constructs members in the order they are declared.
  platform::Registry registry;
  Engine_options options{registry};
  Scene_manager scene{options, 0};
  Client_Side_Object object{7};
};

}  // namespace

// One decal per 5 units of circumference of a radius of at least 5, laid
// from (0, r) round the centre and turning once every 28 seconds.
TEST_F(Physical_Object_Rings_Test, RingsLayOneDecalPerFiveUnitsAndTurnWithTheClock) {
  const Prop_Blueprint &ringed = Prop("Ringed");
  ASSERT_NE(ringed.Get_Selection_Ring_Sprite(), nullptr);
  const Vec3<float> centre = {100.0f, 0.0f, 200.0f};
  struct Case {
    const char *what;
    bool stamping;
    uint32_t tick;
    size_t decals;
    float radius;
    float firstX;
    float firstZ;
  };
  // The decal count is the circumference over 5, rounded to the nearest whole number: radius 5
  // gives 31.4 / 5 = 6.28, so 6, and radius 10 gives 62.8 / 5 = 12.57, so 13. Tick 7000 is a
  // quarter of 28000, which carries the first decal from (0, 10) to (-10, 0).
  const Case cases[] = {
      {"selected, radius 3 taken as 5", false, 0, 6, 5.0f, 0.0f, 5.0f},
      {"stamping down, radius 10", true, 0, 13, 10.0f, 0.0f, 10.0f},
      {"a quarter turn later", true, 7000, 13, 10.0f, -10.0f, 0.0f},
      {"a whole turn later", true, 28000, 13, 10.0f, 0.0f, 10.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Physical_Object_Blueprint::Decal_List decals;
    if (c.stamping) {
      ringed.Draw_Pointer_Radius_Decal(centre, object, c.tick, scene, decals);
    } else {
      ringed.Draw_Selection_Radius_Decal(object, centre, c.tick, scene, decals);
    }
    ASSERT_EQ(decals.size(), c.decals);
    EXPECT_NEAR(decals[0]->x, centre.x + c.firstX, 1e-3f);
    EXPECT_NEAR(decals[0]->z, centre.z + c.firstZ, 1e-3f);
    EXPECT_EQ(decals[0]->width, 5.0f);
    EXPECT_EQ(decals[0]->depth, 1.25f);
    EXPECT_EQ(decals[0]->Get_Sprite(),
              c.stamping ? ringed.Get_Stampdown_Ring_Sprite() : ringed.Get_Selection_Ring_Sprite());
    // Each decal a step further round, at the ring's radius.
    const float dx = decals[1]->x - centre.x;
    const float dz = decals[1]->z - centre.z;
    // Only the distance from the centre is checked for the second decal, so this holds at whatever
    // angle the clock has turned the ring to.
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), c.radius, 1e-3f);
  }
  Physical_Object_Blueprint::Decal_List none;
  Prop("Plain").Draw_Selection_Radius_Decal(object, centre, 0, scene, none);
  Prop("Plain").Draw_Pointer_Radius_Decal(centre, object, 0, scene, none);
  EXPECT_TRUE(none.empty());
}

TEST_F(Physical_Object_Rings_Test, TheStampDownPreviewAndTheLookForAnotherObject) {
  const Prop_Blueprint &ringed = Prop("Ringed");
  const std::unique_ptr<Renderable> preview = ringed.Make_Stampdown_Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Scale(), (Vec3<float>{2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(preview->position, (Vec3<float>{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(preview->heading, 0.0f);
  // A prop without SCALE_APPEARANCE still gives a preview, at a scale of one on each axis.
  EXPECT_EQ(Prop("Plain").Make_Stampdown_Preview()->Scale(), (Vec3<float>{1.0f, 1.0f, 1.0f}));

  // The same subtype and tag; another kind falls back to its default look.
  const Appearance_Blueprint *const winter = ringed.Get_Subtype(0)->Find_Appearance(1);
  ASSERT_NE(winter, nullptr);
  EXPECT_EQ(ringed.Select_Appearance_For_Request(winter), winter);
  EXPECT_EQ(Prop("Plain").Select_Appearance_For_Request(winter), Prop("Plain").Get_Default_Appearance());
  EXPECT_EQ(ringed.Select_Appearance_For_Request(nullptr), ringed.Get_Subtype(0)->Get_Default_Appearance());
}

}  // namespace physical_object_rings_test
