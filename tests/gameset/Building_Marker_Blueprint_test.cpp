/*
 * Exercises construction sites as they come out of a loaded game set: the names they bind, the
 * loads that must fail, and the questions they pass on to their building and foundation. A test
 * glues its own site blocks to a shared block of definitions, writes the result to one file, loads
 * it and fetches the markers from the registry by name. The position tests go through a fake that
 * logs its calls in order, so the whole exchange with a site can be compared at once.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "tests/gameset/Fake_Building_Placement.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace building_marker_blueprint_test {

namespace {

// What every site needs; each test appends its own sites.
const char *const WORLD = R"(VERSION 3.1
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Builders"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
ORDER "Raise"
	CLASS_TYPE BUILD
END_ORDER
BUILDING "Farm"
	BUILDING_TYPE RURAL
END_BUILDING
BUILDING "Farm Foundation"
	BUILDING_TYPE RURAL
END_BUILDING
BUILDING "Chapel Foundation"
	BUILDING_TYPE CIVIC
END_BUILDING
)";

// The body goes straight before the end keyword, so it has to finish with a newline; an empty body
// is fine and yields a site with nothing set.
std::string Site(const std::string &name, const std::string &body) {
  return "BUILDING_MARKER \"" + name + "\"\n" + body + "END_BUILDING_MARKER\n";
}

// The building is spelled "farm" here and "Farm" in WORLD, and the first test expects the two to
// meet, so this lookup must ignore case.
const char *const FARM_SITE_BODY =
    "\tBUILDING_TYPE \"farm\"\n\tFOUNDATION_TYPE \"Farm Foundation\"\n"
    "\tCONSTRUCTION_PARTY FINDER_RESULTS \"Builders\"\n\tCONSTRUCTION_ORDER \"Raise\"\n";

class Building_Marker_Test : public Game_Set_Test {
 protected:
  bool Load(const std::string &sites) {
    Write_Game_Set_File("Sites.gsf", WORLD + sites);
    return Game_Set::Load_Or_Reuse(Path("Sites.gsf"));
  }
  static const Building_Blueprint *Building(const char *const name) {
    return Building_Blueprint::Registry.Find_By_Name(name);
  }
  static const Building_Marker_Blueprint *Marker(const char *const name) {
    return Building_Marker_Blueprint::Registry.Find_By_Name(name);
  }
};

}  // namespace

TEST_F(Building_Marker_Test, ASiteResolvesItsBuildingsPartyAndOrder) {
  // WORLD declares no item "Nothing", yet this load has to succeed, unlike one that names an
  // unknown building, finder or order.
  ASSERT_TRUE(Load(Site("Farm Site", std::string(FARM_SITE_BODY) + "\tDISPLAYS_ITEM \"Nothing\"\n" +
                                         "\tDEFAULT_TO_NEUTRAL_PLAYER\n")))
      << Game_Set::Get_Load_Error();
  const Building_Marker_Blueprint *const site = Marker("Farm Site");
  ASSERT_NE(site, nullptr);
  EXPECT_TRUE(site->OK);
  EXPECT_EQ(site->Get_Building(), Building("Farm"));
  EXPECT_EQ(site->Get_Foundation(), Building("Farm Foundation"));
  EXPECT_EQ(site->Get_Construction_Party(), Object_Finder_Blueprint::Registry.Find_By_Name("Builders"));
  EXPECT_EQ(site->Get_Construction_Order(), Order_Blueprint::Registry.Find_By_Name("Raise"));
  EXPECT_TRUE(site->Get_Default_To_Neutral_Player());
}

TEST_F(Building_Marker_Test, AnyNameThatDoesNotResolveFailsTheLoad) {
  // Each line is added after a complete, valid farm site, so it is the sole cause of the failure,
  // and the correct value read earlier must not hide it.
  const char *const bodies[] = {
      "\tBUILDING_TYPE \"Barn\"\n",
      "\tFOUNDATION_TYPE \"Barn Foundation\"\n",
      "\tCONSTRUCTION_PARTY FINDER_RESULTS \"Nobody\"\n",
      "\tCONSTRUCTION_PARTY FINDER_TARGET\n",
      "\tCONSTRUCTION_ORDER \"Dig\"\n",
      // A building type word is not a building's name.
      "\tBUILDING_TYPE RURAL\n",
  };
  for (const char *const body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(Load(Site("Bad Site", std::string(FARM_SITE_BODY) + body)));
    // The next body is written to the same path, so the state of this pass is dropped first.
    Game_Set::Unload();
  }
}

TEST_F(Building_Marker_Test, BuildingsOfDifferentTypesLeaveTheSiteInvalidAfterLoading) {
  // A mismatch does not fail the load: Farm is RURAL and Chapel Foundation is CIVIC, and that
  // shows up as a cleared OK on the marker.
  ASSERT_TRUE(Load(Site("Farm Site", FARM_SITE_BODY) +
                   Site("Mixed Site", "\tBUILDING_TYPE \"Farm\"\n\tFOUNDATION_TYPE \"Chapel Foundation\"\n") +
                   Site("Bare Site", "\tFOUNDATION_TYPE \"Farm Foundation\"\n")))
      << Game_Set::Get_Load_Error();
  EXPECT_TRUE(Marker("Farm Site")->OK);
  EXPECT_FALSE(Marker("Mixed Site")->OK);
  // Without a building there is nothing to compare: invalid as well.
  EXPECT_FALSE(Marker("Bare Site")->OK);
}

TEST_F(Building_Marker_Test, PositionTestsAskForTheBuildingAndThenItsFoundation) {
  ASSERT_TRUE(Load(Site("Farm Site", FARM_SITE_BODY) + Site("Bare Site", "\tBUILDING_TYPE \"Farm\"\n")))
      << Game_Set::Get_Load_Error();
  const Building_Marker_Blueprint *const site = Marker("Farm Site");
  const Vec3<float> anywhere = {-50.0f, 0.0f, 3.0f};
  // The fake does not exist yet, so nothing can answer for the building and the site must refuse.
  EXPECT_FALSE(site->Client_Position_Allowed(anywhere, 0.0f, 5));

  Fake_Building_Placement placement;
  // Without a landscape: the site has no body of its own to bound.
  EXPECT_TRUE(site->Client_Position_Allowed(anywhere, 0.0f, 5));
  EXPECT_TRUE(site->Server_Position_Allowed(anywhere, 0.0f, 9));
  // The server asks in pairs: the candidate is set to a building before that building is checked,
  // then both steps repeat for the foundation. The log holds x and z but not the height.
  EXPECT_EQ(placement.calls,
            (std::vector<std::string>{
                "client Farm at -50.000000 3.000000 facing 0.000000 extra 5 flag 1",
                "client Farm Foundation at -50.000000 3.000000 facing 0.000000 extra 5 flag 1",
                "candidate 9 Farm 0.000000",
                "server 9 Farm at -50.000000 3.000000 facing 0.000000 flag 1",
                "candidate 9 Farm Foundation 0.000000",
                "server 9 Farm Foundation at -50.000000 3.000000 facing 0.000000 flag 1",
            }));

  // A refused building spares the foundation its check.
  placement.calls.clear();
  placement.refused = {"Farm"};
  EXPECT_FALSE(site->Client_Position_Allowed(anywhere, 0.0f, 5));
  EXPECT_FALSE(site->Server_Position_Allowed(anywhere, 0.0f, 9));
  // One client call plus the server's candidate and check for Farm make 3; asking about the
  // foundation as well would give 6.
  EXPECT_EQ(placement.calls.size(), 3u);
  placement.refused = {"Farm Foundation"};
  EXPECT_FALSE(site->Client_Position_Allowed(anywhere, 0.0f, 5));

  // A site without its foundation is never placed.
  placement.calls.clear();
  placement.refused.clear();
  EXPECT_FALSE(Marker("Bare Site")->Client_Position_Allowed(anywhere, 0.0f, 5));
  EXPECT_FALSE(Marker("Bare Site")->Server_Position_Allowed(anywhere, 0.0f, 9));
  // The empty log shows that the missing foundation is noticed before Farm is asked about.
  EXPECT_TRUE(placement.calls.empty());
}

TEST_F(Building_Marker_Test, ThePreviewShowsTheBuildingOrElseTheGameSetsDefault) {
  services.loadable = {"Quellvane Game Set\\Last Resort\\DEFAULT.Anim3"};
  // The services have to be in place before Load, because the set's default animation is expected
  // to exist as soon as loading is done.
  Game_Set::Set_Services(&services);
  ASSERT_TRUE(Load(Site("Farm Site", FARM_SITE_BODY) + Site("Empty Site", ""))) << Game_Set::Get_Load_Error();
  Animation_resource *const fallback = Game_Set::Get_Current()->Get_Default_Animation();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(Marker("Empty Site")->Get_Preview_Animation(), fallback);
  EXPECT_EQ(Marker("Farm Site")->Get_Preview_Animation(), Building("Farm")->Get_Default_Animation());
}

}  // namespace building_marker_blueprint_test
