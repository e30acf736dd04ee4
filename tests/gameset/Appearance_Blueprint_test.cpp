/*
 * Checks how units get their animations and looks from a game set, and how scales and animation
 * selectors are read. A test writes a game set and empty animation files into a temporary tree,
 * then loads the set. Fake engine services record the requests, combinations and releases that
 * follow, and the tests compare these with the blueprints found in the registries. The high
 * quality option and the random generator are global: the fixture restores the first, and the
 * scale test works from a copy of the second.
 */
#include "gameset/Animation_Selector_Blueprint.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "core/Lcg_Random.h"
#include "core/Text_File_Parser.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <algorithm>

namespace appearance_blueprint_test {

namespace {

// "Plain" has an empty folder and no look of its own, so it uses the character's folder. "Dressed"
// reads three folders with different roots: its own folder, the character's and the game set's.
// Its second "Winter" repeats a tag already used, and "Summer" has no APPEARANCE_TAG line.
const char *const UNITS = R"(VERSION 3.1
ANIMATION_TAG "Walk"
ANIMATION_TAG "Attack"
APPEARANCE_TAG "Winter"
CHARACTER "Peasant" "Peasant\"
	PHYSICAL_SUBTYPE "Plain" ""
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Dressed" "Dressed\"
		APPEARANCE "Winter"
			LOAD_ANIMATIONS_FROM "Winter\"
			LOAD_ANIMATIONS_FROM_ENTITY_ROOT "Spare\" OVERRIDE
			LOAD_ANIMATIONS_FROM_GAME_SET_ROOT "Shared\"
		END_APPEARANCE
		APPEARANCE "Winter"
			LOAD_ANIMATIONS_FROM "Spare\"
		END_APPEARANCE
		APPEARANCE "Summer"
			LOAD_ANIMATIONS_FROM "Spare\"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
END_CHARACTER
)";

// Requests to the engine use backslashes, while the files on disk are written with forward slashes
// under data.pmp.
const std::string PEASANT = "Quellvane Game Set\\Peasant\\";

class Appearance_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    savedOption = Engine_options::Instance().enable_high_quality_animations_v2;
    Write_Game_Set_File("Units.gsf", UNITS);
    // The files are empty because only their names and folders matter here; the fake services
    // decide what can be loaded.
    for (const char *const file : {"Peasant/Walk01.Anim3", "Peasant/Walk02.Anim3", "Peasant/Idle.Mesh3",
                                   "Peasant/Attack_1.Anim3", "Peasant/Jump.Anim3", "Peasant/Dressed/Winter/Walk.Anim3",
                                   "Peasant/Dressed/Winter/Attack.Anim3", "Peasant/Spare/Attack2.Anim3",
                                   "Shared/Idle.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    Game_Set::Set_Services(&services);
  }
  void TearDown() override {
    Engine_options::Instance().enable_high_quality_animations_v2 = savedOption;
    Game_Set_Test::TearDown();
  }

  // Loads the units with every animation file the test wrote loadable.
  const Character_Blueprint &Load_Peasant() {
    services.loadable = {PEASANT + "Walk01.Anim3",
                         PEASANT + "Walk02.Anim3",
                         PEASANT + "Idle.Mesh3",
                         PEASANT + "Attack_1.Anim3",
                         PEASANT + "Dressed\\Winter\\Walk.Anim3",
                         PEASANT + "Dressed\\Winter\\Attack.Anim3",
                         PEASANT + "Spare\\Attack2.Anim3",
                         "Quellvane Game Set\\Shared\\Idle.Anim3"};
    EXPECT_TRUE(Game_Set::Load_Or_Reuse(Path("Units.gsf"))) << Game_Set::Get_Load_Error();
    const Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    EXPECT_NE(peasant, nullptr);
    return *peasant;
  }
  // Counts whole request strings, so the path must match in case too, and the texture folder must
  // be the game set's own.
  int32_t Requests_For(const std::string &path) const {
    return static_cast<int32_t>(
        std::count(services.animationRequests.begin(), services.animationRequests.end(),
                   path + " | Quellvane Game Set\\Textures\\"));
  }

  bool savedOption = false;
};

// Tag ids follow the order of declaration after those already taken. "Idle" holds 1 without being
// declared, so "Walk" gets 2 and "Attack" gets 3.
constexpr uint8_t WALK = 2;
constexpr uint8_t ATTACK = 3;

}  // namespace

