/*
 * Checks how a level resolves its victory equations and what it then decides with them. One test
 * looks up levels from the loaded game set by name; the others register equations with grades set
 * per object and parse a small level that names them. Those equations have to be registered first,
 * because a name the registry does not know is dropped.
 */
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Level_Blueprint.h"
#include "tests/core/Memory_File.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace level_blueprint_test {

namespace {

const char *const LEVELS = R"(VERSION 3.1
DECLARE_ITEM "Food"
EQUATION "Conquest"
END_EQUATION
EQUATION "Survival"
END_EQUATION
EQUATION "Score"
END_EQUATION
LEVEL "Open Field"
	NOMINATED_VICTOR_CRITERIA_FOR_IMMEDIATE_TERMINATION "Survival"
	NOMINATED_VICTOR_CRITERIA_FOR_IMMEDIATE_TERMINATION "conquest"
	NOMINATED_VICTOR_CRITERIA_FOR_FINAL_VERIFICATION "Survival"
	VICTORIOUS_PLAYER_GRADING_EQUATION "Score"
	VICTORIOUS_PLAYER_GRADING_EQUATION "Nowhere"
	VICTORIOUS_PLAYER_GRADING_EQUATION "Conquest"
	DEFAULT_TO_NEUTRAL_PLAYER
	STARTS_WITH_ITEM "Food" 3
END_LEVEL
LEVEL "Lost Rules"
	NOMINATED_VICTOR_CRITERIA_FOR_IMMEDIATE_TERMINATION "Conquest"
	NOMINATED_VICTOR_CRITERIA_FOR_IMMEDIATE_TERMINATION "Nowhere"
END_LEVEL
)";

// An equation whose value for each object the test sets; 0 for any other.
class Graded_Equation : public Equation_Blueprint {
 public:
  explicit Graded_Equation(Text_File_Parser &parser) : Equation_Blueprint(parser) {}
  float Evaluate_Server(Server_Side_Object &object) const override {
    const auto found = grades.find(&object);
    return found == grades.end() ? 0.0f : static_cast<float>(found->second);
  }
  // Keyed by address, so a grade counts for that very object and not for another with the same id.
  // Grades are kept as doubles and narrowed to float on evaluation: 1.0 + 1e-12 comes out as
  // exactly 1.0f.
  std::map<const Server_Side_Object *, double> grades;
};

std::unique_ptr<Text_File_Parser> Parser_Over(const std::string &text) {
  auto parser = std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                                   &Game_Set_Keyword_Table());
  // Moves onto the first keyword, so that a blueprint constructor given this parser goes on with
  // the name after it.
  EXPECT_TRUE(parser->Next_Keyword());
  return parser;
}

class Level_Blueprint_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Levels.gsf", LEVELS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Levels.gsf"))) << Game_Set::Get_Load_Error();
  }

  // Filed in the game set's registry, which deletes it on unload.
  Graded_Equation &Add_Equation(const std::string &name) {
    // Only the constructor runs on this text, so it needs no body and no END_EQUATION.
    const auto parser = Parser_Over("EQUATION \"" + name + "\"\n");
    Graded_Equation *const equation = new Graded_Equation(*parser);
    EXPECT_TRUE(Equation_Blueprint::Registry.Add_With_Name(equation));
    return *equation;
  }
  // The caller owns the level. The order of the steps matters: the constructor takes the name,
  // Begin_Block sets the word that ends the body, and then Parse_Body reads the lines between.
  static std::unique_ptr<Level_Blueprint> Read_Level(const std::string &body) {
    const auto parser = Parser_Over("LEVEL \"Trial\"\n" + body + "END_LEVEL\n");
    auto level = std::make_unique<Level_Blueprint>(*parser);
    parser->Begin_Block(GSK_END_LEVEL);
    EXPECT_TRUE(level->Parse_Body(*parser));
    return level;
  }
};

// Null for an unknown name, so an expectation against it means something only for names that
// LEVELS defines.
const Equation_Blueprint *Equation(const char *name) { return Equation_Blueprint::Registry.Find_By_Name(name); }

}  // namespace

TEST_F(Level_Blueprint_Test, VictoryWordsResolveTheirEquationsAndLeaveTheOtherWordsToTheLayers) {
  const Level_Blueprint *const open = Level_Blueprint::Registry.Find_By_Name("Open Field");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->OK);
  // The later line wins, whatever the case of the name.
  EXPECT_EQ(open->Get_Immediate_Criterion(), Equation("Conquest"));
  EXPECT_EQ(open->Get_Final_Criterion(), Equation("Survival"));
  // Unknown names are dropped; the others keep file order.
  ASSERT_EQ(open->Get_Grading_Equation_Count(), 2);
  // "Nowhere" stands between these two in the file and takes up no index, so "Conquest" is number
  // 1 and not 2.
  EXPECT_EQ(open->Get_Grading_Equation(0), Equation("Score"));
  EXPECT_EQ(open->Get_Grading_Equation(1), Equation("Conquest"));
  // An index below 0 or equal to the count gives null.
  EXPECT_EQ(open->Get_Grading_Equation(-1), nullptr);
  EXPECT_EQ(open->Get_Grading_Equation(2), nullptr);
  EXPECT_TRUE(open->Get_Default_To_Neutral_Player());
  EXPECT_FLOAT_EQ(open->Get_Starting_Amount(0), 3.0f);

  // A later unknown name clears the criterion but not the valid flag.
  const Level_Blueprint *const lost = Level_Blueprint::Registry.Find_By_Name("Lost Rules");
  EXPECT_TRUE(lost->OK);
  EXPECT_EQ(lost->Get_Immediate_Criterion(), nullptr);
}

