/*
 * Drives an equilibrium schedule through losses, clock steps, entry reports and saved text, and
 * checks which replace requests it keeps and in what order. A loss becomes a pending request,
 * placed by the rank its blueprint has in the profile, and also moves the end of the quiet period
 * to 120 seconds after that loss. Once that time is reached, one tick tries the pending requests,
 * and an entry that gives up takes its request along. Engaged requests are those whose entry is at
 * work; the tests get them by loading saved text. The fixture holds one player with one town and
 * steers both the server's ticks and the game time by hand.
 */
#include "ai/Equilibrium_Schedule.h"

#include "ai/AI_Save_Keywords.h"
#include "ai/Construct_Building_Entry.h"
#include "ai/Replace_Request.h"
#include "ai/Schedule_Entry.h"
#include "clientserver/Time_Manager.h"
#include "core/File_in_memory.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Equilibrium_Profile_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "players/Server_Town.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/players/Player_Test_Fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace equilibrium_test {

namespace {

// Rank of the first blueprint a profile lists; later ones count up from here. A blueprint the
// profile does not list has rank 0.
constexpr int32_t FIRST = Equilibrium_Profile_Blueprint::FIRST_PRIORITY;

// The result of the lookup is dereferenced, so the name must be one that the fixture's game set
// defines.
const Equilibrium_Profile_Blueprint &Profile(const char *name) {
  return *Equilibrium_Profile_Blueprint::Registry.Find_By_Name(name);
}
// Both lookups return the common base, so characters and buildings can be compared with the
// entries of one ranked list.
const Blueprint *Character(const char *name) { return Character_Blueprint::Registry.Find_By_Name(name); }
const Blueprint *Building_Type(const char *name) { return Building_Blueprint::Registry.Find_By_Name(name); }

// The cast is to a reference, so a lost blueprint without a name throws std::bad_cast and fails
// the test.
std::string Name_Of(const Replace_Request &request) {
  return dynamic_cast<const Named_Blueprint &>(*request.Get_Lost_Blueprint()).Get_Name();
}
// Works on the request list, which holds smart pointers, and on the pending and engaged lists,
// which hold plain ones: both are dereferenced alike, and taking each element by reference avoids
// copying an owner.
template <typename List>
std::vector<std::string> Names(const List &requests) {
  std::vector<std::string> names;
  for (const auto &request : requests) {
    names.push_back(Name_Of(*request));
  }
  return names;
}

// A saved schedule of two requests of the town (30): an archer whose spawn
// order runs, and a barn to be rebuilt on the site (50).
const char *const SAVED_BLOCK =
    "EQUILIBRIUM_SCHEDULE \n"
    "    EQUILIBRIUM_PROFILE \"Listed Twice\" \n"
    "    REPLACE_REQUEST \n"
    "        SETTLEMENT 30 \n"
    "        CHARACTER_LOST \"Archer\" \n"
    "        SPAWN_CHARACTER \"Archer\" \n"
    "        END_SPAWN_CHARACTER \n"
    "    END_REPLACE_REQUEST \n"
    "    ENGAGED \n"
    "    REPLACE_REQUEST \n"
    "        SETTLEMENT 30 \n"
    "        BUILDING_LOST \"Barn\" \n"
    "        CONSTRUCT_SPECIFIC_BUILDING 50 \n"
    "        END_CONSTRUCT_SPECIFIC_BUILDING \n"
    "    END_REPLACE_REQUEST \n"
    "    PENDING \n"
    "END_EQUILIBRIUM_SCHEDULE \n"
    "\n";

// One saved request of a character of the town.
std::string Saved_Request(const char *character, const char *list, const char *settlement = "30") {
  // The word after END_REPLACE_REQUEST, ENGAGED or PENDING, says which list the request just read
  // belongs to. The settlement is passed as text, so a test can name an id that does not resolve.
  return std::string("    REPLACE_REQUEST \n        SETTLEMENT ") + settlement + " \n        CHARACTER_LOST \"" +
         character + "\" \n        SPAWN_CHARACTER \"" + character +
         "\" \n        END_SPAWN_CHARACTER \n    END_REPLACE_REQUEST \n    " + list + " \n";
}

}  // namespace

