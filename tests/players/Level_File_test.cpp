/*
 * Loads level files through Level_File, saves them again, and compares the saved text, the rebuilt
 * objects or the stated reason with what is expected. The tests put their level files under
 * data.pmp/Levels and find the saves under saved/Save_Games. A load either hands back a level that
 * owns its players and their objects, or returns null and fills the fixture's failure. Objects are
 * found through the fixture's server by network id, so a level is freed before a file with the
 * same ids is read.
 */
#include "core/Text_Encoding.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Server_Character.h"
#include "players/Level_File.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "tests/core/Lines_Starting.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace level_file_test {

namespace {

class Level_File_Test : public Object_Test {
 protected:
  // A level file holds players and the level itself.
  void SetUp() override {
    Object_Test::SetUp();
    Install_Server_Object_Kinds();
  }
  // Clearing failure first keeps the reason of an earlier load from passing as this one's, which
  // matters in the tests that load several files in a row.
  std::unique_ptr<Server_Level> Read(const std::string &name) {
    failure = {};
    return Level_File::Read(name, failure);
  }
  std::string Saved(const std::string &name) const { return root.Read("saved/Save_Games/" + name + ".sav"); }
  // The block starts at the LEVEL line; the header and the GAME_SET line, which gives the
  // blueprint names in the block their meaning, are put before it.
  void Write_Level(const std::string &name, const std::string &block) const {
    root.Write("data.pmp/Levels/" + name + ".lvl",
               "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n" + block);
  }

