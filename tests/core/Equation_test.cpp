/*
 * Checks how equation text is turned into a tree of nodes and what that tree gives when evaluated.
 * Small helpers write the text, with each node's line followed by the text of its operands, and
 * the fixture parses it with two keyword tables. Leaf nodes come from a factory registered in a
 * list shared by the program, and some leaves write to a shared log so that order can be seen. The
 * tests then compare values, evaluation order and random draws. The factory list, the log and the
 * global random generator outlive a single test, so the fixture sets them up again each time.
 */
#include "core/Equation.h"

#include "core/Equation_Keywords.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Keyword_Table.h"
#include "core/Lcg_Random.h"
#include "core/Text_File_Parser.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace equation_test {

namespace {

// The words of the files under test: numbers come from a factory of their
// own, as in the game's files, under a word the kernel's table also knows.
enum Test_Keyword : int32_t { TEST_CONSTANT = 1, TEST_PROBE = 2, TEST_OTHER = 3 };

// The parser is given the address of this table, so it is a static that outlives any parser made
// here.
const Keyword_Table &Test_Table() {
  static const Keyword_Table table = {{TEST_CONSTANT, "CONSTANT"}, {TEST_PROBE, "PROBE"}, {TEST_OTHER, "OTHER"}};
  return table;
}

// Shared by all probes: a log of "ba" means b was evaluated before a, and a name that is absent
// was not evaluated.
std::string evaluationLog;

class Constant_Node : public Equation_Node {
 public:
  explicit Constant_Node(const float value) : value(value) {}
  float Evaluate() override { return value; }

 private:
  const float value;
};

// A constant that notes its name in the log when evaluated.
class Probe_Node : public Equation_Node {
 public:
  Probe_Node(std::string name, const float value) : name(std::move(name)), value(value) {}
  float Evaluate() override {
    evaluationLog += name;
    return value;
  }

 private:
  const std::string name;
  const float value;
};

// "ENODE CONSTANT value" and "ENODE PROBE name value".
class Test_Factory : public Equation_Node_Factory {
 public:
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &) override {
    // Peeking leaves a foreign word unread when null is returned, so whoever is asked next still
    // finds it.
    const int32_t kind = parser.Read_Keyword(PEEK);
    if (kind != TEST_CONSTANT && kind != TEST_PROBE) {
      return nullptr;
    }
    // The word is known to be ours from here on, so it is taken; the name and the value follow it
    // in that order.
    parser.Read_Keyword(CONSUME);
    std::string name;
    if (kind == TEST_PROBE) {
      parser.Read_Word(name, CONSUME);
    }
    float value = 0.0f;
    parser.Read_Float(value, CONSUME);
    if (kind == TEST_PROBE) {
      return std::make_unique<Probe_Node>(name, value);
    }
    return std::make_unique<Constant_Node>(value);
  }
};

// Builds a constant for every word it is asked about.
class Greedy_Factory : public Equation_Node_Factory {
 public:
  // Takes nothing from the parser and accepts whatever word stands there, so a kernel word offered
  // to it would show as 99 in the result.
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &, Equation &) override {
    return std::make_unique<Constant_Node>(99.0f);
  }
};

// Operands are finished text with their own line ends, written after their parent. Node("NEGATE",
// {C("4")}) gives "ENODE NEGATE" and then "ENODE CONSTANT 4", each on its own line.
std::string Node(const std::string &kind, const std::initializer_list<std::string> operands = {}) {
  std::string text = "ENODE " + kind + "\n";
  for (const std::string &operand : operands) {
    text += operand;
  }
  return text;
}

// The value is passed as text, so a test can tell spellings apart, such as "2" and "2.0".
std::string C(const std::string &value) { return "ENODE CONSTANT " + value + "\n"; }
std::string P(const std::string &name, const std::string &value) { return "ENODE PROBE " + name + " " + value + "\n"; }

