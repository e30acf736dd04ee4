/*
 * Tests how a computer player's controller runs its master plan, its active schedule, its
 * replacing schedule and the work orders of its towns, and what of these it saves. The fixture
 * drives a server from a clock moved by hand, and each server tick updates the level's players. A
 * test puts the controller in place by reading its text block, then runs to a chosen tick and
 * looks at what has changed. A scripted blueprint and schedule let the test choose what a tick
 * reports and catch the moment of deletion.
 */
#include "ai/AI_Controller.h"
#include "ai/AI_Slots.h"
#include "ai/Equilibrium_Schedule.h"
#include "ai/Flow_Context.h"
#include "ai/Plan.h"
#include "ai/Schedule_Blueprint.h"
#include "ai/Settlement_Controller.h"
#include "ai/Settlement_Schedule.h"
#include "ai/Replace_Request.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Equilibrium_Profile_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "ai/Plan_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "objects/Server_Character.h"
#include "players/Level_File.h"
#include "players/Game_Finder_Sources.h"
#include "players/Server_Town.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/core/Memory_File.h"
#include "tests/players/Player_Test_Fixture.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ai_controller_test {

namespace {

// A schedule of a settlement that answers its ticks from a script and
// writes into the log when it goes.
class Scripted_Schedule : public Settlement_Schedule {
 public:
  // The blueprint and the log are held by reference, so both must outlive the schedule. The result
  // is a copy, fixed from here on.
  Scripted_Schedule(Server_Settlement &settlement, Schedule_Blueprint &blueprint, int32_t result,
                    std::vector<std::string> &log)
      : blueprint(blueprint), result(result), log(log) {
    Restore(settlement);
  }
  ~Scripted_Schedule() override {
    log.push_back("schedule deleted");
    // Runs while the schedule is being deleted, so the callback sees the controller's state at
    // that moment. The check is needed because calling an empty std::function throws.
    if (onDeleted) {
      onDeleted();
    }
  }
  int32_t Tick() override { return result; }
  Schedule_Blueprint *Get_Blueprint() const override { return &blueprint; }
  bool Save(Text_File_Writer &) const override { return true; }

 private:
  Schedule_Blueprint &blueprint;
  int32_t result;
  std::vector<std::string> &log;

 public:
  std::function<void()> onDeleted;
};

// Hands its current result to each schedule it creates, so a test must set the result before it
// starts the schedule; a later change does not reach one already running.
class Scripted_Blueprint : public Schedule_Blueprint {
 public:
  Scripted_Blueprint(Text_File_Parser &parser, std::vector<std::string> &log) : Schedule_Blueprint(parser), log(log) {}
  std::unique_ptr<Schedule> Create_Schedule(Server_Settlement &settlement) override {
    return std::make_unique<Scripted_Schedule>(settlement, *this, result, log);
  }
  int32_t result = Schedule::TICK_IDLE;

 private:
  std::vector<std::string> &log;
};

// The controller's game set, a running server whose ticks run the level's
// players, human player 10, and computer player 11 with towns 20 and 21.
class AI_Controller_Test : public Player_Test {
 protected:
  const char *Fixture_Folder() const override { return "ai"; }
  const char *Game_Set_File() const override { return "Controller.gsf"; }