// Gives each test a fresh schedule without a profile and a town for its losses. Tests that need a
// profile set it themselves, and those that load text work on the schedule that Load returns.
class Equilibrium_Test : public Player_Test {
 protected:
  const char *Fixture_Folder() const override { return "ai"; }
  const char *Game_Set_File() const override { return "Equilibrium.gsf"; }

  void SetUp() override {
    Player_Test::SetUp();
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Reset();
    // From here the clock takes its ticks from the fixture's own source, so time passes only when
    // a test says so.
    clock.Set_Tick_Source(ticks);
    server.Set_Running(true);
    player = &Add_Player(2);
    // Id 30 is the settlement that the saved texts name, so their requests resolve to this town.
    town = new Server_Town(30, Town_Blueprint::Registry.Find_By_Name("Village"));
    ASSERT_TRUE(player->Adopt(town));
    schedule.Init(nullptr);
  }
  void TearDown() override {
    // The server clock outlives the fixture while the manual source is a member of it, so the
    // system source has to be back before the fixture is destroyed.
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
    Player_Test::TearDown();
  }

  // One working round of the schedule at that game time: the server ticks
  // until the schedule's slot has come.
  int32_t Tick_At(const float seconds) { return Tick_At(schedule, seconds); }
  int32_t Tick_At(Equilibrium_Schedule &ticked, const float seconds) {
    // The guard ends the loop after 100 rounds, so a slot that is never reached shows up as a
    // failed expectation and not as a test that hangs.
    for (int32_t guard = 0; server.Update_Id() < ticked.Get_Next_Slot() && guard < 100; ++guard) {
      ticks.Advance(200);
      server.Update();
    }
    // Set after the loop, so the tick sees exactly the time asked for, whatever the server updates
    // did to the clock. The cases at 269.9 and 270 depend on this.
    Time_Manager::Server_Clock().Set_Time(seconds);
    return ticked.Tick();
  }

  // Sets the time first, because the quiet period is counted from the moment of the loss. The lost
  // character is a local that is gone on return, so what a test later reads from the request must
  // not depend on it.
  void Lose(const char *character, const float seconds, Server_Settlement *from = nullptr) {
    Time_Manager::Server_Clock().Set_Time(seconds);
    Server_Character lost(nextId++, Character_Blueprint::Registry.Find_By_Name(character));
    schedule.Character_Lost(lost, from != nullptr ? *from : *town);
  }

  // What a reading left behind. The schedule is kept even when the reading failed, so a test can
  // see which requests had been taken in by then.
  struct Loaded {
    std::unique_ptr<Equilibrium_Schedule> schedule;
    bool read;
    // The first word after the reading stopped.
    std::string next;
  };
  Loaded Load(const std::string &text) {
    root.Write("saved/Save_Games/equilibrium.sav", text);
    Save_Game_Parser parser("Save_Games\\equilibrium.sav", &AI_Save_Keywords());
    Loaded loaded{std::make_unique<Equilibrium_Schedule>(), false, ""};
    loaded.schedule->Init(nullptr);
    // The opening word is consumed here and the end word is named to the parser, so Load_Body
    // starts with the first line inside the block. If either step fails, the result says not read.
    if (!parser.Next_Keyword() || !parser.Begin_Block(AI_Save_Keyword::END_EQUILIBRIUM_SCHEDULE)) {
      return loaded;
    }
    loaded.read = loaded.schedule->Load_Body(parser);
    // Shows where the reading stopped: the word behind the block if it ended properly, or an empty
    // string at the end of the file.
    if (parser.Next_Keyword()) {
      loaded.next = parser.Get_Keyword_Text(parser.Get_Keyword());
    }
    return loaded;
  }
  static std::string Save_Text(const Equilibrium_Schedule &saved) {
    auto *const file = new File_in_memory(L"equilibrium", {});
    // A reference held here keeps the file alive after the writer has gone, until its bytes are
    // copied; the Release below gives it back.
    file->Add_Reference();
    {
      // The inner scope destroys the writer before the bytes are read, so nothing it might still
      // hold is missing from the text.
      Text_File_Writer writer(file, &AI_Save_Keywords());
      EXPECT_TRUE(saved.Save(writer));
    }
    std::string text(file->Bytes().begin(), file->Bytes().end());
    file->Release();
    return text;
  }