class Equation_Test : public testing::Test {
 protected:
  void SetUp() override {
    // Without this no CONSTANT or PROBE line could be built, and nearly all the equations here
    // have such leaves.
    Equation_Node_Factory_List::Add_Factory(testFactory);
    evaluationLog.clear();
    Global_Random.Set_Seed(GLOBAL_RANDOM_SEED);
  }
  void TearDown() override {
    // This removes whichever factory was added last, so a test that changes the list must end with
    // testFactory as its last entry.
    Equation_Node_Factory_List::Remove_Last_Factory();
    Global_Random.Set_Seed(GLOBAL_RANDOM_SEED);
  }

  static std::unique_ptr<Text_File_Parser> Parser_Over(const std::string &text) {
    auto parser = std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                                     &Test_Table());
    // The equation words are added to the test's own, so one text can mix ENODE lines with
    // CONSTANT, PROBE and OTHER.
    Add_Equation_Keyword_Table(*parser);
    return parser;
  }

  // Reads the first equation of the text; null when Read itself fails.
  static std::unique_ptr<Equation, void (*)(Equation *)> Read(const std::string &text) {
    auto parser = Parser_Over(text);
    // An equation is given up through Release, not delete, so the pointer carries a deleter that
    // calls it.
    auto equation = std::unique_ptr<Equation, void (*)(Equation *)>(new Equation(), [](Equation *e) { e->Release(); });
    // Next_Keyword must come first, as it brings the parser to the line that Read starts from. A
    // true result from Read promises only a root: a bad operand further down shows in OK, which
    // callers check.
    if (!parser->Next_Keyword() || !equation->Read(*parser)) {
      // A unique_ptr whose deleter is a plain function pointer cannot be default constructed, so
      // even the null result names one.
      return {nullptr, [](Equation *) {}};
    }
    return equation;
  }

  // Fails the test unless the text reads as a complete equation. After a null result it returns
  // NAN, which equals nothing, so the caller's comparison fails too instead of a null pointer
  // being used.
  static float Value_Of(const std::string &text) {
    auto equation = Read(text);
    EXPECT_NE(equation, nullptr) << text;
    if (equation == nullptr) {
      return NAN;
    }
    EXPECT_TRUE(equation->OK) << text;
    return equation->Evaluate();
  }

  Test_Factory testFactory;
};

