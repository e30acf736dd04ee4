/*
 * Loads game sets built from declarations and checks what they leave in the static name tables and
 * registries, and in the current Game_Set. Most tests start from Load_Declarations; the ladder
 * test then loads small files it writes itself. Tributes, chat sounds and defined values are asked
 * of the current set, so a gameSet reference is good only until another set is loaded or Unload
 * runs. The fixture unloads after each test, which keeps declarations out of the next.
 */
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "tests/core/Memory_File.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>

namespace game_set_declarations_test {

namespace {

void Load_Declarations(Fake_Game_Set_Services &services) {
  // The fake compares these paths as exact strings and answers null for others, so folder and
  // letter case must match what the load asks for. The default animation is not listed.
  services.loadable = {"Quellvane Game Set\\Sounds\\Chat\\hello.wav", "Quellvane Game Set\\Sounds\\Chat\\hello_again.wav",
                       "Quellvane Game Set\\Effects\\Sparks.Anim3", "Quellvane Game Set\\Effects\\Smoke.Anim3"};
  // Must come before the load, which asks the services for sounds and animations while it runs and
  // fills the counters checked later.
  Game_Set::Set_Services(&services);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Declarations.gsf")) << Game_Set::Get_Load_Error();
}

}  // namespace

// With no declarations to add to them, the tables hold just their presets. Numbers are zero-based
// positions: the seven sound tags take 0 to 6, so the first declared one gets 7.
TEST_F(Game_Set_Test, PresetNamesHaveTheirFixedNumbers) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Empty.gsf")));
  const Game_Set &gameSet = *Game_Set::Get_Current();
  EXPECT_EQ(Game_Set::Animation_Tags.Find("Idle", true), 1);
  EXPECT_EQ(Game_Set::Sound_Tags.Find("Death", true), 3);
  EXPECT_EQ(Game_Set::Sound_Tags.Count(), 7);
  EXPECT_EQ(Game_Set::Task_Categories.Find("Any", true), 1);
  EXPECT_EQ(Game_Set::Order_Categories.Find("Unspecified", true), 0);
  EXPECT_EQ(Game_Set::Indicator_Tags.Find("Default", true), 0);
  // This is the event's number, not its trigger's blueprint id: the built-in terrain takes id 0,
  // so event 20 belongs to trigger 21.
  EXPECT_EQ(Game_Set::Game_Events.Find("On Spawn", true), 20);
  EXPECT_STREQ(Safe_Reference_Reason_Table::Get_Name(gameSet.Get_Task_Category_Reason_Id(1)), "Task - Any");
  EXPECT_STREQ(Safe_Reference_Reason_Table::Get_Name(gameSet.Get_Spawning_Order_Reason_Id()),
               "Spawning Order set by building");
  EXPECT_EQ(Game_Set::Diplomatic_Statuses.Count(), 1);
  EXPECT_EQ(Game_Set::Diplomatic_Statuses.Get(0), "Default");
  EXPECT_EQ(gameSet.Get_Ambient_Sound_Lower_Bound(), 20);
  EXPECT_EQ(gameSet.Get_Ambient_Sound_Upper_Bound(), 40);
}

