/*
 * Checks how value expressions in game-set text are read, evaluated and described, and which of
 * them make a load fail. The tests on the larger fixture share one loaded game set and either
 * parse single lines against it or look up its equations, then evaluate them for server and client
 * objects alike. Evaluation works through static context and candidate stacks, which have to be
 * empty again afterwards. The remaining tests write a game set or node text of their own, among
 * them definitions that reach themselves and an equation evaluated within itself.
 */
#include "core/Equation_Keywords.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Equation_Condition_List.h"
#include "gameset/Found_Objects_Value.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "tests/gameset/Counting_Factory.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace value_expression_test {

namespace {

using W = Finder_Test_World;

// What a maximum gives when objects were found but none had a value. It is the negated max()
// because min() of a float is the smallest positive normal number.
constexpr float LOWEST = -std::numeric_limits<float>::max();
constexpr float HIGHEST = std::numeric_limits<float>::max();

// The ids 11, 12 and 14 are the world's A, B and D, and 77 belongs to no object. The order inside
// a union matters: "List BA" puts B first, which is what a single value reads. A union without a
// number takes two finders, while "List ADB" states its 3. "Counted" exists to show whether a
// condition was evaluated, through the counting factory that supplies its node.
const char *const VALUES_GAME_SET = R"(VERSION 3.1
DECLARE_ITEM "Gold"
DEFINE_VALUE "max" 3.9
VALUE_TAG "Strength"
CONTAINER "Crate"
	STARTS_WITH_ITEM "Gold" 7
END_CONTAINER
PROP "Boulder"
END_PROP

OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Nothing"
	FINDER_SPECIFIC_ID 77
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "D"
	FINDER_SPECIFIC_ID 14
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "List BA"
	FINDER_UNION
		FINDER_SPECIFIC_ID 12
		FINDER_SPECIFIC_ID 11
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "List DB"
	FINDER_UNION
		FINDER_SPECIFIC_ID 14
		FINDER_SPECIFIC_ID 12
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "List ADB"
	FINDER_UNION 3
		FINDER_SPECIFIC_ID 11
		FINDER_SPECIFIC_ID 14
		FINDER_SPECIFIC_ID 12
END_OBJECT_FINDER_DEFINITION

EQUATION "Empty"
END_EQUATION
EQUATION "Five"
	ENODE CONSTANT 5
END_EQUATION
EQUATION "Zero"
	ENODE CONSTANT 0
END_EQUATION
EQUATION "Two Roots"
	ENODE ADDITION
		ENODE CONSTANT 2
		ENODE CONSTANT 3
	ENODE CONSTANT 100
END_EQUATION
EQUATION "Counted"
	ENODE GAME_TIME
END_EQUATION
EQUATION "Gold Of Self"
	ENODE ITEM_VALUE "Gold" FINDER_SELF
END_EQUATION
)";

// Loads the shared game set with a counting node factory in place, and offers helpers to parse one
// value line, look up an equation and check the finder stacks.
class Value_Expression_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // Behind the kernel's and before the game's, which the load adds.
    Equation_Node_Factory_List::Add_Factory(counting);
    // The factory has to be registered by now, since loading builds the equations' nodes.
    Write_Game_Set_File("Values.gsf", VALUES_GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Values.gsf"))) << Game_Set::Get_Load_Error();
  }
  void TearDown() override {
    // Takes no argument, so the counting factory must be the last in the list here; a test that
    // adds another has to remove it first.
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  // The value of the line's expression, or null when it does not read.
  std::unique_ptr<Value_Determination_Blueprint> Parse_Value(const std::string &line) {
    // The leading keyword only gives the parser a keyword line to stop at; the value is read from
    // the rest of that line.
    Write_Game_Set_File("Value.txt", "AI__UPGRADE_LOCATION_FINDER " + line + "\n");
    Text_File_Parser parser(Path("Value.txt"), &Game_Set_Keyword_Table(), false);
    EXPECT_TRUE(parser.Next_Keyword());
    return Value_Determination_Blueprint::Create_From_Parser(parser);
  }

  static const Equation_Blueprint &Equation(const char *name) {
    const Equation_Blueprint *const equation = Equation_Blueprint::Registry.Find_By_Name(name);
    // The name must be one the game set defines. ASSERT cannot be used in a function that returns
    // a value, so this records a failure without leaving the function.
    EXPECT_NE(equation, nullptr) << name;
    return *equation;
  }

  // The stacks are static and shared by all evaluations, so an entry left behind would carry over
  // into the next case; the text says which case left it.
  static void Expect_Stacks_Empty(const std::string &what) {
    EXPECT_TRUE(Finder_Context::Server_Finder_Context_Stack.empty()) << what;
    EXPECT_TRUE(Finder_Context::Client_Finder_Context_Stack.empty()) << what;
    EXPECT_TRUE(Finder_Context::Server_Candidate_Stack.empty()) << what;
    EXPECT_TRUE(Finder_Context::Client_Candidate_Stack.empty()) << what;
  }

  Counting_Factory counting;
  W world;
};

}  // namespace

