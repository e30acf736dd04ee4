/*
 * Checks how work_order_assign deals a list of candidates out to the ASSIGN_WORKERS lines of a
 * work order. The lines are worked through in order on one shared pool: a line takes workers out
 * of it and the next line sees what is left. Workers who already do the wanted work are counted
 * but get no new order, so they are missing from the recorded list. The tests compare that list
 * including its sequence, and the last two check how faulty or empty work orders are read.
 */
#include "ai/Work_Order_Assignment.h"
#include "ai/Worker_Assignment_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "tests/ai/Work_Order_Test_Fixture.h"

#include <algorithm>

namespace work_order_test {

namespace {

// Ten peasants (21 to 30) along the x axis at 10, 20, ... 100, and trees
// 60 at 0 and 61 at 110: peasant 21 is nearest to tree 60, 30 to tree 61.
class Work_Order_Run_Test : public Work_Order_Test {
 protected:
  void SetUp() override {
    Work_Order_Test::SetUp();
    for (int32_t i = 0; i < 10; ++i) {
      // The peasant with id n is at index n - 21 and stands at x = 10 * (n - 20), so 25 is
      // peasants[4] at x = 50. The tests rely on both when they pick workers and expect distances.
      peasants.push_back(&Peasant(21 + i, {10.0f * static_cast<float>(i + 1), 0.0f, 0.0f}));
    }
    Tree(60, {0.0f, 0.0f, 0.0f});
    Tree(61, {110.0f, 0.0f, 0.0f});
  }
  // Passes the first count peasants, 21 upwards, as candidates; with a count of 4 these are 21 to
  // 24.
  void Run(const Work_Order_Blueprint &workOrder, const int32_t count = 10) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i) {
      ids.push_back(21 + i);
    }
    work_order_assign(workOrder, Objects(ids), *town);
  }

  std::vector<Server_Character *> peasants;
};

TEST_F(Work_Order_Run_Test, TheCountFollowsTheModeOfTheRemainingWorkers) {
  struct Case {
    const char *count;
    int32_t candidates;
    size_t given;
    bool warned;
  };
  // Half of 7 is 3.5, giving 3 down and 4 up; 1.5 times 7 is 10.5 and is cut to the 7 workers
  // there are. The rows with 0.3 and 0.7 also fix the precision: times 10 they are a little above
  // 3 and a little below 7, giving 4 up and 6 down, while a product rounded to a 32-bit float
  // would be exactly 3 and 7. 1000 and 1001 both end at the 5 candidates and differ only in the
  // warning.
  const Case cases[] = {
      {"INDIVIDUALS CONSTANT 3", 10, 3, false},
      {"INDIVIDUALS CONSTANT 2.9", 10, 2, false},
      {"INDIVIDUALS CONSTANT 0.4", 10, 0, false},
      {"INDIVIDUALS CONSTANT 20", 5, 5, false},
      {"FRACTION_DOWN CONSTANT 0.5", 7, 3, false},
      {"FRACTION_UP CONSTANT 0.5", 7, 4, false},
      {"FRACTION_UP CONSTANT 1.5", 7, 7, false},
      {"FRACTION_UP CONSTANT 1", 10, 10, false},
      // The fraction is a 32-bit float: 0.3 is a little more, 0.7 a little less.
      {"FRACTION_UP CONSTANT 0.3", 10, 4, false},
      {"FRACTION_DOWN CONSTANT 0.7", 10, 6, false},
      {"FRACTION_UP CONSTANT 0", 10, 0, false},
      {"FRACTION_UP CONSTANT -0.5", 10, 0, false},
      {"REMAINING_WORKERS", 5, 5, false},
      // Counts past a thousand are cut to it; a count that is no number is 0.
      {"INDIVIDUALS CONSTANT 1000", 5, 5, false},
      {"INDIVIDUALS CONSTANT 1001", 5, 5, true},
      {"INDIVIDUALS CONSTANT 1e10", 5, 5, true},
      {"INDIVIDUALS CONSTANT nan", 5, 0, true},
      {"FRACTION_UP CONSTANT nan", 5, 0, true},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.count);
    // The listener and the trace text gather over the whole test, so they are emptied for each
    // row.
    listener.given.clear();
    traced.clear();
    const auto workOrder = Read_Work_Order(std::string("\tASSIGN_WORKERS ") + test.count + " \"Wander\" AUTO_IDENTIFY\n");
    ASSERT_TRUE(workOrder->OK);
    Run(*workOrder, test.candidates);
    EXPECT_EQ(listener.given.size(), test.given);
    for (const Given_Order &given : listener.given) {
      EXPECT_EQ(given.order, "Wander");
      EXPECT_EQ(given.target, 0);
    }
    // The name of the work order in the trace is the sign of a warning, and rows that expect none
    // must leave it out.
    EXPECT_EQ(traced.find("work order \"Test Work\"") != std::string::npos, test.warned) << traced;
    // Makes the peasants idle again. Otherwise those sent wandering by one row would count as
    // already at the work in the next and get no order.
    for (Server_Character *const peasant : peasants) {
      peasant->Delete_All_Orders();
    }
  }
}