  Manual_Tick_Source ticks;
  Server_Player *player = nullptr;
  Server_Town *town = nullptr;
  Equilibrium_Schedule schedule;
  // Starts at 100 to stay clear of the fixed ids the tests use: 30, 31, 32, 35 and 50.
  int32_t nextId = 100;
};

TEST_F(Equilibrium_Test, AProfileRanksEachBlueprintOnceInListingOrderAndItsExclusionsWin) {
  const Equilibrium_Profile_Blueprint &listed = Profile("Listed Twice");
  EXPECT_EQ(listed.Get_Priority(Character("Peasant")), FIRST) << "the second Peasant line changes nothing";
  EXPECT_EQ(listed.Get_Priority(Character("Archer")), FIRST + 1);
  EXPECT_EQ(listed.Get_Priority(Building_Type("Barn")), FIRST + 2) << "an unknown name takes no number";
  EXPECT_EQ(listed.Get_Priority(Character("Knight")), 0);
  // Exclusion does not take the rank away: Barn keeps its number and its place in the ranked list,
  // so May_Replace has to be asked separately from Get_Priority.
  EXPECT_FALSE(listed.May_Replace(Building_Type("Barn"))) << "listed both ways, it is never replaced";
  EXPECT_TRUE(listed.May_Replace(Character("Peasant")));
  // Rank 0 means not listed, not excluded: Knight has no rank and may still be replaced.
  EXPECT_TRUE(listed.May_Replace(Character("Knight")));
  const std::vector<Equilibrium_Profile_Blueprint::Ranked_Blueprint> ranked = listed.Get_Ranked_Blueprints();
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].blueprint, Character("Peasant"));
  EXPECT_EQ(ranked[2].blueprint, Building_Type("Barn"));
  EXPECT_EQ(listed.Get_Never_Replaced(), std::vector<const Blueprint *>{Building_Type("Barn")});

  const Equilibrium_Profile_Blueprint &empty = Profile("Empty");
  for (const Blueprint *const blueprint : {Character("Peasant"), Character("Archer"), Building_Type("Barn")}) {
    EXPECT_TRUE(empty.May_Replace(blueprint));
    EXPECT_EQ(empty.Get_Priority(blueprint), 0);
  }
}

TEST_F(Equilibrium_Test, LossesAt100And150AreTriedTogetherAt270InPriorityOrder) {
  schedule.Set_Profile(&Profile("Listed Twice"));
  Lose("Peasant", 100.0f);
  // The loss at 100 set the wait to 220, so this tick has nothing to try yet.
  EXPECT_EQ(Tick_At(100.0f), Schedule::TICK_IDLE);
  Lose("Archer", 150.0f);
  Lose("Knight", 150.0f);
  // The higher number goes first: Archer with FIRST + 1, then Peasant with FIRST, then the
  // unlisted Knight with 0, although Peasant was lost first.
  EXPECT_EQ(Names(schedule.Get_Requests()), (std::vector<std::string>{"Archer", "Peasant", "Knight"}));
  EXPECT_EQ(Names(schedule.Get_Pending()), Names(schedule.Get_Requests()));

  // The second losses moved the wait from 220 to 150 + 120 = 270, for the Peasant lost at 100 as
  // well.
  EXPECT_EQ(Tick_At(269.9f), Schedule::TICK_IDLE);
  EXPECT_EQ(schedule.Get_Pending().size(), 3u) << "nothing is tried before the quiet period ends";
  // None of them has a place to be trained: each entry, once tried, gives up.
  EXPECT_EQ(Tick_At(270.0f), Schedule::TICK_CHANGED);
  EXPECT_TRUE(schedule.Get_Requests().empty()) << "all are tried in the one tick";
  EXPECT_EQ(Tick_At(271.0f), Schedule::TICK_IDLE);
}