// Uses a stand-alone contribution function instead of a real value kind, so that only the
// combining of found objects is tested.
TEST_F(Value_Expression_Test, FoundObjectsCombineAsTheFormSaysOnBothSides) {
  // A bears 4 and B 8; D lacks the part that is read.
  const std::map<int32_t, float> borne = {{W::A, 4.0f}, {W::B, 8.0f}};
  // The parameter is auto because the same function serves server and client objects. Returning
  // false means that the object has no value, which is not the same as a value of 0.
  const auto contribution = [&borne](auto &object, float &value) {
    const auto found = borne.find(object.Network_Id());
    if (found == borne.end()) {
      return false;
    }
    value = found->second;
    return true;
  };
  struct Case {
    Value_Aggregate aggregate;
    const char *finder;
    float expected;
  };
  // D is found but has no value. It still counts in the average, (4 + 8) / 3 = 4, yet leaves the
  // minimum at 4 instead of pulling it to 0. A single value looks at the first object only, so
  // "List DB" gives 0 although B has 8. When objects are found but none has a value, maximum and
  // minimum keep their starting limits; when nothing is found at all, they give 0.
  const Case cases[] = {
      {Value_Aggregate::SINGLE, "List BA", 8.0f},    {Value_Aggregate::SINGLE, "List DB", 0.0f},
      {Value_Aggregate::AVERAGE, "List ADB", 4.0f},  {Value_Aggregate::TOTAL, "List ADB", 12.0f},
      {Value_Aggregate::MAXIMUM, "List ADB", 8.0f},  {Value_Aggregate::MINIMUM, "List ADB", 4.0f},
      {Value_Aggregate::AVERAGE, "D", 0.0f},         {Value_Aggregate::TOTAL, "D", 0.0f},
      {Value_Aggregate::MAXIMUM, "D", LOWEST},       {Value_Aggregate::MINIMUM, "D", HIGHEST},
      {Value_Aggregate::MAXIMUM, "Nothing", 0.0f},   {Value_Aggregate::MINIMUM, "Nothing", 0.0f},
      {Value_Aggregate::AVERAGE, "Nothing", 0.0f},
  };
  for (const Case &test : cases) {
    const Object_Finder_Blueprint &finder = *Object_Finder_Blueprint::Registry.Find_By_Name(test.finder);
    const std::string what = std::string(Aggregate_Prefix(test.aggregate)) + " " + test.finder;
    // The result list type chooses the side; finder, aggregate and contribution stay the same, so
    // both sides must agree.
    EXPECT_EQ(Value_Of_Found_Objects<Server_Finder_Result_List>(finder, world.Server_Object(W::C), test.aggregate,
                                                                 contribution),
              test.expected)
        << what;
    EXPECT_EQ(Value_Of_Found_Objects<Client_Finder_Result_List>(finder, world.Client_Object(W::C), test.aggregate,
                                                                 contribution),
              test.expected)
        << what;
    Expect_Stacks_Empty(what);
  }
}

