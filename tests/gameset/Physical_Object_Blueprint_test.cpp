/*
 * Checks what props take over from their text: plain settings, minimap categories, subtypes with
 * their looks, random scale and the positions they may stand on. The fixture loads three props
 * before each test: one with no keywords for the defaults, one with nearly all of them, and one
 * kept off the minimap. Where chance is involved, the tests copy the global random generator
 * beforehand and step the copy alongside, which shows how many numbers a call has drawn. The
 * position test also sets the current landscape, which is shared, and clears it again.
 */
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "core/Lcg_Random.h"
#include "terrain/Landscape.h"
#include "tests/gameset/Game_Set_Fixture.h"

namespace physical_object_blueprint_test {

namespace {

// A raw string, so the backslash that ends a folder such as "Rocks\" stays a plain character in
// front of the closing quote. Several keywords are given twice or with unknown names to show which
// line counts.
const char *const PROPS = R"(VERSION 3.1
APPEARANCE_TAG "Winter"
EQUATION "Reach"
END_EQUATION
REACTION "Flee"
END_REACTION
PROP "Plain Rock" "Rocks\"
END_PROP
PROP "Tree" ""
	OBJECT_IS_SELECTABLE 0
	DISPLAY_ON_MINIMAP 1
	MINIMAP_BRIGHTNESS 4
	SHEAR_MODEL
	DISABLE_IDLE_ANIMATIONS
	AVERAGE_IDLE_INTERVAL_AND_VARIATION 10 4
	BOUNDING_VOLUME SPHERE 3
	BOUNDING_VOLUME BOX 7
	MINIMAP_DISPLAY_CATEGORY MILITARY
	MINIMAP_DISPLAY_CATEGORY RESOURCE
	MINIMAP_DISPLAY_CATEGORY ALIGNMENT
	SIGHT_RANGE_EQUATION "reach"
	INDIVIDUAL_REACTION "Flee"
	INDIVIDUAL_REACTION "Nobody"
	INDIVIDUAL_REACTION "FLEE"
	VARY_Y_SCALE 0.5 1.5
	PHYSICAL_SUBTYPE "" "Nameless\"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Oak" "Oak\"
		APPEARANCE "Winter"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
END_PROP
PROP "Hidden" ""
	DISPLAY_ON_MINIMAP 0
	SIGHT_RANGE_EQUATION "Reach"
	SIGHT_RANGE_EQUATION "Unknown"
END_PROP
)";

class Physical_Object_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Props.gsf", PROPS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Props.gsf"))) << Game_Set::Get_Load_Error();
  }
  // The name must be one of the props above, because the result is dereferenced unchecked.
  static const Prop_Blueprint &Prop(const char *name) { return *Prop_Blueprint::Registry.Find_By_Name(name); }
};

}  // namespace

TEST_F(Physical_Object_Test, KeywordsSetTheirFieldsAndAbsentOnesKeepTheDefaults) {
  const Prop_Blueprint &plain = Prop("Plain Rock");
  EXPECT_TRUE(plain.Get_Selectable());
  EXPECT_TRUE(plain.Get_Idle_Animations_Enabled());
  EXPECT_FALSE(plain.Get_Shear_Model());
  EXPECT_EQ(plain.Get_Minimap_Brightness(), 10);
  EXPECT_EQ(plain.Get_Bounding_Radius(), 1.0f);
  // Plain Rock names no category and shows even for mask 0, so a prop without categories is not
  // filtered out by the mask.
  EXPECT_TRUE(plain.Shows_On_Minimap(0));

  const Prop_Blueprint &tree = Prop("Tree");
  EXPECT_FALSE(tree.Get_Selectable());
  EXPECT_TRUE(tree.Get_Shear_Model());
  EXPECT_FALSE(tree.Get_Idle_Animations_Enabled());
  EXPECT_EQ(tree.Get_Minimap_Brightness(), 4);
  // A volume other than a sphere stores nothing.
  EXPECT_EQ(tree.Get_Bounding_Radius(), 3.0f);
  // The radius of 3 from the SPHERE line, squared; the later BOX 7 leaves both values alone.
  EXPECT_EQ(tree.Get_Bounding_Radius_Squared(), 9.0f);
  // The text says "reach", so the equation is found in any case.
  EXPECT_EQ(tree.Get_Sight_Range_Equation(), Equation_Blueprint::Registry.Find_By_Name("Reach"));
  const Reaction_Blueprint *const flee = Reaction_Blueprint::Registry.Find_By_Name("Flee");
  // "Nobody" is dropped, while "FLEE" finds the same reaction a second time and is kept as a
  // repeat.
  EXPECT_EQ(tree.Get_Individual_Reactions(), (std::vector<const Reaction_Blueprint *>{flee, flee}));
  // A later unknown equation replaces a known one.
  EXPECT_EQ(Prop("Hidden").Get_Sight_Range_Equation(), nullptr);

  // An average of 10 with a variation of 4 gives the range from 6 up to, but not including, 14.
  // Many draws are taken because a single one could fall inside by luck.
  for (int32_t i = 0; i < 200; ++i) {
    const float interval = tree.Random_Idle_Interval();
    EXPECT_GE(interval, 6.0f);
    EXPECT_LT(interval, 14.0f);
  }
}

