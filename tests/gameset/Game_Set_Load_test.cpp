/*
 * Loads whole game sets, from fixtures or generated text, and checks how the three passes build
 * the blueprint table. Pass 1 follows links and hands out ids, pass 2 goes through the files again
 * for the block bodies, and pass 3 adds default subtypes and appearances. The tests pin down the
 * resulting ids, the merging of blocks that share a name, reuse of a loaded set, progress reports
 * and the closing of files. Comparing Table_Listing before and after a reload shows that nothing
 * carries over.
 */
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Landscape_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "tests/core/Memory_File.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace game_set_load_test {

namespace {

// The default terrain with id 0 and one trigger for each of the 26 built-in events, with ids 1 to
// 26. The first blueprint a file defines therefore gets id 27.
constexpr int32_t BUILT_IN_COUNT = 27;

// Accepts null, so a blueprint that was not found shows up as a failed comparison with "(none)"
// instead of a crash.
std::string Tooltip_Of(const Named_Blueprint *blueprint) {
  return blueprint == nullptr ? "(none)" : blueprint->Get_Tooltip_Key();
}

// (id, kind word, name) of every blueprint in the table.
std::vector<std::string> Table_Listing() {
  // Goes by id rather than by registry, so ids without a blueprint are listed too: a discarded
  // block leaves a "(gone)" row, and dynamic_cast passes its null through.
  std::vector<std::string> listing;
  const Game_Set *const gameSet = Game_Set::Get_Current();
  for (int32_t id = 0; id < gameSet->Get_Blueprint_Count(); ++id) {
    const Named_Blueprint *const blueprint = dynamic_cast<const Named_Blueprint *>(gameSet->Get_Blueprint(id));
    const int32_t kind = Find_Kind_Word_Of(id);
    listing.push_back(std::to_string(id) + " " + (kind == 0 ? "-" : Game_Set_Keyword_Table().Get_Text(kind)) + " " +
                      (blueprint == nullptr ? "(gone)" : blueprint->Get_Name()));
  }
  return listing;
}

}  // namespace

TEST_F(Game_Set_Test, BuiltInsTakeTheFirstIdsOfAnEmptyGameSet) {
  for (const char *root : {"Empty.gsf", "Blank.gsf"}) {
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path(root))) << Game_Set::Get_Load_Error();
    const Game_Set *const gameSet = Game_Set::Get_Current();
    ASSERT_NE(gameSet, nullptr);
    EXPECT_TRUE(gameSet->OK);
    EXPECT_EQ(gameSet->Get_Blueprint_Count(), BUILT_IN_COUNT);

    const Terrain_Blueprint *const terrain = Terrain_Blueprint::Registry.Find_By_Name("default");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->Get_Id(), 0);
    EXPECT_EQ(Terrain_Blueprint::Texture_Group_Names().Get(0), "Default");
    const Package_Receipt_Trigger_Blueprint *const spawn = Package_Receipt_Trigger_Blueprint::Registry.Find_By_Id(21);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->Get_Name(), "On Spawn");
    EXPECT_EQ(spawn->Get_Game_Events(), std::vector<int32_t>{20});
    EXPECT_EQ(Game_Set::Game_Events.Find("On Form Up Failed", true), 25);
    // Unload removes the built-ins as well, so the second root starts from empty registries.
    Game_Set::Unload();
    EXPECT_EQ(Terrain_Blueprint::Registry.Find_By_Name("Default"), nullptr);
  }
}

