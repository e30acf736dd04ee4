/*
 * Checks how action sequences are read from game set text and how they run on server objects. A
 * test writes the shared definitions and its own sequences to a file, loads it, runs a sequence on
 * one of three plain objects and compares the run log, where two spaces of indentation stand for
 * one level of nesting. Warnings arrive through the diagnostic sink, reference violations through
 * a captured message box, and evaluations of GAME_TIME through a counting factory. These hooks are
 * global, so the fixture puts them in before a test loads anything and takes them out afterwards.
 * After a run the stack of guarded contexts has to be empty.
 */
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Lcg_Random.h"
#include "core/Safe_Reference_Violation_Box.h"
#include "core/Text_File_Parser.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Action_Factory.h"
#include "gameset/Action_Run_Log.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Execute_One_At_Random_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Guarded_Sequence_Action.h"
#include "gameset/Repeat_Sequence_Blueprint.h"
#include "gameset/Running_Context_Stack.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Counting_Factory.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace action_sequence_test {

namespace {

// What every case's game set holds besides its own sequences. The objects
// are 100, 101 and 102; "Pair" finds 101 and 102.
const char *const DEFINITIONS = R"(VERSION 3.1
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Pair"
	FINDER_UNION
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 102
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Nobody"
	FINDER_SPECIFIC_ID 99
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Counted Pair"
	FINDER_FILTER "Counted"
		FINDER_RESULTS "Pair"
END_OBJECT_FINDER_DEFINITION
EQUATION "Counted"
	ENODE GAME_TIME
END_EQUATION
EQUATION "Holds"
	ENODE CONSTANT 1
END_EQUATION
ACTION_SEQUENCE "Greet"
	ACTION TRACE "hello"
END_ACTION_SEQUENCE
)";

// A test's own action, put into a loaded sequence by hand.
class Callback_Action : public Action_Blueprint {
 public:
  explicit Callback_Action(std::function<void(Server_Side_Object *)> call) : call(std::move(call)) {}
  // The run log writes an action of this kind as "?", which the expected text of the
  // destroyed-context test relies on.
  void Execute(Server_Side_Object *context) override { call(context); }

 private:
  std::function<void(Server_Side_Object *)> call;
};

// Outside the fixture because the box hook is a plain function, which cannot carry a pointer to
// the running test. For that reason SetUp has to empty it.
std::vector<std::wstring> boxes;
void Capture_Box(const std::wstring &, const std::wstring &text) { boxes.push_back(text); }

class Action_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // Has to be in place before a game set is loaded, so that the GAME_TIME nodes read from it are
    // the counted ones.
    Equation_Node_Factory_List::Add_Factory(counting);
    previousSink = Set_Diagnostic_Sink([this](const std::string &text) { traces.push_back(text); });
    previousBox = Set_Safe_Reference_Violation_Box(Capture_Box);
    boxes.clear();
    for (const int32_t id : {100, 101, 102}) {
      objects[id] = std::make_unique<Server_Side_Object>(id);
    }
  }
  void TearDown() override {
    // The objects go while the hooks are still installed. The hooks are then taken out in the
    // reverse order of SetUp; Remove_Last_Factory takes whichever factory was added last, so
    // nothing may be left on top of this one.
    objects.clear();
    Set_Safe_Reference_Violation_Box(previousBox);
    Set_Diagnostic_Sink(previousSink);
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  void Load(const std::string &sequences) {
    // The same file name is written again for each case. Unloading first makes the loader read the
    // new text instead of reusing the set it already has.
    Game_Set::Unload();
    Write_Game_Set_File("Cases.gsf", DEFINITIONS + sequences);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Cases.gsf"))) << Game_Set::Get_Load_Error();
  }
  static Action_Sequence_Blueprint &Sequence(const std::string &name) {
    Action_Sequence_Blueprint *const sequence = Action_Sequence_Blueprint::Registry.Find_By_Name(name);
    EXPECT_NE(sequence, nullptr) << name;
    return *sequence;
  }
  // The log of one run of the sequence on the object, one string.
  std::string Run(const std::string &name, const int32_t context = 100) {
    // An object that has been erased from the map makes at() throw, so a test that destroys one
    // must put it back before the next run.
    Sequence(name).Execute(objects.at(context).get());
    std::string text;
    // Taking the lines empties the log, so the text returned belongs to this run alone.
    for (const std::string &line : log.Take_Lines()) {
      text += line + "\n";
    }
    // Whatever happened during the run, each guarded run inside it must have taken its context off
    // the stack again.
    EXPECT_EQ(Guarded_Sequence_Action::Context_Stack().Size(), 0u) << name;
    return text;
  }
  // A sequence "S" of the body's lines, run on 100.
  std::string Load_And_Run(const std::string &body) {
    Load("ACTION_SEQUENCE \"S\"\n" + body + "END_ACTION_SEQUENCE\n");
    return Run("S");
  }

  // The world is declared before the server that refers to it, and the server before the objects.
  // Members are destroyed in reverse, so neither goes while something declared after it still
  // exists.
  Recording_Server_World world;
  Server server{world};
  // Keyed by id and held by pointer, so that an action can destroy one object in the middle of a
  // run.
  std::map<int32_t, std::unique_ptr<Server_Side_Object>> objects;
  Counting_Factory counting;
  Action_Run_Log log;
  std::vector<std::string> traces;
  Diagnostic_Sink previousSink;
  Safe_Reference_Violation_Box previousBox = nullptr;
};