TEST_F(Physical_Object_Test, MinimapCategoriesFilterByMask) {
  // The value 6 has the bits 2 and 4 set, although the text has three category lines.
  EXPECT_EQ(Prop("Tree").Get_Minimap_Categories(), 6);
  struct Case {
    const char *prop;
    uint8_t mask;
    bool shows;
  };
  // Tree shows when its 6 shares a bit with the mask: 6 and 1 share none, 6 and 4 share 4, 6 and 7
  // share both. Hidden stays off for every mask tried, as DISPLAY_ON_MINIMAP 0 comes before the
  // categories.
  const Case cases[] = {{"Tree", 1, false}, {"Tree", 4, true},   {"Tree", 7, true},
                        {"Hidden", 0, false}, {"Hidden", 7, false}, {"Plain Rock", 1, true}};
  for (const Case &entry : cases) {
    EXPECT_EQ(Prop(entry.prop).Shows_On_Minimap(entry.mask), entry.shows) << entry.prop << " " << int(entry.mask);
  }
}

TEST_F(Physical_Object_Test, SubtypesFoldersAndTheDefaultSubtype) {
  // Without PHYSICAL_SUBTYPE one "Default" subtype holds the folder's look.
  const Prop_Blueprint &plain = Prop("Plain Rock");
  // The game set's folder is put in front of the one in the PROP line.
  EXPECT_EQ(plain.Get_Entity_Folder(), "Quellvane Game Set\\Rocks\\");
  ASSERT_EQ(plain.Get_Subtype_Count(), 1);
  EXPECT_EQ(plain.Get_Subtype(0)->Get_Name(), "Default");
  // The subtype made up for a prop without any has no folder of its own and takes the prop's.
  EXPECT_EQ(plain.Get_Subtype(0)->Get_Folder(), plain.Get_Entity_Folder());
  EXPECT_NE(plain.Get_Default_Appearance(), nullptr);

  // The nameless subtype is dropped and the kind stays valid.
  const Prop_Blueprint &tree = Prop("Tree");
  EXPECT_TRUE(tree.OK);
  ASSERT_EQ(tree.Get_Subtype_Count(), 1);
  Physical_Subtype_Blueprint *const oak = tree.Find_Subtype_By_Name("Oak");
  ASSERT_NE(oak, nullptr);
  // Subtype names are compared exactly, unlike the equation and reaction names in the text.
  EXPECT_EQ(tree.Find_Subtype_By_Name("oak"), nullptr);
  // Tree's own folder is empty, so only the game set's folder and the subtype's are joined.
  EXPECT_EQ(oak->Get_Folder(), "Quellvane Game Set\\Oak\\");
  EXPECT_EQ(tree.Index_Of_Subtype(oak), 0);
  // A subtype that belongs to another prop gives -1, not its index over there.
  EXPECT_EQ(tree.Index_Of_Subtype(plain.Get_Subtype(0)), -1);
  EXPECT_EQ(tree.Random_Subtype(), oak);
}

