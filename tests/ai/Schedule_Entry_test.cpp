/*
 * Runs schedule entries one at a time against a small live town and checks what a tick returns,
 * what it costs and what the entry tells its schedule later. An entry is bound to its target and
 * to a recording schedule by Init, then ticked; work that takes time gives orders, and the tests
 * end or cancel those orders by hand to see which report follows. A recording listener notes the
 * orders, foundations and trained characters on the way. Removed objects disappear only when
 * End_Tick works through the destruction register. The last tests write entries as text and read
 * them back.
 */
#include "ai/AI_Activity.h"
#include "ai/AI_Save_Keywords.h"
#include "ai/Construct_Building_Entry.h"
#include "ai/Grant_Building_Entry.h"
#include "ai/Grant_Character_Entry.h"
#include "ai/Perform_Individual_Upgrade_Entry.h"
#include "ai/Perform_Upgrade_Entry.h"
#include "ai/Schedule.h"
#include "ai/Spawn_Character_Entry.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "gameset/Upgrade_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "orders/Server_Order.h"
#include "objects/Task_Spawn.h"
#include "gameset/Terrain_Blueprint.h"
#include "players/Game_Finder_Sources.h"
#include "players/Player_Building_Placement.h"
#include "players/Server_Town.h"
#include "terrain/Landscape.h"
#include "tests/core/Memory_File.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/players/Player_Test_Fixture.h"

#include <memory>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

namespace schedule_entry_test {

namespace {

// A schedule that keeps what its entries report.
class Recording_Schedule : public Schedule {
 public:
  int32_t Tick() override { return TICK_IDLE; }
  // Keeps the entry's address with the outcome, in order of arrival, so a test can tell both who
  // reported and how often.
  void Report_Entry(Schedule_Entry *entry, const int32_t outcome) override { reports.emplace_back(entry, outcome); }
  void Show_Schematics(Schematic_Registry &) override {}
  bool Load_Body(Text_File_Parser &) override { return false; }
  bool Save(Text_File_Writer &) const override { return true; }

  std::vector<std::pair<Schedule_Entry *, int32_t>> reports;
};

// What the computer player did, one line each.
class Recording_Listener : public AI_Activity_Listener {
 public:
  void Order_Given(const Server_Player &, const Server_Side_Object &worker, const Order_Blueprint &order,
                   const Server_Side_Object *target) override {
    // An order without a target is written with 0, as in "order 50 SPAWN PEASANT 0" for training
    // at the barracks.
    lines.push_back("order " + std::to_string(worker.Network_Id()) + " " + order.Get_Name() + " " +
                    std::to_string(target != nullptr ? target->Network_Id() : 0));
  }
  void Founded(const Server_Player &, const Server_Side_Object &object) override {
    lines.push_back("founded " + std::to_string(object.Network_Id()));
  }
  void Trained(const Server_Player &, const Server_Side_Object &character) override {
    lines.push_back("trained " + std::to_string(character.Network_Id()));
  }
  void Schedule_Changed(const Server_Player &, std::string_view, Schedule_Event) override {}

  std::vector<std::string> lines;
};

// A flat grass map of 20 by 20 tiles with the placement tests and finder
// sources of the program, a
// player with 100 of each stock and its town, which holds two barn sites
// (41 off the map, 42 on it), three rested peasants (31 to 33) and a
// barracks (50).
class Schedule_Entry_Test : public Player_Test {
 protected:
  const char *Fixture_Folder() const override { return "ai"; }
  const char *Game_Set_File() const override { return "Entries.gsf"; }