TEST_F(Appearance_Test, ASubtypeWithoutAppearanceLoadsItsFolderByTagName) {
  Engine_options::Instance().enable_high_quality_animations_v2 = false;
  const Character_Blueprint &peasant = Load_Peasant();
  const Physical_Subtype_Blueprint *const plain = peasant.Find_Subtype_By_Name("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Get_Folder(), PEASANT);
  ASSERT_EQ(plain->Get_Appearance_Count(), 1);
  const Appearance_Blueprint *const appearance = plain->Find_Appearance(0);
  ASSERT_EQ(appearance, plain->Get_Default_Appearance());

  // Walk takes one of its two files and never asks for the other; the mesh
  // fills Idle; "Attack_" and "Jump" are no tags.
  EXPECT_EQ(Requests_For(PEASANT + "Walk01.Anim3") + Requests_For(PEASANT + "Walk02.Anim3"), 1);
  // A file name without its extension and closing digits must equal a tag: "Walk01" gives "Walk"
  // and "Attack2" gives "Attack", but "Attack_1" leaves "Attack_", which matches nothing.
  EXPECT_EQ(Requests_For(PEASANT + "Attack_1.Anim3"), 0);
  EXPECT_EQ(Requests_For(PEASANT + "Jump.Anim3"), 0);
  EXPECT_EQ(appearance->Get_Animations().Count(), 2);
  EXPECT_NE(appearance->Find_Animation(WALK), nullptr);
  EXPECT_NE(appearance->Find_Animation(1), nullptr);
  // With the option off a tag keeps a single file, so there is nothing to combine.
  EXPECT_EQ(services.combined, 0);

  // No "Default" animation here, so a missing tag finds nothing.
  EXPECT_EQ(appearance->Get_Animation_Or_Default(ATTACK), nullptr);
  EXPECT_EQ(appearance->Get_Animation_Or_Default(WALK), appearance->Find_Animation(WALK));
}

TEST_F(Appearance_Test, HighQualityAnimationsCombineASecondAnimFileForATag) {
  Engine_options::Instance().enable_high_quality_animations_v2 = true;
  const Character_Blueprint &peasant = Load_Peasant();
  EXPECT_EQ(Requests_For(PEASANT + "Walk01.Anim3"), 1);
  EXPECT_EQ(Requests_For(PEASANT + "Walk02.Anim3"), 1);
  EXPECT_GE(services.combined, 1);
  EXPECT_NE(peasant.Find_Subtype_By_Name("Plain")->Find_Appearance(0)->Find_Animation(WALK), nullptr);

  // Every handle still held is released exactly once with the game set.
  const int32_t released = services.releasedAnimations;
  // Both numbers are taken before the unload: the total released must reach the handles given out,
  // and the unload itself must have released some of them.
  const uintptr_t handles = services.handles;
  Game_Set::Unload();
  EXPECT_EQ(services.releasedAnimations, static_cast<int32_t>(handles));
  EXPECT_GT(services.releasedAnimations, released);
}

TEST_F(Appearance_Test, AppearanceBlocksLoadFromTheirFoldersAndOverrideRefills) {
  Engine_options::Instance().enable_high_quality_animations_v2 = false;
  const Character_Blueprint &peasant = Load_Peasant();
  const Physical_Subtype_Blueprint *const dressed = peasant.Find_Subtype_By_Name("Dressed");
  ASSERT_NE(dressed, nullptr);
  EXPECT_EQ(dressed->Get_Folder(), PEASANT + "Dressed\\");

  // The second "Winter" block and the undeclared "Summer" are skipped whole,
  // and a subtype with a look gets no default one.
  ASSERT_EQ(dressed->Get_Appearance_Count(), 1);
  // The argument is an appearance tag and not a position: "Winter" is tag 1, and the default look
  // that "Plain" gets is tag 0.
  const Appearance_Blueprint *const winter = dressed->Find_Appearance(1);
  ASSERT_NE(winter, nullptr);
  EXPECT_EQ(dressed->Find_Appearance(0), nullptr);
  EXPECT_EQ(winter->Find_By_Tag(1), winter);
  EXPECT_EQ(winter->Find_By_Tag(0), nullptr);

  // OVERRIDE replaced the Attack of the first folder by the entity root's
  // spare; the game-set root folder filled Idle.
  EXPECT_EQ(Requests_For(PEASANT + "Dressed\\Winter\\Attack.Anim3"), 1);
  EXPECT_EQ(Requests_For(PEASANT + "Spare\\Attack2.Anim3"), 1);
  EXPECT_EQ(Requests_For("Quellvane Game Set\\Shared\\Idle.Anim3"), 1);
  // The first folder gives Walk and Attack, the spare folder replaces Attack, and the shared
  // folder adds Idle, which makes three tags from four loaded files.
  EXPECT_EQ(winter->Get_Animations().Count(), 3);
  // The dropped Attack went back to the engine at once.
  EXPECT_GE(services.releasedAnimations, 1);

  // With no look under "Default" the default is one drawn from those there.
  EXPECT_EQ(dressed->Get_Default_Appearance(), winter);
}

TEST_F(Appearance_Test, AFolderSharedByCharactersIsListedOncePerLoadWhateverItsCase) {
  Write_Game_Set_File("Troop.gsf", R"(VERSION 3.1
ANIMATION_TAG "Walk"
CHARACTER "First" "Troop\"
END_CHARACTER
CHARACTER "Second" "TROOP\"
END_CHARACTER
CHARACTER "Third" "troop\"
END_CHARACTER
)");
  root.Write("data.pmp/Quellvane Game Set/Troop/Idle.Anim3", "");
  // A file that appears once the first character's animations load is not
  // in the listing the others share; the next load lists the folder again.
  services.onLoadAnimation = [this](const std::string &) {
    root.Write("data.pmp/Quellvane Game Set/Troop/Walk.Anim3", "");
  };
  // In the first round the folder is listed before Walk.Anim3 exists, so no character asks for it,
  // although the first Idle load creates it. A second listing for a later character would find it
  // and fail the test. In the second round the file is there from the start, and each of the three
  // characters asks for it once.
  for (const int32_t walks : {0, 3}) {
    services.animationRequests.clear();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Troop.gsf"))) << Game_Set::Get_Load_Error();
    int32_t idles = 0;
    for (const char *folder : {"Troop\\", "TROOP\\", "troop\\"}) {
      // The listing is shared, but each character's requests keep the folder spelling from its own
      // line.
      idles += Requests_For(std::string("Quellvane Game Set\\") + folder + "Idle.Anim3");
      EXPECT_EQ(Requests_For(std::string("Quellvane Game Set\\") + folder + "Walk.Anim3"), walks / 3) << folder;
    }
    EXPECT_EQ(idles, 3);
    Game_Set::Unload();
  }
}

TEST_F(Appearance_Test, SubtypeScaleAndVariationMultiplyInZYXDrawOrder) {
  Write_Game_Set_File("Scaled.gsf", R"(VERSION 3.1
PROP "Rock" ""
	PHYSICAL_SUBTYPE "Big" ""
		SCALE_APPEARANCE 2 3 4
		VARY_Y_SCALE 0.5 1.5
	END_PHYSICAL_SUBTYPE
END_PROP
)");
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Scaled.gsf"))) << Game_Set::Get_Load_Error();
  const Physical_Subtype_Blueprint *const big = Prop_Blueprint::Registry.Find_By_Name("Rock")->Get_Subtype(0);
  // The copy must be made after the load and right before Apply_Scale, so that both generators
  // start from the same state. The draws go z, y, x, and an axis without variation still uses one,
  // so the y value is the second. The range 0.5 to 1.5 turns a draw of 0.25 into 0.75, and y into
  // 3 x 0.75 = 2.25.
  Lcg_Random expected = Global_Random;
  expected.Next_Float();
  const float drawY = expected.Next_Float();
  expected.Next_Float();

  Vec3<float> scale = {1.0f, 1.0f, 1.0f};
  big->Apply_Scale(scale);
  EXPECT_FLOAT_EQ(scale.x, 2.0f);
  EXPECT_FLOAT_EQ(scale.y, 3.0f * (0.5f + drawY));
  EXPECT_FLOAT_EQ(scale.z, 4.0f);
  // Equal next values show that Apply_Scale took exactly three draws; one more or less would shift
  // every later random result.
  EXPECT_EQ(Global_Random.Next(), expected.Next());
}

TEST_F(Appearance_Test, AnimationSelectorsPickTheirTagsOrAreInvalid) {
  Write_Game_Set_File("Selectors.gsf", R"(VERSION 3.1
ANIMATION_TAG "Walk"
EQUATION "Always"
END_EQUATION
)");
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Selectors.gsf"))) << Game_Set::Get_Load_Error();
  root.Write("data.pmp/Selectors.txt", R"(PLAY_ANIMATION TAG "Walk"
PLAY_ANIMATION TAG "walk"
PLAY_ANIMATION
	ON_EQUATION_SUCCESS "Always" "Walk"
	ON_EQUATION_SUCCESS "Missing" "Walk"
END_PLAY_ANIMATION
PLAY_ANIMATION
	DEFAULT_ANIMATION "Idle"
	ON_EQUATION_SUCCESS "Always" "Run"
END_PLAY_ANIMATION
)");
  Text_File_Parser parser(std::string_view("Selectors.txt"), &Game_Set_Keyword_Table(), false);
  ASSERT_TRUE(parser.OK);
  struct Case {
    bool valid;
    uint8_t defaultTag;
  };
  // Tag names compare exactly; a block needs its default.
  const Case cases[] = {{true, WALK}, {true, Animation_Selector_Blueprint::NO_TAG}, {false, 255}, {true, 1}};
  // One case for each PLAY_ANIMATION in the file, in order. "walk" is no declared tag, yet the
  // selector stays valid with NO_TAG. The third is invalid because it has no DEFAULT_ANIMATION.
  // The fourth is valid with Idle as its default, although its "Run" is no declared tag.
  for (const Case &expected : cases) {
    ASSERT_TRUE(parser.Next_Keyword());
    ASSERT_EQ(parser.Get_Keyword(), GSK_PLAY_ANIMATION);
    const Animation_Selector_Blueprint selector(parser);
    EXPECT_EQ(selector.OK, expected.valid);
    EXPECT_EQ(selector.Get_Default_Tag(), expected.defaultTag);
  }
  // Each constructor must read its block up to the end keyword, the invalid one too, or the next
  // case would start in the middle of a block.
  EXPECT_FALSE(parser.Next_Keyword());
}

}  // namespace appearance_blueprint_test