// Takes each value kind through reading, evaluation on both sides and its description, including
// lines that must be refused.
TEST_F(Value_Expression_Test, ValueKindsReadEvaluateAndDescribeThemselves) {
  struct Case {
    const char *line;
    bool reads;
    float expected;  // with A as the context, on both sides
    const char *description;
  };
  // Names differ in how they match: "GOLD" finds the item and "five" the equation, but "Max" and
  // "strength" do not find "max" and "Strength". An equation is described by its defined name, an
  // item in lower case. OBJECT_ID gives 11, the id of A, while ATTRIBUTE_VALUE with a finder word
  // still reads and gives 0. The total of "Five" over three objects is 15. BLUEPRINT_ITEM_VALUE
  // takes its 7 from the crate's STARTS_WITH_ITEM and needs no found object; the prop is refused.
  const Case cases[] = {
      {"CONSTANT -2.7", true, -2.7f, "CONSTANT -2"},
      {"CONSTANT 0.5", true, 0.5f, "CONSTANT 0"},
      {"DEFINED_VALUE \"max\"", true, 3.9f, "DEFINED_VALUE 'max(3)"},
      {"DEFINED_VALUE \"Max\"", false, 0.0f, ""},
      {"ATTRIBUTE_VALUE OBJECT_ID", true, 11.0f, "ATTRIBUTE"},
      {"ATTRIBUTE_VALUE FINDER_SELF", true, 0.0f, "ATTRIBUTE"},
      // The test objects bear no items and have no blueprint.
      {"ITEM_VALUE \"GOLD\" FINDER_SELF", true, 0.0f, "ITEM_VALUE 'gold'"},
      {"AVERAGE_ITEM_VALUE \"Gold\" FINDER_RESULTS \"List BA\"", true, 0.0f, "AVERAGE_ITEM_VALUE 'gold'"},
      {"MAX_ITEM_VALUE \"Gold\" FINDER_RESULTS \"List BA\"", true, LOWEST, "MAX_ITEM_VALUE 'gold'"},
      {"MIN_ITEM_VALUE \"Gold\" FINDER_RESULTS \"List BA\"", true, HIGHEST, "MIN_ITEM_VALUE 'gold'"},
      {"MIN_ITEM_VALUE \"Gold\" FINDER_RESULTS \"Nothing\"", true, 0.0f, "MIN_ITEM_VALUE 'gold'"},
      {"ITEM_VALUE \"Silver\" FINDER_SELF", false, 0.0f, ""},
      {"ITEM_VALUE \"Gold\" FINDER_RESULTS \"Nowhere\"", false, 0.0f, ""},
      {"ITEM_VALUE \"Gold\"", false, 0.0f, ""},
      {"EQUATION_RESULT \"five\" FINDER_RESULTS \"List BA\"", true, 5.0f, "EQUATION_RESULT 'Five'"},
      {"TOTAL_EQUATION_RESULT \"Five\" FINDER_RESULTS \"List ADB\"", true, 15.0f, "TOTAL_EQUATION_RESULT 'Five'"},
      {"AVERAGE_EQUATION_RESULT \"Five\" FINDER_RESULTS \"Nothing\"", true, 0.0f, "AVERAGE_EQUATION_RESULT 'Five'"},
      {"EQUATION_RESULT \"Nowhere\" FINDER_SELF", false, 0.0f, ""},
      {"MAX_VALUE_TAG_INTERPRETATION \"Strength\" FINDER_RESULTS \"List BA\"", true, LOWEST,
       "MAX_VALUE_TAG_INTERPRETATION 'Strength"},
      {"VALUE_TAG_INTERPRETATION \"Strength\" FINDER_SELF", true, 0.0f, "VALUE_TAG_INTERPRETATION 'Strength"},
      {"VALUE_TAG_INTERPRETATION \"strength\" FINDER_SELF", false, 0.0f, ""},
      {"BLUEPRINT_ITEM_VALUE \"Gold\" CONTAINER \"Crate\"", true, 7.0f, "BLUEPRINT_ITEM_VALUE Container 'Crate'"},
      {"BLUEPRINT_ITEM_VALUE \"Gold\" PROP \"Boulder\"", false, 0.0f, ""},
      {"BLUEPRINT_ITEM_VALUE \"Gold\" CONTAINER \"Barrel\"", false, 0.0f, ""},
      {"BLUEPRINT_ITEM_VALUE \"Silver\" CONTAINER \"Crate\"", false, 0.0f, ""},
      {"FINDER_SELF", false, 0.0f, ""},
  };
  for (const Case &test : cases) {
    const std::unique_ptr<Value_Determination_Blueprint> value = Parse_Value(test.line);
    // Fatal, because a value that is unexpectedly null could not be evaluated below.
    ASSERT_EQ(value != nullptr, test.reads) << test.line;
    if (value == nullptr) {
      continue;
    }
    EXPECT_EQ(value->Evaluate_Server(world.Server_Object(W::A)), test.expected) << test.line;
    EXPECT_EQ(value->Evaluate_Client(world.Client_Object(W::A)), test.expected) << test.line;
    // Numbers are cut to whole ones in the description only: -2.7 shows as -2 and 3.9 as 3, while
    // evaluation keeps the fraction.
    EXPECT_EQ(value->Describe(), test.description) << test.line;
    EXPECT_STREQ(value->Get_Type_Name(), "Value Determination");
    Expect_Stacks_Empty(test.line);
  }
}