  void SetUp() override {
    Player_Test::SetUp();
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Set_Tick_Source(ticks);
    clock.Reset();
    server.Set_Running(true);
    // The level is looked up anew on each tick, so a test may replace it, but no tick may run
    // while it is null.
    world.onTick = [this] {
      for (Server_Player *const player : level->Players()) {
        player->Update();
      }
    };
    sources = std::make_unique<Game_Finder_Sources>([this] { return level.get(); }, [] { return nullptr; });
    human = &Add_Player(10);
    computer = &Add_Player(11, "Computer Player");
    for (const int32_t id : {20, 21}) {
      // The list keeps plain pointers for the tests to use and deletes nothing. Index 0 is town 20
      // and index 1 is town 21.
      towns.push_back(new Server_Town(id, Town_Blueprint::Registry.Find_By_Name("New Town")));
      ASSERT_TRUE(computer->Adopt(towns.back()));
    }
    const std::string text = "EXPANSION_SCHEDULE \"Scripted\"\n";
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                            &Game_Set_Keyword_Table());
    // The blueprint is built from a parser that has already read its opening keyword, so this must
    // come before the construction.
    ASSERT_TRUE(parser.Next_Keyword());
    scripted = std::make_unique<Scripted_Blueprint>(parser, log);
  }
  void TearDown() override {
    // The tick handler goes first because it reads the level that the next line deletes.
    world.onTick = nullptr;
    level.reset();
    sources.reset();
    // The server clock outlives the fixture, while the manual ticks are a member of it; without
    // this the clock would be left with a dangling source.
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
    Player_Test::TearDown();
  }

  // Reads the computer player's controller from its block's body lines.
  AI_Controller &Control(const std::string &body) {
    // Only the lines between the opening and closing keywords are passed in, so an empty body
    // gives a controller without a plan. A test may call this again to give the player another
    // controller.
    const std::string text = "AI_CONTROLLER\n" + body + "END_AI_CONTROLLER\n";
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                            &Server_Player::Keywords());
    EXPECT_TRUE(parser.Next_Keyword());
    EXPECT_TRUE(computer->Read_Keyword(parser));
    EXPECT_NE(computer->Get_AI_Controller(), nullptr);
    return *AI_Controller_Of(*computer);
  }
  // Server frames until the tick count has reached the tick.
  void Run_To_Tick(const int32_t tick) {
    // The limit of 1000 frames turns a server that stops counting into a failed test instead of an
    // endless loop. The assertion below also fails when the count is already past the tick, so
    // calls must go forward. It only leaves this helper, not the test that called it.
    for (int32_t frame = 0; frame < 1000 && server.Update_Id() < tick; ++frame) {
      ticks.Advance(250);
      server.Update();
    }
    ASSERT_EQ(server.Update_Id(), tick);
  }
  // The fixture's plans leave their trace in this item: "Counting" adds one with each step, so the
  // value tells how often the plan has run.
  float Steps() { return computer->Get_Item(Item("Steps")); }
  Server_Character &Peasant(Server_Town &town) {
    auto *const peasant = new Server_Character(30, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    EXPECT_TRUE(town.Adopt(peasant));
    return *peasant;
  }
  static std::string Saved_Block(AI_Controller &controller) {
    Memory_File *const file = new Memory_File();
    // The extra reference keeps the file alive after the writer is gone, so that its bytes can
    // still be read. The writer has a scope of its own to be finished before that.
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Server_Player::Keywords());
      EXPECT_TRUE(controller.Save(writer));
    }
    const std::string written(file->bytes.begin(), file->bytes.end());
    file->Release();
    return written;
  }

  Manual_Tick_Source ticks;
  std::vector<std::string> log;
  std::unique_ptr<Game_Finder_Sources> sources;
  std::unique_ptr<Scripted_Blueprint> scripted;
  Server_Player *human = nullptr;
  Server_Player *computer = nullptr;
  std::vector<Server_Town *> towns;
};

TEST_F(AI_Controller_Test, TheControllerTakesOnTheTownsOfItsPlayerAndOnlyItsPlayersAgentsLinkBack) {
  AI_Controller &controller = Control("");
  ASSERT_EQ(controller.Settlement_Controllers().size(), 2u);
  EXPECT_EQ(controller.Settlement_Controllers()[0]->Get_Settlement(), towns[0]);
  EXPECT_EQ(towns[1]->Get_Settlement_Controller(), controller.Settlement_Controllers()[1].get());

  // A town gained later gets an agent; one handed to the human loses it.
  auto *const gained = new Server_Town(22, Town_Blueprint::Registry.Find_By_Name("New Town"));
  ASSERT_TRUE(computer->Adopt(gained));
  EXPECT_NE(gained->Get_Settlement_Controller(), nullptr);
  ASSERT_TRUE(human->Adopt(towns[0]));
  EXPECT_EQ(towns[0]->Get_Settlement_Controller(), nullptr);
  EXPECT_EQ(controller.Find_Settlement_Controller(towns[0]), nullptr);
  // Towns 20 and 21, with 22 gained and 20 lost, leave two.
  EXPECT_EQ(controller.Settlement_Controllers().size(), 2u);

  // Deleting the controller clears the links of the towns it kept.
  computer->Set_AI_Controller(nullptr);
  EXPECT_EQ(gained->Get_Settlement_Controller(), nullptr);
  EXPECT_EQ(towns[1]->Get_Settlement_Controller(), nullptr);
}

