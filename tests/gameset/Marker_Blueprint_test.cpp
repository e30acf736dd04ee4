/*
 * Checks marker flags and which animation a marker keeps. The fixture tells the services which two
 * files can be loaded and installs them before the game set is read, because animations are
 * requested during the load. The tests then look at the recorded requests and the release count.
 */
#include "gameset/Marker_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <algorithm>

namespace marker_blueprint_test {

namespace {

// "Flag"'s first file is missing, its second loads and its third, which
// would load too, is never asked for.
const char *const MARKERS = R"(VERSION 3.1
MARKER "Spot"
END_MARKER
MARKER "Flag"
	REPRESENT_AS "Markers\Missing.Anim3"
	REPRESENT_AS "Markers\Flag.Anim3"
	REPRESENT_AS "Markers\Other.Anim3"
	REMOVE_WHEN_NOT_REFERENCED
	SERVER_ONLY
END_MARKER
)";

class Marker_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    services.loadable = {Path("Markers\\Flag.Anim3"), Path("Markers\\Other.Anim3")};
    Game_Set::Set_Services(&services);
    Write_Game_Set_File("Markers.gsf", MARKERS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Markers.gsf"))) << Game_Set::Get_Load_Error();
  }
  static const Marker_Blueprint &Marker(const char *name) { return *Marker_Blueprint::Registry.Find_By_Name(name); }
  // A request is recorded as file path, " | " and textures folder, so this matches only requests
  // made with the current set's folder, and a set must be loaded when it is called.
  int32_t Requests_For(const std::string &name) const {
    return static_cast<int32_t>(std::count(services.animationRequests.begin(), services.animationRequests.end(),
                                           Path(name) + " | " + Game_Set::Get_Current()->Get_Textures_Folder()));
  }
};

}  // namespace

TEST_F(Marker_Test, KeywordsSetTheFlagsThatStartOtherwise) {
  const Marker_Blueprint &spot = Marker("Spot");
  EXPECT_EQ(spot.Get_Representation(), nullptr);
  EXPECT_FALSE(spot.Get_Remove_When_Not_Referenced());
  // Sending to clients is on by default, so SERVER_ONLY turns a flag off where the other keyword
  // turns one on.
  EXPECT_TRUE(spot.Get_Sent_To_Clients());

  const Marker_Blueprint &flag = Marker("Flag");
  EXPECT_TRUE(flag.OK);
  EXPECT_TRUE(flag.Get_Remove_When_Not_Referenced());
  EXPECT_FALSE(flag.Get_Sent_To_Clients());
}

TEST_F(Marker_Test, TheFirstRepresentationThatLoadsStays) {
  EXPECT_NE(Marker("Flag").Get_Representation(), nullptr);
  EXPECT_EQ(Requests_For("Markers\\Missing.Anim3"), 1);
  EXPECT_EQ(Requests_For("Markers\\Flag.Anim3"), 1);
  EXPECT_EQ(Requests_For("Markers\\Other.Anim3"), 0);
  EXPECT_EQ(services.releasedAnimations, 0);
}

TEST_F(Marker_Test, TheRepresentationIsGivenBackWithTheGameSet) {
  // Only "Flag" holds an animation, and just one although it lists three files, so unloading gives
  // back exactly one.
  const int32_t before = services.releasedAnimations;
  Game_Set::Unload();
  EXPECT_EQ(services.releasedAnimations, before + 1);
}

}  // namespace marker_blueprint_test