TEST_F(Value_Expression_Test, EquationsKeepTheirFirstExpressionAndConditionsStopAtTheFirstFailure) {
  // An equation without an expression is valid: it holds a null expression and evaluates to 0.
  EXPECT_EQ(Equation("Empty").Get_Equation(), nullptr);
  EXPECT_TRUE(Equation("Empty").OK);
  EXPECT_STREQ(Equation("Empty").Get_Type_Name(), "Equation");
  // "Two Roots" gives 2 + 3 = 5; the second root, 100, is neither added nor put in place of the
  // first.
  const std::pair<const char *, float> values[] = {{"Empty", 0.0f}, {"Five", 5.0f}, {"Two Roots", 5.0f}, {"Gold Of Self", 0.0f}};
  for (const auto &[name, expected] : values) {
    EXPECT_EQ(Equation(name).Evaluate_Server(world.Server_Object(W::A)), expected) << name;
    EXPECT_EQ(Equation(name).Evaluate_Client(world.Client_Object(W::A)), expected) << name;
    Expect_Stacks_Empty(name);
    // The context is set only while an evaluation runs, so it has to be null again here. The first
    // half covers "Empty", which has no expression to ask.
    EXPECT_EQ(Equation(name).Get_Equation() == nullptr || Equation(name).Get_Equation()->Get_Server_Context() == nullptr,
              true);
  }

  struct Case {
    std::vector<const char *> equations;
    bool holds;
    int32_t counted;
  };
  // An empty list holds. "Zero" fails the list before "Counted" is reached, so its count stays 0,
  // and "Empty" fails it too because 0 is not positive.
  const Case cases[] = {
      {{}, true, 0},
      {{"Five", "Counted"}, true, 1},
      {{"Five", "Zero", "Counted"}, false, 0},
      {{"Empty", "Counted"}, false, 0},
  };
  for (const Case &test : cases) {
    std::string text;
    for (const char *const name : test.equations) {
      text += std::string("PRE_CONDITION \"") + name + "\"\n";
    }
    Write_Game_Set_File("Conditions.txt", text);
    Text_File_Parser parser(Path("Conditions.txt"), &Game_Set_Keyword_Table(), false);
    Equation_Condition_List list;
    while (parser.Next_Keyword()) {
      ASSERT_TRUE(list.Add_From_Parser(parser));
    }
    // Both sides evaluate through the same counter, so it is reset before each of them.
    counting.count = 0;
    EXPECT_EQ(list.All_Positive_Server(world.Server_Object(W::A)), test.holds) << text;
    EXPECT_EQ(counting.count, test.counted) << text;
    counting.count = 0;
    EXPECT_EQ(list.All_Positive_Client(world.Client_Object(W::A)), test.holds) << text;
    EXPECT_EQ(counting.count, test.counted) << text;
  }
  Write_Game_Set_File("Conditions.txt", "PRE_CONDITION \"Nowhere\"\n");
  Text_File_Parser parser(Path("Conditions.txt"), &Game_Set_Keyword_Table(), false);
  ASSERT_TRUE(parser.Next_Keyword());
  Equation_Condition_List list;
  EXPECT_FALSE(list.Add_From_Parser(parser));
  // A condition that names an unknown equation must not leave a null entry in the list.
  EXPECT_TRUE(list.Get_Equations().empty());
}

