/*
 * Checks how finders are parsed from game set text and which objects they give in a small test
 * world, for the most part on the server and the client alike. The first test writes a game set
 * per case and looks at the load result; the others load one set of named finders. A finder is
 * asked with an object as context, usually adds to a list that may already hold objects, and
 * reports separately whether it found something. Role stacks, the random generator and the level's
 * players are shared state, so tests that change them set them back.
 */
#include "core/Lcg_Random.h"
#include "core/Text_File_Parser.h"
#include "gameset/Behaviour_Role_Stacks.h"
#include "gameset/Finder_Context.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace object_finder_test {

namespace {

using Ids = std::vector<int32_t>;
using W = Finder_Test_World;

class Object_Finder_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Finders.gsf"))) << Game_Set::Get_Load_Error();
  }

  // Reads each line's reference after its first word, a keyword.
  std::vector<Object_Finder_Blueprint *> Parse_References(const std::vector<std::string> &references) {
    std::string text;
    for (const std::string &reference : references) {
      text += "AI__UPGRADE_LOCATION_FINDER " + reference + "\n";
    }
    Write_Game_Set_File("References.txt", text);
    Text_File_Parser parser(Path("References.txt"), &Game_Set_Keyword_Table(), false);
    std::vector<Object_Finder_Blueprint *> found;
    while (parser.Next_Keyword()) {
      // A refused reference goes in as null, so the result has one entry per line and its indices
      // match the input.
      found.push_back(Object_Finder_Blueprint::Parse_Reference(parser));
    }
    return found;
  }

  W world;
};

std::string Definition(const std::string &name, const std::string &body) {
  return "OBJECT_FINDER_DEFINITION \"" + name + "\"\n" + body + "END_OBJECT_FINDER_DEFINITION\n";
}

// Chains of one step, each the step of the one before, around FINDER_SELF.
std::string Nested_Chains(const int32_t depth) {
  std::string body;
  for (int32_t i = 0; i < depth; ++i) {
    // Each chain of 1 takes the next line as its step, so depth 2 is a chain holding a chain
    // holding FINDER_SELF. The load test accepts 64 such chains and expects 65 to fail.
    body += "\tFINDER_CHAIN 1\n";
  }
  return body + "\tFINDER_SELF\n";
}

}  // namespace