TEST_F(Game_Set_Test, LinkedFilesAreReadOnceDepthFirstAndEofEndsAFile) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Links.gsf"))) << Game_Set::Get_Load_Error();
  const Game_Set *const gameSet = Game_Set::Get_Current();

  struct Expected {
    const char *path;
    const char *name;
    int32_t fileType;
  };
  // Files are listed in the order they are first reached: A links C, so C comes before B, the
  // root's next link. The units below are numbered differently, because a link is read before the
  // linking file's own unit.
  const Expected expected[] = {
      {"Quellvane Game Set\\Links.gsf", "Links", Game_Set_File::CORE},
      {"Quellvane Game Set\\Links\\A.gsf", "A", Game_Set_File::COMPONENT},
      {"Quellvane Game Set\\Links\\C.gsf", "C", Game_Set_File::CORE_EXTENSION},
      {"Quellvane Game Set\\Links\\B.gsf", "B", Game_Set_File::SCENARIO_EXTENSION},
  };
  ASSERT_EQ(gameSet->Get_Files().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Game_Set_File &file = *gameSet->Get_Files()[i];
    EXPECT_EQ(file.path, expected[i].path);
    EXPECT_EQ(file.name, expected[i].name);
    EXPECT_EQ(file.fileType, expected[i].fileType);
    // Parsers exist only while files are being read; a loaded set keeps none.
    EXPECT_EQ(file.parser, nullptr);
  }
  EXPECT_EQ(gameSet->Get_Files()[0]->createdBy, "Fixture");
  EXPECT_EQ(gameSet->Get_Files()[1]->folder, "Quellvane Game Set\\Links\\");
  EXPECT_EQ(gameSet->Get_Root_File_Path(), "Quellvane Game Set\\Links.gsf");
  EXPECT_EQ(gameSet->Get_Current_Folder(), "");

  // A file's unit gets its id after everything the file links: C is finished first with 27, then A
  // with 28, B with 29 and the root with 30.
  const std::vector<std::pair<const char *, int32_t>> units = {
      {"C Unit", BUILT_IN_COUNT}, {"A Unit", BUILT_IN_COUNT + 1}, {"B Unit", BUILT_IN_COUNT + 2},
      {"Root Unit", BUILT_IN_COUNT + 3}};
  for (const auto &[name, id] : units) {
    const Character_Blueprint *const unit = Character_Blueprint::Registry.Find_By_Name(name);
    ASSERT_NE(unit, nullptr) << name;
    EXPECT_EQ(unit->Get_Id(), id) << name;
  }
  EXPECT_EQ(Character_Blueprint::Registry.Find_By_Name("After EOF"), nullptr);
  // Each unit declares no subtype, so the third pass gives it a default
  // subtype and that subtype's appearance.
  EXPECT_EQ(gameSet->Get_Blueprint_Count(), BUILT_IN_COUNT + 4 + 4 * 2);
}

namespace {

// Files "Chain\\0.gsf" to "Chain\\<length - 1>.gsf", each linking the next
// before its own character; the last links nothing.
void Write_Link_Chain(const Temp_Directory &root, const int32_t length) {
  // The link line is written before the character, so the deepest file's character is the first to
  // get an id. With length 1 the single file has no link.
  for (int32_t i = 0; i < length; ++i) {
    std::string text = "VERSION 3.1\n";
    if (i + 1 < length) {
      text += "LINK_GAME_SET \"Chain\\" + std::to_string(i + 1) + ".gsf\"\n";
    }
    text += "CHARACTER \"Link " + std::to_string(i) + "\"\nEND_CHARACTER\n";
    // On disk the path has forward slashes, while the link lines and game paths use backslashes.
    root.Write("data.pmp/Quellvane Game Set/Chain/" + std::to_string(i) + ".gsf", text);
  }
}

int32_t Open_Descriptor_Count() {
  // The iterator holds a descriptor of its own on /proc/self/fd, which is counted too. Both counts
  // that a test compares include it, so it cancels out in the difference.
  const std::filesystem::directory_iterator descriptors("/proc/self/fd");
  return static_cast<int32_t>(std::distance(descriptors, std::filesystem::directory_iterator()));
}

}  // namespace