  void SetUp() override {
    Player_Test::SetUp();
    // The services get the address of a fixture member, so TearDown has to uninstall both before
    // the fixture is destroyed.
    Building_Placement_Services::Install(&placement);
    Placement_Check_Services::Install(&placement);
    Landscape::Build_Input input;
    // Heights belong to the corners of tiles, so 20 tiles a side need 21 points a side, 441
    // heights in all.
    input.gridWidth = 21;
    input.gridHeight = 21;
    input.heights.assign(21 * 21, 0.0f);
    ASSERT_TRUE(heights.Build(input));
    Landscape::Set_Current(&heights);
    Drawn_Terrains terrains;
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    tiles = std::make_unique<Drawn_Landscape>(std::vector<std::string>(20, std::string(20, '.')), terrains);
    // The level is fetched through the lambda at each use and not stored, so the sources follow
    // whatever the fixture's pointer holds at that moment.
    sources = std::make_unique<Game_Finder_Sources>([this] { return level.get(); }, [] { return nullptr; });
    AI_Activity::Install(&listener);
    server.Set_Running(true);
    player = &Add_Player(10);
    for (const char *const stock : {"Gold", "Food", "Wood"}) {
      player->Set_Item(Item(stock), 100.0f);
    }
    town = new Server_Town(20, Town_Blueprint::Registry.Find_By_Name("New Town"));
    ASSERT_TRUE(player->Adopt(town));
    // The negative x puts this site outside the map, while the next one lies well inside; the
    // tests rely on the first being unplaceable.
    ASSERT_TRUE(Adopt(Site(41, {-20.0f, 0.0f, 10.0f})));
    ASSERT_TRUE(Adopt(Site(42, {30.0f, 0.0f, 40.0f})));
    for (int32_t id = 31; id <= 33; ++id) {
      auto *const peasant = new Server_Character(id, Character_Blueprint::Registry.Find_By_Name("Peasant"));
      // The peasants stand in a row at x 51, 52 and 53, so no two share a position.
      peasant->Set_Position({20.0f + id, 0.0f, 20.0f}, false);
      ASSERT_TRUE(Adopt(peasant));
    }
    barracks = new Server_Building(50, Building_Blueprint::Registry.Find_By_Name("Barracks"));
    barracks->Set_Position({60.0f, 0.0f, 60.0f}, false);
    ASSERT_TRUE(Adopt(barracks));
  }
  // Takes things down against the order of their set-up. The listener goes first, so that the end
  // of the level is not recorded, and the level goes while the finder sources, tiles, landscape
  // and placement services its objects may use are still there.
  void TearDown() override {
    AI_Activity::Install(nullptr);
    level.reset();
    sources.reset();
    tiles.reset();
    Landscape::Set_Current(nullptr);
    Placement_Check_Services::Install(nullptr);
    Building_Placement_Services::Install(nullptr);
    Player_Test::TearDown();
  }

  static Server_Building_Marker *Site(const int32_t id, const Vec3<float> &at) {
    auto *const site = new Server_Building_Marker(id, Building_Marker_Blueprint::Registry.Find_By_Name("Barn Site"));
    site->Set_Position(at, false);
    return site;
  }
  bool Adopt(Server_Side_Object *object) { return town->Adopt(object); }
  Server_Side_Object *Object(const int32_t id) const { return server.Find_Object(id); }
  // The name must exist in the game set, as the lookup is dereferenced unchecked; the same holds
  // for Character below.
  static const Object_Finder_Blueprint &Finder(const char *name) {
    return *Object_Finder_Blueprint::Registry.Find_By_Name(name);
  }
  static const Character_Blueprint &Character(const char *name) {
    return *Character_Blueprint::Registry.Find_By_Name(name);
  }
  std::vector<float> Stocks() const {
    return {player->Get_Item(Item("Gold")), player->Get_Item(Item("Food")), player->Get_Item(Item("Wood"))};
  }
  // The sites and objects put on the destruction register are gone after.
  void End_Tick() { server.Process_Destructions(false); }