TEST_F(Work_Order_Run_Test, PerGivesEachTargetInIdOrderItsNearestWorkers) {
  // The count is meant for each tree, so two trees take six workers. Tree 60 comes first and takes
  // 21, 22 and 23 at distances 10, 20 and 30; tree 61 then takes 30, 29 and 28. Peasants 24 to 27
  // are left without an order.
  const auto workOrder = Read_Work_Order("\tASSIGN_WORKERS INDIVIDUALS CONSTANT 3 \"Chop\" PER FINDER_RESULTS \"Trees\"\n");
  Run(*workOrder);
  EXPECT_EQ(listener.given, (std::vector<Given_Order>{{21, "Chop", 60},
                                                      {22, "Chop", 60},
                                                      {23, "Chop", 60},
                                                      {30, "Chop", 61},
                                                      {29, "Chop", 61},
                                                      {28, "Chop", 61}}));
}

TEST_F(Work_Order_Run_Test, WorkersAlreadyAtTheWantedWorkAreKept) {
  // These three are not the nearest to tree 60, but they already chop there and fill its count of
  // 3. No order is given for that tree, and 21 to 23 are not called in to replace them.
  for (const int32_t id : {25, 26, 27}) {
    Busy(*peasants[id - 21], "Chop", trees[0].get());
  }
  const auto workOrder = Read_Work_Order("\tASSIGN_WORKERS INDIVIDUALS CONSTANT 3 \"Chop\" PER FINDER_RESULTS \"Trees\"\n");
  Run(*workOrder);
  EXPECT_EQ(listener.given,
            (std::vector<Given_Order>{{30, "Chop", 61}, {29, "Chop", 61}, {28, "Chop", 61}}));
}

TEST_F(Work_Order_Run_Test, WorkersBusyWithUnwantedWorkAreReleasedAfterTheIdleOnes) {
  // 21 chops the wrong tree, 22 farms; only 23 and 24 are idle. 25 to 30
  // are no candidates.
  Busy(*peasants[0], "Chop", trees[1].get());
  // Null as the target: this peasant's task is aimed at no object.
  Busy(*peasants[1], "Farm", nullptr);
  const auto workOrder = Read_Work_Order("\tASSIGN_WORKERS INDIVIDUALS CONSTANT 3 \"Wander\" AUTO_IDENTIFY\n");
  // Three workers are wanted from 21 to 24. The idle 23 and 24 go first and one more has to come
  // from the busy ones, which is 21, whose Chop is released before the Farm of 22.
  Run(*workOrder, 4);
  // Released in index order: Chop was declared before Farm.
  EXPECT_EQ(listener.given,
            (std::vector<Given_Order>{{23, "Wander", 0}, {24, "Wander", 0}, {21, "Wander", 0}}));
  EXPECT_EQ(peasants[1]->Get_Active_Order()->Blueprint()->Get_Name(), "Farm") << "left in the pool, it goes on";
}

