/*
 * Loads broken game sets and checks that a failure is complete: the load returns false, no set is
 * current, the registries and name tables are empty, and Get_Load_Error gives the reason. A linked
 * file missing from the start is the exception and costs just a warning, while one that vanishes
 * between the passes fails the load. A later good load must work and clear the error.
 */
#include "core/Diagnostic_Trace.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace game_set_failure_test {

TEST_F(Game_Set_Test, EveryFailureFailsTheLoadWithAReason) {
  struct Case {
    const char *root;
    const char *reasonPart;
  };
  // The texts are fragments searched for in the full reason. 3.10 is refused although it equals
  // 3.1 as a number, so versions are not compared by value.
  const Case cases[] = {
      {"Nowhere.gsf", "cannot be opened"},
      {"Bad\\Version_3_10.gsf", "VERSION 3.10"},
      {"Bad\\Version_3_1a.gsf", "VERSION 3.1a"},
      {"Bad\\Version_Quoted.gsf", "VERSION \"3.1\""},
      {"Bad\\Version_Later.gsf", "VERSION 2.0"},
      {"Bad\\Missing_End.gsf", "no END_CHARACTER"},
      {"Bad\\Empty_Name.gsf", "without a name"},
      {"Bad\\No_Name.gsf", "without a name"},
      {"Bad\\End_In_Extension.gsf", "\"Spearman\" is invalid"},
      {"Bad\\End_In_Ladder.gsf", "inside DIPLOMATIC_LADDER"},
      {"Bad\\End_In_Tributes.gsf", "inside TRIBUTES"},
      {"Bad\\Linked_Bad_Version.gsf", "VERSION 3.10"},
      {"Bad\\Unknown_Name.gsf",
       "An Entity was found in the second pass that was not discovered on the first pass of the GSF! 'Barracks'\n"},
  };
  // No Unload separates the cases, so leftovers of one failure would carry into the next.
  for (const Case &c : cases) {
    EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path(c.root))) << c.root;
    EXPECT_EQ(Game_Set::Get_Current(), nullptr) << c.root;
    EXPECT_NE(Game_Set::Get_Load_Error().find(c.reasonPart), std::string::npos)
        << c.root << ": " << Game_Set::Get_Load_Error();
    // Nothing of the failed set stays behind.
    EXPECT_EQ(Character_Blueprint::Registry.Count(), 0) << c.root;
    EXPECT_EQ(Item_Declaration_Registry::Count(), 0) << c.root;
    // Even presets such as "Idle" are gone, not just what the file declared.
    EXPECT_EQ(Game_Set::Animation_Tags.Count(), 0) << c.root;
  }
  // Relies on Unknown_Name being the last case; this time the whole text is compared, with its
  // final newline.
  EXPECT_EQ(Game_Set::Get_Load_Error(),
            "An Entity was found in the second pass that was not discovered on the first pass of the GSF! "
            "'Barracks'\n");
}

// A linked file that is not there is passed over, naming it and the line
// that links it; what the linking file defines after the link still loads.
TEST_F(Game_Set_Test, ALinkedFileThatCannotBeOpenedIsPassedOverWithAWarning) {
  std::vector<std::string> traces;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
  const bool loaded = Game_Set::Load_Or_Reuse(Path("Bad\\Linked_Missing.gsf"));
  // Restored before the assertions: a failing ASSERT_TRUE returns at once and would leave a sink
  // installed that refers to the destroyed traces.
  Set_Diagnostic_Sink(previous);
  ASSERT_TRUE(loaded) << Game_Set::Get_Load_Error();
  EXPECT_NE(Character_Blueprint::Registry.Find_By_Name("Before The Link"), nullptr);
  EXPECT_NE(Character_Blueprint::Registry.Find_By_Name("Never Reached"), nullptr);
  const std::string warning = "'Quellvane Game Set\\Bad\\Linked_Missing.gsf'(4) : LINK_GAME_SET";
  const auto named = std::ranges::find_if(traces, [&warning](const std::string &trace) {
    return trace.find(warning) != std::string::npos &&
           trace.find("the linked game-set file \"Quellvane Game Set\\Bad\\Missing.gsf\" cannot be opened and is "
                      "passed over") != std::string::npos;
  });
  EXPECT_NE(named, traces.end()) << (traces.empty() ? std::string("no warning") : traces.front());
}

TEST_F(Game_Set_Test, AFailedLoadReplacesTheCurrentSetAndALaterLoadSucceeds) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Links.gsf")));
  EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Bad\\Missing_End.gsf")));
  EXPECT_EQ(Game_Set::Get_Current(), nullptr);
  // The same path as the first load, but the failure left no set to reuse, so the files are read
  // again.
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Links.gsf")));
  EXPECT_TRUE(Game_Set::Get_Load_Error().empty());
  EXPECT_NE(Character_Blueprint::Registry.Find_By_Name("Root Unit"), nullptr);
}

TEST_F(Game_Set_Test, AFileGoneBeforeTheSecondPassFailsTheLoad) {
  // The fake calls this from Begin_Pass, after pass 1 has read B.gsf and before pass 2 reopens it.
  // Later reports of pass 2 call it again, which is harmless because removing an absent file is no
  // error.
  services.onProgress = [this](const int32_t pass) {
    if (pass == 2) {
      std::filesystem::remove(root.path / "data.pmp/Quellvane Game Set/Links/B.gsf");
    }
  };
  Game_Set::Set_Services(&services);
  EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Links.gsf")));
  EXPECT_EQ(Game_Set::Get_Load_Error(),
            "The game-set file \"Quellvane Game Set\\Links\\B.gsf\" cannot be opened again");
}

TEST_F(Game_Set_Test, ALineTooLongForAnyGameSetFailsTheLoad) {
  Write_Game_Set_File("Long.gsf", "VERSION 3.1\nCHARACTER \"" + std::string(Text_File_Parser::MAX_LINE_LENGTH, 'x') +
                                      "\"\nEND_CHARACTER\n");
  EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Long.gsf")));
  EXPECT_FALSE(Game_Set::Get_Load_Error().empty());
}

}  // namespace game_set_failure_test