TEST_F(Game_Set_Test, FinderDefinitionsThatDoNotParseFailTheLoadNamingOne) {
  struct Case {
    const char *what;
    std::string definitions;
    const char *named;  // null: the load succeeds
  };
  // Put before or after a case's own definitions: a reference may name a finder defined further
  // down, while a name defined nowhere fails the load.
  const std::string self = Definition("Self", "\tFINDER_SELF\n");
  // Without a count a union reads two sub-finders but a chain reads none, so a union with one line
  // below it is short while a chain with nothing below it is complete. Reaching a definition twice
  // is allowed; only reaching it from itself is a cycle.
  const Case cases[] = {
      {"a union without a count reads two lines", Definition("U", "\tFINDER_UNION\n\t\tFINDER_SELF\n\t\tFINDER_SELF\n"),
       nullptr},
      {"a union without a count and one line", Definition("U", "\tFINDER_UNION\n\t\tFINDER_SELF\n"), "U"},
      {"a union of 3 with two lines", Definition("U", "\tFINDER_UNION 3\n\t\tFINDER_SELF\n\t\tFINDER_SELF\n"), "U"},
      {"a union of 1", Definition("U", "\tFINDER_UNION 1\n\t\tFINDER_SELF\n"), nullptr},
      {"a chain has no default count", Definition("K", "\tFINDER_CHAIN\n"), nullptr},
      {"a chain of 1 without its step", Definition("K", "\tFINDER_CHAIN 1\n"), "K"},
      {"an empty body", Definition("Empty", ""), "Empty"},
      {"a word that builds no finder", Definition("New", "\tFINDER_NEW_OBJECT\n"), "New"},
      {"a sub-finder that does not parse", Definition("U", "\tFINDER_UNION\n\t\tFINDER_SELF\n\t\tFINDER_RESULTS \"Nowhere\"\n"), "U"},
      {"an id missing", Definition("Id", "\tFINDER_SPECIFIC_ID\n"), "Id"},
      {"results of an undefined finder", Definition("R", "\tFINDER_RESULTS \"Nowhere\"\n"), "R"},
      {"results of a finder defined later", Definition("R", "\tFINDER_RESULTS \"Self\"\n") + self, nullptr},
      {"a finder that reaches itself", self + Definition("Loop", "\tFINDER_UNION\n\t\tFINDER_SELF\n\t\tFINDER_RESULTS \"Loop\"\n"),
       "Loop"},
      {"a cycle through three definitions inside a chain",
       Definition("One", "\tFINDER_RESULTS \"Two\"\n") +
           Definition("Two", "\tFINDER_CHAIN 2\n\t\tFINDER_SELF\n\t\tFINDER_RESULTS \"Three\"\n") +
           Definition("Three", "\tFINDER_ALTERNATIVE\n\t\tFINDER_SELF\n\t\tFINDER_RESULTS \"one\"\n"),
       "?"},
      {"finders nested 64 deep", Definition("Deep", Nested_Chains(64)), nullptr},
      {"finders nested 65 deep", Definition("Deep", Nested_Chains(65)), "Deep"},
      {"a cycle through a filter's equation",
       "EQUATION \"Unit\"\n\tENODE CONSTANT 1\nEND_EQUATION\n"
       "EQUATION \"Loop Test\"\n\tENODE EQUATION_RESULT \"Unit\" FINDER_RESULTS \"Filtered\"\nEND_EQUATION\n" +
           Definition("Filtered", "\tFINDER_FILTER \"Loop Test\"\n\t\tFINDER_SELF\n"),
       "?"},
      {"a grade selection without its order word",
       "EQUATION \"E\"\nEND_EQUATION\n" + Definition("G", "\tFINDER_GRADE_SELECT \"E\" CONSTANT 1\n\t\tFINDER_SELF\n"), "G"},
      {"a filter of an undefined equation", Definition("F", "\tFINDER_FILTER \"Nowhere\"\n\t\tFINDER_SELF\n"), "F"},
      {"a filter without its sub-finder",
       "EQUATION \"E\"\nEND_EQUATION\n" + Definition("F", "\tFINDER_FILTER_FIRST \"E\" CONSTANT 1\n"), "F"},
      {"a definition reached twice without a cycle",
       self + Definition("Twice", "\tFINDER_UNION\n\t\tFINDER_RESULTS \"Self\"\n\t\tFINDER_RESULTS \"Self\"\n"), nullptr},
  };
  for (const Case &test : cases) {
    Write_Game_Set_File("Case.gsf", "VERSION 3.1\n" + test.definitions);
    const bool loaded = Game_Set::Load_Or_Reuse(Path("Case.gsf"));
    EXPECT_EQ(loaded, test.named == nullptr) << test.what << ": " << Game_Set::Get_Load_Error();
    if (test.named != nullptr && std::string(test.named) != "?") {
      EXPECT_NE(Game_Set::Get_Load_Error().find("\"" + std::string(test.named) + "\""), std::string::npos)
          << test.what << ": " << Game_Set::Get_Load_Error();
    }
    // The test does not fix which member of a cycle gets named, so "?" accepts a "reaches itself"
    // message for any of them. In the three-definition case "Three" closes the ring by naming
    // "one" in lower case.
    if (test.named != nullptr && std::string(test.named) == "?") {
      const std::string &error = Game_Set::Get_Load_Error();
      EXPECT_TRUE(error.find("\"One\" reaches itself") != std::string::npos ||
                  error.find("\"Loop Test\" reaches itself") != std::string::npos ||
                  error.find("\"Filtered\" reaches itself") != std::string::npos ||
                  error.find("\"Two\" reaches itself") != std::string::npos ||
                  error.find("\"Three\" reaches itself") != std::string::npos)
          << error;
    }
    // The next case writes the same path and often the same names, so this set must be gone before
    // it loads.
    Game_Set::Unload();
  }
}

