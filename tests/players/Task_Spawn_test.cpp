/*
 * Runs spawn, build, move, upgrade and missile orders against a small game set held in a string.
 * The fixture writes that text to a temporary folder, loads it and looks up blueprints by name. An
 * order gets its tasks from Create_Tasks, begins them with Start and carries them on with Update,
 * and the tests read the outcome from task states and from item counts on the player, the barracks
 * and the peasant. The game set, the installed services and the server clock are global, so what
 * SetUp installs TearDown must take out again. Orders and flights are also saved as text and read
 * back.
 */
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Internal_Trigger.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "players/Server_Object_Kinds.h"
#include "tests/core/Memory_File.h"
#include "orders/Server_Order.h"
#include "gameset/Missile_Blueprint.h"
#include "objects/Task_Missile.h"
#include "objects/Task_Spawn.h"
#include "objects/Task_Upgrade.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "clientserver/Abandon_Frame.h"
#include "objects/Server_Unit.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace task_spawn_test {

namespace {

// A barracks trains peasants for 5 food; a peasant greets the world by
// counting itself on arrival.
const char *const SPAWN_GAME_SET =
    "VERSION 3.1\n"
    "NAME \"Spawns\"\n"
    "DECLARE_ITEM \"Gold\"\nDECLARE_ITEM \"Food\"\nDECLARE_ITEM \"Wood\"\n"
    "DECLARE_ITEM \"Gold Cost\"\nDECLARE_ITEM \"Food Cost\"\nDECLARE_ITEM \"Wood Cost\"\n"
    "DECLARE_ITEM \"Hit Point Capacity\"\n"
    "DECLARE_ITEM \"Hit Points Of Object Being Spawned\"\n"
    "DECLARE_ITEM \"Hit Point Capacity Of Object Being Spawned\"\n"
    "DECLARE_ITEM \"Greetings\"\n"
    "TASK_CATEGORY \"Training\"\n"
    "OBJECT_FINDER_DEFINITION \"Self\"\n\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n"
    "REACTION \"Greet\"\n\tTRIGGERED_BY \"On Spawn\"\n\tACTION INCREASE_ITEM \"Greetings\" FINDER_RESULTS \"Self\" CONSTANT 1\n"
    "END_REACTION\n"
    "CHARACTER \"Peasant\"\n\tSTARTS_WITH_ITEM \"Food Cost\" 5\n\tSTARTS_WITH_ITEM \"Hit Point Capacity\" 40\n"
    "\tINTRINSIC_REACTION \"Greet\"\nEND_CHARACTER\n"
    "BUILDING \"Barracks\"\nEND_BUILDING\n"
    "MISSILE \"Arrow\"\nEND_MISSILE\n"
    "ORDER \"Shoot\"\n\tCLASS_TYPE MISSILE\n\tUSE_TASK \"Fly\"\nEND_ORDER\n"
    "ORDER \"Train\"\n\tCLASS_TYPE SPAWN\n\tUSE_TASK \"Make\"\nEND_ORDER\n"
    "ORDER \"Go\"\n\tCLASS_TYPE MOVE\n\tUSE_TASK \"Walk\"\nEND_ORDER\n"
    "ORDER \"Raise\"\n\tCLASS_TYPE BUILD\n\tUSE_TASK \"Raise\"\nEND_ORDER\n"
    "TASK \"Raise\"\n\tCLASS_TYPE BUILD\n\tIN_TASK_CATEGORY \"Training\"\nEND_TASK\n"
    "BUILDING \"Barracks Foundation\"\nEND_BUILDING\n"
    "ORDER \"Sharpen\"\n\tCLASS_TYPE UPGRADE\n\tUSE_TASK \"Hone\"\nEND_ORDER\n"
    "ORDER \"Sharpen Never\"\n\tCLASS_TYPE UPGRADE\n\tUSE_TASK \"Hone Never\"\nEND_ORDER\n"
    "TASK \"Make\"\n\tCLASS_TYPE SPAWN\n\tIN_TASK_CATEGORY \"Training\"\nEND_TASK\n"
    "EQUATION \"Never\"\n\tENODE CONSTANT 0\nEND_EQUATION\n"
    "TASK \"Hone\"\n\tCLASS_TYPE UPGRADE\n\tIN_TASK_CATEGORY \"Training\"\n"
    "\tTRIGGER TIMER CONSTANT 1\n\t\tACTION INCREASE_ITEM \"Hit Points Of Object Being Spawned\" FINDER_RESULTS \"Self\" "
    "CONSTANT 1\n\tEND_TRIGGER\nEND_TASK\n"
    "TASK \"Hone Never\"\n\tCLASS_TYPE UPGRADE\n\tFILTER_CONDITION \"Never\"\nEND_TASK\n"
    "TASK \"Reach\"\n\tCLASS_TYPE OBJECT_REFERENCE\nEND_TASK\n"
    "TASK \"Walk\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
    "TASK \"Face\"\n\tCLASS_TYPE FACE_TOWARDS\nEND_TASK\n"
    "TASK \"Fly\"\n\tCLASS_TYPE MISSILE\nEND_TASK\n"
    "TASK \"Disband\"\n\tCLASS_TYPE FORMATION_DISBAND\nEND_TASK\n"
    "PLAYER \"Human Player\"\nEND_PLAYER\n"
    "LEVEL \"Skirmish\"\nEND_LEVEL\n";

// A clock that stands still until a test writes to it, so timers and flights depend on the steps a
// test takes and not on how fast the machine runs.
class Manual_Clock : public Tick_Source {
 public:
  uint32_t Now() override { return now; }
  // Milliseconds: the upgrade test adds 100 for a tenth of a second.
  uint32_t now = 0;
};

// Gives each test a running server, a level with one player who has 12 food, and a barracks at x
// 30, z 40. The tests work out their food sums from that 12 and the peasant's cost of 5.
class Task_Spawn_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file has to be in the folder before the file manager mounts it, and the mount has to
    // succeed before the game set can be loaded from it. Blueprint lookups by name come last, as
    // they need the loaded set.
    root.Write("data.pmp/Quellvane Game Set/Spawns.gsf", SPAWN_GAME_SET);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Spawns.gsf")) << Game_Set::Get_Load_Error();
    // The three services are members of the fixture but are installed globally by address, so
    // TearDown must install null before the fixture dies.
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    server.Set_Host(&host);
    server.Set_Running(true);
    level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    player = new Server_Player(10, Player_Blueprint::Registry.Find_By_Name("Human Player"));
    ASSERT_TRUE(level->Adopt(player));
    // Enough for two peasants at 5 each, with 2 left over. One training leaves 7, and a refund
    // brings it back to 12.
    player->Set_Item(Item("Food"), 12.0f);
    // The cast gives null if the object made is no building, and the assertion then stops the test
    // before the pointer is used.
    barracks = dynamic_cast<Server_Building *>(player->Create_Owned_Object(
        Building_Blueprint::Registry.Find_By_Name("Barracks"), {30.0f, 0.0f, 40.0f}, {}));
    ASSERT_NE(barracks, nullptr);
  }
  void TearDown() override {
    // The server clock outlives the test, while a manual tick source is a local or a member that
    // goes with it, so the system source is put back.
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
    // The level goes first, while the services and the blueprints its player and buildings were
    // made from are still in place. The game set is unloaded after that, and the file manager it
    // was read through goes last.
    level.reset();
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    Delete_Game_File_Manager();
  }

  // Looked up by name on each call, because the index belongs to the game set loaded at the
  // moment.
  static int16_t Item(const char *name) { return Item_Declaration_Registry::Find_Item_Index(name); }
  float Food() const { return player->Get_Item(Item("Food")); }

  // A started training order for a peasant, as the building's queue runs it.
  std::shared_ptr<Server_Order> Train() {
    // Each order takes the next id, so two orders a test gives the barracks are told apart.
    auto order = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Train"), nextId++, barracks);
    Order_Parameters parameters;
    parameters.itemBearerBlueprint = Character_Blueprint::Registry.Find_By_Name("Peasant");
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(order->Create_Tasks(parameters));
    // Start already tries to pay: with 12 food the cost is gone when Train returns, before any
    // Update.
    order->Start();
    return order;
  }
  // The cast is unchecked, so the order must have a task and the first one must be a spawn. Orders
  // made with "Train" fit, once Create_Tasks or Read_Block has succeeded.
  Task_Spawn &Spawn(const Server_Order &order) const { return static_cast<Task_Spawn &>(*order.Tasks().front()); }

  Temp_Directory root;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Recording_Server_World world;
  Frame_Recording_Host host;
  // Built from a reference to the world, so it must be declared after it. Members are destroyed in
  // reverse order, which also lets the server go first.
  Server server{world};
  std::unique_ptr<Server_Level> level;
  Server_Player *player = nullptr;
  Server_Building *barracks = nullptr;
  uint8_t nextId = 0;
};