  // Returns the text block an entry writes, which the tests compare and feed to Read.
  static std::string Saved(Schedule_Entry &entry) {
    Memory_File *const file = new Memory_File();
    // This extra reference keeps the file, and so its bytes, alive after the writer has gone;
    // Release below gives it back.
    file->Add_Reference();
    {
      // The inner block ends the writer before the bytes are copied, so nothing it still holds
      // back can be missing from the text.
      Text_File_Writer writer(file, &AI_Save_Keywords());
      entry.Save(writer);
    }
    const std::string text(file->bytes.begin(), file->bytes.end());
    file->Release();
    return text;
  }
  std::unique_ptr<Schedule_Entry> Read(const std::string &text) {
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &AI_Save_Keywords());
    // The parser has to stand on the opening keyword before the entry is read, because that
    // keyword decides the kind. Text without any keyword gives null.
    if (!parser.Next_Keyword()) {
      return nullptr;
    }
    return Schedule_Entry::Read_Saved_Entry(parser, &schedule);
  }

  Player_Building_Placement placement;
  Landscape heights;
  std::unique_ptr<Drawn_Landscape> tiles;
  std::unique_ptr<Game_Finder_Sources> sources;
  Recording_Listener listener;
  // Entries hold a pointer to this schedule. They are locals of the tests and so are destroyed
  // before the fixture and its schedule.
  Recording_Schedule schedule;
  // These three are borrowed pointers that the fixture does not delete; they are good only until
  // TearDown resets the level.
  Server_Player *player = nullptr;
  Server_Town *town = nullptr;
  Server_Building *barracks = nullptr;
};

TEST_F(Schedule_Entry_Test, AFinderOfOnlyUnplaceableSitesMakesTheBuildingImpossible) {
  struct Case {
    const char *finder;
    int32_t outcome;
    int32_t site;
  };
  // Site 41 lies off the map; 42 takes the foundation.
  const Case cases[] = {{"Far Site", Schedule_Entry::TICK_IMPOSSIBLE, 0},
                        {"Barn Sites", Schedule_Entry::TICK_ENGAGED, 42}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.finder);
    // A fresh entry for each case, so nothing remembered from the impossible finder can affect the
    // second one.
    Construct_Building_Entry entry;
    entry.Init(Finder(c.finder), &schedule);
    EXPECT_EQ(entry.Tick(*town), c.outcome);
    EXPECT_EQ(entry.Marker() != nullptr ? entry.Marker()->Network_Id() : 0, c.site);
    EXPECT_EQ(entry.Foundation() != nullptr, c.site != 0);
  }
}

TEST_F(Schedule_Entry_Test, TheFirstOfThreeWorkersToFinishEndsTheEntryAndTheOthersAreCalledOff) {
  Construct_Building_Entry entry;
  entry.Init(Finder("Barn Sites"), &schedule);
  ASSERT_EQ(entry.Tick(*town), Schedule_Entry::TICK_ENGAGED);
  // One order for each rested peasant.
  ASSERT_EQ(entry.Orders().size(), 3u);
  Server_Side_Object *const foundation = entry.Foundation();
  ASSERT_NE(foundation, nullptr);
  // Put down for the site's town, paid once, at the site.
  EXPECT_EQ(foundation->Controller(), town);
  // The building costs 2 gold and 10 wood: 100 - 2 = 98 and 100 - 10 = 90. Paying once for each of
  // the three workers would leave 94 and 70.
  EXPECT_EQ(Stocks(), (std::vector<float>{98.0f, 100.0f, 90.0f}));
  const std::string id = std::to_string(foundation->Network_Id());
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"founded " + id, "order 31 Build " + id, "order 32 Build " + id,
                                                      "order 33 Build " + id}));
  // A copy, because the entry lets go of its orders when it finishes and the states of the other
  // two are checked after that.
  const std::vector<Server_Order *> orders = entry.Orders();
  // Ends the middle order as completed, so the test does not depend on the first or the last
  // worker being the one to finish.
  orders[1]->Terminate();
  ASSERT_EQ(schedule.reports.size(), 1u);
  EXPECT_EQ(schedule.reports[0].second, Schedule::REPORT_FINISHED);
  EXPECT_EQ(orders[0]->State(), PROCESS_CANCELLED);
  EXPECT_EQ(orders[2]->State(), PROCESS_CANCELLED);
  // A finished entry forgets site and foundation, but only the site is destroyed; the foundation
  // must still be found after the tick ends.
  EXPECT_EQ(entry.Marker(), nullptr);
  EXPECT_EQ(entry.Foundation(), nullptr);
  End_Tick();
  EXPECT_EQ(Object(42), nullptr) << "the site is used up";
  EXPECT_EQ(Object(foundation->Network_Id()), foundation);
}