TEST_F(Object_Finder_Test, ReferencesResolveRoleWordsNamesAndInternedInlineFinders) {
  const std::vector<Object_Finder_Blueprint *> found =
      Parse_References({"FINDER_SELF", "FINDER_TARGET", "FINDER_RESULTS \"list ab\"", "FINDER_RESULTS_COUNT \"A\"",
                        "\"A\"", "FINDER_RESULTS \"Nowhere\"", "FINDER_UNION 2", "FINDER_CHAIN 0",
                        "FINDER_SPECIFIC_ID 11", "FINDER_SPECIFIC_ID 11", "FINDER_SPECIFIC_ID 12",
                        "FINDER_SPECIFIC_ID", "FINDER_BEING_TRANSFERRED_TO_ME"});
  ASSERT_EQ(found.size(), 13u);
  const auto &registry = Object_Finder_Blueprint::Registry;
  EXPECT_EQ(found[0], registry.Find_By_Name("Self"));
  EXPECT_NE(found[0], nullptr);
  EXPECT_EQ(found[1], nullptr);  // the fixture defines no "Target"
  EXPECT_EQ(found[2], registry.Find_By_Name("List AB"));
  EXPECT_EQ(found[3], registry.Find_By_Name("A"));
  // The whole tree knows its blueprint.
  EXPECT_EQ(found[2]->Get_Finder()->Get_Sub_Finders().at(1)->Get_Owner(), found[2]);
  // In order: a bare name without a finder word, an undefined name, a union and a chain given
  // inline, and an id finder without its id.
  for (const size_t refused : {4u, 5u, 6u, 7u, 11u}) {
    EXPECT_EQ(found[refused], nullptr) << refused;
  }
  ASSERT_NE(found[8], nullptr);
  // An inline finder gets a registered name made from its word and argument. The second line with
  // 11 gives the same blueprint and 12 a new one, and the finder can be reached by name and by id
  // like a defined one.
  EXPECT_EQ(found[8]->Get_Name(), "Finder Specific ID '11'");
  EXPECT_EQ(found[9], found[8]);
  ASSERT_NE(found[10], nullptr);
  EXPECT_NE(found[10], found[8]);
  ASSERT_NE(found[12], nullptr);
  EXPECT_EQ(found[12]->Get_Name(), "Finder Being Transferred To Me");
  EXPECT_EQ(registry.Find_By_Id(found[8]->Get_Id()), found[8]);
  EXPECT_EQ(world.Find(false, "Finder Specific ID '11'", W::X), (Ids{W::A}));
}

// The union skips objects already listed: with D there before, it adds only A and B, and with all
// three there it reports that it found nothing. The intersection keeps repeats. For Y, which has
// no controller, "Controller's Player" empties even the earlier D and A from the list, where
// "Alternative Of Nothing" leaves D in place.
TEST_F(Object_Finder_Test, CombiningFindersGiveTheirListsInOrderOnBothSides) {
  struct Case {
    const char *finder;
    int32_t context;
    Ids before;
    Ids expected;
    bool found;
  };
  const Case cases[] = {
      {"List AB", W::X, {}, {W::A, W::B}, true},
      {"Alternative", W::X, {}, {W::A, W::B}, true},
      {"Alternative Of Nothing", W::Y, {W::D}, {W::D}, false},
      {"Union", W::X, {}, {W::A, W::B, W::D}, true},
      {"Union", W::X, {W::D}, {W::D, W::A, W::B}, true},
      {"Union", W::X, {W::A, W::B, W::D}, {W::A, W::B, W::D}, false},
      {"Union Without Operands", W::X, {}, {}, false},
      {"Intersection", W::X, {}, {W::A, W::B, W::A, W::B, W::B}, true},
      {"Intersection Apart", W::X, {}, {W::A, W::A}, true},
      {"Players Of AB", W::X, {}, {W::P, W::P}, true},
      {"Controller's Player", W::X, {}, {W::P}, true},
      {"Controller's Player", W::Y, {W::D, W::A}, {}, false},
      {"Original Self Per Step", W::X, {}, {W::X, W::X}, true},
      {"Nested Original Self", W::X, {}, {W::C}, true},
      {"Chain Without Steps", W::Y, {W::D}, {W::D, W::Y}, true},
      {"Chain Of Unions", W::X, {}, {W::P, W::P}, true},
  };
  for (const bool client : {false, true}) {
    for (const Case &test : cases) {
      bool found = false;
      EXPECT_EQ(world.Find(client, test.finder, test.context, test.before, &found), test.expected)
          << test.finder << (client ? " on the client" : " on the server");
      EXPECT_EQ(found, test.found) << test.finder << (client ? " on the client" : " on the server");
    }
  }
}