TEST_F(Task_Spawn_Test, TheCostIsChargedOnceAndTheCharacterComesOutWhenTheTaskEnds) {
  const std::shared_ptr<Server_Order> order = Train();
  Task_Spawn &spawn = Spawn(*order);
  EXPECT_EQ(spawn.State(), PROCESS_ACTIVE);
  EXPECT_TRUE(spawn.Cost_Deducted());
  // Start has taken the 5 food, and three more updates must not take it again: 12 - 5 stays 7.
  for (int32_t i = 0; i < 3; ++i) {
    order->Update();
  }
  EXPECT_FLOAT_EQ(Food(), 7.0f);
  // The building carries the progress of the work: the capacity is the peasant's own 40, and the
  // points made so far begin at 0.
  EXPECT_FLOAT_EQ(barracks->Get_Item(Item("Hit Point Capacity Of Object Being Spawned")), 40.0f);
  EXPECT_FLOAT_EQ(barracks->Get_Item(Item("Hit Points Of Object Being Spawned")), 0.0f);

  // The task "Make" has no trigger that raises the count, so the test fills it by hand to the full
  // 40.
  barracks->Set_Item(Item("Hit Points Of Object Being Spawned"), 40.0f);
  // Ending the task is what makes the character; until then Spawned has nothing to give.
  ASSERT_TRUE(spawn.Terminate());
  auto *const peasant = dynamic_cast<Server_Character *>(spawn.Spawned());
  ASSERT_NE(peasant, nullptr);
  EXPECT_EQ(peasant->Owning_Player(), player);
  EXPECT_EQ(peasant->Containing_Building(), barracks);
  EXPECT_FLOAT_EQ(peasant->position.x, 30.0f);
  EXPECT_FLOAT_EQ(peasant->position.z, 40.0f);
  // "On Spawn" reached the new peasant once, and the count starts over.
  EXPECT_FLOAT_EQ(peasant->Get_Item(Item("Greetings")), 1.0f);
  EXPECT_FLOAT_EQ(barracks->Get_Item(Item("Hit Points Of Object Being Spawned")), 0.0f);
  EXPECT_FLOAT_EQ(Food(), 7.0f);
}