  Level_File::Failure failure;
};

// A level file may order or spell things differently from a save, so the comparison starts with
// the first save: First must equal Second, and Second must equal Third.
TEST_F(Level_File_Test, ALevelSavedAndLoadedSavesTheSameFileAgain) {
  std::unique_ptr<Server_Level> level = Read("Levels\\Fixture.lvl");
  ASSERT_NE(level, nullptr) << failure.text;
  ASSERT_TRUE(Level_File::Write("Save_Games\\First.sav", *level));
  level.reset();
  level = Read("Save_Games\\First.sav");
  ASSERT_NE(level, nullptr) << failure.text;
  ASSERT_TRUE(Level_File::Write("Save_Games\\Second.sav", *level));
  level.reset();
  level = Read("Save_Games\\Second.sav");
  ASSERT_NE(level, nullptr) << failure.text;
  ASSERT_TRUE(Level_File::Write("Save_Games\\Third.sav", *level));
  EXPECT_EQ(Saved("First"), Saved("Second"));
  EXPECT_EQ(Saved("Second"), Saved("Third"));
  EXPECT_EQ(level->Next_Network_Id(), 22);
}

TEST_F(Level_File_Test, TheSaveKeepsOnlyWhatIsSetAndWhatStillExists) {
  std::unique_ptr<Server_Level> level = Read("Levels\\Fixture.lvl");
  ASSERT_NE(level, nullptr) << failure.text;
  ASSERT_TRUE(Level_File::Write("Save_Games\\Rules.sav", *level));
  const std::string text = Saved("Rules");
  // Member 99 is in no block; the unknown category and reaction are gone;
  // the scenario reaction is the object's own now.
  EXPECT_EQ(Lines_Starting(text, "ASSOCIATE"),
            (std::vector<std::string>{"ASSOCIATE \"Guards\" 1 20 ", "ASSOCIATE \"Workers\" 1 11 "}));
  EXPECT_EQ(Lines_Starting(text, "INDIVIDUAL_REACTION"),
            (std::vector<std::string>{"INDIVIDUAL_REACTION \"Flee\" ", "INDIVIDUAL_REACTION \"Rally\" "}));
  EXPECT_TRUE(Lines_Starting(text, "SCENARIO_REACTION").empty());
  EXPECT_EQ(Lines_Starting(text, "NAME").size(), 2u);
  EXPECT_EQ(Lines_Starting(text, "DISABLE_COUNT"), std::vector<std::string>{"DISABLE_COUNT 2 "});
  // The empty name took the kind's first blueprint, the other-case one its
  // blueprint.
  EXPECT_EQ(Lines_Starting(text, "PROP"), std::vector<std::string>{"PROP 20 \"Rock\" "});
  EXPECT_EQ(Lines_Starting(text, "CHARACTER")[1], "CHARACTER 11 \"Peasant\" ");
  // Amounts read in any form are written as every other number of a save.
  EXPECT_EQ(Lines_Starting(text, "ITEM"),
            (std::vector<std::string>{"ITEM \"wood\" 75. ", "ITEM \"hit points\" 7. ",
                                      "ITEM \"structural integrity\" 60.5 ", "ITEM \"gold\" 100. "}));
}

// A long association is split over several lines, and the reader must add them up instead of
// letting the last line replace the others: 120 members make 50 + 50 + 20.
TEST_F(Level_File_Test, LongAssociationsAreWrittenFiftyIdsALineAndReadBackWhole) {
  auto level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
  // Adopt passes ownership up the tree, so the raw pointers need no delete: releasing the level
  // later frees the player, the holder and the members.
  auto *const player = new Server_Player(2, Player_Blueprint::Registry.Find_By_Name("Human"));
  ASSERT_TRUE(level->Adopt(player));
  Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
  auto *const holder = new Server_Character(10, peasant);
  player->Adopt(holder);
  for (int32_t id = 100; id < 220; ++id) {
    auto *const member = new Server_Character(id, peasant);
    player->Adopt(member);
    holder->Add_Associate(Category("Workers"), member);
  }
  ASSERT_TRUE(Level_File::Write("Save_Games\\Long.sav", *level));
  level.reset();
  std::vector<size_t> counts;
  for (const std::string &line : Lines_Starting(Saved("Long"), "ASSOCIATE")) {
    // The words come apart at white space, so this works for a category of one word; its quotes
    // stay on, and the count is the third word.
    std::istringstream words(line);
    std::string keyword, category;
    size_t count = 0;
    words >> keyword >> category >> count;
    EXPECT_EQ(category, "\"Workers\"");
    counts.push_back(count);
  }
  EXPECT_EQ(counts, (std::vector<size_t>{50, 50, 20}));
  level = Read("Save_Games\\Long.sav");
  ASSERT_NE(level, nullptr) << failure.text;
  // The holder built above went with its level, so id 10 now finds the one read from the file,
  // with the associates of all three lines.
  EXPECT_EQ(server.Find_Object(10)->Count_Associates(Category("Workers")), 120);
}

// Levels and saves named in any language, the longest name a disk holds
// among them, read and written under their own names; a byte more is
// refused.
TEST_F(Level_File_Test, LevelsAndSavesNamedInAnyLanguageReadAndWriteUnderTheirNames) {
  const std::string fixture = root.Read("data.pmp/Levels/Fixture.lvl");
  ASSERT_FALSE(fixture.empty());
  // 83 three-byte characters and "ab", with ".lvl" or ".sav": 255 bytes.
  std::wstring longest;
  for (int i = 0; i < 83; ++i) {
    longest += L'\u6e38';
  }
  longest += L"ab";
  for (const std::wstring &name : {std::wstring(L"Caf\u00e9"), std::wstring(L"\u6211\u7684\u6e38\u620f"), longest}) {
    const std::string utf8 = Wide_To_Utf8(name);
    SCOPED_TRACE(utf8);
    root.Write("data.pmp/Levels/" + utf8 + ".lvl", fixture);
    std::unique_ptr<Server_Level> level = Read("Levels\\" + utf8 + ".lvl");
    ASSERT_NE(level, nullptr) << failure.text;
    EXPECT_EQ(level->Level_File_Name(), L"Levels\\" + name + L".lvl");
    ASSERT_TRUE(Level_File::Write("Save_Games\\" + utf8 + ".sav", *level));
    level.reset();
    EXPECT_FALSE(Saved(utf8).empty());
    level = Read("Save_Games\\" + utf8 + ".sav");
    ASSERT_NE(level, nullptr) << failure.text;
    // The level reports the name of the file it was read from, here the save, not that of the
    // level the save was made from.
    EXPECT_EQ(level->Level_File_Name(), L"Save_Games\\" + name + L".sav");
  }
  std::unique_ptr<Server_Level> level = Read("Levels\\Fixture.lvl");
  ASSERT_NE(level, nullptr) << failure.text;
  // The added c makes the name 252 bytes, and 256 with .sav, one past the limit of 255. Write
  // reports this by returning false.
  EXPECT_FALSE(Level_File::Write("Save_Games\\" + Wide_To_Utf8(longest) + "c.sav", *level));
}

// A file's name, from the player or another machine, is given with its
// control characters escaped in every reason that names it.
TEST_F(Level_File_Test, TheNameInAReasonIsEscaped) {
  // 1B is the escape character. The bytes C2 9B are the UTF-8 form of one control character,
  // U+009B, so the reason shows a single \x9B for it and not two escapes.
  const std::string name = "Levels\\Odd\x1b[2J\xc2\x9b.lvl";
  const std::string shown = "Levels\\Odd\\x1B[2J\\x9B.lvl";
  EXPECT_EQ(Read(name), nullptr);
  EXPECT_EQ(failure.text, "Cannot open " + shown);
  // Each case gets one step further than the one before: no header, a header without a level, then
  // a LEVEL block that is not closed.
  const struct {
    const char *text;
    std::string failure;
  } cases[] = {
      {"not a level\n", shown + " has no level header"},
      {"FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n", shown + " ends before its LEVEL line, or names no game set"},
      {"FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n"
       "LEVEL 1 \"Skirmish\"\nPLAYER 2 \"Human\"\n",
       shown + " ends inside its LEVEL block"},
  };
  for (const auto &c : cases) {
    root.Write("data.pmp/Levels/Odd\x1b[2J\xc2\x9b.lvl", c.text);
    EXPECT_EQ(Read(name), nullptr);
    EXPECT_EQ(failure.text, c.failure);
  }
}

TEST_F(Level_File_Test, BrokenFilesFailTheLoadAndNameWhy) {
  struct Case {
    const char *name;
    std::string block;
    std::string failure;
    // True where the game set lacks the named blueprint; a clash of ids, a reserved id or a
    // cut-off file leaves it false.
    bool gameSet;
  };
  // Ids are one range across the kinds, so a PROP may not take the 10 of a CHARACTER. Zero is
  // refused both for a level and for an object inside it, in different words.
  const Case cases[] = {
      {"unknown blueprint", "LEVEL 1 \"Skirmish\"\nPLAYER 2 \"Human\"\nCHARACTER 10 \"Nobody\"\nEND_CHARACTER 10\n"
                            "END_PLAYER 2\nEND_LEVEL 1\n",
       "Failed to find blueprint! Name : Nobody.\n", true},
      {"unknown level blueprint", "LEVEL 1 \"Nowhere\"\nEND_LEVEL 1\n", "Failed to find blueprint! Name : Nowhere.\n",
       true},
      {"id used twice", "LEVEL 1 \"Skirmish\"\nPLAYER 2 \"Human\"\nCHARACTER 10 \"\"\nEND_CHARACTER 10\n"
                        "PROP 10 \"\"\nEND_PROP 10\nEND_PLAYER 2\nEND_LEVEL 1\n",
       "Network id 10 is used twice in the file", false},
      {"id 0", "LEVEL 1 \"Skirmish\"\nPLAYER 0 \"Human\"\nEND_PLAYER 0\nEND_LEVEL 1\n",
       "Network id 0 is reserved in the file", false},
      {"level id 0", "LEVEL 0 \"Skirmish\"\nEND_LEVEL 0\n", "Network id 0 is reserved and names no level", false},
      {"ends inside a child", "LEVEL 1 \"Skirmish\"\nPLAYER 2 \"Human\"\nCHARACTER 10 \"Peasant\"\nNAME \"Cut\"\n",
       "Levels\\Broken.lvl ends inside its LEVEL block", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Write_Level("Broken", c.block);
    EXPECT_EQ(Read("Levels\\Broken.lvl"), nullptr);
    EXPECT_EQ(failure.text, c.failure);
    EXPECT_EQ(failure.gameSet, c.gameSet);
    // Nothing read stays behind.
    EXPECT_EQ(server.Object_Count(), 0u);
  }
}

// The character stands directly under the level instead of in a player. Its refusal costs that one
// object: its block is read to the end, and the player after it loads as usual.
TEST_F(Level_File_Test, AChildItsHolderRefusesIsDeletedAndTheRestReads) {
  Write_Level("Refused", "LEVEL 1 \"Skirmish\"\n    CHARACTER 10 \"Peasant\"\n    NAME \"Stray\"\n    END_CHARACTER 10\n"
                         "PLAYER 2 \"Human\"\nPROP 20 \"Rock\"\nEND_PROP 20\nEND_PLAYER 2\nEND_LEVEL 1\n");
  std::unique_ptr<Server_Level> level = Read("Levels\\Refused.lvl");
  ASSERT_NE(level, nullptr) << failure.text;
  EXPECT_EQ(server.Find_Object(10), nullptr);
  ASSERT_NE(server.Find_Object(20), nullptr);
  EXPECT_EQ(server.Find_Object(20)->Owner(), server.Find_Object(2));
  // The highest id in the file is 20, so the next one is 21.
  EXPECT_EQ(level->Next_Network_Id(), 21);
}

}  // namespace

}  // namespace level_file_test