TEST_F(Game_Set_Test, ALongChainOfLinksLoadsDepthFirst) {
  // Deeper than the stack would allow if each link were read by a nested
  // call.
  constexpr int32_t LENGTH = 20000;
  Write_Link_Chain(root, LENGTH);

  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Chain\\0.gsf"))) << Game_Set::Get_Load_Error();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  ASSERT_EQ(gameSet->Get_Files().size(), static_cast<size_t>(LENGTH));
  EXPECT_EQ(gameSet->Get_Files().back()->path, Path("Chain\\" + std::to_string(LENGTH - 1) + ".gsf"));
  // Each file's character comes after everything its link brings in.
  const Character_Blueprint *const deepest =
      Character_Blueprint::Registry.Find_By_Name("Link " + std::to_string(LENGTH - 1));
  const Character_Blueprint *const first = Character_Blueprint::Registry.Find_By_Name("Link 0");
  ASSERT_NE(deepest, nullptr);
  ASSERT_NE(first, nullptr);
  // Ids run against the link order: the deepest character gets 27, the root's gets 27 + 20000 - 1
  // = 20026.
  EXPECT_EQ(deepest->Get_Id(), BUILT_IN_COUNT);
  EXPECT_EQ(first->Get_Id(), BUILT_IN_COUNT + LENGTH - 1);
}

TEST_F(Game_Set_Test, EachGameSetFileIsClosedAfterEachPass) {
  constexpr int32_t LENGTH = 300;
  Write_Link_Chain(root, LENGTH);
  const int32_t before = Open_Descriptor_Count();
  int32_t most = before;
  // Samples the open descriptors at the start of each pass and at each report, and keeps the
  // highest count. Pass 2 reports once for each file, so files left open would add up here.
  services.onProgress = [&most](int32_t) { most = std::max(most, Open_Descriptor_Count()); };
  Game_Set::Set_Services(&services);

  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Chain\\0.gsf"))) << Game_Set::Get_Load_Error();
  // Pass 1 reports the root file's last line after the whole chain is read,
  // and pass 2 reports after each file.
  EXPECT_GT(services.reports[1], 0);
  EXPECT_EQ(services.reports[2], LENGTH);
  // Two more than before is the limit at any sample; holding the whole chain open would show about
  // 300.
  EXPECT_LE(most - before, 2);
  EXPECT_EQ(Open_Descriptor_Count(), before);
}

TEST_F(Game_Set_Test, TheSameRootKeepsTheGameSetAndAnotherReloadsIt) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Links.gsf")));
  const Game_Set *const first = Game_Set::Get_Current();
  const std::vector<std::string> listing = Table_Listing();

  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Links.gsf")));
  EXPECT_EQ(Game_Set::Get_Current(), first);
  EXPECT_EQ(Table_Listing(), listing);

  // Another letter case is another path: the set is loaded again, and
  // nothing in it depends on what came before.
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("LINKS.gsf")));
  // A new set may be given the address of the old one, so comparing pointers would prove nothing
  // here. The stored path, in its new spelling, shows the reload.
  EXPECT_EQ(Game_Set::Get_Current()->Get_Root_File_Path(), "Quellvane Game Set\\LINKS.gsf");
  EXPECT_EQ(Table_Listing(), listing);

  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Empty.gsf")));
  EXPECT_EQ(Character_Blueprint::Registry.Find_By_Name("Root Unit"), nullptr);
  EXPECT_EQ(Game_Set::Get_Current()->Get_Blueprint_Count(), BUILT_IN_COUNT);
}