// Made at the end of the building's way out, the character counts as in it
// until it walks off; walking anywhere takes it out.
TEST_F(Task_Spawn_Test, ATrainedCharacterThatWalksOffIsInNoBuilding) {
  const std::shared_ptr<Server_Order> order = Train();
  Task_Spawn &spawn = Spawn(*order);
  barracks->Set_Item(Item("Hit Points Of Object Being Spawned"), 40.0f);
  ASSERT_TRUE(spawn.Terminate());
  auto *const peasant = dynamic_cast<Server_Character *>(spawn.Spawned());
  ASSERT_NE(peasant, nullptr);
  ASSERT_EQ(peasant->Containing_Building(), barracks);
  auto walk = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Go"), nextId++, peasant);
  Order_Parameters parameters;
  // A destination is x and z only, here 30 units from the barracks along x.
  parameters.destination = {60.0f, 40.0f};
  ASSERT_TRUE(walk->Create_Tasks(parameters));
  // Starting the walk is enough to take the peasant out of the building; no Update is run before
  // the check.
  walk->Start();
  EXPECT_EQ(peasant->Containing_Building(), nullptr);
}

// A build goes on while its foundation stands; once the foundation has
// become the building it stood for, every builder's build ends, not only
// the one whose stroke finished it.
TEST_F(Task_Spawn_Test, ABuildEndsWhenItsFoundationHasBecomeItsBuilding) {
  auto *const foundation = dynamic_cast<Server_Building *>(player->Create_Owned_Object(
      Building_Blueprint::Registry.Find_By_Name("Barracks Foundation"), {60.0f, 0.0f, 40.0f}, {}));
  ASSERT_NE(foundation, nullptr);
  auto *const builder = dynamic_cast<Server_Character *>(
      player->Create_Owned_Object(Character_Blueprint::Registry.Find_By_Name("Peasant"), {60.0f, 0.0f, 40.0f}, {}));
  ASSERT_NE(builder, nullptr);
  auto build = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Raise"), nextId++, builder);
  Order_Parameters parameters;
  parameters.serverObject = foundation;
  parameters.objectId = foundation->Network_Id();
  ASSERT_TRUE(build->Create_Tasks(parameters));
  build->Start();
  // Two updates with the foundation still standing show that the build does not end by itself.
  build->Update();
  build->Update();
  ASSERT_EQ(build->State(), PROCESS_ACTIVE);
  // The blueprint is changed on the same object, so the builder's target stays valid and only what
  // it is has changed. This plays the part of another builder's last stroke.
  foundation->Set_Blueprint(Building_Blueprint::Registry.Find_By_Name("Barracks"));
  build->Update();
  EXPECT_EQ(build->Tasks().front()->State(), PROCESS_TERMINATED);
  // The order, of that one task, ends at its next turn.
  build->Update();
  EXPECT_EQ(build->State(), PROCESS_TERMINATED);
}