TEST_F(Action_Test, TheFactoryHasOneRowPerActionWordAndBuildsEveryKind) {
  const std::span<const Action_Factory_Row> rows = Action_Factory_Rows();
  // The total is fixed on purpose: adding or removing a kind of action means changing this number
  // too.
  EXPECT_EQ(rows.size(), 118u);
  for (const Action_Factory_Row &row : rows) {
    // Compares addresses, not contents. If two rows shared a word, the search could give only one
    // of them and the other row would fail here.
    EXPECT_EQ(Find_Action_Row(row.keyword), &row) << row.className;
    EXPECT_NE(row.create, nullptr) << row.className;
    EXPECT_NE(row.type, nullptr) << row.className;
    if (row.keyword != RESET_FOG_OF_WAR_ACTION_ID) {
      EXPECT_NE(Game_Set_Keyword_Table().Get_Text(row.keyword), nullptr) << row.className;
    }
  }
  // The word that opens a sequence is a game set keyword but not an action, so it must find no
  // row.
  EXPECT_EQ(Find_Action_Row(GSK_ACTION_SEQUENCE), nullptr);
  // Added kinds are listed among the game set's own in the order of their
  // words; the kind no word names comes last.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().keyword, RESET_FOG_OF_WAR_ACTION_ID);
  // Compares neighbours and stops before the last row, which has no text to compare. With 118
  // rows, i goes from 1 to 116. The comparison is strict, so a word that appears twice fails as
  // well.
  for (size_t i = 1; i + 1 < rows.size(); ++i) {
    EXPECT_LT(std::string(Game_Set_Keyword_Table().Get_Text(rows[i - 1].keyword)),
              std::string(Game_Set_Keyword_Table().Get_Text(rows[i].keyword)))
        << rows[i].className;
  }
}