TEST_F(Equilibrium_Test, ARequestGoesBehindThoseOfItsRankAndBeforeLowerOnes) {
  auto *const other = new Server_Town(35, Town_Blueprint::Registry.Find_By_Name("Village"));
  ASSERT_TRUE(player->Adopt(other));
  schedule.Set_Profile(&Profile("Listed Twice"));
  Lose("Knight", 10.0f, town);
  Lose("Peasant", 10.0f, town);
  Lose("Knight", 10.0f, other);
  Lose("Archer", 10.0f, town);
  Lose("Peasant", 10.0f, other);
  std::vector<std::string> ranked;
  for (const auto &request : schedule.Get_Requests()) {
    // The settlement id tells two requests for the same blueprint apart, which the name alone
    // could not.
    ranked.push_back(Name_Of(*request) + " " + std::to_string(request->Get_Settlement()->Network_Id()));
  }
  // The Peasant of town 35 was lost last, yet it passes both Knights and stops behind the Peasant
  // of town 30: rank decides first, then the order of loss.
  EXPECT_EQ(ranked, (std::vector<std::string>{"Archer 30", "Peasant 30", "Peasant 35", "Knight 30", "Knight 35"}));
  EXPECT_EQ(Names(schedule.Get_Pending()), Names(schedule.Get_Requests()));
  EXPECT_TRUE(schedule.Get_Requests().front()->Is_Character_Lost());
}

TEST_F(Equilibrium_Test, AnExcludedLossQueuesNothingButStillRearmsTheWait) {
  schedule.Set_Profile(&Profile("Knights Without Archers"));
  Lose("Knight", 100.0f);
  Lose("Archer", 150.0f);
  EXPECT_EQ(Names(schedule.Get_Requests()), std::vector<std::string>{"Knight"});
  // Counted from the Archer at 150, though it was not queued; the Knight alone would have given
  // 220.
  EXPECT_FLOAT_EQ(schedule.Get_Wait_Until(), 270.0f);
  EXPECT_EQ(Tick_At(269.9f), Schedule::TICK_IDLE);
  EXPECT_EQ(schedule.Get_Pending().size(), 1u);
  EXPECT_EQ(Tick_At(270.0f), Schedule::TICK_CHANGED);

  Equilibrium_Schedule unprofiled;
  unprofiled.Init(nullptr);
  Server_Character archer(nextId++, Character_Blueprint::Registry.Find_By_Name("Archer"));
  unprofiled.Character_Lost(archer, *town);
  EXPECT_EQ(Names(unprofiled.Get_Requests()), std::vector<std::string>{"Archer"}) << "no profile replaces all";
}