// Follows the food through both ways of losing a spawn. Each training takes it from 12 to 7 and
// each refund brings it back to 12, so a cost given back twice would show as 17.
TEST_F(Task_Spawn_Test, ACostIsRefundedOnceWhenTheOrderIsCancelledOrTheBuildingIsGone) {
  const std::shared_ptr<Server_Order> cancelled = Train();
  EXPECT_FLOAT_EQ(Food(), 7.0f);
  cancelled->Cancel();
  EXPECT_FLOAT_EQ(Food(), 12.0f);
  cancelled->Cancel();
  // Cancelling the task directly, past its order, is refused as well once it has been cancelled.
  EXPECT_FALSE(Spawn(*cancelled).Cancel());
  EXPECT_FLOAT_EQ(Food(), 12.0f);

  const std::shared_ptr<Server_Order> lost = Train();
  EXPECT_FLOAT_EQ(Food(), 7.0f);
  barracks->Mark_Terminated();
  // With its building marked as terminated the task still ends and returns true, but it makes no
  // character and gives the 5 food back.
  EXPECT_TRUE(Spawn(*lost).Terminate());
  EXPECT_EQ(Spawn(*lost).State(), PROCESS_TERMINATED);
  EXPECT_EQ(Spawn(*lost).Spawned(), nullptr);
  EXPECT_FLOAT_EQ(Food(), 12.0f);
}

TEST_F(Task_Spawn_Test, APlayerWhoCannotPayLeavesTheTaskWaitingUntilHeCan) {
  // One short of the peasant's cost of 5.
  player->Set_Item(Item("Food"), 4.0f);
  const std::shared_ptr<Server_Order> order = Train();
  Task_Spawn &spawn = Spawn(*order);
  order->Update();
  // The task does not fail for want of food. It stays in the order, unpaid and with its start
  // sequence not run, and tries again at a later update.
  EXPECT_FALSE(spawn.Cost_Deducted());
  EXPECT_FALSE(spawn.Start_Sequence_Executed());
  // Just enough: the next update pays and starts the work.
  player->Set_Item(Item("Food"), 5.0f);
  order->Update();
  EXPECT_TRUE(spawn.Cost_Deducted());
  EXPECT_TRUE(spawn.Start_Sequence_Executed());
  EXPECT_FLOAT_EQ(Food(), 0.0f);
  // Cancelled while waiting, nothing was taken and nothing is given.
  player->Set_Item(Item("Food"), 4.0f);
  const std::shared_ptr<Server_Order> waiting = Train();
  waiting->Cancel();
  EXPECT_FLOAT_EQ(Food(), 4.0f);
}