// Results are compared exactly, which works because the arithmetic rows use numbers a binary float
// holds exactly; -0.1 appears only where its sign matters.
TEST_F(Equation_Test, Every_Kernel_Operator_Computes_Its_Value) {
  struct Case {
    std::string text;
    float value;
  };
  // The rows sit on the edges: 2 is not less than 2 but is less than or equal to it, IS_BETWEEN
  // leaves out both of its ends, and dividing by 0 gives 0.
  const Case cases[] = {
      {Node("MULTIPLICATION", {C("3"), C("-2.5")}), -7.5f},
      {Node("DIVISION", {C("7"), C("2")}), 3.5f},
      {Node("DIVISION", {C("7"), C("0")}), 0.0f},
      {Node("ADDITION", {C("0.25"), C("2")}), 2.25f},
      {Node("SUBTRACTION", {C("1"), C("4")}), -3.0f},
      {Node("NEGATE", {C("4")}), -4.0f},
      {Node("ABSOLUTE_VALUE", {C("-4")}), 4.0f},
      {Node("ABSOLUTE_VALUE", {C("4")}), 4.0f},
      {Node("MAX", {C("2"), C("5")}), 5.0f},
      {Node("MAX", {C("5"), C("2")}), 5.0f},
      {Node("MIN", {C("2"), C("5")}), 2.0f},
      {Node("MIN", {C("5"), C("2")}), 2.0f},
      {Node("LESS_THAN", {C("1"), C("2")}), 1.0f},
      {Node("LESS_THAN", {C("2"), C("2")}), 0.0f},
      {Node("LESS_THAN_OR_EQUAL_TO", {C("2"), C("2")}), 1.0f},
      {Node("LESS_THAN_OR_EQUAL_TO", {C("3"), C("2")}), 0.0f},
      {Node("GREATER_THAN", {C("3"), C("2")}), 1.0f},
      {Node("GREATER_THAN", {C("2"), C("2")}), 0.0f},
      {Node("GREATER_THAN_OR_EQUAL_TO", {C("2"), C("2")}), 1.0f},
      {Node("GREATER_THAN_OR_EQUAL_TO", {C("1"), C("2")}), 0.0f},
      {Node("EQUALS", {C("2"), C("2.0")}), 1.0f},
      {Node("EQUALS", {C("2"), C("2.5")}), 0.0f},
      {Node("IS_POSITIVE", {C("0.5")}), 1.0f},
      {Node("IS_POSITIVE", {C("0")}), 0.0f},
      {Node("IS_ZERO", {C("0")}), 1.0f},
      {Node("IS_ZERO", {C("-0.1")}), 0.0f},
      {Node("IS_NEGATIVE", {C("-0.1")}), 1.0f},
      {Node("IS_NEGATIVE", {C("0")}), 0.0f},
      {Node("IS_BETWEEN", {C("3"), C("2"), C("5")}), 1.0f},
      {Node("IS_BETWEEN", {C("2"), C("2"), C("5")}), 0.0f},
      {Node("IS_BETWEEN", {C("5"), C("2"), C("5")}), 0.0f},
      // Logic takes only values above 0 as true.
      {Node("AND", {C("-1"), C("1")}), 0.0f},
      {Node("AND", {C("0.5"), C("2")}), 1.0f},
      {Node("OR", {C("-1"), C("0")}), 0.0f},
      {Node("OR", {C("-1"), C("0.5")}), 1.0f},
      {Node("NOT", {C("0")}), 1.0f},
      {Node("NOT", {C("-3")}), 1.0f},
      {Node("NOT", {C("0.5")}), 0.0f},
      // While any value but 0 chooses the first branch.
      {Node("IF_THEN_ELSE", {C("-1"), C("10"), C("20")}), 10.0f},
      {Node("IF_THEN_ELSE", {C("0"), C("10"), C("20")}), 20.0f},
      // Operands nest; lines the reader passes over may stand between nodes.
      {Node("SUBTRACTION", {Node("MULTIPLICATION", {C("2"), C("3")}), "// a note\n\n" + C("1")}), 5.0f},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Value_Of(c.text), c.value) << c.text;
  }
}

TEST_F(Equation_Test, Operands_Are_Evaluated_In_The_Order_Games_Rely_On) {
  struct Case {
    std::string text;
    float value;
    const char *order;
  };
  // DIVISION asks for the divisor first and skips the dividend when it is 0, hence "b" alone. AND
  // and OR stop once the answer is settled, and IF_THEN_ELSE evaluates only the chosen branch.
  // RANDOM_RANGE has equal bounds, so its value is 1 whatever is drawn.
  const Case cases[] = {
      {Node("ADDITION", {P("a", "1"), P("b", "2")}), 3.0f, "ab"},
      {Node("DIVISION", {P("a", "6"), P("b", "3")}), 2.0f, "ba"},
      {Node("DIVISION", {P("a", "6"), P("b", "0")}), 0.0f, "b"},
      {Node("MAX", {P("a", "1"), P("b", "2")}), 2.0f, "ba"},
      {Node("MIN", {P("a", "1"), P("b", "2")}), 1.0f, "ba"},
      {Node("AND", {P("a", "0"), P("b", "1")}), 0.0f, "a"},
      {Node("AND", {P("a", "1"), P("b", "1")}), 1.0f, "ab"},
      {Node("OR", {P("a", "1"), P("b", "0")}), 1.0f, "a"},
      {Node("OR", {P("a", "0"), P("b", "1")}), 1.0f, "ab"},
      {Node("IF_THEN_ELSE", {P("a", "1"), P("b", "2"), P("c", "3")}), 2.0f, "ab"},
      {Node("IF_THEN_ELSE", {P("a", "0"), P("b", "2"), P("c", "3")}), 3.0f, "ac"},
      {Node("IS_BETWEEN", {P("a", "2"), P("b", "2"), P("c", "5")}), 0.0f, "ab"},
      {Node("IS_BETWEEN", {P("a", "3"), P("b", "2"), P("c", "5")}), 1.0f, "abc"},
      {Node("RANDOM_RANGE", {P("a", "1"), P("b", "1")}), 1.0f, "ab"},
  };
  for (const Case &c : cases) {
    // Probes append to the log, so each row needs an empty one.
    evaluationLog.clear();
    EXPECT_EQ(Value_Of(c.text), c.value) << c.text;
    EXPECT_EQ(evaluationLog, c.order) << c.text;
  }
}

