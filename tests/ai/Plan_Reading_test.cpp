#include "ai/Flow_Node_Blueprint.h"
#include "core/Diagnostic_Trace.h"
#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"
#include "ai/Plan_Blueprint.h"
#include "tests/Test_Paths.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace plan_reading_test {

namespace {

// The plans' game set mounted as data; each test may add a root file that
// links it.
class Plan_Reading : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/ai/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
  }
  void TearDown() override {
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  // Loads a root file of these plans over the fixture's declarations.
  bool Load_Plans(const std::string &plans) const {
    root.Write("data.pmp/Quellvane Game Set/Extra.gsf",
               "VERSION 3.1\nNAME \"Extra\"\nLINK_GAME_SET \"Plans.gsf\"\n" + plans);
    return Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Extra.gsf");
  }

  Temp_Directory root;
};

// The tree as a listing shows it: one line per node, nested lists deeper.
void List(const Flow_Node_Blueprint_List &nodes, const std::string &indent, std::string &out) {
  for (const std::unique_ptr<Flow_Node_Blueprint> &node : nodes) {
    out += indent + node->Get_Keyword() + " " + node->Describe() + "\n";
    for (const Flow_Node_Branch &branch : node->Get_Branches()) {
      if (!branch.label.empty()) {
        out += indent + branch.label + "\n";
      }
      List(*branch.nodes, indent + "  ", out);
    }
    if (!node->Describe_End().empty()) {
      out += indent + node->Describe_End() + "\n";
    }
  }
}

TEST_F(Plan_Reading, NodesNestInsideEachOtherInTheOrderOfTheirLines) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Plans.gsf")) << Game_Set::Get_Load_Error();
  const Plan_Blueprint *const plan = Plan_Blueprint::Registry.Find_By_Name("nested");
  ASSERT_NE(plan, nullptr);
  EXPECT_STREQ(plan->Get_Type_Name(), "Plan");
  std::string listing;
  List(plan->Get_Body(), "", listing);
  EXPECT_EQ(listing,
            "EMBEDDED_PLAN \"Waits\"\n"
            "START_LOOP \n"
            "  IF ITEM_VALUE 'gate'\n"
            "    WAIT_UNTIL ITEM_VALUE 'steps'\n"
            "  ELSE\n"
            "    CHOOSE_AT_RANDOM \n"
            "      WAIT_FOR CONSTANT 5\n"
            "      EMBEDDED_PLAN \"Choice\"\n"
            "    END_CHOOSE_AT_RANDOM\n"
            "  END_IF\n"
            "  REGISTER_WORK_ORDER \"Self\" \"Gathering\" \"Self\"\n"
            "END_LOOP IF ITEM_VALUE 'passes'\n"
            "REGISTER_EQUILIBRIUM_PROFILE \"Core\"\n"
            "EXPAND_SETTLEMENT \"Village\" \"Self\"\n"
            "DEPLOY_ARMY_FROM \"Warband\" \"Self\"\n");
}

TEST_F(Plan_Reading, APlanMayEmbedAnotherTwiceAndOneDefinedLater) {
  EXPECT_TRUE(Load_Plans("PLAN \"Twice\"\n"
                         "\tEMBEDDED_PLAN \"Later\"\n"
                         "\tEMBEDDED_PLAN \"Later\"\n"
                         "\tEMBEDDED_PLAN \"Nested\"\n"
                         "END_PLAN\n"
                         "PLAN \"Later\"\n"
                         "\tEMBEDDED_PLAN \"Waits\"\n"
                         "END_PLAN\n"))
      << Game_Set::Get_Load_Error();
}