TEST_F(Level_Blueprint_Test, VictorCriteriaNeedAPositiveValueAndDefaultApart) {
  Graded_Equation &now = Add_Equation("Now");
  Graded_Equation &check = Add_Equation("Check");
  Server_Side_Object ahead(10), level(11), behind(12);
  // The object `level` is in neither map and is graded 0, which with the negative grades covers
  // both ways of not being positive.
  now.grades = {{&ahead, 0.5}, {&behind, -2.0}};
  check.grades = {{&ahead, 1.0}, {&behind, -0.5}};

  // With no criterion named, the immediate check answers false and the final one true, whatever
  // the object's grades.
  const auto bare = Read_Level("");
  const auto ruled = Read_Level(
      "NOMINATED_VICTOR_CRITERIA_FOR_IMMEDIATE_TERMINATION \"Now\"\n"
      "NOMINATED_VICTOR_CRITERIA_FOR_FINAL_VERIFICATION \"Check\"\n");
  struct Case {
    Server_Side_Object *object;
    bool bareImmediate, bareFinal, ruledImmediate, ruledFinal;
  };
  const Case cases[] = {
      {&ahead, false, true, true, true},
      {&level, false, true, false, false},
      {&behind, false, true, false, false},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.object->Network_Id());
    EXPECT_EQ(bare->Victor_Criterion_Immediate(*entry.object), entry.bareImmediate);
    EXPECT_EQ(bare->Victor_Criterion_Final(*entry.object), entry.bareFinal);
    EXPECT_EQ(ruled->Victor_Criterion_Immediate(*entry.object), entry.ruledImmediate);
    EXPECT_EQ(ruled->Victor_Criterion_Final(*entry.object), entry.ruledFinal);
  }
}

// An equation decides only when exactly one candidate has its highest grade and that grade is
// above 0; otherwise the next equation judges the candidates afresh, not just the tied ones. In
// the last row a and b tie at 1 in the first equation, c has 4 in the second, and c wins although
// it was not part of the tie. When no equation decides, the result is null.
TEST_F(Level_Blueprint_Test, TheSingleHighestPositiveGradeWinsAndTiesDeferToTheNextEquation) {
  Graded_Equation &first = Add_Equation("First");
  Graded_Equation &second = Add_Equation("Second");
  Server_Side_Object a(20), b(21), c(22);
  const std::vector<Server_Side_Object *> candidates = {&a, &b, &c};
  const auto level = Read_Level(
      "VICTORIOUS_PLAYER_GRADING_EQUATION \"First\"\n"
      "VICTORIOUS_PLAYER_GRADING_EQUATION \"Second\"\n");

  struct Case {
    const char *label;
    double first[3];
    double second[3];
    Server_Side_Object *winner;
  };
  const Case cases[] = {
      {"tie at the top, second decides", {5, 5, 3}, {1, 4, 2}, &b},
      {"a later higher grade breaks the tie", {5, 5, 7}, {9, 0, 0}, &c},
      {"a tie later than the leader does not matter", {7, 5, 5}, {0, 0, 0}, &a},
      {"nothing positive anywhere", {0, 0, 0}, {0, 0, 0}, nullptr},
      {"negative grades never win", {-1, -3, -2}, {0, -1, 0}, nullptr},
      {"a tie in both", {2, 2, 1}, {0, 3, 3}, nullptr},
      // Equal as floats, though not as doubles.
      {"grades tie at float precision", {1.0, 1.0 + 1e-12, 0}, {0, 0, 4}, &c},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.label);
    // Overwrites the grade of each candidate in both equations, so nothing carries over from the
    // row before.
    for (size_t index = 0; index < candidates.size(); index++) {
      first.grades[candidates[index]] = entry.first[index];
      second.grades[candidates[index]] = entry.second[index];
    }
    EXPECT_EQ(level->Select_Victorious_Player(candidates), entry.winner);
  }

  // Replaces the whole map, so b and c fall back to 0 and a leads the first equation alone. A
  // level without grading equations still gives null for these candidates.
  first.grades = {{&a, 5.0}};
  EXPECT_EQ(Read_Level("")->Select_Victorious_Player(candidates), nullptr);
  EXPECT_EQ(level->Select_Victorious_Player({}), nullptr);
  // A candidate that is gone is passed over, not evaluated.
  EXPECT_EQ(level->Select_Victorious_Player({nullptr, &a}), &a);
}

}  // namespace level_blueprint_test