TEST_F(Equation_Test, Random_Operators_Draw_From_The_Shared_Generator) {
  // A second generator with the same seed runs in step with the global one. Each draw an equation
  // makes must be matched by one here, in the same order, or all later comparisons go wrong.
  Lcg_Random expected(GLOBAL_RANDOM_SEED);
  const float r1 = expected.Next_Float();
  const float r2 = expected.Next_Float();
  EXPECT_EQ(Value_Of(Node("RANDOM_FRACTION")), r1);
  EXPECT_EQ(Value_Of(Node("RANDOM_UP_TO", {C("10")})), r2 * 10.0f);
  const float r3 = expected.Next_Float();
  // The draw is scaled into the range: 0.5 would give 4 + 0.5 * 4 = 6.
  EXPECT_EQ(Value_Of(Node("RANDOM_RANGE", {C("4"), C("8")})), 4.0f + r3 * (8.0f - 4.0f));

  // MAX draws its second operand's number first.
  const float r4 = expected.Next_Float();
  const float r5 = expected.Next_Float();
  // Makes sure that for this seed the two possible orders give different results; if they agreed,
  // the next check would prove nothing.
  ASSERT_NE(std::max(r5 * 10.0f, r4), std::max(r4 * 10.0f, r5));
  EXPECT_EQ(Value_Of(Node("MAX", {Node("RANDOM_UP_TO", {C("10")}), Node("RANDOM_FRACTION")})),
            std::max(r5 * 10.0f, r4));

  // A random dividend is not drawn when the divisor is 0.
  EXPECT_EQ(Value_Of(Node("DIVISION", {Node("RANDOM_FRACTION"), C("0")})), 0.0f);
  // The draw expected here is the one straight after r5, so a number spent on the dividend above
  // would show as a mismatch.
  EXPECT_EQ(Value_Of(Node("RANDOM_FRACTION")), expected.Next_Float());

  // The fraction reads no operand line: the next line is its parent's.
  const float r6 = expected.Next_Float();
  // Had the fraction taken the constant as its own operand, the addition would be left without a
  // second one and OK would be false.
  EXPECT_EQ(Value_Of(Node("ADDITION", {Node("RANDOM_FRACTION"), C("1")})), r6 + 1.0f);
}

TEST_F(Equation_Test, Random_Integers_Cover_The_Truncated_Bounds) {
  struct Case {
    const char *lo;
    const char *hi;
    std::set<float> values;
  };
  // Bounds lose their fraction before use, so 2.7 and 5.2 become 2 and 5, both included. When the
  // upper bound lies below the lower one, the lower is the only result.
  const Case cases[] = {
      {"1", "6", {1, 2, 3, 4, 5, 6}},
      {"2.7", "5.2", {2, 3, 4, 5}},
      {"5", "3", {5}},
      {"-2", "-1", {-2, -1}},
  };
  for (const Case &c : cases) {
    auto equation = Read(Node("RANDOM_INTEGER", {C(c.lo), C(c.hi)}));
    ASSERT_NE(equation, nullptr);
    std::set<float> seen;
    // With six equally likely values, 400 draws miss a given one with a chance of (5/6)^400, about
    // 2 in 10^32. The seed is fixed as well, so the outcome repeats from run to run.
    for (int i = 0; i < 400; ++i) {
      seen.insert(equation->Evaluate());
    }
    EXPECT_EQ(seen, c.values) << c.lo << " " << c.hi;
  }
}