// Two ways for Create_Tasks to refuse: no blueprint to spawn, and an order given to a character in
// place of a building. Either leaves the order completed at once, so it cannot block the orders
// behind it.
TEST_F(Task_Spawn_Test, ASpawnWithoutACharacterOrOnAnythingButABuildingCompletesItsOrder) {
  Server_Order nothing(Order_Blueprint::Registry.Find_By_Name("Train"), 0, barracks);
  EXPECT_FALSE(nothing.Create_Tasks(Order_Parameters()));
  EXPECT_EQ(nothing.State(), PROCESS_COMPLETED);

  Server_Character *const walker = dynamic_cast<Server_Character *>(player->Create_Owned_Object(
      Character_Blueprint::Registry.Find_By_Name("Peasant"), {5.0f, 0.0f, 5.0f}, {}));
  ASSERT_NE(walker, nullptr);
  Server_Order elsewhere(Order_Blueprint::Registry.Find_By_Name("Train"), 0, walker);
  Order_Parameters parameters;
  parameters.itemBearerBlueprint = Character_Blueprint::Registry.Find_By_Name("Peasant");
  EXPECT_FALSE(elsewhere.Create_Tasks(parameters));
  EXPECT_EQ(elsewhere.State(), PROCESS_COMPLETED);
  // Neither refused order took a cost, and making the walker directly through the player is free
  // too.
  EXPECT_FLOAT_EQ(Food(), 12.0f);
}

TEST_F(Task_Spawn_Test, ASavedSpawnReadsBackItsCharacterAndWhetherItPaid) {
  const std::shared_ptr<Server_Order> order = Train();
  // The test takes a reference of its own so that the file outlives the writer and its bytes can
  // still be read. Release gives that reference up, after which the pointer must not be used.
  Memory_File *const file = new Memory_File();
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Order_Keywords::Table());
    // The keyword table goes ahead of the order, and the parser below passes over it with the same
    // call before it reaches the block. Both sides must keep this order.
    Internal_Trigger::Write_Keyword_Table(writer);
    order->Write(writer);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  EXPECT_NE(text.find("    SPAWN_BLUEPRINT CHARACTER \"Peasant\" \n    COST_DEDUCTED 1 \n"), std::string::npos) << text;

  // Write leaves the order's block open, so the closing keyword that Begin_Block is told to expect
  // is added by hand.
  const std::string block = text + "END_ORDER\n";
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(block.begin(), block.end())), &Order_Keywords::Table());
  Internal_Trigger::Write_Keyword_Table(parser);
  Server_Order read(order->Blueprint(), 0, barracks);
  parser.Begin_Block(Order_Keywords::END_ORDER);
  ASSERT_TRUE(read.Read_Block(parser)) << text;
  // Reading comes first and resolving second; the tasks are looked at only after both.
  read.Resolve_References();
  ASSERT_EQ(read.Tasks().size(), 1u);
  const Task_Spawn &spawn = Spawn(read);
  EXPECT_EQ(spawn.Spawn_Blueprint(), Character_Blueprint::Registry.Find_By_Name("Peasant"));
  EXPECT_TRUE(spawn.Cost_Deducted());
  EXPECT_TRUE(spawn.Start_Sequence_Executed());
  // A read task already paid: cancelling gives the food back.
  read.Cancel();
  // The first order's payment left 7 food and that order is never cancelled, so the 5 that make it
  // 12 come from the copy alone.
  EXPECT_FLOAT_EQ(Food(), 12.0f);
}

// The factory and upgrades share the building's fixture.
TEST_F(Task_Spawn_Test, TheFactoryMakesTheTaskOfEachTypeAndNoneForTheRest) {
  struct Case {
    const char *task;
    int32_t kind;  // 0: no task
    const char *name;
  };
  // "Disband" is a valid task in the game set, yet the factory makes nothing for its type. The
  // other six take the ids 0 to 5 in this order.
  const Case cases[] = {
      {"Reach", Task::TASK_OBJECT_REFERENCE_ID, "Object Reference"},
      {"Walk", Task::TASK_MOVE_ID, "Move"},       {"Face", Task::TASK_FACE_TOWARDS_ID, "Face Towards"},
      {"Make", Task::TASK_SPAWN_ID, "Spawn"},     {"Fly", Task::TASK_MISSILE_ID, "Missile"},
      {"Hone", Task::TASK_UPGRADE_ID, "Upgrade"}, {"Disband", 0, nullptr},
  };
  Server_Order order(Order_Blueprint::Registry.Find_By_Name("Train"), 0, barracks);
  uint8_t id = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.task);
    const Task_Blueprint *const blueprint = Task_Blueprint::Registry.Find_By_Name(c.task);
    ASSERT_NE(blueprint, nullptr);
    // Create_Task hands the task to the caller and does not need the order to be started, so one
    // order can serve for all the cases.
    const std::unique_ptr<Task> task = order.Create_Task(blueprint);
    if (c.kind == 0) {
      EXPECT_EQ(task, nullptr);
      continue;
    }
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->Task_Interface(), c.kind);
    EXPECT_STREQ(task->Get_Kind_Name(), c.name);
    EXPECT_EQ(task->State(), PROCESS_NEW);
    EXPECT_TRUE(task->Triggers().empty());
    // Only tasks made take an id.
    EXPECT_EQ(task->Id(), id++);
  }
  // A game set refuses a task without a type; no blueprint gives no task.
  EXPECT_EQ(order.Create_Task(nullptr), nullptr);
}