TEST_F(Game_Set_Test, TheFirstBlockOfANameWinsAndLaterBodiesAddToIt) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Blocks.gsf"))) << Game_Set::Get_Load_Error();
  const Game_Set *const gameSet = Game_Set::Get_Current();

  // Archer and ARCHER are one character: the first block's, with both bodies
  // read into it in file order.
  const Character_Blueprint *const archer = Character_Blueprint::Registry.Find_By_Name("archer");
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer->Get_Name(), "Archer");
  // Both bodies set the tooltip and the later one overwrites the earlier, while the name keeps the
  // first block's spelling.
  EXPECT_EQ(archer->Get_Tooltip_Key(), "SECOND_TIP");
  EXPECT_EQ(Character_Blueprint::Registry.Find_By_Name("ARCHER"), archer);
  // The discarded second block's id stays empty.
  EXPECT_EQ(gameSet->Get_Blueprint(archer->Get_Id() + 1), nullptr);

  // A building of the same name is a blueprint of its own kind.
  const Building_Blueprint *const building = Building_Blueprint::Registry.Find_By_Name("Archer");
  ASSERT_NE(building, nullptr);
  EXPECT_NE(building->Get_Id(), archer->Get_Id());
  EXPECT_EQ(building->Get_Tooltip_Key(), "BUILDING_TIP");
  // Ids are shared by all kinds in one table, but a registry answers only for its own kind.
  EXPECT_EQ(Building_Blueprint::Registry.Find_By_Id(archer->Get_Id()), nullptr);

  // The extension came first, so the block's own body is read last.
  EXPECT_EQ(Tooltip_Of(Character_Blueprint::Registry.Find_By_Name("Peasant")), "PEASANT_TIP");

  // Only "A" to "Z" fold: an accented capital is another name.
  EXPECT_NE(Character_Blueprint::Registry.Find_By_Name("Caf\xC9"), Character_Blueprint::Registry.Find_By_Name("Caf\xE9"));
  // Needed for the check above to mean anything: two different results could also be one blueprint
  // and one null.
  EXPECT_NE(Character_Blueprint::Registry.Find_By_Name("Caf\xE9"), nullptr);
  EXPECT_EQ(Character_Blueprint::Registry.Find_By_Name(""), nullptr);

  // Blocks named like built-ins read their bodies into the built-ins.
  const Terrain_Blueprint *const defaultTerrain = Terrain_Blueprint::Registry.Find_By_Name("Default");
  EXPECT_EQ(defaultTerrain->Get_Id(), 0);
  EXPECT_EQ(defaultTerrain->Get_Tooltip_Key(), "DEFAULT_TERRAIN_TIP");
  EXPECT_EQ(Tooltip_Of(Package_Receipt_Trigger_Blueprint::Registry.Find_By_Name("on spawn")), "SPAWN_TIP");
  EXPECT_EQ(Package_Receipt_Trigger_Blueprint::Registry.Find_By_Name("On Spawn")->Get_Id(), 21);

  EXPECT_NE(CGameTextWindowBlueprint::Registry.Find_By_Name("Welcome"), nullptr);
  EXPECT_EQ(Tooltip_Of(Landscape_Blueprint::Registry.Find_By_Name("Standard Landscape")), "LANDSCAPE_TIP");
}

TEST_F(Game_Set_Test, TerrainBitsStartAfreshWithEveryGameSet) {
  // The second spelling counts as another path and forces a real reload; the same path would keep
  // the loaded set. If bits were carried over, the masks of the second round would be higher.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path(load == 0 ? "Blocks.gsf" : "BLOCKS.gsf")));
    EXPECT_EQ(Terrain_Blueprint::Registry.Find_By_Name("Default")->Get_Mask(), 1u);
    // The block named "Default" takes bit 1 before it gives way to the
    // built-in terrain of that name.
    EXPECT_EQ(Terrain_Blueprint::Registry.Find_By_Name("Grass")->Get_Mask(), 2u);
    EXPECT_EQ(Terrain_Blueprint::Registry.Find_By_Name("Water")->Get_Mask(), 4u);
  }
}

TEST_F(Game_Set_Test, BlueprintIdsFromOutsideAreRangeChecked) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Blocks.gsf")));
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const int32_t count = gameSet->Get_Blueprint_Count();
  // Ids run from 0 to count - 1, so count itself is the first one out of range.
  for (const int32_t id : {-1, count, count + 1000, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(gameSet->Get_Blueprint(id), nullptr) << id;
    EXPECT_EQ(gameSet->Create_Client_Manifestation(id, 7), nullptr) << id;
  }
  // An order is no entity, and no object classes are known here yet.
  EXPECT_EQ(gameSet->Create_Client_Manifestation(Order_Blueprint::Registry.Find_By_Name("Move")->Get_Id(), 7),
            nullptr);
  // The order's id is a valid one, so the null above comes from its kind and not from the range
  // check.
  EXPECT_NE(gameSet->Get_Blueprint(Order_Blueprint::Registry.Find_By_Name("Move")->Get_Id()), nullptr);
}