TEST_F(AI_Controller_Test, TheMasterPlanStepsFirstFifteenTicksAfterLoadingAndThenEveryTick) {
  Control("MASTER_PLAN \"Counting\"\nEND_MASTER_PLAN\n");
  Run_To_Tick(15);
  // At a count of 15 the ticks 0 to 14 have run. The plan's slot is 15, so its first step shows
  // only once the count is 16.
  EXPECT_EQ(Steps(), 0.0f);
  Run_To_Tick(16);
  EXPECT_EQ(Steps(), 1.0f);
  Run_To_Tick(17);
  EXPECT_EQ(Steps(), 2.0f);
  // Switched off, the computer player does nothing.
  computer->Toggle_Computer_Player();
  // Ticks 17 and 18 run here without a step.
  Run_To_Tick(19);
  EXPECT_EQ(Steps(), 2.0f);
}

TEST_F(AI_Controller_Test, ACompletedOrTimedOutScheduleGoesInTheTickThatReportsIt) {
  struct Row {
    int32_t result;
    bool kept;
  };
  for (const Row row : {Row{Schedule::TICK_IDLE, true}, Row{Schedule::TICK_CHANGED, true},
                        Row{Schedule::TICK_COMPLETED, false}, Row{Schedule::TICK_TIMED_OUT, false}}) {
    SCOPED_TRACE(row.result);
    AI_Controller &controller = Control("");
    // Must come before the start, which copies the result into the new schedule.
    scripted->result = row.result;
    ASSERT_TRUE(controller.Start_Active_Schedule(*scripted, *towns[0]));
    // One schedule at a time.
    EXPECT_FALSE(controller.Start_Active_Schedule(*scripted, *towns[1]));
    // The schedule an earlier row left running can log its own deletion when its controller is
    // replaced. Clearing the log here leaves only what this row's tick writes.
    log.clear();
    controller.Tick();
    EXPECT_EQ(controller.Active_Schedule() != nullptr, row.kept);
    EXPECT_EQ(log, row.kept ? std::vector<std::string>{} : std::vector<std::string>{"schedule deleted"});
  }

}

TEST_F(AI_Controller_Test, AScheduleThatCompletesIsGoneBeforeTheSettlementsWorkOrdersRunInThatTick) {
  AI_Controller &controller = Control("");
  Settlement_Controller &agent = *controller.Find_Settlement_Controller(towns[0]);
  agent.Register_Work_Order(Object_Finder_Blueprint::Registry.Find_By_Name("The Peasant"),
                            Work_Order_Blueprint::Registry.Find_By_Name("Gathering"));
  const int32_t slot = agent.Work_Orders()[0].nextSlot;
  ASSERT_GT(slot, server.Update_Id());
  // The players run in a frame before it counts its tick.
  Run_To_Tick(slot);
  // The schedule starts only now, with the work order's tick next to run, so that its completion
  // and the work order fall in the same tick. Started sooner, it would be gone before then.
  scripted->result = Schedule::TICK_COMPLETED;
  ASSERT_TRUE(controller.Start_Active_Schedule(*scripted, *towns[0]));
  int32_t slotWhenDeleted = -1;
  // The cast holds because the scripted blueprint creates no other kind of schedule. The callback
  // notes the work order's slot during the deletion: a slot not yet moved on means the work order
  // has not run.
  static_cast<Scripted_Schedule *>(controller.Active_Schedule())->onDeleted = [&] {
    slotWhenDeleted = agent.Work_Orders()[0].nextSlot;
  };
  Run_To_Tick(slot + 1);
  EXPECT_EQ(controller.Active_Schedule(), nullptr);
  // The work order ran in the same tick, after the schedule went.
  EXPECT_EQ(slotWhenDeleted, slot);
  EXPECT_GT(agent.Work_Orders()[0].nextSlot, slot);
}

