/*
 * Steps plans read from Plans.gsf against a small world of towns and checks how their nodes treat
 * the settlements a finder gives them. A plan is built from its blueprint and stepped with player
 * 10. Its nodes act on that player's AI controller or on the towns' settlement controllers, and
 * the tests read the result back from there, from the starter node's list and from the saved text.
 * A controller has one active schedule at a time, so the tests end schedules by hand with
 * Abandon_Plan between steps to let the plan move on.
 */
#include "ai/AI_Controller.h"
#include "ai/AI_Save_Keywords.h"
#include "ai/Flow_Context.h"
#include "ai/Plan.h"
#include "ai/Schedule_Starter_Node.h"
#include "ai/Settlement_Controller.h"
#include "ai/Settlement_Schedule.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "ai/Expansion_Schedule_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "ai/Plan_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "players/Server_Town.h"
#include "tests/core/Memory_File.h"
#include "tests/players/Player_Test_Fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace settlement_node_test {

namespace {

// Computer player 10 with towns 20 and 21; player 11, also a computer
// player, with town 30. The plans' finder "Towns" finds 20, 30 and 21.
class Settlement_Node_Test : public Player_Test {
 protected:
  const char *Fixture_Folder() const override { return "ai"; }
  const char *Game_Set_File() const override { return "Plans.gsf"; }

  // The players must exist before the towns, since a town is adopted by its owner as soon as it is
  // made. Both players get a controller, so a test can tell "not this player's town" apart from
  // "no computer player there".
  void SetUp() override {
    Player_Test::SetUp();
    player = &With_Controller(Add_Player(10));
    other = &With_Controller(Add_Player(11));
    first = &Add_Town(*player, 20);
    second = &Add_Town(*player, 21);
    foreign = &Add_Town(*other, 30);
  }

  // Hands back the same player it was given, so that SetUp can wrap Add_Player and keep the
  // address in one step.
  static Server_Player &With_Controller(Server_Player &owner) {
    owner.Set_AI_Controller(std::make_unique<AI_Controller>());
    return owner;
  }
  // The town is a bare new because the owner takes it over with Adopt. A test that wants to delete
  // a town itself has to release it from its owner first.
  static Server_Town &Add_Town(Server_Player &owner, const int32_t networkId) {
    auto *const town = new Server_Town(networkId, Town_Blueprint::Registry.Find_By_Name("Hamlet"));
    EXPECT_TRUE(owner.Adopt(town));
    return *town;
  }
  AI_Controller &Controller() const { return *AI_Controller_Of(*player); }
  // The cast gives null both when no schedule is active and when the active one is not a
  // settlement schedule, so a null result covers the two cases alike.
  Server_Settlement *Active_Settlement() const {
    const auto *const schedule = dynamic_cast<Settlement_Schedule *>(Controller().Active_Schedule());
    return schedule == nullptr ? nullptr : schedule->Get_Settlement();
  }
  static std::unique_ptr<Plan> Make(const char *name) {
    auto plan = std::make_unique<Plan>();
    plan->Init(*Plan_Blueprint::Registry.Find_By_Name(name));
    return plan;
  }
  // Expects the starter node to be the plan's first node. The cast is to a reference, so a plan
  // that begins with another kind of node throws std::bad_cast instead of being read as the wrong
  // type.
  static const Schedule_Starter_Node &Starter(const Plan &plan) {
    return dynamic_cast<const Schedule_Starter_Node &>(plan.Get_Flow_Controller().Get_Node(0));
  }
  // The extra reference keeps the memory file alive after the writer is gone. The inner block ends
  // the writer before the bytes are read, so the text is complete at that point; Release then
  // gives up the extra reference.
  static std::string Saved(const Plan &plan) {
    Memory_File *const file = new Memory_File();
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &AI_Save_Keywords());
      plan.Save(writer);
    }
    const std::string text(file->bytes.begin(), file->bytes.end());
    file->Release();
    return text;
  }
  // The states come without their closing word, so it is added here, and Begin_Block tells the
  // parser where the plan's block ends before the plan reads it. The result is false when a line
  // does not fit the plan's nodes.
  static bool Load(Plan &plan, const std::string &states) {
    const std::string text = states + "END_MASTER_PLAN\n";
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &AI_Save_Keywords());
    parser.Begin_Block(AI_Save_Keyword::END_MASTER_PLAN);
    return plan.Load(parser);
  }
  // Keeps the order of the node's list, so comparing the ids also checks the order in which
  // schedules will be started.
  static std::vector<int32_t> Ids(const Schedule_Starter_Node &node) {
    std::vector<int32_t> ids;
    for (const Server_Settlement *const settlement : node.Get_Settlements()) {
      ids.push_back(settlement->Network_Id());
    }
    return ids;
  }
  // Shows whether the plan has got past its starter node: the item stays at 0 while that node
  // waits and is 1 once the plan is done.
  float Steps() { return player->Get_Item(Item("Steps")); }

  Server_Player *player = nullptr;
  Server_Player *other = nullptr;
  Server_Town *first = nullptr;
  // Dangles in the test that deletes this town, so nothing there may read it after the delete.
  Server_Town *second = nullptr;
  Server_Town *foreign = nullptr;
};