TEST_F(Equilibrium_Test, ALostBuildingIsMarkedWhereItStoodAtOnceUnlessItNamesNoSite) {
  Time_Manager::Server_Clock().Set_Time(40.0f);
  auto *const barn = new Server_Building(31, Building_Blueprint::Registry.Find_By_Name("Barn"));
  barn->Set_Position({12.0f, 3.0f, -7.0f}, false);
  // The first angle is the pitch and the second the heading, as the checks on the marker below
  // show.
  barn->Set_Heading(0.25f, 1.5f, false);
  ASSERT_TRUE(player->Adopt(barn));
  schedule.Building_Lost(*barn, *town);

  ASSERT_EQ(schedule.Get_Requests().size(), 1u);
  const Replace_Request &request = *schedule.Get_Requests().front();
  EXPECT_EQ(request.Get_Lost_Blueprint(), Building_Type("Barn"));
  EXPECT_FALSE(request.Is_Character_Lost());
  // The entry and its marker are there straight after the loss, with no tick in between: the site
  // is set up when the building goes, not when the request is tried.
  const auto *const entry = dynamic_cast<const Construct_Specific_Building_Entry *>(request.Get_Entry());
  ASSERT_NE(entry, nullptr);
  const auto *const marker = dynamic_cast<const Server_Building_Marker *>(entry->Marker());
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Blueprint(), Building_Marker_Blueprint::Registry.Find_By_Name("Barn Site"));
  EXPECT_EQ(marker->Owning_Player(), player);
  EXPECT_EQ(marker->position, barn->position);
  EXPECT_FLOAT_EQ(marker->position.x, 12.0f);
  EXPECT_FLOAT_EQ(marker->position.z, -7.0f);
  EXPECT_FLOAT_EQ(marker->heading, 1.5f);
  EXPECT_FLOAT_EQ(marker->pitch, 0.25f);

  Time_Manager::Server_Clock().Set_Time(60.0f);
  auto *const well = new Server_Building(32, Building_Blueprint::Registry.Find_By_Name("Well"));
  ASSERT_TRUE(player->Adopt(well));
  schedule.Building_Lost(*well, *town);
  EXPECT_EQ(schedule.Get_Requests().size(), 1u) << "a building without a site is not rebuilt";
  // 60 + 120: the well queues nothing, but its loss moves the wait on from the barn's 160.
  EXPECT_FLOAT_EQ(schedule.Get_Wait_Until(), 180.0f);

  Equilibrium_Schedule excluding;
  excluding.Init(nullptr);
  excluding.Set_Profile(&Profile("Listed Twice"));
  // An empty request list alone would not show a marker that was made and then left behind, so the
  // server's objects are counted too.
  const size_t objects = server.Object_Count();
  excluding.Building_Lost(*barn, *town);
  EXPECT_TRUE(excluding.Get_Requests().empty());
  EXPECT_EQ(server.Object_Count(), objects) << "an excluded building gets no site";
}

TEST_F(Equilibrium_Test, ANewProfileDropsThePendingRequestsItExcludesKeepsEngagedOnesAndRanksAnew) {
  // Loaded without a profile, all four have the same rank and stand in the order of the text.
  const Loaded loaded = Load("EQUILIBRIUM_SCHEDULE \n" + Saved_Request("Archer", "ENGAGED") +
                             Saved_Request("Archer", "PENDING") + Saved_Request("Peasant", "PENDING") +
                             Saved_Request("Knight", "PENDING") + "END_EQUILIBRIUM_SCHEDULE \n");
  ASSERT_TRUE(loaded.read);
  Equilibrium_Schedule &read = *loaded.schedule;
  // Two requests are for an Archer, so the engaged one is remembered by address; it is the first
  // in the text.
  const Replace_Request *const engagedArcher = read.Get_Requests().front().get();

  read.Set_Profile(&Profile("Knights Without Archers"));
  // The pending Archer is gone and the engaged one stays although the profile excludes it. Knight
  // moves from last to first by its rank; the unlisted Archer and Peasant keep their order.
  EXPECT_EQ(Names(read.Get_Requests()), (std::vector<std::string>{"Knight", "Archer", "Peasant"}));
  EXPECT_EQ(Names(read.Get_Pending()), (std::vector<std::string>{"Knight", "Peasant"}));
  EXPECT_EQ(read.Get_Engaged(), std::list<Replace_Request *>{const_cast<Replace_Request *>(engagedArcher)});
}