TEST_F(AI_Controller_Test, LosingTheTownOfTheScheduleEndsTheScheduleAndLosingAnotherDoesNot) {
  AI_Controller &controller = Control("");
  ASSERT_TRUE(controller.Start_Active_Schedule(*scripted, *towns[0]));
  ASSERT_TRUE(human->Adopt(towns[1]));
  EXPECT_NE(controller.Active_Schedule(), nullptr);
  ASSERT_TRUE(human->Adopt(towns[0]));
  EXPECT_EQ(controller.Active_Schedule(), nullptr);
  EXPECT_TRUE(controller.Settlement_Controllers().empty());
}

TEST_F(AI_Controller_Test, AbandonPlanDropsAComputerPlayersPlanAndSchedulePassesOverHumansAndKeepsWorkOrders) {
  AI_Controller &controller = Control("MASTER_PLAN \"Give Up\"\nEND_MASTER_PLAN\n");
  controller.Find_Settlement_Controller(towns[0])
      ->Register_Work_Order(Object_Finder_Blueprint::Registry.Find_By_Name("The Peasant"),
                            Work_Order_Blueprint::Registry.Find_By_Name("Gathering"));
  // Gives the plan's step a schedule to drop; without one the check for null below would prove
  // nothing.
  ASSERT_TRUE(controller.Start_Active_Schedule(*scripted, *towns[0]));
  // The plan gives itself up in its own step and finishes that step.
  Run_To_Tick(16);
  EXPECT_EQ(controller.Master_Plan(), nullptr);
  EXPECT_EQ(controller.Active_Schedule(), nullptr);
  EXPECT_EQ(Steps(), 1.0f);
  EXPECT_EQ(controller.Find_Settlement_Controller(towns[0])->Work_Orders().size(), 1u);
  EXPECT_EQ(human->Get_AI_Controller(), nullptr);
}

TEST_F(AI_Controller_Test, AFinishedPlanIsNotSavedAndAnUnknownPlanLoadsWithoutOne) {
  AI_Controller &controller = Control("MASTER_PLAN \"Once\"\nEND_MASTER_PLAN\n");
  ASSERT_NE(controller.Master_Plan(), nullptr);
  EXPECT_NE(Saved_Block(controller).find("MASTER_PLAN \"Once\""), std::string::npos);
  Run_To_Tick(16);
  // The finished plan is still held by the controller, so its absence from the saved text comes
  // from the saving and not from a missing plan.
  EXPECT_TRUE(controller.Master_Plan()->Is_Finished());
  EXPECT_EQ(Saved_Block(controller).find("MASTER_PLAN"), std::string::npos);

  // The unknown plan's lines are passed over; what follows is still read.
  AI_Controller &unknown = Control("MASTER_PLAN \"Nowhere\"\n    LOOP EXHAUSTED\nEND_MASTER_PLAN\n"
                                   "SETTLEMENT_CONTROLLER 21\n"
                                   "    ACTIVE_WORK_ORDER \"The Peasant\" 40 \"Gathering\"\n"
                                   "END_SETTLEMENT_CONTROLLER\n");
  EXPECT_EQ(unknown.Master_Plan(), nullptr);
  EXPECT_EQ(unknown.Find_Settlement_Controller(towns[1])->Work_Orders().size(), 1u);
}