TEST_F(Settlement_Node_Test, OneScheduleIsStartedForEachOwnSettlementAfterTheOneBeforeHasEnded) {
  ASSERT_TRUE(Controller().Start_Active_Schedule(
      *Expansion_Schedule_Blueprint::Registry.Find_By_Name("Village"), *second));
  std::unique_ptr<Plan> plan = Make("Expand");
  // Another node's schedule is still active: the node lists its player's
  // towns and waits.
  EXPECT_EQ(plan->Step(*player), FLOW_WAIT);
  // The finder gives 20, 30, 21. Town 30 belongs to player 11 and is left out, and the other two
  // keep the finder's order, which is why 20 is served before 21.
  EXPECT_EQ(Ids(Starter(*plan)), (std::vector<int32_t>{20, 21}));
  EXPECT_EQ(Active_Settlement(), second);
  // Ends the schedule that was started by hand on town 21. That frees the controller, and the next
  // step can start the node's first schedule, on town 20.
  Controller().Abandon_Plan();
  EXPECT_EQ(plan->Step(*player), FLOW_WAIT);
  EXPECT_EQ(Active_Settlement(), first);
  // Stepping again while the schedule of town 20 is still active must neither replace it nor move
  // on to town 21.
  EXPECT_EQ(plan->Step(*player), FLOW_WAIT);
  EXPECT_EQ(Active_Settlement(), first);
  Controller().Abandon_Plan();
  EXPECT_EQ(plan->Step(*player), FLOW_WAIT);
  EXPECT_EQ(Active_Settlement(), second);
  // Both schedules have been started by now, but the second is still active, so the plan must not
  // have gone past the node yet.
  EXPECT_EQ(Steps(), 0.0f);
  Controller().Abandon_Plan();
  // Done at the first step after the last schedule has ended.
  EXPECT_EQ(plan->Step(*player), FLOW_DONE);
  EXPECT_EQ(Steps(), 1.0f);
  EXPECT_EQ(Controller().Active_Schedule(), nullptr);
  // The other computer player's town was never touched.
  EXPECT_EQ(AI_Controller_Of(*other)->Active_Schedule(), nullptr);
}

TEST_F(Settlement_Node_Test, ASettlementThatGoesAwayWhileListedIsDropped) {
  // An active schedule makes the node wait at its first step with both towns still listed. Without
  // it the node would start on town 20 at once, and the list would not be seen whole.
  Controller().Start_Active_Schedule(*Expansion_Schedule_Blueprint::Registry.Find_By_Name("Village"), *first);
  std::unique_ptr<Plan> plan = Make("Expand");
  plan->Step(*player);
  // The player has to let go of the town before it is deleted, or it would keep a pointer to a
  // destroyed member.
  player->Release_Member(second);
  delete second;
  EXPECT_EQ(Ids(Starter(*plan)), std::vector<int32_t>{20});
  // The saved count is that of the towns still there, 1 and not the 2 first listed. Each id is
  // followed by a space, also the last one before the line break.
  EXPECT_EQ(Saved(*plan), "EXPAND_SETTLEMENT 1 20 \n");
}