TEST_F(Equilibrium_Test, EntryReportsMoveOnlyEngagedRequestsAndARetryWaitsAgain) {
  auto *const other = new Server_Town(35, Town_Blueprint::Registry.Find_By_Name("Village"));
  ASSERT_TRUE(player->Adopt(other));
  const Loaded loaded = Load("EQUILIBRIUM_SCHEDULE \n" + Saved_Request("Archer", "ENGAGED") +
                             Saved_Request("Peasant", "PENDING") + Saved_Request("Knight", "ENGAGED") +
                             Saved_Request("Knight", "ENGAGED", "35") + "END_EQUILIBRIUM_SCHEDULE \n");
  ASSERT_TRUE(loaded.read);
  Equilibrium_Schedule &read = *loaded.schedule;
  // Taken before any report, so the indices stay fixed while the lists change: 0 Archer, 1
  // Peasant, 2 Knight of town 30, 3 Knight of town 35. Only the Peasant is pending.
  std::vector<Schedule_Entry *> entries;
  for (const auto &request : read.Get_Requests()) {
    entries.push_back(request->Get_Entry());
  }

  read.Report_Entry(entries[1], Schedule::REPORT_FINISHED);
  EXPECT_EQ(read.Get_Requests().size(), 4u) << "a pending request's entry is not heard";

  Time_Manager::Server_Clock().Set_Time(500.0f);
  read.Report_Entry(entries[2], Schedule::REPORT_RETRY);
  EXPECT_EQ(Names(read.Get_Pending()), (std::vector<std::string>{"Peasant", "Knight"}));
  // A retry starts the quiet period anew from the time of the report: 500 + 120.
  EXPECT_FLOAT_EQ(read.Get_Wait_Until(), 620.0f);
  read.Report_Entry(entries[0], Schedule::REPORT_RETRY);
  EXPECT_EQ(Names(read.Get_Pending()), (std::vector<std::string>{"Archer", "Peasant", "Knight"}))
      << "back at its place in rank order";

  // The Knight of town 35 was the last one engaged, so removing its town takes one request away
  // and leaves the engaged list empty.
  read.Remove_Settlement(other);
  EXPECT_EQ(read.Get_Requests().size(), 3u);
  EXPECT_TRUE(read.Get_Engaged().empty());

  read.Report_Entry(entries[2], Schedule::REPORT_FINISHED);
  EXPECT_EQ(read.Get_Requests().size(), 3u) << "the retried Knight is pending, not engaged";
}

TEST_F(Equilibrium_Test, ASiteThatGoesAwayWhileItsRequestIsEngagedDropsTheRequest) {
  // Held by nobody but the test, which ends it.
  auto *const site = new Server_Building_Marker(50, Building_Marker_Blueprint::Registry.Find_By_Name("Barn Site"));
  std::string text = SAVED_BLOCK;
  // The last PENDING is the list word of the barn's request, so only that request changes lists.
  // The 7 is the length of the word replaced.
  text.replace(text.rfind("PENDING"), 7, "ENGAGED");
  const Loaded loaded = Load(text);
  ASSERT_TRUE(loaded.read);
  ASSERT_EQ(Names(loaded.schedule->Get_Engaged()), (std::vector<std::string>{"Archer", "Barn"}));

  // The entry hears of it from inside the site's destruction and the
  // request goes there and then.
  delete site;
  EXPECT_EQ(Names(loaded.schedule->Get_Requests()), std::vector<std::string>{"Archer"});
  EXPECT_EQ(Names(loaded.schedule->Get_Engaged()), std::vector<std::string>{"Archer"});
  // The remaining Archer is engaged and nothing is pending, so the tick finds nothing to try.
  EXPECT_EQ(Tick_At(*loaded.schedule, 1.0f), Schedule::TICK_IDLE);
}

TEST_F(Equilibrium_Test, ASavedScheduleReadsBackInTheSameShape) {
  auto *const site = new Server_Building_Marker(50, Building_Marker_Blueprint::Registry.Find_By_Name("Barn Site"));
  // The site has to exist before the text is loaded, because the barn's request names it by its id
  // 50.
  ASSERT_TRUE(player->Adopt(site));
  const Loaded loaded = Load(SAVED_BLOCK);
  ASSERT_TRUE(loaded.read);
  EXPECT_EQ(loaded.schedule->Get_Profile(), &Profile("Listed Twice"));
  EXPECT_EQ(Names(loaded.schedule->Get_Engaged()), std::vector<std::string>{"Archer"});
  EXPECT_EQ(Names(loaded.schedule->Get_Pending()), std::vector<std::string>{"Barn"});
  // The block has no line for the wait, so a schedule just loaded starts at 0 and its pending
  // requests need not sit out a quiet period.
  EXPECT_FLOAT_EQ(loaded.schedule->Get_Wait_Until(), 0.0f);
  EXPECT_EQ(Save_Text(*loaded.schedule), SAVED_BLOCK);

  Equilibrium_Schedule empty;
  empty.Init(nullptr);
  EXPECT_EQ(Save_Text(empty), "EQUILIBRIUM_SCHEDULE \nEND_EQUILIBRIUM_SCHEDULE \n\n") << "no profile line without one";
}