TEST_F(Plan_Reading, ALineThatMakesNoNodeFailsTheGameSetNamingThePlan) {
  struct Case {
    const char *plans;
    // In the load's error, and in the warning that says why.
    const char *named;
    const char *why;
  };
  const Case cases[] = {
      {"PLAN \"Broken\"\nIF CONSTANT 1\nELSE\nELSE\nEND_IF\nEND_PLAN\n", "\"Broken\" is invalid", "a second ELSE"},
      {"PLAN \"Broken\"\nEMBEDDED_PLAN \"Nowhere\"\nEND_PLAN\n", "\"Broken\" is invalid", "no plan of that name"},
      {"PLAN \"Broken\"\nDEPLOY_ARMY_FROM \"Nowhere\" FINDER_SELF\nEND_PLAN\n", "\"Broken\" is invalid",
       "does not read: 'Quellvane Game Set\\Extra.gsf'(5) : DEPLOY_ARMY_FROM"},
      {"PLAN \"Broken\"\nREGISTER_WORK_ORDER FINDER_SELF \"Nowhere\" FINDER_SELF\nEND_PLAN\n", "\"Broken\" is invalid",
       "does not read"},
      {"PLAN \"Broken\"\nREGISTER_EQUILIBRIUM_PROFILE \"Nowhere\"\nEND_PLAN\n", "\"Broken\" is invalid",
       "does not read"},
      // A missing finder, value or condition.
      {"PLAN \"Broken\"\nREGISTER_WORK_ORDER FINDER_SELF \"Gathering\"\nEND_PLAN\n", "\"Broken\" is invalid",
       "does not read"},
      {"PLAN \"Broken\"\nSTART_LOOP\nWAIT_FOR\nEND_LOOP\nEND_PLAN\n", "\"Broken\" is invalid", "does not read"},
      {"PLAN \"Broken\"\nSTART_LOOP\nEND_LOOP IF\nEND_PLAN\n", "\"Broken\" is invalid",
       "the condition of END_LOOP does not read"},
      {"PLAN \"Broken\"\nACTION INCREASE_ITEM \"Nowhere\" FINDER_SELF CONSTANT 1\nEND_PLAN\n", "\"Broken\" is invalid",
       "does not read"},
      {"PLAN \"Broken\"\nEND_IF\nEND_PLAN\n", "\"Broken\" is invalid", "a line that is no node"},
      {"PLAN \"Broken\"\nSTART_LOOP\nCHOOSE_AT_RANDOM\nEND_CHOOSE_AT_RANDOM\nEND_PLAN\n", "\"Broken\" is invalid",
       "no node of a plan: 'Quellvane Game Set\\Extra.gsf'(8) : END_PLAN"},
      {"PLAN \"Broken\"\nSTART_LOOP\nWAIT_FOR CONSTANT 1\n", "no END_PLAN", ""},
      {"PLAN \"Broken\"\nEMBEDDED_PLAN \"Broken\"\nEND_PLAN\n", "\"Broken\" is invalid", "the plan embeds itself"},
      // The loop closes with the second plan's line, which is the one named.
      {"PLAN \"Outer\"\nSTART_LOOP\nEMBEDDED_PLAN \"Inner\"\nEND_LOOP\nEND_PLAN\n"
       "PLAN \"Inner\"\nIF CONSTANT 1\nELSE\nEMBEDDED_PLAN \"Outer\"\nEND_IF\nEND_PLAN\n",
       "\"Inner\" is invalid", "Plan \"Inner\" is invalid: the plan embeds itself"},
  };
  for (const Case &c : cases) {
    std::string warnings;
    const Diagnostic_Sink previous = Set_Diagnostic_Sink([&warnings](const std::string &text) { warnings += text; });
    EXPECT_FALSE(Load_Plans(c.plans)) << c.plans;
    Set_Diagnostic_Sink(previous);
    EXPECT_NE(Game_Set::Get_Load_Error().find(c.named), std::string::npos)
        << c.plans << ": " << Game_Set::Get_Load_Error();
    EXPECT_NE(warnings.find(c.why), std::string::npos) << c.plans << ": " << warnings;
    EXPECT_EQ(Plan_Blueprint::Registry.Count(), 0) << c.plans;
  }
}