TEST_F(Settlement_Node_Test, ASavedListKeepsTheSettlementsItsIdsNameAndNoMoreThanTheLineHolds) {
  struct Case {
    const char *line;
    std::vector<int32_t> ids;
  };
  // The first number limits how many ids are read, and the end of the line limits it too. With "1
  // 21 20" only 21 is kept; with a count of 1000000000 and a single id the reading stops after 21.
  // A count of 0 or -1 gives an empty list even though an id follows.
  const Case cases[] = {
      {"EXPAND_SETTLEMENT 2 20 21 \n", {20, 21}},
      // An id that names no settlement (999, or player 11) is skipped.
      {"EXPAND_SETTLEMENT 4 20 999 11 21 \n", {20, 21}},
      {"EXPAND_SETTLEMENT 1 21 20 \n", {21}},
      {"EXPAND_SETTLEMENT 1000000000 21 \n", {21}},
      {"EXPAND_SETTLEMENT 0 20 \n", {}},
      {"EXPAND_SETTLEMENT -1 20 \n", {}},
  };
  for (const Case &c : cases) {
    // A new plan for each row, so that no list from the row before can remain.
    std::unique_ptr<Plan> plan = Make("Expand");
    ASSERT_TRUE(Load(*plan, c.line)) << c.line;
    EXPECT_EQ(Ids(Starter(*plan)), c.ids) << c.line;
  }
  // The node reads back as started: with nothing left it is done at once.
  std::unique_ptr<Plan> plan = Make("Expand");
  // An empty list is not the same as a node that has not begun. If the node read back as not
  // started, this step would look up the towns, start a schedule on 20 and return FLOW_WAIT.
  ASSERT_TRUE(Load(*plan, "EXPAND_SETTLEMENT 0 \n"));
  EXPECT_EQ(plan->Step(*player), FLOW_DONE);
  EXPECT_EQ(Controller().Active_Schedule(), nullptr);
  // Another node's word does not read.
  EXPECT_FALSE(Load(*Make("Expand"), "DEPLOY_ARMY_FROM 0 \n"));
}

TEST_F(Settlement_Node_Test, AWorkOrderGoesToEverySettlementFoundThatHasAController) {
  // Town 40 belongs to a player without a computer player.
  Server_Player &human = Add_Player(12);
  // Town 40 is there to show that an owner without an AI controller does not stop the plan: the
  // step below must still be done.
  Add_Town(human, 40);
  std::unique_ptr<Plan> plan = Make("Register");
  // Neither of the plan's two nodes waits for anything, so a single step runs both and ends the
  // plan.
  EXPECT_EQ(plan->Step(*player), FLOW_DONE);
  const Work_Order_Blueprint *const gathering = Work_Order_Blueprint::Registry.Find_By_Name("Gathering");
  // Town 30 is among them although it belongs to player 11: registering a work order is not
  // limited to the stepping player's towns, unlike the starting of schedules.
  for (Server_Town *const town : {first, second, foreign}) {
    const std::vector<Settlement_Controller::Work_Order_Entry> &orders =
        Settlement_Controller_Of(*town)->Work_Orders();
    // This has to stop the test on failure, because the next lines read entry 0.
    ASSERT_EQ(orders.size(), 1u) << town->Network_Id();
    EXPECT_EQ(orders[0].workOrder, gathering);
    EXPECT_EQ(orders[0].finder->Get_Name(), "Self");
  }
  // The profile went to this player's computer player only.
  EXPECT_NE(Controller().Get_Equilibrium_Schedule(), nullptr);
  EXPECT_EQ(AI_Controller_Of(*other)->Get_Equilibrium_Schedule(), nullptr);
  // Both nodes save their word alone, with no list or count after it.
  EXPECT_EQ(Saved(*plan), "REGISTER_WORK_ORDER \nREGISTER_EQUILIBRIUM_PROFILE \n");
}

}  // namespace

}  // namespace settlement_node_test