TEST_F(Action_Test, ReadingKeepsTheActionsThatReadAndGoesOnWithTheNextLine) {
  struct Case {
    const char *what;
    const char *body;
    const char *log;
  };
  // When the opening line of a block does not read, no block is opened. Its inner ACTION lines are
  // then taken by the enclosing sequence, while the ELSE, CASE and END lines are passed over as no
  // actions. A bad CASE value drops the whole switch with the cases already read, so "one" is gone
  // and only "two" is left. The rows with "GREET" and "holds" also show that names are found
  // without regard to upper and lower case.
  const Case cases[] = {
      {"an unknown word, a kind whose line does not read and a line of no action",
       "\tACTION NOT_A_WORD 1 2\n\tACTION SET_ACTIVE_MISSION_OBJECTIVES 1 2 3\n\tTRACE \"no action\"\n"
       "\tNOT_A_WORD\n\tACTION TRACE \"kept\"\n",
       "action 100 TRACE \"kept\"\n"},
      {"a bad finder, value or name drops only its action",
       "\tACTION EXECUTE_SEQUENCE \"Greet\" NOT_A_FINDER\n\tACTION EXECUTE_SEQUENCE \"Nowhere\" FINDER_SELF\n"
       "\tACTION REPEAT_SEQUENCE \"Greet\" FINDER_SELF NOT_A_VALUE\n\tACTION REPEAT_SEQUENCE \"Greet\" FINDER_SELF\n"
       "\tACTION TRACE_FINDER_RESULTS \"t\" NOT_A_FINDER\n\tACTION TRACE_POSITIONS_OF \"t\"\n"
       "\tACTION ASSERT \"Nowhere\" \"t\"\n\tACTION UPON_CONDITION NOT_A_VALUE\n\tACTION TRACE \"kept\"\n",
       "action 100 TRACE \"kept\"\n"},
      {"the diagnostic kinds read their arguments; a value that does not read keeps TRACE_VALUE",
       "\tACTION ASSERT \"holds\" \"asserted\"\n\tACTION TRACE_VALUE \"value\" CONSTANT 3\n"
       "\tACTION TRACE_VALUE \"no value\" NOT_A_VALUE\n\tACTION TRACE_FINDER_RESULTS \"found\" FINDER_RESULTS \"Pair\"\n"
       "\tACTION TRACE_POSITIONS_OF \"positions\" FINDER_SELF\n\tACTION EXECUTE_SEQUENCE \"GREET\" FINDER_SELF\n",
       "action 100 ASSERT \"asserted\"\naction 100 TRACE_VALUE \"value\"\naction 100 TRACE_VALUE \"no value\"\n"
       "action 100 TRACE_FINDER_RESULTS \"found\"\naction 100 TRACE_POSITIONS_OF \"positions\"\n"
       "action 100 EXECUTE_SEQUENCE\n  action 100 TRACE \"hello\"\n"},
      {"a second ELSE ends the block; what follows belongs to the enclosing one",
       "\tACTION UPON_CONDITION CONSTANT 0\n\t\tACTION TRACE \"then\"\n\tELSE\n\t\tACTION TRACE \"else\"\n"
       "\tELSE\n\t\tACTION TRACE \"after\"\n\tEND_UPON_CONDITION\n",
       "action 100 UPON_CONDITION\n  action 100 TRACE \"else\"\naction 100 TRACE \"after\"\n"},
      {"lines other than ACTION inside the branches are ignored",
       "\tACTION UPON_CONDITION CONSTANT 1\n\t\tTRACE \"then\"\n\t\tACTION TRACE \"then\"\n\tELSE\n\t\tCASE\n"
       "\tEND_UPON_CONDITION\n\tACTION TRACE \"after\"\n",
       "action 100 UPON_CONDITION\n  action 100 TRACE \"then\"\naction 100 TRACE \"after\"\n"},
      {"a switch value that does not read: the cases' actions are the enclosing block's",
       "\tACTION SWITCH_CONDITION NOT_A_VALUE\n\t\tCASE CONSTANT 1\n\t\t\tACTION TRACE \"one\"\n\t\tEND_CASE\n"
       "\tEND_SWITCH_CONDITION\n",
       "action 100 TRACE \"one\"\n"},
      {"a case value that does not read: the lines after it are the enclosing block's",
       "\tACTION SWITCH_CONDITION CONSTANT 1\n\t\tCASE CONSTANT 1\n\t\t\tACTION TRACE \"one\"\n\t\tEND_CASE\n"
       "\t\tCASE NOT_A_VALUE\n\t\t\tACTION TRACE \"two\"\n\t\tEND_CASE\n\tEND_SWITCH_CONDITION\n",
       "action 100 TRACE \"two\"\n"},
      {"a condition that does not read: the branches are the enclosing block's",
       "\tACTION UPON_CONDITION NOT_A_VALUE\n\t\tACTION TRACE \"then\"\n\tELSE\n\t\tACTION TRACE \"else\"\n"
       "\tEND_UPON_CONDITION\n",
       "action 100 TRACE \"then\"\naction 100 TRACE \"else\"\n"},
      {"an empty sequence", "", ""},
  };
  for (const Case &test : cases) {
    EXPECT_EQ(Load_And_Run(test.body), test.log) << test.what;
  }
}

TEST_F(Action_Test, ALineLeftOutIsNamedInAWarningAndALineThatReadsIsNot) {
  // No finder definition "Target" in this game set: the role word finds no finder.
  Load_And_Run("\tACTION TRACE_FINDER_RESULTS \"t\" FINDER_TARGET\n\tACTION TRACE \"kept\"\n"
               "\tACTION SWITCH_CONDITION CONSTANT 1\n\t\tCASE NOT_A_VALUE\n\tEND_SWITCH_CONDITION\n");
  std::vector<std::string> warnings;
  for (const std::string &trace : traces) {
    if (trace.find("left out") != std::string::npos) {
      warnings.push_back(trace);
    }
  }
  // The definitions end with a line break, so counting the breaks gives their number of lines. One
  // more is the ACTION_SEQUENCE line and the next is the first line of the body, hence + 2. The
  // switch is then at first + 2 and its faulty CASE at first + 3.
  const auto first = static_cast<int>(std::count(DEFINITIONS, DEFINITIONS + std::strlen(DEFINITIONS), '\n')) + 2;
  // One warning for the finder line and one for the switch as a whole. The TRACE line that reads
  // adds none, and neither does the END_SWITCH_CONDITION left behind.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Cases.gsf'(" + std::to_string(first) + ") : \tACTION TRACE_FINDER_RESULTS \"t\" FINDER_TARGET: "),
            std::string::npos)
      << warnings[0];
  // For a block the warning gives two places: the line where the block began and the line that
  // made it fail.
  EXPECT_NE(warnings[1].find("begun on line " + std::to_string(first + 2) + " "), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[1].find("(" + std::to_string(first + 3) + ") : \t\tCASE NOT_A_VALUE)"), std::string::npos)
      << warnings[1];
}