// A running chain of plans is as deep a stack, and a plan embedding the
// next twice doubles the plans it may make with each link. Chains of up to 16 links load, in whichever order their plans
// come; the link that makes one longer fails the load, naming its plan.
TEST_F(Plan_Reading, ChainsOfEmbeddedPlansLoadUpToSixteenLinks) {
  struct Case {
    int32_t links;
    bool bottomFirst;
    int32_t embeds;  // how often each plan embeds the next
    bool loads;
  };
  const Case cases[] = {{16, false, 1, true},  {16, true, 1, true},   {17, false, 1, false},
                        {17, true, 1, false},  {16, false, 2, true},  {24, false, 2, false}};
  for (const Case &c : cases) {
    std::vector<std::string> plans;
    for (int32_t i = 0; i <= c.links; ++i) {
      std::string plan = "PLAN \"Link " + std::to_string(i) + "\"\n";
      for (int32_t e = 0; i < c.links && e < c.embeds; ++e) {
        plan += "\tEMBEDDED_PLAN \"Link " + std::to_string(i + 1) + "\"\n";
      }
      plans.push_back(plan + "\tWAIT_FOR CONSTANT 1\nEND_PLAN\n");
    }
    if (c.bottomFirst) {
      std::reverse(plans.begin(), plans.end());
    }
    std::string text;
    for (const std::string &plan : plans) {
      text += plan;
    }
    std::string warnings;
    const Diagnostic_Sink previous = Set_Diagnostic_Sink([&warnings](const std::string &line) { warnings += line; });
    const bool loaded = Load_Plans(text);
    Set_Diagnostic_Sink(previous);
    const std::string name = std::to_string(c.links) + (c.bottomFirst ? " bottom first" : "") + " x" +
                             std::to_string(c.embeds);
    EXPECT_EQ(loaded, c.loads) << name << ": " << Game_Set::Get_Load_Error();
    if (!c.loads) {
      // The last link read closes the chain: the top one, or the bottom.
      const std::string closing = c.bottomFirst ? "Link 0" : "Link 16";
      EXPECT_NE(warnings.find("Plan \"" + closing + "\" is invalid: plans embed one another more than 16 deep"),
                std::string::npos)
          << name << ": " << warnings;
    }
    Game_Set::Unload();
  }
}

// A plan of `lines` lines, each embedding the plan named, or a wait when none is.
std::string Wide_Plan(const std::string &name, const int32_t lines, const std::string &embedded) {
  std::string plan = "PLAN \"" + name + "\"\n";
  for (int32_t i = 0; i < lines; ++i) {
    plan += embedded.empty() ? "\tWAIT_FOR CONSTANT 1\n" : "\tEMBEDDED_PLAN \"" + embedded + "\"\n";
  }
  return plan + "END_PLAN\n";
}

// Every embedded plan a running plan steps stays with it, so a plan holds in
// the end the whole tree of the plans it embeds. A tree of up to a million
// nodes loads; one more, or plans 300 wide embedding one another three deep
// (27 million), fail the load, in whichever order their plans come, and the
// warning names the plan whose tree is too large.
TEST_F(Plan_Reading, APlanTreeLoadsUpToAMillionNodes) {
  struct Case {
    const char *name;
    std::vector<std::string> plans;
    bool loads;
    const char *warning;
  };
  // 1000 x (1 + 27 x (1 + 36)) = 1,000,000 nodes.
  const std::string middle = Wide_Plan("Middle", 27, "Bottom");
  const std::string bottom = Wide_Plan("Bottom", 36, "");
  const std::string million = Wide_Plan("Top", 1000, "Middle");
  const std::string millionAndOne = std::string(million).insert(million.find('\n') + 1, "\tWAIT_FOR CONSTANT 1\n");
  const Case cases[] = {
      {"a million", {million, middle, bottom}, true, ""},
      {"a million, bottom first", {bottom, middle, million}, true, ""},
      {"one more", {millionAndOne, middle, bottom}, false,
       "Plan \"Bottom\" is invalid: plan \"Top\", which embeds it, would hold more than 1000000 nodes"},
      {"one more, bottom first", {bottom, middle, millionAndOne}, false,
       "Plan \"Top\" is invalid: with the plans it embeds it would hold more than 1000000 nodes"},
      {"300 wide, 3 deep",
       {Wide_Plan("Top", 300, "Middle"), Wide_Plan("Middle", 300, "Bottom"), Wide_Plan("Bottom", 300, "")}, false, "plan \"Top\", which embeds it, would hold more than 1000000 nodes"},
      {"300 wide, 3 deep, bottom first",
       {Wide_Plan("Bottom", 300, ""), Wide_Plan("Middle", 300, "Bottom"), Wide_Plan("Top", 300, "Middle")}, false,
       "Plan \"Top\" is invalid: with the plans it embeds it would hold more than 1000000 nodes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (const std::string &plan : c.plans) {
      text += plan;
    }
    std::string warnings;
    const Diagnostic_Sink previous = Set_Diagnostic_Sink([&warnings](const std::string &line) { warnings += line; });
    const bool loaded = Load_Plans(text);
    Set_Diagnostic_Sink(previous);
    EXPECT_EQ(loaded, c.loads) << Game_Set::Get_Load_Error();
    if (!c.loads) {
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    }
    Game_Set::Unload();
  }
}

}  // namespace

}  // namespace plan_reading_test