// Runs on the plain game-set fixture, since each case loads a whole game set of its own.
TEST_F(Game_Set_Test, EquationsWhoseExpressionDoesNotReadFailTheLoad) {
  struct Case {
    const char *what;
    const char *body;
    bool loads;
  };
  // The refused bodies fail for different reasons: ADDITION meets END_EQUATION where its second
  // operand should stand, DISTANCE_BETWEEN has one finder instead of two, and ATTRIBUTE_VALUE
  // reads as a value elsewhere but not as an equation operand. GOLD is a declared item, which does
  // not make it a class word.
  const Case cases[] = {
      {"a value operand", "\tENODE MAX_ITEM_VALUE \"Gold\" FINDER_SELF\n", true},
      {"an operand word", "\tENODE OBJECT_CLASS CHARACTER FINDER_SELF\n", true},
      {"a class word outside the thirteen", "\tENODE OBJECT_CLASS GOLD FINDER_SELF\n", false},
      {"an operand's undeclared category", "\tENODE NUM_ASSOCIATES \"Nobody\" FINDER_SELF\n", false},
      {"an operand's missing finder", "\tENODE DISTANCE_BETWEEN 3D FINDER_SELF\n", false},
      {"an undeclared item", "\tENODE ITEM_VALUE \"Silver\" FINDER_SELF\n", false},
      {"a finder that is not defined", "\tENODE ITEM_VALUE \"Gold\" FINDER_RESULTS \"Nowhere\"\n", false},
      {"an operator short of an operand", "\tENODE ADDITION\n\t\tENODE CONSTANT 1\n", false},
      {"a value word that is no operand", "\tENODE ATTRIBUTE_VALUE OBJECT_ID\n", false},
  };
  for (const Case &test : cases) {
    Write_Game_Set_File("Case.gsf", std::string("VERSION 3.1\nDECLARE_ITEM \"Gold\"\n"
                                                "OBJECT_FINDER_DEFINITION \"Self\"\n\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n"
                                                "EQUATION \"Case\"\n") +
                                        test.body + "END_EQUATION\n");
    EXPECT_EQ(Game_Set::Load_Or_Reuse(Path("Case.gsf")), test.loads) << test.what << ": " << Game_Set::Get_Load_Error();
    if (!test.loads) {
      EXPECT_NE(Game_Set::Get_Load_Error().find("Case"), std::string::npos) << test.what << ": " << Game_Set::Get_Load_Error();
    }
    // The next case writes to the same path, so nothing of this one may remain for Load_Or_Reuse
    // to reuse.
    Game_Set::Unload();
  }
}

namespace {

// The body is placed as it stands, so it has to end with a newline for END_EQUATION to start its
// own line.
std::string Equation_Definition(const std::string &name, const std::string &body) {
  return "EQUATION \"" + name + "\"\n" + body + "END_EQUATION\n";
}

std::string Finder_Definition(const std::string &name, const std::string &body) {
  return "OBJECT_FINDER_DEFINITION \"" + name + "\"\n" + body + "END_OBJECT_FINDER_DEFINITION\n";
}

// Equations "E0" to "E<length - 1>", each reading the next one's result; the
// last reads the equation named last.
std::string Equation_Chain(const int32_t length, const std::string &last) {
  std::string definitions;
  for (int32_t i = 0; i < length; ++i) {
    // For length 2 and "Five", E0 reads E1 and E1 reads "Five". Passing "E0" as the last name
    // closes the chain into a cycle.
    const std::string next = i + 1 < length ? "E" + std::to_string(i + 1) : last;
    definitions += Equation_Definition("E" + std::to_string(i), "\tENODE EQUATION_RESULT \"" + next + "\" FINDER_SELF\n");
  }
  return definitions;
}

}  // namespace