TEST_F(Physical_Object_Test, SelectAppearanceMatchesByNameAndTagWithoutDrawingForOneSubtype) {
  const Prop_Blueprint &tree = Prop("Tree");
  const Appearance_Blueprint *const winter = tree.Get_Subtype(0)->Find_Appearance(1);
  ASSERT_NE(winter, nullptr);
  // An unknown name with one subtype takes it without a draw; a default
  // look asked of a subtype without a "Default" one is drawn.
  struct Case {
    const char *subtype;
    int32_t tag;
    bool exact;
    int32_t draws;
  };
  // Oak with tag 1 is a full match. Elm does not exist and falls back to Oak, so the look is right
  // but not exact. Tag -1 asks for the default look, which Oak lacks, and one number is drawn even
  // though there is a single look to choose from.
  const Case cases[] = {{"Oak", 1, true, 0}, {"Elm", 1, false, 0}, {"Oak", -1, false, 1}};
  for (const Case &entry : cases) {
    // A copy of the generator's state, stepped by the expected number of draws. If the call drew
    // as many, both generators give the same next number.
    Lcg_Random expected = Global_Random;
    for (int32_t i = 0; i < entry.draws; ++i) {
      expected.Next();
    }
    // Starts as the opposite of the expected value, so the test fails if the call leaves it
    // unwritten.
    bool exact = !entry.exact;
    EXPECT_EQ(tree.Select_Appearance(entry.subtype, entry.tag, exact), winter) << entry.subtype;
    EXPECT_EQ(exact, entry.exact) << entry.subtype << " " << entry.tag;
    EXPECT_EQ(Global_Random.Next(), expected.Next()) << entry.subtype << " " << entry.tag;
  }
}

TEST_F(Physical_Object_Test, ObjectScaleVariesOnlyTheGivenAxisAfterThreeDraws) {
  // Copied before the call, since the scale is computed from the numbers that follow this state.
  Lcg_Random expected = Global_Random;
  expected.Next_Float();
  // Y uses the second of three draws. The first and third are taken as well, though x and z do not
  // vary here, so later random results do not depend on which axes a prop varies.
  const float drawY = expected.Next_Float();
  expected.Next_Float();
  const Vec3<float> scale = Prop("Tree").Compute_Object_Scale();
  EXPECT_EQ(scale.x, 1.0f);
  EXPECT_EQ(scale.z, 1.0f);
  // The range 0.5 to 1.5 is 1 wide, so the draw is added to the lower end unscaled: a draw of 0.25
  // gives 0.75.
  EXPECT_FLOAT_EQ(scale.y, 0.5f + drawY);
  EXPECT_EQ(Global_Random.Next(), expected.Next());
  EXPECT_EQ(Prop("Plain Rock").Compute_Object_Scale(), (Vec3<float>{1.0f, 1.0f, 1.0f}));
}

TEST_F(Physical_Object_Test, PositionsMustLieInsideThePlayArea) {
  const Prop_Blueprint &rock = Prop("Plain Rock");
  // Without a current landscape there is no play area, and every position asked for here is
  // refused.
  EXPECT_FALSE(rock.Server_Position_Allowed({0.0f, 0.0f, 0.0f}, 0.0f, 0));
  Landscape landscape;
  landscape.Set_Grid_Size(24, 24, 2);
  Landscape::Set_Current(&landscape);
  const float edge = landscape.Play_Area().maxX;
  struct Case {
    Vec3<float> position;
    bool allowed;
  };
  // The area includes its lower edge and excludes its upper one: x = 0 passes, while x = -0.01 and
  // x = maxX do not, and z = maxZ is refused likewise. The height of 5 plays no part. A point 0.01
  // inside the edge passes even with 1.0 as second argument, so that value does not narrow the
  // area.
  const Case cases[] = {{{0.0f, 5.0f, 0.0f}, true},
                        {{edge - 0.01f, 0.0f, 10.0f}, true},
                        {{edge, 0.0f, 10.0f}, false},
                        {{10.0f, 0.0f, landscape.Play_Area().maxZ}, false},
                        {{-0.01f, 0.0f, 10.0f}, false}};
  for (const Case &entry : cases) {
    EXPECT_EQ(rock.Server_Position_Allowed(entry.position, 1.0f, 0), entry.allowed) << entry.position.x;
    EXPECT_EQ(rock.Client_Position_Allowed(entry.position, 1.0f, 0), entry.allowed) << entry.position.x;
  }
  // The landscape is a local variable, so the shared pointer must be cleared before it goes out of
  // scope. The checks above are EXPECTs, which let the test run on to this line even when one
  // fails.
  Landscape::Set_Current(nullptr);
}

}  // namespace physical_object_blueprint_test
