/*
 * Checks how a settlement controller takes turns with its work orders, saves and loads them, and
 * passes on losses. Registering a finder with a work order gives the entry a slot; when the
 * server's tick count reaches it, the controller orders the workers that the finder finds and the
 * entry waits for its next turn. Tick moves the server first and the controller after it, and the
 * base fixture's listener collects the orders. Slots are handed out in sequence, so the numbers
 * expected here depend on the order of the registrations.
 */
#include "ai/Settlement_Controller.h"

#include "ai/AI_Controller.h"
#include "ai/AI_Save_Keywords.h"
#include "ai/Equilibrium_Schedule.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Writer.h"
#include "gameset/Equilibrium_Profile_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "tests/ai/Work_Order_Test_Fixture.h"
#include "tests/clientserver/Manual_Tick_Source.h"

#include <map>

namespace settlement_controller_test {

namespace {

// A settlement controller of the town, with no computer player behind it,
// on a server whose ticks the test steps one by one.
class Settlement_Controller_Test : public Work_Order_Test {
 protected:
  void SetUp() override {
    Work_Order_Test::SetUp();
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Reset();
    clock.Set_Tick_Source(ticks);
    server.Set_Running(true);
    // The town comes from the base fixture, so this must follow its SetUp. Without a computer
    // player the controller still gives orders, as the turn-taking test shows.
    controller.Init(nullptr, town);
    for (int32_t id = 21; id <= 24; ++id) {
      Peasant(id, {static_cast<float>(id), 0.0f, 0.0f});
    }
    Tree(60, {0.0f, 0.0f, 0.0f});
    Tree(61, {100.0f, 0.0f, 0.0f});
  }
  void TearDown() override {
    // The manual source is a member of the fixture, so the clock must let go of it before the
    // fixture is destroyed.
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
    Work_Order_Test::TearDown();
  }

  // Steps the server to its next tick, then the controller.
  void Tick() {
    const int32_t before = server.Update_Id();
    // An update need not bring a new tick, so it is repeated until the count changes; the
    // controller is then ticked once for that count and can't miss a slot.
    while (server.Update_Id() == before) {
      ticks.Advance(200);
      server.Update();
    }
    controller.settlement_controller_tick();
  }
  static const Object_Finder_Blueprint *Finder(const char *name) {
    return Object_Finder_Blueprint::Registry.Find_By_Name(name);
  }
  static const Work_Order_Blueprint *Work(const char *name) { return Work_Order_Blueprint::Registry.Find_By_Name(name); }
  // The entries as finder name, slot and work order name.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const Settlement_Controller::Work_Order_Entry &entry : controller.Work_Orders()) {
      entries.push_back(entry.finder->Get_Name() + " " + std::to_string(entry.nextSlot) + " " +
                        entry.workOrder->Get_Name());
    }
    return entries;
  }
  static std::unique_ptr<Text_File_Parser> Save_Parser(const std::string &text) {
    return std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                              &AI_Save_Keywords());
  }

  Manual_Tick_Source ticks;
  Settlement_Controller controller;
};