TEST_F(Object_Finder_Test, RoleAndIdentityFindersNameTheirObjectOnEachSide) {
  struct Case {
    const char *finder;
    int32_t context;
    Ids server;
    Ids client;
  };
  // Y has no controller and D no owner, so those roles give an empty list and no error.
  // "Candidate" and "Creator" are empty because this test pushes nothing for them. "Self" gives
  // its context even for T, which the level's players leave out as terminated.
  const Case cases[] = {
      {"Self", W::T, {W::T}, {W::T}},
      {"Player", W::A, {W::P}, {W::P}},
      {"Player", W::D, {}, {}},
      {"Controller", W::X, {W::C}, {W::C}},
      {"Controller", W::Y, {}, {}},
      {"Candidate", W::X, {}, {}},
      {"Chain Original Self", W::Y, {W::Y}, {W::Y}},
      {"A", W::Y, {W::A}, {W::A}},
      {"Terminated", W::Y, {}, {}},
      {"Disabled", W::Y, {}, {}},
      {"Unused Id", W::Y, {}, {}},
      {"Creator", W::Y, {}, {}},
      {"Level", W::Y, {}, {}},
      {"Selected Object", W::Y, {}, {}},
  };
  for (const Case &test : cases) {
    EXPECT_EQ(world.Find(false, test.finder, test.context), test.server) << test.finder;
    EXPECT_EQ(world.Find(true, test.finder, test.context), test.client) << test.finder << " on the client";
  }
}

TEST_F(Object_Finder_Test, ScriptRoleFindersReadTheInnermostPushOnTheServerOnly) {
  struct Case {
    const char *finder;
    // A reference to the shared stack itself; pushing on a copy would not reach the finder.
    std::vector<Server_Side_Object *> &stack;
  };
  const Case cases[] = {
      {"Creator", Behaviour_Role_Stacks::Creator_Stack},
      {"Order Giver", Behaviour_Role_Stacks::Order_Giver_Stack},
      {"Sequence Executor", Behaviour_Role_Stacks::Sequence_Executor_Stack},
  };
  // With A and then E pushed, the finder gives E, and A again once E is popped. The client gives
  // nothing even while the server stack is filled.
  for (const Case &test : cases) {
    test.stack.push_back(&world.Server_Object(W::A));
    test.stack.push_back(&world.Server_Object(W::E));
    EXPECT_EQ(world.Find(false, test.finder, W::Y), (Ids{W::E})) << test.finder;
    EXPECT_EQ(world.Find(true, test.finder, W::Y), Ids{}) << test.finder;
    test.stack.pop_back();
    EXPECT_EQ(world.Find(false, test.finder, W::Y), (Ids{W::A})) << test.finder;
    // The stacks outlive the test, so a pointer left here would refer to an object of a world that
    // is gone. The checks above are non-fatal, so this line is reached even when one fails.
    test.stack.clear();
  }
}

TEST_F(Object_Finder_Test, TheCandidateIsTheObjectBeingJudged) {
  {
    // Server and client candidates have separate stacks. The push is tied to its block, so it is
    // over before the other side is tried.
    const Finder_Stack_Push push(Finder_Context::Server_Candidate_Stack, &world.Server_Object(W::D));
    Server_Finder_Result_List results;
    EXPECT_TRUE(Object_Finder_Blueprint::Registry.Find_By_Name("Candidate")->Find_Server(world.Server_Object(W::Y), results));
    EXPECT_EQ(results, (Server_Finder_Result_List{&world.Server_Object(W::D)}));
  }
  {
    const Finder_Stack_Push push(Finder_Context::Client_Candidate_Stack, &world.Client_Object(W::T));
    Client_Finder_Result_List results;
    EXPECT_TRUE(Object_Finder_Blueprint::Registry.Find_By_Name("Candidate")->Find_Client(world.Client_Object(W::Y), results));
    EXPECT_EQ(results, (Client_Finder_Result_List{&world.Client_Object(W::T)}));
  }
}