TEST_F(Work_Order_Run_Test, AutoIdentifyTakesEveryRemainingWorkerFromTheLaterLines) {
  Busy(*peasants[0], "Wander", nullptr);
  // Peasant 21 already wanders, so it gets no order, but the first line still takes it out of the
  // pool along with the other three. The second line then finds nobody left for the trees.
  const auto workOrder = Read_Work_Order(
      "\tASSIGN_WORKERS REMAINING_WORKERS \"Wander\" AUTO_IDENTIFY\n"
      "\tASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Chop\" PER FINDER_RESULTS \"Trees\"\n");
  Run(*workOrder, 4);
  EXPECT_EQ(listener.given,
            (std::vector<Given_Order>{{22, "Wander", 0}, {23, "Wander", 0}, {24, "Wander", 0}}));
}

TEST_F(Work_Order_Run_Test, CandidatesCountOnceInTheOrderTheyFirstCome) {
  const auto workOrder = Read_Work_Order("\tASSIGN_WORKERS REMAINING_WORKERS \"Wander\" AUTO_IDENTIFY\n");
  struct Case {
    std::vector<int32_t> candidates;
    std::vector<int32_t> given;
  };
  // The first place of a repeated id counts: 24, 22, 24, 21, 22 becomes 24, 22, 21. The result
  // follows the list and is not sorted by id.
  const Case cases[] = {
      {{21, 22, 23}, {21, 22, 23}},
      {{24, 22, 24, 21, 22}, {24, 22, 21}},
      {{21, 22, 22}, {21, 22}},
      {{23, 21, 23}, {23, 21}},
  };
  for (const Case &test : cases) {
    listener.given.clear();
    work_order_assign(*workOrder, Objects(test.candidates), *town);
    std::vector<Given_Order> expected;
    for (const int32_t id : test.given) {
      expected.push_back({id, "Wander", 0});
    }
    EXPECT_EQ(listener.given, expected) << test.candidates.size() << " candidates";
    // Without this the next row would find wandering peasants and give them no order.
    for (Server_Character *const peasant : peasants) {
      peasant->Delete_All_Orders();
    }
  }
}

TEST_F(Work_Order_Run_Test, BetweenSendsEachWorkerToItsNearestTarget) {
  // Here the count of 2 is for the whole line and not for each tree. Peasants 21, 22 and 23 are
  // all nearer to tree 60, at 10, 20 and 30, so the two nearest go there and tree 61 gets nobody.
  const auto workOrder = Read_Work_Order("\tASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Farm\" BETWEEN FINDER_RESULTS \"Trees\"\n");
  Run(*workOrder, 3);
  EXPECT_EQ(listener.given, (std::vector<Given_Order>{{21, "Farm", 60}, {22, "Farm", 60}}));
}

TEST_F(Work_Order_Run_Test, BetweenGivesTheNearestFirstWithTiesInCandidateOrderAndToTheFirstTarget) {
  // 31 stands halfway between the trees.
  Peasant(31, {55.0f, 0.0f, 0.0f});
  const auto workOrder = Read_Work_Order("\tASSIGN_WORKERS INDIVIDUALS CONSTANT 11 \"Farm\" BETWEEN FINDER_RESULTS \"Trees\"\n");
  // Workers are ranked by the distance to their own nearest tree. 21 and 30 are both 10 away from
  // theirs, and 21 comes first as the earlier candidate; the other pairs follow in the same way.
  // 31 is 55 from either tree, so it comes last and goes to 60, the first target.
  work_order_assign(*workOrder, Objects({21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}), *town);
  EXPECT_EQ(listener.given, (std::vector<Given_Order>{{21, "Farm", 60},
                                                      {30, "Farm", 61},
                                                      {22, "Farm", 60},
                                                      {29, "Farm", 61},
                                                      {23, "Farm", 60},
                                                      {28, "Farm", 61},
                                                      {24, "Farm", 60},
                                                      {27, "Farm", 61},
                                                      {25, "Farm", 60},
                                                      {26, "Farm", 61},
                                                      {31, "Farm", 60}}));
}