TEST_F(Schedule_Entry_Test, WhenEveryWorkerGivesUpTheEntryRetriesOnItsFoundationWithoutPayingAgain) {
  Construct_Building_Entry entry;
  entry.Init(Finder("Barn Sites"), &schedule);
  ASSERT_EQ(entry.Tick(*town), Schedule_Entry::TICK_ENGAGED);
  Server_Side_Object *const foundation = entry.Foundation();
  const std::vector<Server_Order *> orders = entry.Orders();
  // Two of three orders are called off without any report, as the entry still has a worker. Only
  // the last cancellation makes it report, and then once, asking for a retry instead of finishing.
  orders[0]->Cancel();
  orders[2]->Cancel();
  EXPECT_TRUE(schedule.reports.empty()) << "one worker is still at it";
  orders[1]->Cancel();
  ASSERT_EQ(schedule.reports.size(), 1u);
  EXPECT_EQ(schedule.reports[0].second, Schedule::REPORT_RETRY);
  EXPECT_EQ(entry.Tick(*town), Schedule_Entry::TICK_ENGAGED);
  // The second tick gives three new orders for the same foundation. A second payment would show as
  // 96 gold and 80 wood.
  EXPECT_EQ(entry.Foundation(), foundation);
  EXPECT_EQ(entry.Marker(), Object(42));
  EXPECT_EQ(entry.Orders().size(), 3u);
  EXPECT_EQ(Stocks(), (std::vector<float>{98.0f, 100.0f, 90.0f}));
}

// A worker that goes ends its order as if its work were done; the others
// still build.
TEST_F(Schedule_Entry_Test, AWorkerThatGoesAwayFinishesNothing) {
  Construct_Building_Entry entry;
  entry.Init(Finder("Barn Sites"), &schedule);
  ASSERT_EQ(entry.Tick(*town), Schedule_Entry::TICK_ENGAGED);
  const std::vector<Server_Order *> orders = entry.Orders();
  // Terminate alone is also how a completed order or worker ends, so the entry has to tell a lost
  // worker from finished work. The destruction is registered as well, and End_Tick carries it out.
  Object(31)->Terminate();
  server.Register_Destruction(Object(31));
  End_Tick();
  EXPECT_TRUE(schedule.reports.empty());
  // The lost worker's order drops out of the list and the other two keep their places and run on.
  EXPECT_EQ(entry.Orders(), (std::vector<Server_Order *>{orders[1], orders[2]}));
  EXPECT_EQ(entry.Marker(), Object(42));
  // One of the remaining workers completing its order still finishes the entry, just as with all
  // three.
  orders[2]->Terminate();
  ASSERT_EQ(schedule.reports.size(), 1u);
  EXPECT_EQ(schedule.reports[0].second, Schedule::REPORT_FINISHED);
}

TEST_F(Schedule_Entry_Test, AWorkerThatMustWaitHoldsBackEveryOrderAndTheFoundation) {
  // Only peasant 33 is made to wait; 31 and 32 could start. The entry must still give no order at
  // all.
  Object(33)->Set_Item(Item("Rested"), 0.0f);
  Construct_Building_Entry entry;
  entry.Init(Finder("Barn Sites"), &schedule);
  EXPECT_EQ(entry.Tick(*town), Schedule_Entry::TICK_WAITING);
  EXPECT_TRUE(entry.Orders().empty());
  // Nothing is founded, announced or paid on a waiting tick, so the entry can be ticked again
  // later without anything to undo.
  EXPECT_EQ(entry.Foundation(), nullptr);
  EXPECT_TRUE(listener.lines.empty());
  EXPECT_EQ(Stocks(), (std::vector<float>{100.0f, 100.0f, 100.0f}));
}