// A definition that depends on itself would never finish evaluating, so the load itself has to
// find it, whichever mix of equations and finders the path runs through.
TEST_F(Game_Set_Test, DefinitionsReachingThemselvesThroughEquationsFailTheLoadNamingOne) {
  struct Case {
    const char *what;
    std::string definitions;
    std::vector<std::string> onCycle;  // empty: the load succeeds
  };
  // Several cases place this after the equation that reads it, so a reference may come before its
  // definition.
  const std::string five = Equation_Definition("Five", "\tENODE CONSTANT 5\n");
  // Draws as many of itself as the equation "E" gives.
  const std::string drawByE = Finder_Definition("Draw", "\tFINDER_RANDOM_SELECTION EQUATION_RESULT \"E\" FINDER_SELF\n\t\tFINDER_SELF\n");
  // onCycle lists the names on the cycle, and the error may give whichever one the search meets.
  // In the "Outer" case the path is Outer, Draw, E and back to Outer. Reading "Five" twice must
  // pass, so having met a definition before is not enough to call it a cycle. The chains of 2000
  // test the depth of the search, once ending at "Five" and once back at "E0".
  const Case cases[] = {
      {"an equation reading its own result", Equation_Definition("E", "\tENODE EQUATION_RESULT \"E\" FINDER_SELF\n"), {"E"}},
      {"two equations reading each other",
       Equation_Definition("A", "\tENODE ADDITION\n\t\tENODE CONSTANT 1\n\t\tENODE EQUATION_RESULT \"B\" FINDER_SELF\n") +
           Equation_Definition("B", "\tENODE MAX_EQUATION_RESULT \"a\" FINDER_SELF\n"),
       {"A", "B"}},
      {"an equation through an item value's finder and a finder's count",
       Equation_Definition("E", "\tENODE ITEM_VALUE \"Gold\" FINDER_RESULTS \"Draw\"\n") + drawByE, {"E", "Draw"}},
      {"an equation through a value tag's finder",
       Equation_Definition("E", "\tENODE VALUE_TAG_INTERPRETATION \"Strength\" FINDER_RESULTS \"Draw\"\n") + drawByE,
       {"E", "Draw"}},
      {"an equation through an equation result's finder",
       five + Equation_Definition("E", "\tENODE TOTAL_EQUATION_RESULT \"Five\" FINDER_RESULTS \"Draw\"\n") + drawByE,
       {"E", "Draw"}},
      {"a finder whose count reads its own results",
       Finder_Definition("Draw", "\tFINDER_RANDOM_SELECTION ITEM_VALUE \"Gold\" FINDER_RESULTS_COUNT \"Draw\"\n\t\tFINDER_SELF\n"),
       {"Draw"}},
      {"a finder drawing from a finder that reaches it through an equation",
       Finder_Definition("Outer", "\tFINDER_RANDOM_SELECTION CONSTANT 1\n\t\tFINDER_RESULTS \"Draw\"\n") + drawByE +
           Equation_Definition("E", "\tENODE EQUATION_RESULT \"Five\" FINDER_RESULTS \"Outer\"\n") + five,
       {"Outer", "Draw", "E"}},
      {"an equation read twice without a cycle",
       five + Equation_Definition("E", "\tENODE ADDITION\n\t\tENODE EQUATION_RESULT \"Five\" FINDER_SELF\n"
                            "\t\tENODE EQUATION_RESULT \"Five\" FINDER_SELF\n") + drawByE,
       {}},
      {"a long chain of equations", Equation_Chain(2000, "Five") + five, {}},
      {"a long chain of equations closed at its end", Equation_Chain(2000, "E0"), {"E0", "E1999"}},
  };
  for (const Case &test : cases) {
    Write_Game_Set_File("Case.gsf", "VERSION 3.1\nDECLARE_ITEM \"Gold\"\nVALUE_TAG \"Strength\"\n" +
                                        Finder_Definition("Self", "\tFINDER_SELF\n") + test.definitions);
    const bool loaded = Game_Set::Load_Or_Reuse(Path("Case.gsf"));
    EXPECT_EQ(loaded, test.onCycle.empty()) << test.what << ": " << Game_Set::Get_Load_Error();
    if (!test.onCycle.empty()) {
      // Read before the Unload at the end of the case.
      const std::string &error = Game_Set::Get_Load_Error();
      bool named = false;
      for (const std::string &name : test.onCycle) {
        // The whole phrase with its quotes is matched, so a short name such as "E" cannot be found
        // by chance elsewhere in the message.
        named = named || error.find("The definition of \"" + name + "\" reaches itself") != std::string::npos;
      }
      EXPECT_TRUE(named) << test.what << ": " << error;
    }
    Game_Set::Unload();
  }
}