TEST_F(Object_Finder_Test, RandomSelectionDrawsDistinctCandidatesFromTheRulesGenerator) {
  struct Case {
    const char *finder;
    size_t drawn;
  };
  // Only A and B can be drawn. Counts of 3 and -1 take both, 1 takes one, and 0 or no count takes
  // none.
  const Case cases[] = {{"Random 3", 2}, {"Random -1", 2}, {"Random 1", 1}, {"Random 0", 0}, {"Random Without Count", 0}};
  for (const bool client : {false, true}) {
    for (const Case &test : cases) {
      bool found = false;
      Ids ids = world.Find(client, test.finder, W::X, {W::D}, &found);
      // Fatal, because the next lines read and erase the front element. D was in the list before
      // and has to stay first, hence the extra one.
      ASSERT_EQ(ids.size(), test.drawn + 1) << test.finder;
      EXPECT_EQ(ids.front(), W::D) << test.finder;
      ids.erase(ids.begin());
      std::sort(ids.begin(), ids.end());
      EXPECT_TRUE(std::unique(ids.begin(), ids.end()) == ids.end()) << test.finder;
      for (const int32_t id : ids) {
        EXPECT_TRUE(id == W::A || id == W::B) << test.finder;
      }
      EXPECT_EQ(found, test.drawn > 0) << test.finder;
    }
  }
  // The k-th of the m left, k the generator's next fraction times m.
  for (const uInt32 seed : {1u, 2u, 3u, 4u}) {
    // A second generator with the same seed foretells the draw. A fraction of 0.3 times 2 is 0.6,
    // index 0, so A comes first; 0.8 gives 1.6, index 1, so B does. The second draw has one object
    // left and can only take that. Even seeds run on the client, odd ones on the server.
    Lcg_Random expected(seed);
    const int32_t first = expected.Next_Float() * 2.0f < 1.0f ? W::A : W::B;
    Global_Random.Set_Seed(seed);
    EXPECT_EQ(world.Find(seed % 2 == 0, "Random 3", W::X), (Ids{first, first == W::A ? W::B : W::A})) << seed;
  }
  // Puts the shared generator back on its usual seed, so that later tests do not depend on this
  // one.
  Global_Random.Set_Seed(GLOBAL_RANDOM_SEED);
}

// An equation can look at the finder's context as well as the candidate: "Filter When Controlled"
// passes all four for X, which is controlled, and none for Y. A count of 0 depends on the first
// candidate. D is not owned, so "First 0 Owned" ends with nothing; D does pass "First 0 Not
// Controlled", which then runs to the end and leaves out only X.
TEST_F(Object_Finder_Test, FiltersJudgeEachCandidateWithTheFindersOwnContext) {
  struct Case {
    const char *finder;
    int32_t context;
    Ids before;
    Ids expected;
    bool found;
  };
  // "Mixed" finds D, A, X, B; A, X and B are owned and X alone controlled.
  const Case cases[] = {
      {"Filter Owned", W::Y, {}, {W::A, W::X, W::B}, true},
      {"Filter Owned", W::Y, {W::A}, {W::A, W::A, W::X, W::B}, true},
      {"Filter When Controlled", W::X, {}, {W::D, W::A, W::X, W::B}, true},
      {"Filter When Controlled", W::Y, {W::D}, {W::D}, false},
      {"First 1 Owned", W::Y, {}, {W::A}, true},
      {"First 2 Owned", W::Y, {}, {W::A, W::X}, true},
      {"First 0 Owned", W::Y, {}, {}, false},
      {"First Without Count Owned", W::Y, {}, {}, false},
      {"First 0 Not Controlled", W::Y, {}, {W::D, W::A, W::B}, true},
  };
  for (const bool client : {false, true}) {
    for (const Case &test : cases) {
      bool found = false;
      EXPECT_EQ(world.Find(client, test.finder, test.context, test.before, &found), test.expected)
          << test.finder << (client ? " on the client" : " on the server");
      EXPECT_EQ(found, test.found) << test.finder << (client ? " on the client" : " on the server");
    }
  }
}