TEST_F(Schedule_Entry_Test, ASpecificSiteThatGoesAwayMakesTheEntryImpossible) {
  Construct_Specific_Building_Entry entry;
  entry.Init(*Object(42), &schedule);
  ASSERT_EQ(entry.Tick(*town), Schedule_Entry::TICK_ENGAGED);
  const std::vector<Server_Order *> orders = entry.Orders();
  // Removes the site while its workers are under way. This entry is tied to that one site and
  // cannot choose another, so the report is impossible and not retry, and the orders are
  // cancelled.
  server.Register_Destruction(Object(42));
  End_Tick();
  ASSERT_EQ(schedule.reports.size(), 1u);
  EXPECT_EQ(schedule.reports[0].second, Schedule::REPORT_IMPOSSIBLE);
  EXPECT_EQ(orders[0]->State(), PROCESS_CANCELLED);
  EXPECT_EQ(entry.Foundation(), nullptr);

  // The same outcome without any loss: a specific site that cannot be built on is refused by the
  // very first tick, as the return value and not as a report.
  Construct_Specific_Building_Entry offMap;
  offMap.Init(*Object(41), &schedule);
  EXPECT_EQ(offMap.Tick(*town), Schedule_Entry::TICK_IMPOSSIBLE);
}

// The training order is found by the character's name whatever its case.
TEST_F(Schedule_Entry_Test, SpawnPeasantIsFoundWithoutRegardToCaseAndItsCharacterFinishesTheEntry) {
  Spawn_Character_Entry entry;
  entry.Init(Character("Peasant"), &schedule);
  ASSERT_EQ(entry.Tick(*town), Schedule_Entry::TICK_ENGAGED);
  ASSERT_NE(entry.Order_Given(), nullptr);
  // The character is called "Peasant" and the order "SPAWN PEASANT", so a comparison that minds
  // case would find no order and the entry could not engage.
  EXPECT_EQ(entry.Order_Given()->Blueprint()->Get_Name(), "SPAWN PEASANT");
  // The unchecked cast relies on the first task of this order being a Task_Spawn.
  EXPECT_EQ(static_cast<const Task_Spawn &>(*entry.Order_Given()->Get_Task(0)).Spawn_Blueprint(),
            &Character("Peasant"));
  // Ending the order trains the character. The entry then holds the character in place of the
  // order and reports once.
  entry.Order_Given()->Terminate();
  ASSERT_EQ(schedule.reports.size(), 1u);
  EXPECT_EQ(schedule.reports[0].second, Schedule::REPORT_FINISHED);
  // Checked with ASSERT because the expected listener line below reads the character's id.
  ASSERT_NE(entry.Character(), nullptr);
  EXPECT_EQ(entry.Order_Given(), nullptr);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"order 50 SPAWN PEASANT 0",
                                                      "trained " + std::to_string(entry.Character()->Network_Id())}));
}

TEST_F(Schedule_Entry_Test, ASpawnIsNewsOnlyTheFirstTimeItFindsNoPlaceOrMeetsAWaitCondition) {
  struct Case {
    const char *character;
    int32_t first;
    int32_t second;
  };
  // Ghost and Knight return the news code on the first tick and plain waiting on the second.
  // Squire waits without news from the start, and Hermit is impossible on both ticks.
  const Case cases[] = {
      {"Ghost", Schedule_Entry::TICK_WAITING_WITH_NEWS, Schedule_Entry::TICK_WAITING},
      {"Knight", Schedule_Entry::TICK_WAITING_WITH_NEWS, Schedule_Entry::TICK_WAITING},
      // A place, but no order named after the character.
      {"Squire", Schedule_Entry::TICK_WAITING, Schedule_Entry::TICK_WAITING},
      // No place finder at all.
      {"Hermit", Schedule_Entry::TICK_IMPOSSIBLE, Schedule_Entry::TICK_IMPOSSIBLE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.character);
    Spawn_Character_Entry entry;
    entry.Init(Character(c.character), &schedule);
    // Both ticks go to the same entry, since it is the entry that remembers having given its news.
    EXPECT_EQ(entry.Tick(*town), c.first);
    EXPECT_EQ(entry.Tick(*town), c.second);
    EXPECT_EQ(entry.Order_Given(), nullptr);
  }
  // Setting this item on the barracks is all that changes for the Knight, so the earlier wait came
  // from the condition on it; a new entry now engages on its first tick.
  barracks->Set_Item(Item("Ready"), 1.0f);
  Spawn_Character_Entry knight;
  knight.Init(Character("Knight"), &schedule);
  EXPECT_EQ(knight.Tick(*town), Schedule_Entry::TICK_ENGAGED);
}