TEST_F(Action_Test, ReadStopsAtTheEndOfTheFileKeepingWhatItRead) {
  Load("");
  Write_Game_Set_File("Block.txt", "ACTION TRACE \"a\"\nACTION TRACE \"b\"\nEND_EXECUTE_ONE_AT_RANDOM\nACTION TRACE \"c\"\n");
  struct Case {
    int32_t closing;
    bool closed;
    size_t actions;
  };
  // The same text is read with two closing words. With the one on its third line, reading stops
  // there after "a" and "b". With END_CASE that third line is just a line of no action, so "c" is
  // read too and the file ends before the block does.
  for (const Case test : {Case{GSK_END_EXECUTE_ONE_AT_RANDOM, true, 2}, Case{GSK_END_CASE, false, 3}}) {
    Text_File_Parser parser(Path("Block.txt"), &Game_Set_Keyword_Table(), false);
    Action_Sequence sequence;
    EXPECT_EQ(sequence.Read(parser, test.closing), test.closed);
    EXPECT_EQ(sequence.Size(), test.actions);
    // The block is taken off the parser even when its closing word was not found; otherwise later
    // reads would count one open block too many.
    EXPECT_EQ(parser.Get_Block_Depth(), 0);
  }
}

TEST_F(Action_Test, BlocksThatTheFileDoesNotCloseKeepWhatTheyRead) {
  // The switch fails; the random choice and the branch keep their actions.
  for (const char *const word : {"EXECUTE_ONE_AT_RANDOM", "UPON_CONDITION CONSTANT 1", "SWITCH_CONDITION CONSTANT 1"}) {
    Load("");
    Write_Game_Set_File("Open.txt", std::string("ACTION ") + word + "\nACTION TRACE \"a\"\nACTION TRACE \"b\"\n");
    Text_File_Parser parser(Path("Open.txt"), &Game_Set_Keyword_Table(), false);
    // Moves onto the ACTION line, which Read_One takes as the current line.
    ASSERT_TRUE(parser.Next_Keyword());
    Action_Sequence sequence;
    sequence.Read_One(parser);
    // The two TRACE lines belong to no CASE, so the unclosed switch has nothing it could keep.
    const bool kept = std::string(word) != "SWITCH_CONDITION CONSTANT 1";
    ASSERT_EQ(sequence.Size(), kept ? 1u : 0u) << word;
    EXPECT_EQ(parser.Get_Block_Depth(), 0) << word;
    if (kept) {
      sequence.Execute(objects.at(100).get());
      // The random choice runs one of the two, the branch both.
      const bool random = std::string(word) == "EXECUTE_ONE_AT_RANDOM";
      // The block's own line is logged as well: 1 + 1 for the random choice and 1 + 2 for the
      // branch.
      EXPECT_EQ(log.Take_Lines().size(), random ? 2u : 3u) << word;
    }
  }
}

TEST_F(Action_Test, ActionsRunInOrderAndNestedRunsEndBeforeTheNextAction) {
  // The second EXECUTE_SEQUENCE finds no object. It still gets its own line in the log, but
  // nothing is nested below it and the run goes on to "last".
  Load(R"(ACTION_SEQUENCE "S"
	ACTION TRACE "first"
	ACTION EXECUTE_SEQUENCE "Inner" FINDER_RESULTS "Pair"
	ACTION EXECUTE_SEQUENCE "Inner" FINDER_RESULTS "Nobody"
	ACTION TRACE "last"
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Inner"
	ACTION TRACE "inner"
	ACTION EXECUTE_SEQUENCE "Greet" FINDER_SELF
END_ACTION_SEQUENCE
)");
  const char *const expected = "action 100 TRACE \"first\"\n"
                               "action 100 EXECUTE_SEQUENCE\n"
                               "  action 101 TRACE \"inner\"\n"
                               "  action 101 EXECUTE_SEQUENCE\n"
                               "    action 101 TRACE \"hello\"\n"
                               "  action 102 TRACE \"inner\"\n"
                               "  action 102 EXECUTE_SEQUENCE\n"
                               "    action 102 TRACE \"hello\"\n"
                               "action 100 EXECUTE_SEQUENCE\n"
                               "action 100 TRACE \"last\"\n";
  EXPECT_EQ(Run("S"), expected);
  // The second run must give the same text, so the first may leave nothing behind in the sequence
  // or on the stack.
  EXPECT_EQ(Run("S"), expected);
  EXPECT_EQ(Run("Greet", 102), "action 102 TRACE \"hello\"\n");
  // Without a context the four actions of "S" still run, but the finders lead to no nested run.
  // With one there would be ten lines.
  Sequence("S").Execute(nullptr);
  EXPECT_EQ(log.Take_Lines().size(), 4u);
}