TEST_F(Task_Spawn_Test, AnUpgradeRunsItsTimerOnTheBuildingUntilItIsEnded) {
  Manual_Clock manual;
  Time_Manager &clock = Time_Manager::Server_Clock();
  clock.Set_Tick_Source(manual);
  // Reset follows the change of source, so that the clock counts from the manual one's zero.
  clock.Reset();
  const int16_t progress = Item("Hit Points Of Object Being Spawned");
  // A leftover from earlier work: the upgrade's start must clear it to 0, or the timer's count
  // would begin at 7.
  barracks->Set_Item(progress, 7.0f);
  Server_Order order(Order_Blueprint::Registry.Find_By_Name("Sharpen"), 0, barracks);
  ASSERT_TRUE(order.Create_Tasks(Order_Parameters()));
  order.Start();
  Task &upgrade = *order.Tasks().front();
  EXPECT_TRUE(upgrade.Start_Sequence_Executed());
  EXPECT_FLOAT_EQ(barracks->Get_Item(progress), 0.0f);
  // Three and a half seconds in tenths: the timer fires at 1, 2 and 3 s.
  for (int32_t i = 0; i < 35; ++i) {
    // Time first, then the clock, then the order, so that each update of the order sees the new
    // time. Stopping at 3.5 s keeps the end well away from the firings at 3 and 4 s.
    manual.now += 100;
    clock.Update();
    order.Update();
  }
  EXPECT_FLOAT_EQ(barracks->Get_Item(progress), 3.0f);
  EXPECT_TRUE(upgrade.Terminate());
  EXPECT_EQ(upgrade.State(), PROCESS_TERMINATED);
  // Ending an upgrade leaves the count as it stands, unlike a spawn, which sets it back to 0.
  EXPECT_FLOAT_EQ(barracks->Get_Item(progress), 3.0f);

  // An upgrade whose condition fails for the player waits without starting.
  Server_Order waiting(Order_Blueprint::Registry.Find_By_Name("Sharpen Never"), 1, barracks);
  ASSERT_TRUE(waiting.Create_Tasks(Order_Parameters()));
  waiting.Start();
  waiting.Update();
  // Active does not mean begun: the state moves on with Start, while the start sequence waits for
  // the condition, here an equation that is constantly 0.
  EXPECT_EQ(waiting.Tasks().front()->State(), PROCESS_ACTIVE);
  EXPECT_FALSE(waiting.Tasks().front()->Start_Sequence_Executed());
}