TEST_F(Game_Set_Test, NameDeclarationsAppendAndLookUpExactly) {
  Load_Declarations(services);
  const Game_Set &gameSet = *Game_Set::Get_Current();

  // Events: the first declared one follows the 26 built-ins; one named like
  // an event already there gets a number, not a trigger of its own.
  EXPECT_EQ(Game_Set::Game_Events.Find("Attack Wall Target", true), 26);
  // The 26 built-ins take 0 to 25, and two declared names make 28. The repeated name takes 27, but
  // that number is not added to the trigger "On Spawn".
  EXPECT_EQ(Game_Set::Game_Events.Count(), 28);
  EXPECT_EQ(Package_Receipt_Trigger_Blueprint::Registry.Find_By_Name("Attack Wall Target")->Get_Game_Events(),
            std::vector<int32_t>{26});
  EXPECT_EQ(Package_Receipt_Trigger_Blueprint::Registry.Find_By_Name("On Spawn")->Get_Game_Events(),
            std::vector<int32_t>{20});

  EXPECT_EQ(Game_Set::Sound_Tags.Find("Chop", true), 7);
  EXPECT_EQ(Game_Set::Type_Tags.Find("Fully Built Version", true), 0);
  EXPECT_EQ(Game_Set::Type_Tags.Count(), 2);
  // This lookup tells letter cases apart, unlike item and blueprint names, where "gOLD" finds gold
  // and "archer" finds Archer.
  EXPECT_EQ(Game_Set::Type_Tags.Find("fully built version", true), -1);
  EXPECT_EQ(Game_Set::Appearance_Tags.Find("Damaged", true), 1);

  // Two task categories of one name: two numbers, each its own reason.
  EXPECT_EQ(Game_Set::Task_Categories.Find("Gather", true), 2);
  // The presets hold 0 and 1, the two Gather entries 2 and 3. Find stops at the first match, so 3
  // is reached by number or by reason id, not by name.
  EXPECT_EQ(Game_Set::Task_Categories.Count(), 4);
  const int32_t firstReason = gameSet.Get_Task_Category_Reason_Id(2);
  const int32_t secondReason = gameSet.Get_Task_Category_Reason_Id(3);
  EXPECT_NE(firstReason, secondReason);
  EXPECT_STREQ(Safe_Reference_Reason_Table::Get_Name(secondReason), "Task - Gather");
  EXPECT_EQ(gameSet.Find_Task_Category(secondReason), 3);
  EXPECT_EQ(gameSet.Find_Task_Category(-5), -1);
  EXPECT_EQ(gameSet.Get_Task_Category_Reason_Id(99), -1);

  // Only declared tags other than "Default" can be interrupted.
  const uint8_t move = static_cast<uint8_t>(Game_Set::Animation_Tags.Find("Move", true));
  EXPECT_TRUE(gameSet.Can_Animation_Be_Interrupted(move));
  EXPECT_FALSE(gameSet.Can_Animation_Be_Interrupted(0));
  EXPECT_FALSE(gameSet.Can_Animation_Be_Interrupted(static_cast<uint8_t>(Game_Set::Animation_Tags.Find("Attack", true))));

  EXPECT_EQ(gameSet.Get_Defined_Value(Game_Set::Defined_Value_Names.Find("Tile Size", true)), 5.0f);
  EXPECT_EQ(gameSet.Get_Defined_Value(1), 0.5f);
  EXPECT_EQ(gameSet.Get_Defined_Value(2), 0.0f);

  EXPECT_EQ(gameSet.Get_Ambient_Sound_Lower_Bound(), 7);
  EXPECT_EQ(gameSet.Get_Ambient_Sound_Upper_Bound(), 9);
}

// The steps depend on each other: the default is a static number that each load inherits, going 2,
// 2, 2 and then 0, while the ladder is rebuilt for each set. Reordering the files changes the
// expected numbers.
TEST_F(Game_Set_Test, TheLadderBelongsToOneGameSetAndItsDefaultOutlivesIt) {
  Load_Declarations(services);
  EXPECT_EQ(Game_Set::Diplomatic_Statuses.Count(), 3);
  EXPECT_EQ(Game_Set::Diplomatic_Statuses.Get(0), "Allied");
  EXPECT_EQ(Game_Set::Default_Diplomatic_Status, 2);

  // A game set that names no default keeps the one of the game set before.
  Write_Game_Set_File("Empty Ladder.gsf", "VERSION 3.1\nDIPLOMATIC_LADDER\nEND_DIPLOMATIC_LADDER\n");
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Empty Ladder.gsf")));
  EXPECT_EQ(Game_Set::Diplomatic_Statuses.Count(), 1);
  EXPECT_EQ(Game_Set::Diplomatic_Statuses.Get(0), "Default");
  // The number is kept as it is and not fitted to the shorter ladder, whose single status is 0.
  EXPECT_EQ(Game_Set::Default_Diplomatic_Status, 2);

  // Only a status of the ladder in force changes it.
  Write_Game_Set_File("Two Steps.gsf",
                      "VERSION 3.1\nDIPLOMATIC_LADDER\nSTATUS \"Friend\"\nSTATUS \"Foe\"\nEND_DIPLOMATIC_LADDER\n"
                      "DEFAULT_DIPLOMATIC_STATUS \"Enemy\"\n");
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Two Steps.gsf")));
  // "Enemy" is neither Friend nor Foe, so the line has no effect, and the load still succeeds.
  EXPECT_EQ(Game_Set::Default_Diplomatic_Status, 2);
  Write_Game_Set_File("Friendly.gsf",
                      "VERSION 3.1\nDIPLOMATIC_LADDER\nSTATUS \"Friend\"\nSTATUS \"Foe\"\nEND_DIPLOMATIC_LADDER\n"
                      "DEFAULT_DIPLOMATIC_STATUS \"Friend\"\n");
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Friendly.gsf")));
  EXPECT_EQ(Game_Set::Default_Diplomatic_Status, 0);
}