TEST_F(Schedule_Entry_Test, GrantsFinishAtOnceAndPayNothing) {
  Grant_Building_Entry building;
  building.Init(Finder("Barn Sites"), &schedule);
  // The grant is complete within the tick, so the result comes back as the return value and the
  // schedule gets no report, unlike a construction whose orders end later.
  EXPECT_EQ(building.Tick(*town), Schedule_Entry::TICK_FINISHED);
  ASSERT_NE(building.Building(), nullptr);
  // The building stands exactly where site 42 was; the unplaceable site 41 was passed over.
  EXPECT_EQ(dynamic_cast<Server_Building &>(*building.Building()).position, (Vec3<float>{30.0f, 0.0f, 40.0f}));

  Grant_Character_Entry character;
  character.Init(Character("Peasant"), &schedule);
  EXPECT_EQ(character.Tick(*town), Schedule_Entry::TICK_FINISHED);
  ASSERT_NE(character.Character(), nullptr);

  Grant_Specific_Building_Entry offMap;
  offMap.Init(*Object(41), &schedule);
  EXPECT_EQ(offMap.Tick(*town), Schedule_Entry::TICK_IMPOSSIBLE);

  // Building and character together leave the stocks untouched, where a construction of the same
  // barn takes 2 gold and 10 wood.
  EXPECT_EQ(Stocks(), (std::vector<float>{100.0f, 100.0f, 100.0f}));
  EXPECT_TRUE(schedule.reports.empty());
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"founded " + std::to_string(building.Building()->Network_Id()),
                                                      "trained " + std::to_string(character.Character()->Network_Id())}));
  End_Tick();
  EXPECT_EQ(Object(42), nullptr) << "the granted site is used up";
}