// The missile's world: a flight with no ground under it meets nothing
// and follows its curve.
class Task_Missile_Test : public Task_Spawn_Test {
 protected:
  void SetUp() override {
    Task_Spawn_Test::SetUp();
    Time_Manager::Server_Clock().Set_Tick_Source(manual);
    Time_Manager::Server_Clock().Reset();
    // The fixture holds the arrow and the walker itself. The player is only set as the arrow's
    // owner and does not adopt it, so a test may destroy the walker in mid-flight.
    arrow = std::make_unique<Server_Unit>(60, Missile_Blueprint::Registry.Find_By_Name("Arrow"));
    arrow->position = {10.0f, 0.0f, 10.0f};
    arrow->Set_Owner(player);
    walker = std::make_unique<Server_Character>(61, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    walker->position = {40.0f, 0.0f, 40.0f};
    target = walker.get();
  }
  // Both objects go before the base class takes down the level, with the arrow's owner in it, and
  // unloads the game set their blueprints come from.
  void TearDown() override {
    arrow.reset();
    walker.reset();
    Task_Spawn_Test::TearDown();
  }
  // The clock moves at most a short step per update.
  void Advance_To(const uint32_t milliseconds) {
    // Goes in steps of 20 ms and cuts the last one short, so the source ends exactly on the time
    // asked for: 50 ms is 20, 20 and 10. A time already reached does nothing.
    while (manual.now < milliseconds) {
      manual.now += std::min<uint32_t>(20, milliseconds - manual.now);
      Time_Manager::Server_Clock().Update();
    }
  }
  // Returns the order with its flight already launched. The arrow must outlive it, since the order
  // holds a plain pointer.
  std::unique_ptr<Server_Order> Shoot() {
    auto order = std::make_unique<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Shoot"), 0, arrow.get());
    Order_Parameters parameters;
    parameters.serverObject = target;
    EXPECT_TRUE(order->Create_Tasks(parameters));
    order->Start();
    return order;
  }

  Manual_Clock manual;
  std::unique_ptr<Server_Unit> arrow;
  std::unique_ptr<Server_Character> walker;
  // A plain pointer to the walker, which must not be followed once a test has reset the walker.
  Server_Side_Object *target = nullptr;
};

// The launch message to the firing player's clients, read as they read it.
struct Launch {
  // The ids start at -1, so a field that was never read does not pass for a real id.
  int32_t target = -1;
  int32_t missile = -1;
  int32_t blueprint = -1;
  Vec3<float> start{};
  Vec3<float> velocity{};
};
// Collects the launches from the frames delivered to it. A message with another code has a length
// this reader does not know, so it gives up the rest of that frame, along with whatever comes
// after it.
class Launch_Reader : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t code = 0;
    packet.Read_Bytes(&code, 1);
    if (code != Task_Missile::MESSAGE_MISSILE_LAUNCHED) {
      Abandon_Rest_Of_Frame(packet);
      return;
    }
    Launch launch;
    launch.target = target;
    launch.missile = packet.Read_Int32();
    // A ranged number can only be read with the bounds it was written with, so reader and sender
    // must take the blueprint count from the same game set.
    launch.blueprint = packet.Read_Ranged(0, Game_Set::Get_Current()->Get_Blueprint_Count());
    // Three floats of 4 bytes, read straight into the vector in the order x, y, z.
    packet.Read_Bytes(&launch.start, 12);
    packet.Read_Bytes(&launch.velocity, 12);
    EXPECT_FALSE(packet.Has_Error());
    launches.push_back(launch);
  }
  std::vector<Launch> launches;
};

TEST_F(Task_Missile_Test, AMissileAimedAtAStandingTargetIsToldOnceAndFliesThroughIt) {
  // Sends and drops what SetUp left waiting, so the frames looked at later hold what came after
  // the shot.
  server.Flush();
  host.broadcast.clear();
  const std::unique_ptr<Server_Order> order = Shoot();
  auto &flight = static_cast<Task_Missile &>(*order->Tasks().front());
  ASSERT_EQ(flight.State(), PROCESS_ACTIVE);
  EXPECT_EQ(flight.Get_Target(), target);
  // The default speed of 2 over the 42.43 units to the target.
  const float flightTime = std::sqrt(30.0f * 30.0f * 2.0f) / 2.0f;
  // The arrow starts and lands at height 0, so its upward speed must be used up halfway: 9.81
  // times half of 21.21 s, about 104 units a second.
  const Vec3<float> velocity = flight.Initial_Velocity();
  EXPECT_NEAR(std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z), 2.0f, 1e-4f);
  EXPECT_NEAR(velocity.y, 9.81f * flightTime * 0.5f, 1e-3f);

  server.Flush();
  Launch_Reader reader;
  for (const std::vector<uint8_t> &frame : host.broadcast) {
    Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(reader);
  }
  ASSERT_EQ(reader.launches.size(), 1u);
  const Launch &told = reader.launches.front();
  // The message is addressed to the firing player's object, and the missile is named inside it.
  EXPECT_EQ(told.target, player->Network_Id());
  EXPECT_EQ(told.missile, arrow->Network_Id());
  EXPECT_EQ(told.blueprint, Missile_Blueprint::Registry.Find_By_Name("Arrow")->Get_Id());
  EXPECT_EQ(told.start, (Vec3<float>{10.0f, 0.0f, 10.0f}));
  EXPECT_EQ(told.velocity, velocity);

  // Halfway it is at the top of its curve, at the end where the target
  // stands.
  Advance_To(static_cast<uint32_t>(flightTime * 500.0f));
  // The arrow moves only when its order is updated; advancing the clock alone leaves it where it
  // was.
  EXPECT_TRUE(order->Update());
  // The clock moves in whole steps: positions are checked to a tenth.
  EXPECT_NEAR(arrow->position.x, 25.0f, 0.1f);
  // The top of the curve is 9.81 * 21.21 * 21.21 / 8, about 552 units up. The arrow barely climbs
  // there, so half a unit is margin enough.
  EXPECT_NEAR(arrow->position.y, 9.81f * flightTime * flightTime / 8.0f, 0.5f);
  Advance_To(static_cast<uint32_t>(flightTime * 1000.0f));
  order->Update();
  EXPECT_NEAR(arrow->position.x, 40.0f, 0.1f);
  // Near the end the arrow falls at about 104 units a second, some 2 units in one 20 ms step,
  // hence the wide margin. Along x and z it covers only about 0.03 in that time.
  EXPECT_NEAR(arrow->position.y, 0.0f, 5.0f);
  EXPECT_NEAR(arrow->position.z, 40.0f, 0.1f);
}