TEST_F(Action_Test, RepeatSequenceRunsPassByPassTheCountRoundedUp) {
  struct Case {
    const char *count;
    int32_t passes;
    int32_t finderEvaluations;
  };
  // A count above 0 is rounded up, so 0.3 makes one pass and 2.5 makes three. Zero, negative
  // counts, nan and both infinities make none, and then the finder is not evaluated either.
  const Case cases[] = {
      {"2.5", 3, 1}, {"1", 1, 1},   {"0.3", 1, 1},   {"3", 3, 1},    {"0", 0, 0},
      {"-1", 0, 0},  {"nan", 0, 0}, {"inf", 0, 0},   {"-inf", 0, 0},
  };
  for (const Case &test : cases) {
    Load_And_Run(std::string("\tACTION REPEAT_SEQUENCE \"Greet\" FINDER_RESULTS \"Counted Pair\" CONSTANT ") +
                 test.count + "\n");
    // Load_And_Run has already run the sequence once, so the counter starts again for the run that
    // is checked.
    counting.count = 0;
    std::string expected = "action 100 REPEAT_SEQUENCE\n";
    for (int32_t pass = 0; pass < test.passes; ++pass) {
      // Both objects have their turn before the next pass begins, so the order is 101, 102, 101,
      // 102 and not 101 twice first.
      expected += "  action 101 TRACE \"hello\"\n  action 102 TRACE \"hello\"\n";
    }
    EXPECT_EQ(Run("S"), expected) << test.count;
    // The filter judges both objects of the pair once per evaluation.
    EXPECT_EQ(counting.count, 2 * test.finderEvaluations) << test.count;
  }
}