namespace {

// Evaluates its own equation again, once, for another object, and records
// the context it sees afterwards.
class Reentering_Node : public Equation_Node {
 public:
  Reentering_Node(Game_Set_Equation &equation, Server_Side_Object &inner) : equation(equation), inner(inner) {}
  float Evaluate() override {
    // The inner evaluation reaches this same node again; the flag, set before that call, makes it
    // return at once instead of recursing without end.
    if (!entered) {
      entered = true;
      equation.Evaluate_Server(inner);
      // Read after the inner evaluation has returned, so it shows what the rest of the outer one
      // would work with.
      seenAfterInner = equation.Get_Server_Context();
    }
    return 1.0f;
  }
  Game_Set_Equation &equation;
  Server_Side_Object &inner;
  bool entered = false;
  // Stays null if the node was never evaluated.
  Server_Side_Object *seenAfterInner = nullptr;
};

// Supplies the reentering node for whatever operand word it is asked about, without reading
// anything from the parser.
class Reentering_Factory : public Equation_Node_Factory {
 public:
  explicit Reentering_Factory(Server_Side_Object &inner) : inner(inner) {}
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &, Equation &equation) override {
    // The cast to a reference throws if the equation is of another type, as the node needs
    // Evaluate_Server.
    auto node = std::make_unique<Reentering_Node>(dynamic_cast<Game_Set_Equation &>(equation), inner);
    // Kept before ownership passes to the caller; the pointer is valid only as long as the
    // equation keeps the node.
    built = node.get();
    return node;
  }
  Server_Side_Object &inner;
  Reentering_Node *built = nullptr;
};

}  // namespace

TEST_F(Game_Set_Test, AnEquationEvaluatedWithinItselfGivesTheOuterEvaluationItsContextBack) {
  W world;
  Reentering_Factory factory(world.Server_Object(W::B));
  // CONSTANT has no number behind it because the factory reads none.
  Write_Game_Set_File("Node.txt", "ENODE CONSTANT\n");
  Text_File_Parser parser(Path("Node.txt"), &Game_Set_Keyword_Table(), false);
  // No game set is loaded here, so the parser is given the equation keywords directly.
  Add_Equation_Keyword_Table(parser);
  ASSERT_TRUE(parser.Next_Keyword());
  Equation_Node_Factory_List::Add_Factory(factory);
  Game_Set_Equation equation;
  const bool read = equation.Read(parser);
  // Removed before the assertions, because a failing one would leave the test with a destroyed
  // local factory still in the static list.
  Equation_Node_Factory_List::Remove_Last_Factory();
  ASSERT_TRUE(read);
  // Shows that the node came from this factory and not from another in the list.
  ASSERT_NE(factory.built, nullptr);
  EXPECT_EQ(equation.Evaluate_Server(world.Server_Object(W::A)), 1.0f);
  // The outer evaluation runs for A and the inner one for B. Clearing the context after the inner
  // one, instead of restoring it, would leave null here.
  EXPECT_EQ(factory.built->seenAfterInner, &world.Server_Object(W::A));
  EXPECT_EQ(equation.Get_Server_Context(), nullptr);
  EXPECT_EQ(equation.Get_Client_Context(), nullptr);
}

}  // namespace value_expression_test