TEST_F(AI_Controller_Test, ALostMemberIsReportedToTheReplacingScheduleAndOneHandedOverIsNot) {
  AI_Controller &controller = Control("");
  controller.Register_Equilibrium_Profile(*Equilibrium_Profile_Blueprint::Registry.Find_By_Name("Core"));
  Server_Character &peasant = Peasant(*towns[0]);
  // Both towns belong to the computer player, so it keeps the peasant and no request is made. The
  // termination below is a real loss and makes one.
  ASSERT_TRUE(towns[1]->Adopt(&peasant));
  EXPECT_TRUE(controller.Get_Equilibrium_Schedule()->Get_Requests().empty());
  peasant.Terminate();
  EXPECT_EQ(controller.Get_Equilibrium_Schedule()->Get_Requests().size(), 1u);
  // The body would lie among the level's corpses until its time is up.
  delete &peasant;
}

}  // namespace

namespace {

// The text from the line that opens the computer player's block to the one
// that closes it, the work orders' slots left out: a loaded work order takes
// a fresh slot.
std::string Controller_Block(const std::string &saved) {
  // The closing keyword contains the opening one, but the first match is the opening line because
  // it comes earlier in the text. The cut ends just before the closing keyword.
  const size_t from = saved.find("AI_CONTROLLER");
  const size_t to = saved.find("END_AI_CONTROLLER");
  if (from == std::string::npos || to == std::string::npos) {
    return {};
  }
  std::istringstream in(saved.substr(from, to - from));
  std::string block;
  for (std::string line; std::getline(in, line);) {
    const size_t slot = line.find("ACTIVE_WORK_ORDER");
    if (slot != std::string::npos) {
      // The first quote followed by a space closes the finder's name, and the slot starts two
      // characters on. From "The Peasant" 40 "Gathering" the 40 is erased, leaving two spaces
      // between the names.
      const size_t number = line.find("\" ", slot) + 2;
      line.erase(number, line.find(' ', number) - number);
    }
    block += line + "\n";
  }
  return block;
}

TEST_F(AI_Controller_Test, ASavedControllerReadsBackAndSavesInTheSameShapeAndHumansSaveNone) {
  AI_Controller &controller = Control("MASTER_PLAN \"Counting\"\nEND_MASTER_PLAN\n");
  controller.Find_Settlement_Controller(towns[1])
      ->Register_Work_Order(Object_Finder_Blueprint::Registry.Find_By_Name("The Peasant"),
                            Work_Order_Blueprint::Registry.Find_By_Name("Gathering"));
  controller.Register_Equilibrium_Profile(*Equilibrium_Profile_Blueprint::Registry.Find_By_Name("Core"));
  Run_To_Tick(18);
  ASSERT_TRUE(Level_File::Write("Save_Games\\Rival.sav", *level));
  const std::string first = Saved("Rival");
  const std::string block = Controller_Block(first);
  EXPECT_NE(block.find("MASTER_PLAN \"Counting\""), std::string::npos) << block;
  EXPECT_NE(block.find("SETTLEMENT_CONTROLLER 20"), std::string::npos) << block;
  EXPECT_NE(block.find("SETTLEMENT_CONTROLLER 21"), std::string::npos) << block;
  EXPECT_NE(block.find("EQUILIBRIUM_SCHEDULE"), std::string::npos) << block;
  // Only the computer player has a block.
  EXPECT_EQ(Lines_Starting(first, "AI_CONTROLLER").size(), 1u);

  // From here on the controller, the players and the towns taken from the old level must not be
  // used; the test goes through the new level's players, the human at 0 and the computer player at
  // 1.
  level.reset();
  level = Read("Save_Games\\Rival.sav");
  ASSERT_NE(level, nullptr);
  const Server_Player &loaded = *level->Players().at(1);
  ASSERT_NE(loaded.Get_AI_Controller(), nullptr);
  EXPECT_EQ(level->Players().at(0)->Get_AI_Controller(), nullptr);
  // No tick runs between loading and saving again, so any difference in the block comes from the
  // reading or the writing.
  ASSERT_TRUE(Level_File::Write("Save_Games\\Again.sav", *level));
  EXPECT_EQ(Controller_Block(Saved("Again")), block);
}

}  // namespace

}  // namespace ai_controller_test