// Equal grades keep their found order, so A comes before B in both directions. A count of 0 or
// none ranks all four, while -1, like a count of 4 or more, returns them unranked.
TEST_F(Object_Finder_Test, GradeSelectionTakesTheBestFirstAndTheEarlierAmongEquals) {
  struct Case {
    const char *finder;
    Ids expected;
  };
  // "Mixed" finds D, A, X, B, graded 0, 1, 2, 1.
  const Case cases[] = {
      {"Highest 2", {W::X, W::A}},
      {"Highest 0", {W::X, W::A, W::B, W::D}},
      {"Lowest 2", {W::D, W::A}},
      {"Lowest 0", {W::D, W::A, W::B, W::X}},
      {"Lowest Without Count", {W::D, W::A, W::B, W::X}},
      // A count that takes every object keeps the found order.
      {"Lowest 4", {W::D, W::A, W::X, W::B}},
      {"Highest 9", {W::D, W::A, W::X, W::B}},
      {"Highest -1", {W::D, W::A, W::X, W::B}},
      {"Highest Of Nothing", {}},
  };
  for (const bool client : {false, true}) {
    for (const Case &test : cases) {
      // B is in the list beforehand and must stay in front, outside the ranking: "Highest 2" gives
      // B, X, A. It does not count as found either, so "Highest Of Nothing" reports false.
      Ids expected{W::B};
      expected.insert(expected.end(), test.expected.begin(), test.expected.end());
      bool found = false;
      EXPECT_EQ(world.Find(client, test.finder, W::Y, {W::B}, &found), expected)
          << test.finder << (client ? " on the client" : " on the server");
      EXPECT_EQ(found, !test.expected.empty()) << test.finder << (client ? " on the client" : " on the server");
    }
  }
}

namespace {

// The level's players as its sources give them: P, A, the terminated T,
// the disabled E and D; only A is owned.
class Level_Players : public Finder_Role_Sources {
 public:
  explicit Level_Players(W &world) : world(world) {}
  void Collect_Level_Players(std::vector<Server_Side_Object *> &players) override {
    for (const int32_t id : IDS) {
      players.push_back(&world.Server_Object(id));
    }
  }
  void Collect_Level_Players(std::vector<Client_Side_Object *> &players) override {
    for (const int32_t id : IDS) {
      players.push_back(&world.Client_Object(id));
    }
  }

 private:
  // T and E lie between live players, so the results also show that leaving them out keeps the
  // order of the rest.
  static constexpr int32_t IDS[5] = {W::P, W::A, W::T, W::E, W::D};
  W &world;
};

}  // namespace

// Three of the five given players are live: P, A and D. "Owned Players" keeps only A of them;
// "Players When Controlled" asks about the context instead, so X gets all three and Y none.
TEST_F(Object_Finder_Test, PlayersFindTheLiveOnesOfTheLevelForWhichTheEquationHolds) {
  struct Case {
    const char *finder;
    int32_t context;
    Ids expected;
  };
  const Case cases[] = {
      {"Owned Players", W::Y, {W::A}},
      {"Players When Controlled", W::X, {W::P, W::A, W::D}},
      {"Players When Controlled", W::Y, {}},
  };
  for (const bool client : {false, true}) {
    for (const Case &test : cases) {
      EXPECT_EQ(world.Find(client, test.finder, test.context), Ids{}) << test.finder << " without a level";
      Level_Players players(world);
      // Installed as a plain pointer to a local, so it must be taken out again before this pass of
      // the loop ends. The next pass also expects no players until it installs its own.
      Finder_Role_Sources::Install(&players);
      bool found = false;
      EXPECT_EQ(world.Find(client, test.finder, test.context, {W::B}, &found),
                [&] {
                  Ids ids{W::B};
                  ids.insert(ids.end(), test.expected.begin(), test.expected.end());
                  return ids;
                }())
          << test.finder << (client ? " on the client" : " on the server");
      EXPECT_EQ(found, !test.expected.empty()) << test.finder;
      Finder_Role_Sources::Install(nullptr);
    }
  }
}

}  // namespace object_finder_test