TEST_F(Game_Set_Test, ItemsAliasesAndCategoriesKeepTheirFirstDeclarations) {
  Load_Declarations(services);
  EXPECT_EQ(Item_Declaration_Registry::Count(), 3);
  EXPECT_EQ(Item_Declaration_Registry::Find_Item_Index("gOLD"), 0);
  EXPECT_EQ(Item_Declaration_Registry::Get_Client_Visibility(0), Item_Declaration_Registry::SERVER_ONLY);
  EXPECT_EQ(Item_Declaration_Registry::Get_Client_Visibility(1), Item_Declaration_Registry::NOT_GIVEN);
  EXPECT_EQ(Item_Declaration_Registry::Get_Client_Visibility(2), Item_Declaration_Registry::CRITICAL_FOR_CLIENT);
  EXPECT_STREQ(Item_Declaration_Registry::Get_Item_Name(2), "hit points");
  // Valid numbers are 0 to 2, so these are the neighbours on either side. Both get a placeholder
  // name and visibility 0.
  for (const int32_t outside : {-1, 3}) {
    EXPECT_STREQ(Item_Declaration_Registry::Get_Item_Name(outside), "Item Not Defined");
    EXPECT_EQ(Item_Declaration_Registry::Get_Client_Visibility(outside), 0);
  }
  EXPECT_EQ(Item_Declaration_Registry::Find_Item_Index("Stone"), -1);

  EXPECT_EQ(Alias_Registry::Names().Find("Home", true), 0);
  EXPECT_EQ(Alias_Registry::Get_Visibility(0), Item_Declaration_Registry::SERVER_ONLY);
  EXPECT_EQ(Alias_Registry::Get_Visibility(1), Item_Declaration_Registry::NOT_GIVEN);

  struct Category {
    const char *name;
    int32_t visibility;
    // Packed as 0xAARRGGBB with the alpha byte 0. For Traders, 300 - 256 = 44 = 0x2C is the red
    // byte, followed by 0x14 (20) and 0x0A (10).
    uint32_t colour;
  };
  const Category categories[] = {
      {"Guards", Item_Declaration_Registry::SERVER_ONLY, 0x00FF0000u},
      {"Workers", Item_Declaration_Registry::USED_BY_CLIENT, 0x00000000u},
      // Only the low byte of each number counts: 300 is 44.
      {"Traders", Item_Declaration_Registry::CRITICAL_FOR_CLIENT, 0x002C140Au},
  };
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Associate_Category_Registry::Names().Get(i), categories[i].name);
    EXPECT_EQ(Associate_Category_Registry::Get_Visibility(i), categories[i].visibility) << i;
    EXPECT_EQ(Associate_Category_Registry::Get_Colour(i).argb, categories[i].colour) << i;
    const int32_t reason = Associate_Category_Registry::Get_Reason_Id(i);
    EXPECT_EQ(std::string(Safe_Reference_Reason_Table::Get_Name(reason)), std::string("Associate - ") + categories[i].name);
    EXPECT_EQ(Associate_Category_Registry::Find_By_Reason_Id(reason), i);
  }
  EXPECT_EQ(Associate_Category_Registry::Get_Reason_Id(3), -1);
  EXPECT_EQ(Associate_Category_Registry::Get_Colour(-1).argb, 0u);
}