TEST_F(Game_Set_Test, BlueprintReferencesNameAKindAndAName) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Blocks.gsf")));
  // CHARACTER is in both tables, and the rows below try the tables in either order. The kind word
  // must be understood whichever table matches it first.
  static const Keyword_Table savedKinds = {{19001, "CHARACTER"}, {19090, "SCENARIO_REACTION"}};
  const Character_Blueprint *const archer = Character_Blueprint::Registry.Find_By_Name("Archer");
  struct Case {
    bool savedTableFirst;
    const char *line;
    const Blueprint *expected;
    // The next word left in the parser, which shows how far the reference was read.
    const char *rest;
  };
  // The two rows without a result differ in what they consume. For "Nobody" the kind is accepted
  // and the name is read before the search fails, leaving "tail"; for TASK reading stops after the
  // kind word, so the quoted name is still there.
  const Case cases[] = {
      {false, "MAP_TYPE_TAG CHARACTER \"archer\" tail\n", archer, "tail"},
      {true, "SCENARIO_REACTION CHARACTER \"ARCHER\" tail\n", archer, "tail"},
      {false, "MAP_TYPE_TAG BUILDING \"Archer\" tail\n", Building_Blueprint::Registry.Find_By_Name("Archer"), "tail"},
      {false, "MAP_TYPE_TAG REACTION \"Flee\" tail\n", Reaction_Blueprint::Registry.Find_By_Name("Flee"), "tail"},
      {false, "MAP_TYPE_TAG PACKAGE_RECEIPT_TRIGGER \"On Idle\" tail\n",
       Package_Receipt_Trigger_Blueprint::Registry.Find_By_Name("On Idle"), "tail"},
      {false, "MAP_TYPE_TAG CHARACTER \"Nobody\" tail\n", nullptr, "tail"},
      // A kind it does not take reads no name.
      {false, "MAP_TYPE_TAG TASK \"Move\" tail\n", nullptr, "\"Move\""},
  };
  for (const Case &c : cases) {
    const std::string text = c.line;
    Memory_File *const file = new Memory_File(std::vector<uint8_t>(text.begin(), text.end()));
    Text_File_Parser parser(file, c.savedTableFirst ? &savedKinds : &Game_Set_Keyword_Table());
    parser.Add_Keyword_Table(c.savedTableFirst ? &Game_Set_Keyword_Table() : &savedKinds);
    // Consumes the leading word and leaves the parser in front of the kind word, where
    // Parse_Blueprint_Reference expects it.
    ASSERT_TRUE(parser.Next_Keyword()) << c.line;
    EXPECT_EQ(Game_Set::Get_Current()->Parse_Blueprint_Reference(parser), c.expected) << c.line;
    std::string rest;
    parser.Read_Word(rest, CONSUME);
    EXPECT_EQ(rest, c.rest) << c.line;
  }
}

TEST_F(Game_Set_Test, ObjectScaleAppliesOnlyWhenDeclared) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Blocks.gsf")));
  Vec3<float> scaled = {1.0f, 2.0f, 3.0f};
  EXPECT_TRUE(Game_Set::Get_Current()->Apply_Object_Scale(scaled));
  // Each axis has a factor of its own: 1 * 2 = 2, 2 * 0.5 = 1 and 3 * 3 = 9.
  EXPECT_EQ(scaled, (Vec3<float>{2.0f, 1.0f, 9.0f}));

  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Empty.gsf")));
  Vec3<float> unchanged = {1.0f, 2.0f, 3.0f};
  EXPECT_FALSE(Game_Set::Get_Current()->Apply_Object_Scale(unchanged));
  EXPECT_EQ(unchanged, (Vec3<float>{1.0f, 2.0f, 3.0f}));
}