TEST_F(Equation_Test, An_Invalid_Equation_Is_Never_Evaluated) {
  // Well formed apart from its depth: 5000 nested NEGATE nodes around a single constant.
  const std::string deep = [] {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
      text += "ENODE NEGATE\n";
    }
    return text + C("1");
  }();
  // In each text the first operand is a good RANDOM_FRACTION, so evaluating even part of the tree
  // would use up a random number and be noticed below.
  const std::string cases[] = {
      // The file ends before the second operand.
      Node("ADDITION", {Node("RANDOM_FRACTION")}),
      // Another keyword stands where an operand should start.
      Node("ADDITION", {Node("RANDOM_FRACTION"), "OTHER 3\n", C("1")}),
      // A kind no factory builds, below the root.
      Node("ADDITION", {Node("RANDOM_FRACTION"), Node("UNHEARD_OF")}),
      Node("ADDITION", {Node("RANDOM_FRACTION"), Node("ENODE")}),
      // Deeper than any equation is written.
      Node("ADDITION", {Node("RANDOM_FRACTION"), deep}),
  };
  for (const std::string &text : cases) {
    // Start each case from the seed, so that the next draw can be compared with the first number
    // of a fresh generator.
    Global_Random.Set_Seed(GLOBAL_RANDOM_SEED);
    auto equation = Read(text);
    // Only the start of the text is shown, as the deep case runs to about 65,000 characters.
    ASSERT_NE(equation, nullptr) << text.substr(0, 80);
    EXPECT_FALSE(equation->OK) << text.substr(0, 80);
    EXPECT_EQ(equation->Evaluate(), 0.0f);
    // Nothing was drawn.
    EXPECT_EQ(Global_Random.Next_Float(), Lcg_Random(GLOBAL_RANDOM_SEED).Next_Float()) << text.substr(0, 80);
  }
}

TEST_F(Equation_Test, Read_Needs_An_Enode_Line_A_Known_Kind_And_No_Root) {
  // The kernel builds no node for CONSTANT: without the test's factory
  // nobody builds it.
  Equation_Node_Factory_List::Remove_Last_Factory();
  // Here the fault lies at the root itself, so Read fails outright; a fault below the root gives
  // an equation whose OK is false.
  for (const std::string &text : {Node("CONSTANT 1"), Node("UNHEARD_OF"), Node("ENODE"), std::string("OTHER\n")}) {
    EXPECT_EQ(Read(text), nullptr) << text;
  }
  // Put back before going on: the constants below need it, and TearDown expects to remove it.
  Equation_Node_Factory_List::Add_Factory(testFactory);

  // Two complete equations in a row, so the second Read fails because a root is already held, not
  // because of its text.
  auto parser = Parser_Over(Node("NEGATE", {C("2")}) + Node("ADDITION", {C("1"), C("1")}));
  Equation *const equation = new Equation();
  ASSERT_TRUE(parser->Next_Keyword());
  ASSERT_TRUE(equation->Read(*parser));
  ASSERT_TRUE(parser->Next_Keyword());
  EXPECT_FALSE(equation->Read(*parser));
  EXPECT_TRUE(equation->OK);
  // The refused Read must leave the first tree in place: -2 is the negated 2, while the second
  // equation would give 2.
  EXPECT_EQ(equation->Evaluate(), -2.0f);
  equation->Release();
}

TEST_F(Equation_Test, Added_Factories_Never_Replace_Kernel_Words) {
  Greedy_Factory greedy;
  Equation_Node_Factory_List::Add_Factory(greedy);
  // ANYTHING and ELSE each become 99, so the sum is 99 + -99 = 0. Had the greedy factory taken
  // ADDITION the result would be 99, and had it taken NEGATE, 198.
  EXPECT_EQ(Value_Of(Node("ADDITION", {Node("ANYTHING"), Node("NEGATE", {Node("ELSE")})})), 0.0f);
  // The first removal takes the greedy factory, the next one testFactory; the third finds nothing
  // it may remove and returns false.
  EXPECT_TRUE(Equation_Node_Factory_List::Remove_Last_Factory());
  // The kernel's factory itself stays.
  EXPECT_TRUE(Equation_Node_Factory_List::Remove_Last_Factory());
  EXPECT_FALSE(Equation_Node_Factory_List::Remove_Last_Factory());
  Equation_Node_Factory_List::Add_Factory(testFactory);
}

}  // namespace

}  // namespace equation_test