TEST_F(Work_Order_Run_Test, ALineWhoseTargetsAreNotFoundLeavesItsWorkersToTheNext) {
  const auto workOrder = Read_Work_Order(
      "\tASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Chop\" PER FINDER_RESULTS \"Nobody\"\n"
      "\tASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Farm\" BETWEEN FINDER_RESULTS \"Nobody\"\n"
      "\tASSIGN_WORKERS REMAINING_WORKERS \"Wander\" AUTO_IDENTIFY\n");
  // The first two lines have no targets and so must not use up any worker. Both candidates are
  // still in the pool when the third line takes the rest.
  Run(*workOrder, 2);
  EXPECT_EQ(listener.given, (std::vector<Given_Order>{{21, "Wander", 0}, {22, "Wander", 0}}));
  listener.given.clear();
  // Candidates that are no characters are no workers.
  work_order_assign(*workOrder, Objects({60, 40}), *town);
  // Object 60 is a tree and 40 is the town itself. The pool is empty, so even a line that takes
  // all remaining workers gives no order.
  EXPECT_TRUE(listener.given.empty());
}

TEST_F(Work_Order_Test, ALineThatDoesNotReadIsDroppedAndAWorkOrderWithoutLinesIsInvalid) {
  // Each line is wrong in one place: an unknown count mode, a count without its value, an order
  // the game set does not have, an unknown way of distributing, and PER without a finder.
  const char *const badLines[] = {
      "ASSIGN_WORKERS SOME CONSTANT 2 \"Chop\" PER FINDER_RESULTS \"Trees\"",
      "ASSIGN_WORKERS INDIVIDUALS \"Chop\" PER FINDER_RESULTS \"Trees\"",
      "ASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Dance\" PER FINDER_RESULTS \"Trees\"",
      "ASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Chop\" AMONG FINDER_RESULTS \"Trees\"",
      "ASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Chop\" PER",
  };
  for (const char *const bad : badLines) {
    SCOPED_TRACE(bad);
    traced.clear();
    // A good line follows the bad one, to show that dropping a line does not disturb the reading
    // of the next.
    const auto kept =
        Read_Work_Order(std::string("\t") + bad + "\n\tASSIGN_WORKERS REMAINING_WORKERS \"Wander\" AUTO_IDENTIFY\n");
    EXPECT_TRUE(kept->OK);
    ASSERT_EQ(kept->Get_Assignments().size(), 1u);
    EXPECT_EQ(kept->Get_Assignments()[0]->Get_Order()->Get_Name(), "Wander");
    EXPECT_NE(traced.find("work order \"Test Work\": ASSIGN_WORKERS line dropped"), std::string::npos) << traced;
    // With the bad line alone nothing is left to assign, and the work order reports itself as not
    // OK.
    EXPECT_FALSE(Read_Work_Order(std::string("\t") + bad + "\n")->OK);
  }
  // The same line in its correct form, so that the failures above come down to the one changed
  // part.
  const auto read = Read_Work_Order("\tASSIGN_WORKERS INDIVIDUALS CONSTANT 2 \"Chop\" PER FINDER_RESULTS \"Trees\"\n");
  ASSERT_EQ(read->Get_Assignments().size(), 1u);
  const Worker_Assignment_Blueprint &line = *read->Get_Assignments()[0];
  EXPECT_EQ(line.Get_Count_Mode(), Worker_Assignment_Blueprint::INDIVIDUALS);
  EXPECT_EQ(line.Get_Distribution(), Worker_Assignment_Blueprint::PER);
  EXPECT_EQ(line.Get_Target_Finder()->Get_Name(), "Trees");
}

TEST_F(Work_Order_Test, AnEmptyWorkOrderFailsTheGameSetNamingIt) {
  // The level goes before the game set is unloaded, and the set in use has to be unloaded before
  // the broken one is tried.
  level.reset();
  Game_Set::Unload();
  // The block is opened and closed properly and merely has no ASSIGN_WORKERS line, so the failure
  // comes from the work order being empty and not from a syntax error.
  root.Write("data.pmp/Quellvane Game Set/Broken.gsf",
             "VERSION 3.1\nNAME \"Broken\"\nWORK_ORDER \"Idle Hands\"\nEND_WORK_ORDER\n");
  EXPECT_FALSE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Broken.gsf"));
  EXPECT_NE(Game_Set::Get_Load_Error().find("Idle Hands"), std::string::npos) << Game_Set::Get_Load_Error();
}

}  // namespace

}  // namespace work_order_test