TEST_F(Equilibrium_Test, ASavedRequestThatDoesNotResolveIsDroppedAndTheReadingStaysInsideTheBlock) {
  // Serves one of the cases below as an id that resolves to an object which is no settlement.
  auto *const site = new Server_Building_Marker(50, Building_Marker_Blueprint::Registry.Find_By_Name("Barn Site"));
  ASSERT_TRUE(player->Adopt(site));
  const std::string head = "EQUILIBRIUM_SCHEDULE \n";
  // The profile line stands behind the end word. A reading that ran past the block would consume
  // it, and then the next word or the profile checked below would differ.
  const std::string end = "END_EQUILIBRIUM_SCHEDULE \nEQUILIBRIUM_PROFILE \"Empty\" \n";
  struct Case {
    const char *what;
    std::string text;
    bool read;
    std::vector<std::string> requests;
    std::string next;
  };
  // A request that does not resolve is dropped while the reading goes on, so a good Knight after
  // it still arrives. Only a file that ends before the end word makes the reading fail, and
  // requests completed before that point stay.
  const std::vector<Case> cases = {
      {"a settlement id naming nothing", head + Saved_Request("Archer", "PENDING", "999") +
                                            Saved_Request("Knight", "PENDING") + end,
       true, {"Knight"}, "EQUILIBRIUM_PROFILE"},
      {"a settlement id naming no settlement", head + Saved_Request("Archer", "PENDING", "50") + end, true, {},
       "EQUILIBRIUM_PROFILE"},
      {"an unknown character", head + Saved_Request("Nobody", "PENDING") + end, true, {}, "EQUILIBRIUM_PROFILE"},
      {"an unknown entry word", head +
                                    "    REPLACE_REQUEST \n        SETTLEMENT 30 \n        CHARACTER_LOST \"Archer\" \n"
                                    "        BUILDING_MARKER_FINDER \"x\" \n        FOUNDATION 3 \n"
                                    "    END_REPLACE_REQUEST \n    PENDING \n" +
                                    Saved_Request("Knight", "PENDING") + end,
       true, {"Knight"}, "EQUILIBRIUM_PROFILE"},
      {"the block ending inside a request", head + "    REPLACE_REQUEST \n        SETTLEMENT 30 \n" + end, true, {},
       "EQUILIBRIUM_PROFILE"},
      {"an unknown profile", head + "    EQUILIBRIUM_PROFILE \"Nobody\" \n" + end, true, {}, "EQUILIBRIUM_PROFILE"},
      {"the file ending inside a request", head + "    REPLACE_REQUEST \n        SETTLEMENT 30 \n", false, {}, ""},
      {"the file ending before the end word", head + Saved_Request("Knight", "PENDING"), false, {"Knight"}, ""},
  };
  for (const Case &each : cases) {
    const Loaded loaded = Load(each.text);
    EXPECT_EQ(loaded.read, each.read) << each.what;
    EXPECT_EQ(Names(loaded.schedule->Get_Requests()), each.requests) << each.what;
    EXPECT_EQ(loaded.next, each.next) << each.what;
    // Holds for every case: the one profile named inside a block is unknown, and the known one
    // lies outside it.
    EXPECT_EQ(loaded.schedule->Get_Profile(), nullptr) << each.what;
  }
}

}  // namespace equilibrium_test