// Each kind written, read back into a new entry and written again gives
// the same block; an order read back is watched again.
TEST_F(Schedule_Entry_Test, EveryKindOfEntryIsSavedAndReadBack) {
  auto construct = std::make_unique<Construct_Building_Entry>();
  construct->Init(Finder("Barn Sites"), &schedule);
  // Ticked before saving, so that the block carries live progress: three orders, the chosen site
  // and the foundation. Entries that are never ticked cover the block without progress.
  ASSERT_EQ(construct->Tick(*town), Schedule_Entry::TICK_ENGAGED);
  const std::string foundation = std::to_string(construct->Foundation()->Network_Id());
  EXPECT_EQ(Saved(*construct), "CONSTRUCT_BUILDING \"Barn Sites\" \n"
                               "    ORDER_ASSIGNED 31 0 \n"
                               "    ORDER_ASSIGNED 32 0 \n"
                               "    ORDER_ASSIGNED 33 0 \n"
                               "    BUILDING_MARKER_SELECTED 42 \n"
                               "    FOUNDATION " + foundation + " \n"
                               "END_CONSTRUCT_BUILDING \n");
  auto specific = std::make_unique<Construct_Specific_Building_Entry>();
  specific->Init(*Object(41), &schedule);
  auto grantBuilding = std::make_unique<Grant_Building_Entry>();
  grantBuilding->Init(Finder("Far Site"), &schedule);
  auto grantSpecific = std::make_unique<Grant_Specific_Building_Entry>();
  grantSpecific->Init(*Object(41), &schedule);
  auto grantCharacter = std::make_unique<Grant_Character_Entry>();
  grantCharacter->Init(Character("Peasant"), &schedule);
  ASSERT_EQ(grantCharacter->Tick(*town), Schedule_Entry::TICK_FINISHED);
  auto spawn = std::make_unique<Spawn_Character_Entry>();
  spawn->Init(Character("Peasant"), &schedule);
  auto upgrade = std::make_unique<Perform_Upgrade_Entry>();
  upgrade->Init(*Upgrade_Blueprint::Registry.Find_By_Name("Sharpening"), &schedule);
  ASSERT_EQ(upgrade->Tick(*town), Schedule_Entry::TICK_ENGAGED);
  // Made from text and not by Init, on the barracks with id 50, so this kind is read once more
  // than the others.
  std::unique_ptr<Schedule_Entry> individual = Read("PERFORM_INDIVIDUAL_UPGRADE \"Sharpening\" 50\n"
                                                    "END_PERFORM_INDIVIDUAL_UPGRADE\n");
  ASSERT_NE(individual, nullptr);

  std::vector<std::unique_ptr<Schedule_Entry>> entries;
  entries.push_back(std::move(construct));
  entries.push_back(std::move(specific));
  entries.push_back(std::move(grantBuilding));
  entries.push_back(std::move(grantSpecific));
  entries.push_back(std::move(grantCharacter));
  entries.push_back(std::move(spawn));
  entries.push_back(std::move(upgrade));
  entries.push_back(std::move(individual));
  // The copies go first, while both schedules still stand.
  Recording_Schedule other;
  std::vector<std::unique_ptr<Schedule_Entry>> copies;
  for (const std::unique_ptr<Schedule_Entry> &entry : entries) {
    const std::string text = Saved(*entry);
    SCOPED_TRACE(text);
    std::unique_ptr<Schedule_Entry> read = Read(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(typeid(*read), typeid(*entry));
    EXPECT_EQ(read->Get_Schedule(), &schedule);
    // Comparing the two texts finds progress that was lost or altered in reading, which a
    // comparison by kind and target alone might miss.
    EXPECT_EQ(Saved(*read), text);
    EXPECT_TRUE(read->Is_Like(*entry));
    // Moves the copy to a schedule of its own. The original entry watches the same orders and
    // reports to the fixture's schedule, so the two can be told apart.
    read->Set_Schedule(&other);
    copies.push_back(std::move(read));
  }
  auto &readConstruct = static_cast<Construct_Building_Entry &>(*copies[0]);
  ASSERT_EQ(readConstruct.Orders().size(), 3u);
  // The order is the live one, found again through the saved ids. Its end has to reach the copy,
  // which shows that reading back also restores the watching.
  readConstruct.Orders()[0]->Terminate();
  ASSERT_EQ(other.reports.size(), 1u);
  EXPECT_EQ(other.reports[0], (std::pair<Schedule_Entry *, int32_t>{&readConstruct, Schedule::REPORT_FINISHED}));
}

TEST_F(Schedule_Entry_Test, ABlockOfNoEntryKindOrCutShortReadsAsNoEntry) {
  EXPECT_EQ(Read("SETTLEMENT 20\n"), nullptr);
  // The END line is missing, so the entry is refused as a whole, although the lines before the cut
  // are readable.
  EXPECT_EQ(Read("GRANT_CHARACTER \"Peasant\"\n    CHARACTER_GRANTED 31\n"), nullptr);
  // An ORDER_ASSIGNED line does not belong in a grant's block. It is skipped without spoiling the
  // entry, and the CHARACTER_GRANTED line after it is still read and leads to the live peasant 31.
  std::unique_ptr<Schedule_Entry> skipped = Read("GRANT_CHARACTER \"Peasant\"\n    ORDER_ASSIGNED 50 7\n"
                                                 "    CHARACTER_GRANTED 31\nEND_GRANT_CHARACTER\n");
  ASSERT_NE(skipped, nullptr);
  EXPECT_EQ(static_cast<Grant_Character_Entry &>(*skipped).Character(), Object(31));
}

}  // namespace

}  // namespace schedule_entry_test