TEST_F(Game_Set_Test, ProgressIsReportedForEachPassAndTheDefaultAnimationIsAsked) {
  services.loadable = {"Quellvane Game Set\\Last Resort\\DEFAULT.Anim3"};
  Game_Set::Set_Services(&services);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Links.gsf")));

  ASSERT_EQ(services.passes.size(), 3u);
  EXPECT_EQ(services.passes[0].labelKey, "LOADING_PROGRESS_FIRST_PASS");
  EXPECT_EQ(services.passes[1].labelKey, "LOADING_PROGRESS_SECOND_PASS");
  EXPECT_EQ(services.passes[1].range, 4u);
  EXPECT_EQ(services.passes[2].labelKey, "LOADING_PROGRESS_THIRD_PASS");
  // The four units resolve their default subtypes.
  EXPECT_EQ(services.passes[2].range, 4u);
  // Pass 1 reports each line of the root file, up to its end.
  EXPECT_GT(services.reports[1], 5);
  // The last report of pass 1 has to stand at the end of the root file, or the progress would stop
  // short.
  EXPECT_EQ(services.lastPosition[1], services.lastRange[1]);
  EXPECT_EQ(services.reports[2], 4);
  EXPECT_EQ(services.reports[3], 4);

  ASSERT_EQ(services.animationRequests.size(), 1u);
  // The fake joins the path and the texture folder with a bar, so one comparison covers both
  // arguments.
  EXPECT_EQ(services.animationRequests[0],
            "Quellvane Game Set\\Last Resort\\DEFAULT.Anim3 | Quellvane Game Set\\Textures\\");
  EXPECT_NE(Game_Set::Get_Current()->Get_Default_Animation(), nullptr);
  // The set owns the default animation and must give its handle back exactly once.
  Game_Set::Unload();
  EXPECT_EQ(services.releasedAnimations, 1);
}

TEST_F(Game_Set_Test, AGeneratedGameSetOfFiveThousandBlueprintsLoadsTheSameTwice) {
  const char *const kinds[] = {"CHARACTER", "BUILDING", "ORDER", "TASK", "COMMAND"};
  std::string text = "VERSION 3.1\n";
  for (int32_t i = 0; i < 5000; ++i) {
    // The kinds take turns, 1000 blocks of each, so a block's number tells its kind: 4997 % 5 = 2
    // is an ORDER, the registry searched below.
    const std::string kind = kinds[i % 5];
    // Orders and tasks are nothing without their class.
    const std::string classLine = kind == "ORDER" || kind == "TASK" ? "\tCLASS_TYPE MOVE\n" : "";
    text += kind + " \"Generated " + std::to_string(i) + "\"\n" + classLine + "\tBLUEPRINT_TOOLTIP TIP_" +
            std::to_string(i) + "\nEND_" + kind + "\n";
  }
  Write_Game_Set_File("Generated.gsf", text);

  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Generated.gsf"))) << Game_Set::Get_Load_Error();
  // The 2000 characters and buildings each add a default subtype and its
  // appearance in the third pass.
  EXPECT_EQ(Game_Set::Get_Current()->Get_Blueprint_Count(), BUILT_IN_COUNT + 5000 + 2000 * 2);
  const Order_Blueprint *const order = Order_Blueprint::Registry.Find_By_Name("generated 4997");
  ASSERT_NE(order, nullptr);
  // Pass 1 numbers blocks in file order right after the built-ins, giving 27 + 4997 = 5024. What
  // pass 3 adds comes later and does not shift it.
  EXPECT_EQ(order->Get_Id(), BUILT_IN_COUNT + 4997);
  EXPECT_EQ(order->Get_Tooltip_Key(), "TIP_4997");
  const std::vector<std::string> listing = Table_Listing();

  // Without this the second load would find the same root still current and keep the set, and the
  // listing would be compared with itself.
  Game_Set::Unload();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Generated.gsf")));
  EXPECT_EQ(Table_Listing(), listing);
}

}  // namespace game_set_load_test