// The first two registrations take slots 15 and 16. The third finds the entry for "Peasants",
// swaps its work order and moves it to 17, but leaves it first in the list and adds no second
// entry.
TEST_F(Settlement_Controller_Test, TheSameFinderRegisteredAgainTakesTheNewWorkOrderAndANewSlot) {
  controller.Register_Work_Order(Finder("Peasants"), Work("Lumber"));
  controller.Register_Work_Order(Finder("Trees"), Work("Lumber"));
  controller.Register_Work_Order(Finder("Peasants"), Work("Harvest"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Peasants 17 Harvest", "Trees 16 Lumber"}));
}

TEST_F(Settlement_Controller_Test, EachEntryRunsAtItsSlotsAndTheEntriesTakeTurns) {
  controller.Register_Work_Order(Finder("Peasants"), Work("Lumber"));
  controller.Register_Work_Order(Finder("Nobody"), Work("Lumber"));
  const std::string workers = "FINDER_SPECIFIC_ID 24\n";
  auto parser = Save_Parser(workers);
  // The finder's words belong to the game set and not to the save, so their table is added before
  // the line is read.
  parser->Add_Keyword_Table(&Game_Set_Keyword_Table());
  ASSERT_TRUE(parser->Next_Line());
  const Object_Finder_Blueprint *const inlineFinder = Object_Finder_Blueprint::Parse_Reference(*parser);
  ASSERT_NE(inlineFinder, nullptr);
  controller.Register_Work_Order(inlineFinder, Work("Harvest"));

  // Tick by tick, the workers given orders.
  std::map<int32_t, std::vector<int32_t>> ordered;
  // The loop ends before slot 20, the second turn of the finder for worker 24, so that worker
  // appears once.
  for (int32_t tick = 1; tick <= 19; ++tick) {
    listener.given.clear();
    Tick();
    for (const Given_Order &given : listener.given) {
      // A tick gets a key in the map only if an order was given in it, which is why 16 and 19, the
      // turns of "Nobody", are missing from the expected map.
      ordered[server.Update_Id()].push_back(given.worker);
    }
  }
  // Slots 15, 16, 17; then 18, 19 and 20 of the second round. The finder
  // that finds nobody takes its turns all the same.
  EXPECT_EQ(ordered, (std::map<int32_t, std::vector<int32_t>>{{15, {21, 22, 23}}, {17, {24}}, {18, {21, 22, 23}}}));
}

TEST_F(Settlement_Controller_Test, ActiveWorkOrdersAreSavedAndReadBackWithFreshSlots) {
  controller.Register_Work_Order(Finder("Peasants"), Work("Lumber"));
  controller.Register_Work_Order(Finder("Trees"), Work("Harvest"));
  auto *const file = new Memory_File();
  // Keeps the file there after the writer's scope ends, until its bytes have been copied.
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &AI_Save_Keywords());
    writer.Indent();
    EXPECT_TRUE(controller.Save(writer));
  }
  const std::string saved(file->bytes.begin(), file->bytes.end());
  file->Release();
  EXPECT_EQ(saved,
            "    ACTIVE_WORK_ORDER \"Peasants\" 15 \"Lumber\" \n"
            "    ACTIVE_WORK_ORDER \"Trees\" 16 \"Harvest\" \n");

  Settlement_Controller loaded;
  loaded.Init(nullptr, town);
  // The saved lines are followed by a keyword that is no work order, by two entries with names the
  // game set lacks, and, after the end word, by a valid entry that must not be read.
  auto parser = Save_Parser(saved +
                            "    PENDING\n"
                            "    ACTIVE_WORK_ORDER \"Woodcutters\" 16 \"Lumber\"\n"
                            "    ACTIVE_WORK_ORDER \"trees\" 16 \"Idleness\"\n"
                            "END_SETTLEMENT_CONTROLLER\n"
                            "ACTIVE_WORK_ORDER \"Trees\" 16 \"Lumber\"\n");
  // Load expects the block to be open already and reads up to its end word. A depth of 0
  // afterwards shows that it closed the block.
  parser->Begin_Block(AI_Save_Keyword::END_SETTLEMENT_CONTROLLER);
  EXPECT_TRUE(loaded.Load(*parser));
  EXPECT_EQ(parser->Get_Block_Depth(), 0);
  ASSERT_EQ(loaded.Work_Orders().size(), 2u) << "unknown names are left out, the block ends at its end word";
  EXPECT_EQ(loaded.Work_Orders()[0].finder, Finder("Peasants"));
  EXPECT_EQ(loaded.Work_Orders()[0].workOrder, Work("Lumber"));
  EXPECT_EQ(loaded.Work_Orders()[1].workOrder, Work("Harvest"));
  // The entry was saved with 16. The first controller used 15 and 16, and the loaded entries get
  // 17 and 18, so a new controller goes on with the sequence instead of starting it again.
  EXPECT_EQ(loaded.Work_Orders()[1].nextSlot, 18) << "the saved slot is not kept";
  EXPECT_NE(traced.find("\"Idleness\""), std::string::npos) << traced;

  Settlement_Controller cut;
  // The saved text holds just the entries and no end word, so Load runs out of lines and has to
  // report failure.
  auto truncated = Save_Parser(saved);
  truncated->Begin_Block(AI_Save_Keyword::END_SETTLEMENT_CONTROLLER);
  EXPECT_FALSE(cut.Load(*truncated)) << "the file ends inside the block";
}

TEST_F(Settlement_Controller_Test, LossesReachTheEquilibriumScheduleOnceThePlayerHasOne) {
  Server_Side_Object &peasant = *server.Find_Object(21);
  AI_Controller computer;
  // Declared after the computer player it points to, so it is destroyed first.
  Settlement_Controller agent;
  agent.Init(&computer, town);
  // There is no equilibrium schedule yet, so this loss has nowhere to go and must pass without
  // harm.
  agent.Report_Character_Lost(peasant);
  computer.Register_Equilibrium_Profile(*Equilibrium_Profile_Blueprint::Registry.Find_By_Name("Keep Peasants"));
  const Equilibrium_Schedule *const schedule = computer.Get_Equilibrium_Schedule();
  ASSERT_NE(schedule, nullptr);
  EXPECT_TRUE(schedule->Get_Requests().empty()) << "the loss before it is not kept";
  // Moves the server on before the second loss. Nothing moves the clock between that report and
  // the check, so the wait can be compared with the current time.
  Tick();
  agent.Report_Character_Lost(peasant);
  EXPECT_FLOAT_EQ(schedule->Get_Wait_Until(),
                  Time_Manager::Server_Clock().Current_Time() + Equilibrium_Schedule::QUIET_SECONDS);
  ASSERT_EQ(schedule->Get_Requests().size(), 1u);
}

}  // namespace

}  // namespace settlement_controller_test