TEST_F(Action_Test, PassCountsAreWholeNumbersEvenPastTheFloatsIntegers) {
  // 16777217 has no 32-bit float of its own; the literal becomes 16777216, and that is the exact
  // count expected. In the same way 3.0e10f is really 30000001024, which also shows that the count
  // does not fit into 32 bits.
  EXPECT_EQ(Repeat_Sequence_Blueprint::Pass_Count(16777217.0f), 16777216u);
  EXPECT_EQ(Repeat_Sequence_Blueprint::Pass_Count(3.0e10f), 30000001024u);
  // Even the smallest normal float is above 0 and is rounded up to one pass.
  EXPECT_EQ(Repeat_Sequence_Blueprint::Pass_Count(std::numeric_limits<float>::min()), 1u);
  // The largest float is far beyond 64 bits, and converting it directly would be undefined, so the
  // count stops at the largest uint64_t. An infinite count is different: it gives no pass, as the
  // test before shows.
  EXPECT_EQ(Repeat_Sequence_Blueprint::Pass_Count(std::numeric_limits<float>::max()),
            std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(Repeat_Sequence_Blueprint::Pass_Count(-0.0f), 0u);
}

TEST_F(Action_Test, BranchesAndSwitchesFollowTheirValues) {
  struct Case {
    const char *what;
    const char *body;
    const char *log;
  };
  // Only a value above 0 takes the first branch; a comparison with nan is false, so nan takes the
  // other. A switch does not stop at its first match: with the value 2 both cases of 2 run and the
  // case of 1 between them is skipped. Since nan is not equal to itself, it misses even a case
  // that is also nan.
  const Case cases[] = {
      {"above 0 runs the first branch",
       "\tACTION UPON_CONDITION CONSTANT 0.5\n\t\tACTION TRACE \"then\"\n\tELSE\n\t\tACTION TRACE \"else\"\n"
       "\tEND_UPON_CONDITION\n",
       "action 100 UPON_CONDITION\n  action 100 TRACE \"then\"\n"},
      {"0 runs the other",
       "\tACTION UPON_CONDITION CONSTANT 0\n\t\tACTION TRACE \"then\"\n\tELSE\n\t\tACTION TRACE \"else\"\n"
       "\tEND_UPON_CONDITION\n",
       "action 100 UPON_CONDITION\n  action 100 TRACE \"else\"\n"},
      {"so does not a number",
       "\tACTION UPON_CONDITION CONSTANT nan\n\t\tACTION TRACE \"then\"\n\tELSE\n\t\tACTION TRACE \"else\"\n"
       "\tEND_UPON_CONDITION\n",
       "action 100 UPON_CONDITION\n  action 100 TRACE \"else\"\n"},
      {"an empty branch does nothing",
       "\tACTION UPON_CONDITION CONSTANT -1\n\t\tACTION TRACE \"then\"\n\tEND_UPON_CONDITION\n",
       "action 100 UPON_CONDITION\n"},
      {"every matching case, in order",
       "\tACTION SWITCH_CONDITION CONSTANT 2\n\t\tCASE CONSTANT 2\n\t\t\tACTION TRACE \"two\"\n\t\tEND_CASE\n"
       "\t\tCASE CONSTANT 1\n\t\t\tACTION TRACE \"one\"\n\t\tEND_CASE\n"
       "\t\tCASE CONSTANT 2\n\t\t\tACTION TRACE \"two again\"\n\t\tEND_CASE\n\tEND_SWITCH_CONDITION\n",
       "action 100 SWITCH_CONDITION\n  action 100 TRACE \"two\"\n  action 100 TRACE \"two again\"\n"},
      {"cases compare as floats",
       "\tACTION SWITCH_CONDITION CONSTANT 0.1\n\t\tCASE CONSTANT 0.1\n\t\t\tACTION TRACE \"tenth\"\n\t\tEND_CASE\n"
       "\tEND_SWITCH_CONDITION\n",
       "action 100 SWITCH_CONDITION\n  action 100 TRACE \"tenth\"\n"},
      {"not a number matches no case",
       "\tACTION SWITCH_CONDITION CONSTANT nan\n\t\tCASE CONSTANT nan\n\t\t\tACTION TRACE \"nan\"\n\t\tEND_CASE\n"
       "\tEND_SWITCH_CONDITION\n",
       "action 100 SWITCH_CONDITION\n"},
  };
  for (const Case &test : cases) {
    EXPECT_EQ(Load_And_Run(test.body), test.log) << test.what;
  }
}

TEST_F(Action_Test, EveryCaseValueIsEvaluated) {
  Load(R"(EQUATION "Counter"
	ENODE GAME_TIME
END_EQUATION
ACTION_SEQUENCE "S"
	ACTION SWITCH_CONDITION CONSTANT 1
		CASE CONSTANT 1
		END_CASE
		CASE EQUATION_RESULT "Counter" FINDER_SELF
		END_CASE
		CASE EQUATION_RESULT "Counter" FINDER_SELF
		END_CASE
	END_SWITCH_CONDITION
END_ACTION_SEQUENCE
)");
  // Leaves out whatever was counted before the run itself.
  counting.count = 0;
  Run("S");
  // The first case already matches, yet the values of the two after it are still evaluated.
  // Stopping at the first match would give 0 here.
  EXPECT_EQ(counting.count, 2);
}

TEST_F(Action_Test, OneAtRandomDrawsOnceAndRunsTheChoiceTheDrawPicks) {
  Load(R"(ACTION_SEQUENCE "S"
	ACTION EXECUTE_ONE_AT_RANDOM
		ACTION TRACE "a"
		ACTION TRACE "b"
		ACTION TRACE "c"
	END_EXECUTE_ONE_AT_RANDOM
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Empty"
	ACTION EXECUTE_ONE_AT_RANDOM
	END_EXECUTE_ONE_AT_RANDOM
END_ACTION_SEQUENCE
)");
  const char *const names[] = {"a", "b", "c"};
  for (int32_t run = 0; run < 8; ++run) {
    // A copy of the generator, so the test can work out the draw beforehand without moving the
    // real one.
    Lcg_Random expected = Global_Random;
    // The draw is scaled by the number of choices and cut to a whole number: 0.5 times 3 is 1.5,
    // which picks index 1, "b".
    const size_t choice = static_cast<size_t>(expected.Next_Float() * 3.0f);
    EXPECT_EQ(Run("S"), std::string("action 100 EXECUTE_ONE_AT_RANDOM\n  action 100 TRACE \"") + names[choice] + "\"\n");
    // The copy has made one draw. If the next numbers agree, the run made exactly one as well.
    // Both move on by one, which does no harm because the copy is made anew in each round.
    EXPECT_EQ(Global_Random.Next(), expected.Next());
  }
  Lcg_Random before = Global_Random;
  EXPECT_EQ(Run("Empty"), "action 100 EXECUTE_ONE_AT_RANDOM\n");
  // With nothing to choose from no draw may be made, so the untouched copy and the real generator
  // still agree.
  EXPECT_EQ(Global_Random.Next(), before.Next());
}

TEST_F(Action_Test, ChoiceIndexStaysBelowTheNumberOfChoices) {
  // The largest float below 1, the highest draw that can come up.
  const float lastDraw = std::nextafter(1.0f, 0.0f);
  struct Case {
    float draw;
    size_t count;
    size_t index;
  };
  // Counts past the floats' whole numbers round when converted; a draw of
  // 1, which the generator never gives, stands for a product rounded up.
  const Case cases[] = {{0.0f, 1, 0},        {lastDraw, 1, 0},          {0.5f, 4, 2},
                        {lastDraw, 4, 3},    {lastDraw, 33554435, 33554432}, {1.0f, 3, 2},
                        {1.0f, 33554435, 33554434}};
  // As a float, 33554435 becomes 33554436, because floats of that size are 4 apart. The last draw
  // times that is just under 33554434 and rounds to 33554432, still in range. A draw of 1 gives
  // 33554436, past the end, and is cut to the last index 33554434; likewise 1 times 3 is cut from
  // 3 to 2.
  for (const Case &test : cases) {
    EXPECT_EQ(Execute_One_At_Random_Blueprint::Choice_Index(test.draw, test.count), test.index) << test.count;
  }
}

TEST_F(Action_Test, AContextDestroyedDuringARunIsReleasedOnceAndTheRunGoesOn) {
  for (const char *const run : {"EXECUTE_SEQUENCE \"Outer\" FINDER_SELF", "REPEAT_SEQUENCE \"Outer\" FINDER_SELF CONSTANT 1"}) {
    Load(std::string("ACTION_SEQUENCE \"S\"\n\tACTION ") + run + R"(
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Outer"
	ACTION REPEAT_SEQUENCE "Inner" FINDER_RESULTS "Pair" CONSTANT 2
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Inner"
	ACTION TRACE "inner"
END_ACTION_SEQUENCE
)");
    // The first round has destroyed object 100, so the second needs a new one before Run looks it
    // up.
    if (objects.count(100) == 0) {
      objects[100] = std::make_unique<Server_Side_Object>(100);
    }
    // The first inner action destroys 100, the context of both guarded runs
    // around it, each of which holds a reference on it.
    int32_t referencesBefore = -1;
    size_t depthBefore = 0;
    // Added after loading, so it comes behind the TRACE of "Inner" and runs on 101 and 102 in both
    // passes.
    Sequence("Inner").Get_Actions().Append(std::make_unique<Callback_Action>([&](Server_Side_Object *) {
      // The action runs four times but may destroy the object just once. The counts have to be
      // taken before the erase, while the object can still be asked.
      if (objects.count(100) != 0) {
        referencesBefore = objects[100]->Count_Back_References(0);
        depthBefore = Guarded_Sequence_Action::Context_Stack().Size();
        objects.erase(100);
      }
    }));
    // Drops anything written while loading, so that the check below is about the run alone.
    traces.clear();
    // The expected first line takes the action word from the text of the case, up to its first
    // space. Both passes over 101 and 102 are still expected in full, although the context of the
    // runs around them goes away during the first action.
    EXPECT_EQ(Run("S"),
              "action 100 " + std::string(run).substr(0, std::string(run).find(' ')) +
                  "\n  action 100 REPEAT_SEQUENCE\n"
                  "    action 101 TRACE \"inner\"\n    action 101 ?\n    action 102 TRACE \"inner\"\n"
                  "    action 102 ?\n    action 101 TRACE \"inner\"\n    action 101 ?\n"
                  "    action 102 TRACE \"inner\"\n    action 102 ?\n")
        << run;
    // One reference for the run started in "S" and one for the run started in "Outer", both on
    // 100. The stack depth on the next line counts the same two runs.
    EXPECT_EQ(referencesBefore, 2) << run;
    EXPECT_EQ(depthBefore, 2u) << run;
    EXPECT_TRUE(traces.empty()) << run << ": " << (traces.empty() ? "" : traces[0]);
    EXPECT_TRUE(boxes.empty()) << run;
    // A run that gave back its reference again at its end, after the destroyed object had already
    // been released, would show up here as a refused release.
    EXPECT_EQ(Safe_Reference_Target::Refused_Release_Count(), 0) << run;
  }
}

TEST_F(Action_Test, AReferenceThatNoRunHoldsIsReportedAsUnknown) {
  Load("ACTION_SEQUENCE \"S\"\n\tACTION EXECUTE_SEQUENCE \"Greet\" FINDER_SELF\nEND_ACTION_SEQUENCE\n");
  // The action has been loaded but is not running, so it holds no reference on any object.
  auto &action = dynamic_cast<Guarded_Sequence_Action &>(Sequence("S").Get_Actions().Get(0));
  // Asked to release an object it does not hold, the action must answer false and report it in one
  // message box, not ignore the request.
  EXPECT_FALSE(action.Release_Safe_Reference(objects.at(101).get(), 0));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Action_Test, SequencesThatRunThemselvesStopAtTheDepthLimitWithOneWarning) {
  struct Case {
    const char *what;
    const char *sequences;
    int32_t runs;
  };
  // The outermost run is not guarded; 256 guarded runs nest inside it, two
  // for each run of "S" through "T".
  const Case cases[] = {
      {"directly",
       "ACTION_SEQUENCE \"S\"\n\tACTION TRACE \"down\"\n\tACTION EXECUTE_SEQUENCE \"S\" FINDER_SELF\n"
       "END_ACTION_SEQUENCE\n",
       1 + 256},
      {"through another, repeated",
       "ACTION_SEQUENCE \"S\"\n\tACTION TRACE \"down\"\n\tACTION REPEAT_SEQUENCE \"T\" FINDER_SELF CONSTANT 1\n"
       "END_ACTION_SEQUENCE\nACTION_SEQUENCE \"T\"\n\tACTION EXECUTE_SEQUENCE \"S\" FINDER_SELF\n"
       "END_ACTION_SEQUENCE\n",
       1 + 128},
  };
  for (const Case &test : cases) {
    Load(test.sequences);
    traces.clear();
    Sequence("S").Execute(objects.at(100).get());
    int32_t downs = 0;
    for (const std::string &line : log.Take_Lines()) {
      // Each run of "S" logs one TRACE line, and the words of the nesting actions do not contain
      // TRACE, so this counts the runs of "S".
      downs += line.find("TRACE") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(downs, test.runs) << test.what;
    // Reaching the limit is reported once, not again for the levels that end on the way back.
    ASSERT_EQ(traces.size(), 1u) << test.what;
    EXPECT_NE(traces[0].find("nested deeper than 256"), std::string::npos) << traces[0];
    EXPECT_EQ(Guarded_Sequence_Action::Context_Stack().Size(), 0u);
    // The nested guarded runs each held a reference on object 100, and after unwinding none may be
    // left.
    EXPECT_EQ(objects.at(100)->Count_Back_References(0), 0) << test.what;
  }
}

TEST_F(Action_Test, ActionBlocksNestNoDeeperThanTheParserAllows) {
  // The sequence's own block and its branches count towards the parser's 64
  // open blocks; without that bound the reading recursion has none.
  for (const int32_t depth : {63, 64}) {
    // The blocks are nested without indentation, with a single TRACE in the innermost one. The
    // sequence's own block adds one: 63 branches make 64 open blocks and load, 64 make 65 and do
    // not.
    std::string body;
    for (int32_t level = 0; level < depth; ++level) {
      body += "ACTION UPON_CONDITION CONSTANT 1\n";
    }
    body += "ACTION TRACE \"deep\"\n";
    for (int32_t level = 0; level < depth; ++level) {
      body += "END_UPON_CONDITION\n";
    }
    // Done by hand instead of through Load, which expects loading to succeed, while here the
    // deeper case has to fail.
    Game_Set::Unload();
    Write_Game_Set_File("Cases.gsf", std::string(DEFINITIONS) + "ACTION_SEQUENCE \"S\"\n" + body + "END_ACTION_SEQUENCE\n");
    const bool loaded = Game_Set::Load_Or_Reuse(Path("Cases.gsf"));
    EXPECT_EQ(loaded, depth == 63) << depth << ": " << Game_Set::Get_Load_Error();
    if (!loaded) {
      // The error has to name the sequence, so that its place in a large game set can be found.
      EXPECT_NE(Game_Set::Get_Load_Error().find("\"S\" is invalid"), std::string::npos) << Game_Set::Get_Load_Error();
    }
    if (loaded) {
      const std::string ran = Run("S");
      // The log indents by two spaces a level, so 63 branches put 126 spaces in front of the
      // innermost line.
      EXPECT_NE(ran.find(std::string(2 * depth, ' ') + "action 100 TRACE \"deep\""), std::string::npos);
    }
  }
}

TEST_F(Action_Test, TheDemoDropsEachCarriedResourceInItsOwnBranch) {
  // Switches to the demo's game set, which has to happen before Path is asked for the file. The
  // sequence run from it logs four conditions with nothing nested under them, so none of them
  // holds and there is no other branch to run.
  Use_Demo_Game_Set();
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Demo.gsf"))) << Game_Set::Get_Load_Error();
  // The plain objects carry nothing, so no branch runs.
  EXPECT_EQ(Run("Drop Carried Goods"), "action 100 UPON_CONDITION\naction 100 UPON_CONDITION\n"
                                       "action 100 UPON_CONDITION\naction 100 UPON_CONDITION\n");
}

}  // namespace

}  // namespace action_sequence_test