TEST_F(Game_Set_Test, SecondPassDeclarationsNameWhatTheFirstPassDeclared) {
  Load_Declarations(services);
  const Game_Set &gameSet = *Game_Set::Get_Current();

  // "Stone" was never declared and is left out.
  ASSERT_EQ(gameSet.Get_Tribute_Count(), 2);
  // A tribute stores an item number, and tributes keep their own order: the first is item 1, the
  // second is gold, item 0.
  EXPECT_EQ(gameSet.Get_Tribute_Item(0), 1);
  EXPECT_STREQ(gameSet.Get_Tribute_Item_Name(1), "gold");
  EXPECT_EQ(gameSet.Get_Tribute_Item(2), -1);

  // Two mappings of one tag play both; an undeclared tag loads nothing.
  const int32_t sparks = Game_Set::Special_Effect_Tags.Find("Sparks", true);
  EXPECT_NE(gameSet.Find_Global_Special_Effect(sparks), nullptr);
  // Both effects load and are merged by one Combine_Animations call, which releases the two
  // handles and returns a new one.
  EXPECT_EQ(services.combined, 1);
  EXPECT_EQ(services.animationRequests.size(), 3u);  // two effects and the default animation

  uint32_t typeId = 0;
  static const Keyword_Table table = {{1, "TYPE"}};
  const std::string text = "TYPE \"MI_Missile\"\nTYPE \"mi_missile\"\n";
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &table);
  ASSERT_TRUE(parser.Next_Keyword());
  EXPECT_TRUE(gameSet.Parse_Attachment_Point_Type(parser, typeId));
  // The fake numbers a tag 100 plus the length of its name, and "MI_Missile" has 10 characters.
  EXPECT_EQ(typeId, 110u);
  ASSERT_TRUE(parser.Next_Keyword());
  EXPECT_FALSE(gameSet.Parse_Attachment_Point_Type(parser, typeId));
}

TEST_F(Game_Set_Test, ChatKeywordsIgnoreCaseAndTheLaterSoundWins) {
  Load_Declarations(services);
  const Game_Set &gameSet = *Game_Set::Get_Current();
  Sound_Handle *const hello = gameSet.Find_Chat_Keyword_Sound(L"well, hello there, friend");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(gameSet.Find_Chat_Keyword_Sound(L"HeLLo THERE"), hello);
  // The second "hello there" replaced the first, which was released.
  EXPECT_EQ(services.releasedSounds, 1);
  // "attack.wav" does not load, so "Attack" is no keyword.
  EXPECT_EQ(gameSet.Find_Chat_Keyword_Sound(L"attack now"), nullptr);
  // The fake records a path before deciding whether it loads, so a refused sound still appears as
  // the third request.
  EXPECT_EQ(services.soundRequests[2], "Quellvane Game Set\\Sounds\\Chat\\attack.wav");
  // Of the two sounds that loaded, one was released when it was replaced; Unload releases the
  // other. The sound that did not load adds nothing.
  Game_Set::Unload();
  EXPECT_EQ(services.releasedSounds, 2);
}

TEST_F(Game_Set_Test, WellKnownNamesResolveAfterALoad) {
  Load_Declarations(services);
  EXPECT_EQ(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_GOLD), 0);
  EXPECT_EQ(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS), 2);
  // Undeclared: the number of declared items, which names no item.
  EXPECT_EQ(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_GOLD_COST), 3);
  EXPECT_STREQ(Well_Known_Item_Ids::Get_Name(Well_Known_Item_Ids::WK_IM_A_MILITARY_UNIT), "I'm A Military Unit");

  // Pointers are compared, so these must be the registry's own blueprints. A name the set does not
  // define gives null, which users must expect.
  EXPECT_EQ(Well_Known_Blueprints::Move_Command, Command_Blueprint::Registry.Find_By_Name("Move"));
  EXPECT_EQ(Well_Known_Blueprints::Wedge_Formation, Formation_Blueprint::Registry.Find_By_Name("Wedge"));
  EXPECT_EQ(Well_Known_Blueprints::Line_Formation, nullptr);
  // The blueprints go away with their set, so the static pointers must be cleared too or they
  // would dangle.
  Game_Set::Unload();
  EXPECT_EQ(Well_Known_Blueprints::Move_Command, nullptr);
}

}  // namespace game_set_declarations_test