TEST_F(Task_Missile_Test, AFlightWithoutATargetEndsAtOnceAndOneWhoseTargetGoesEndsThen) {
  Server_Order aimless(Order_Blueprint::Registry.Find_By_Name("Shoot"), 1, arrow.get());
  EXPECT_FALSE(aimless.Create_Tasks(Order_Parameters()));
  EXPECT_EQ(aimless.State(), PROCESS_COMPLETED);

  const std::unique_ptr<Server_Order> order = Shoot();
  Task &flight = *order->Tasks().front();
  ASSERT_EQ(flight.State(), PROCESS_ACTIVE);
  // Destroying the target ends the flight by itself, with no Update in between, and the task
  // forgets the pointer so that nothing follows it later.
  walker.reset();
  EXPECT_EQ(flight.State(), PROCESS_TERMINATED);
  EXPECT_EQ(flight.Get_Target(), nullptr);
}

TEST_F(Task_Missile_Test, ASavedFlightReadsBackItsTargetAndCurve) {
  // Launching at 1.5 s gives the flight a start time other than 0, so a time lost in saving would
  // show.
  Advance_To(1500);
  const std::unique_ptr<Server_Order> order = Shoot();
  const auto &flight = static_cast<const Task_Missile &>(*order->Tasks().front());
  Memory_File *const file = new Memory_File();
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Order_Keywords::Table());
    Internal_Trigger::Write_Keyword_Table(writer);
    order->Write(writer);
  }
  const std::string text = std::string(file->bytes.begin(), file->bytes.end()) + "END_ORDER\n";
  file->Release();
  EXPECT_NE(text.find("    TARGET " + std::to_string(target->Network_Id()) + " \n    START_TIME "),
            std::string::npos)
      << text;
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Order_Keywords::Table());
  Internal_Trigger::Write_Keyword_Table(parser);
  // The copy is read onto the same arrow, and the walker is still alive, so the saved target id
  // can be resolved to the same object.
  Server_Order read(order->Blueprint(), 0, arrow.get());
  parser.Begin_Block(Order_Keywords::END_ORDER);
  ASSERT_TRUE(read.Read_Block(parser));
  read.Resolve_References();
  const auto &copy = static_cast<const Task_Missile &>(*read.Tasks().front());
  EXPECT_EQ(copy.Get_Target(), target);
  EXPECT_GT(flight.Start_Time(), 1.0f);
  EXPECT_NEAR(copy.Start_Time(), flight.Start_Time(), 1e-6f);
  EXPECT_EQ(copy.Initial_Position(), flight.Initial_Position());
  // Goes through the axes by pointer to member. The velocity passes through decimal text and may
  // lose its last digits, so it is compared within a margin, while the whole-numbered start
  // position must match exactly.
  for (const float Vec3<float>::*axis : {&Vec3<float>::x, &Vec3<float>::y, &Vec3<float>::z}) {
    EXPECT_NEAR(copy.Initial_Velocity().*axis, flight.Initial_Velocity().*axis, 1e-3f);
  }
  // The copy was never started here: that its triggers are running comes from the saved text, so a
  // loaded flight goes on and does not launch anew.
  EXPECT_TRUE(copy.Triggers_Started());
}

}  // namespace

}  // namespace task_spawn_test
