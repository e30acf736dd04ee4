/*
 * Checks how a settlement's schedule works through its entries, and that schedules come back from
 * a save as they were. The first tests hang scripted entries on a blueprint of the game set: Start
 * makes the schedule, Work waits for its next slot and runs one round, and the shared log shows
 * which entries that round tried. The later tests parse saved text, compare the entries' lists and
 * the army, and write the schedule out again. An entry keeps its index in the schedule while it
 * moves between the pending, engaged, finished and impossible lists.
 */
#include "ai/AI_Save_Keywords.h"
#include "ai/Army_Creation_Schedule.h"
#include "ai/Compound_Schedule_Entry_Blueprint.h"
#include "ai/Expansion_Schedule.h"
#include "ai/Schedule_Entry.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Army_Blueprint.h"
#include "ai/Army_Creation_Schedule_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "ai/Expansion_Schedule_Blueprint.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "players/Server_Army.h"
#include "tests/ai/Schedule_Test_Fixture.h"
#include "tests/core/Memory_File.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace schedule_test {

namespace {

// An entry that answers its ticks from a script (then waits) and writes
// its name into the log at each tick. Entries of one kind letter are like
// each other.
class Scripted_Entry : public Schedule_Entry {
 public:
  // The log is held by reference and must outlive the entry; the outcomes are the entry's own.
  Scripted_Entry(std::string name, std::vector<int32_t> outcomes, std::vector<std::string> &log)
      : name(std::move(name)), outcomes(std::move(outcomes)), log(log) {}

  int32_t Tick(Server_Settlement &) override {
    log.push_back(name);
    // An outcome is used up only when the entry is really ticked, so a round that skips the entry
    // leaves its script where it was. With {WAITING, ENGAGED} the third tick and those after it
    // wait.
    return next < outcomes.size() ? outcomes[next++] : TICK_WAITING;
  }
  void Cancel() override {}
  bool Load(Text_File_Parser &) override { return true; }
  bool Save(Text_File_Writer &) override { return true; }
  bool Is_Like(const Schedule_Entry &other) const override {
    // An entry of another class gives null here and counts as unlike. Of the names only the first
    // letter is compared, so "a1" and "a2" are alike and "b" is not.
    const auto *const scripted = dynamic_cast<const Scripted_Entry *>(&other);
    return scripted != nullptr && scripted->name[0] == name[0];
  }
  bool Release_Safe_Reference(Safe_Reference_Target *, int32_t) override { return false; }
  // Lets a test play an entry whose work comes to an end between two rounds of the schedule.
  void Tell(const int32_t outcome) { Report(outcome); }

  const std::string name;

 private:
  std::vector<int32_t> outcomes;
  size_t next = 0;
  std::vector<std::string> &log;
};

struct Script {
  std::string name;
  std::vector<int32_t> outcomes;
};

// An entry line that adds the scripted entries.
class Scripted_Line : public Compound_Schedule_Entry_Blueprint {
 public:
  Scripted_Line(std::vector<Script> scripts, std::vector<std::string> &log) : scripts(std::move(scripts)), log(log) {}
  // The outcomes are copied into the new entries, so a second schedule made from the same line
  // plays the scripts from their start.
  void Add_Entries(Server_Settlement &, Settlement_Schedule &schedule,
                   std::vector<std::unique_ptr<Schedule_Entry>> &entries) const override {
    for (const Script &script : scripts) {
      auto entry = std::make_unique<Scripted_Entry>(script.name, script.outcomes, log);
      entry->Set_Schedule(&schedule);
      entries.push_back(std::move(entry));
    }
  }
  std::string Describe() const override { return "SCRIPTED"; }

 private:
  std::vector<Script> scripts;
  std::vector<std::string> &log;
};

constexpr int32_t ENGAGED = Schedule_Entry::TICK_ENGAGED;
constexpr int32_t FINISHED = Schedule_Entry::TICK_FINISHED;
constexpr int32_t WAITING = Schedule_Entry::TICK_WAITING;
constexpr int32_t NEWS = Schedule_Entry::TICK_WAITING_WITH_NEWS;

class Schedule_Test : public Schedule_Test_Base {
 protected:
  // The town exists only after the base SetUp. A test that wants a shorter timeout sets the item
  // again before it calls Start.
  void SetUp() override {
    Schedule_Test_Base::SetUp();
    // Long enough that only the timeout's own test sees one.
    town->Set_Item(Item("Timeout"), 1e6f);
  }

  // The schedule of the blueprint, with the scripted entries after its own.
  template <typename Kind_Blueprint>
  std::unique_ptr<Settlement_Schedule> Start(const char *blueprintName, std::vector<Script> scripts) {
    Kind_Blueprint *const blueprint = Kind_Blueprint::Registry.Find_By_Name(blueprintName);
    // The line has to be on the blueprint before Create_Schedule, which makes the entries from the
    // blueprint's lines.
    blueprint->Add_Entry_Blueprint(std::make_unique<Scripted_Line>(std::move(scripts), log));
    std::unique_ptr<Schedule> made = blueprint->Create_Schedule(*town);
    return std::unique_ptr<Settlement_Schedule>(dynamic_cast<Settlement_Schedule *>(made.release()));
  }
  std::unique_ptr<Settlement_Schedule> Start(std::vector<Script> scripts) {
    return Start<Expansion_Schedule_Blueprint>("Empty", std::move(scripts));
  }
  // One round of the schedule when its turn has come, at that game time
  // (the server's own when none is given); the log holds the entries it
  // tried.
  int32_t Work(Settlement_Schedule &schedule, const float seconds = -1.0f) {
    log.clear();
    Run_To_Tick(schedule.Get_Next_Slot());
    if (seconds >= 0.0f) {
      // Set after the frames have run, since they move the clock on and the tests need the exact
      // value at the schedule's tick. A time of 0 counts as given; a negative one leaves the clock
      // alone.
      Time_Manager::Server_Clock().Set_Time(seconds);
    }
    return schedule.Tick();
  }
  // Keeps the order of the list, which the tests compare too. The cast to a reference throws if an
  // entry is not a scripted one, so the blueprint must bring no entries of its own.
  static std::vector<std::string> Names(const std::list<Schedule_Entry *> &entries) {
    std::vector<std::string> names;
    for (const Schedule_Entry *const entry : entries) {
      names.push_back(dynamic_cast<const Scripted_Entry &>(*entry).name);
    }
    return names;
  }
  // The index is the place in the schedule, not in a list, so it finds the same entry after a
  // report has moved it.
  static Scripted_Entry &Entry(const Settlement_Schedule &schedule, const size_t index) {
    return dynamic_cast<Scripted_Entry &>(*schedule.Get_Entries()[index]);
  }

  std::vector<std::string> log;
};

// In the first round a1 waits, so a2 is skipped without using up its outcome, while b is of
// another kind and is still tried. In the second a1 becomes engaged, which frees a2 to be ticked
// and engaged as well.
TEST_F(Schedule_Test, LikeEntriesWaitBehindTheFirstOfTheirKindThatWaits) {
  std::unique_ptr<Settlement_Schedule> schedule = Start({{"a1", {WAITING, ENGAGED}}, {"a2", {ENGAGED}}, {"b", {}}});
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(Work(*schedule), Schedule::TICK_IDLE);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b"}));
  // Once the first has gone on, the second is tried in the same round.
  EXPECT_EQ(Work(*schedule), Schedule::TICK_CHANGED);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b"}));
  EXPECT_EQ(Names(schedule->Get_Engaged()), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(Names(schedule->Get_Pending()), (std::vector<std::string>{"b"}));
}

// With a and c engaged, b and d are left pending. When c retries it lands between b and d, and a
// then lands in front of b: the place comes from the schedule's order, not from the order of the
// reports.
TEST_F(Schedule_Test, AnEntryThatRetriesGoesBackToItsPlaceInTheSchedule) {
  std::unique_ptr<Settlement_Schedule> schedule =
      Start({{"a", {ENGAGED}}, {"b", {}}, {"c", {ENGAGED}}, {"d", {}}});
  ASSERT_EQ(Work(*schedule), Schedule::TICK_CHANGED);
  ASSERT_EQ(Names(schedule->Get_Engaged()), (std::vector<std::string>{"a", "c"}));
  Entry(*schedule, 2).Tell(Schedule::REPORT_RETRY);
  EXPECT_EQ(Names(schedule->Get_Pending()), (std::vector<std::string>{"b", "c", "d"}));
  Entry(*schedule, 0).Tell(Schedule::REPORT_RETRY);
  EXPECT_EQ(Names(schedule->Get_Pending()), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A pending entry that retries stays where it is; a finished one that
  // reports again is not moved.
  Entry(*schedule, 0).Tell(Schedule::REPORT_RETRY);
  Entry(*schedule, 1).Tell(Schedule::REPORT_FINISHED);
  // b has already finished, so this second report must leave it in the finished list and out of
  // the impossible one.
  Entry(*schedule, 1).Tell(Schedule::REPORT_IMPOSSIBLE);
  Entry(*schedule, 3).Tell(Schedule::REPORT_IMPOSSIBLE);
  EXPECT_EQ(Names(schedule->Get_Pending()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Names(schedule->Get_Finished()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Names(schedule->Get_Impossible()), (std::vector<std::string>{"d"}));
}

// After the first round b is finished and a engaged, so the second round has nothing to try and
// yet may not complete. The report for a does not complete the schedule by itself either; the
// round that follows it does.
TEST_F(Schedule_Test, AScheduleCompletesOnceAtTheFirstRoundAfterItsEngagedEntriesReported) {
  std::unique_ptr<Settlement_Schedule> schedule = Start({{"a", {ENGAGED}}, {"b", {FINISHED}}});
  // The started sequence has run by the time Start returns, before the first round.
  EXPECT_EQ(Town_Item("Started"), 1.0f);
  ASSERT_EQ(Work(*schedule), Schedule::TICK_CHANGED);
  EXPECT_EQ(Work(*schedule), Schedule::TICK_IDLE);
  EXPECT_EQ(Town_Item("Completed"), 0.0f);
  Entry(*schedule, 0).Tell(Schedule::REPORT_FINISHED);
  EXPECT_EQ(Work(*schedule), Schedule::TICK_COMPLETED);
  EXPECT_EQ(Town_Item("Completed"), 1.0f);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"10 Empty started", "10 Empty completed"}));
}

TEST_F(Schedule_Test, AStretchWithoutProgressTimesOutOnlyWhenItLastsLongerThanTheTimeout) {
  // Replaces the long timeout from SetUp, and must come before Start so that the schedule is made
  // with 30 seconds.
  town->Set_Item(Item("Timeout"), 30.0f);
  // b brings news in its second round; c is engaged until it reports.
  std::unique_ptr<Settlement_Schedule> schedule = Start({{"a", {}}, {"b", {WAITING, NEWS}}});
  EXPECT_EQ(Work(*schedule, 100.0f), Schedule::TICK_IDLE);
  EXPECT_EQ(schedule->Get_Inactive_Since(), 100.0f);
  EXPECT_EQ(schedule->Get_Inactivity_Timeout(), 30.0f);
  // News ends the stretch; the next round without any starts another.
  EXPECT_EQ(Work(*schedule, 120.0f), Schedule::TICK_CHANGED);
  EXPECT_EQ(schedule->Get_Inactive_Since(), Settlement_Schedule::NOT_MEASURING);
  // The third round is the first without news since 120, so the new stretch is measured from 140
  // and not from 100 or 120.
  EXPECT_EQ(Work(*schedule, 140.0f), Schedule::TICK_IDLE);
  // 170 - 140 is exactly the timeout of 30, which is not yet too long.
  EXPECT_EQ(Work(*schedule, 170.0f), Schedule::TICK_IDLE);
  // The next float above 170 is the smallest step past the limit, so this fails if the comparison
  // lets in even a little slack.
  EXPECT_EQ(Work(*schedule, std::nextafter(170.0f, 200.0f)), Schedule::TICK_TIMED_OUT);
  EXPECT_EQ(Town_Item("Completed"), 0.0f);
  EXPECT_EQ(listener.lines.back(), "10 Empty timed-out");
}

// The first round engages c and leaves a waiting. The second is idle 100 seconds later, far beyond
// the timeout of 30, but as long as c is engaged no stretch is begun and nothing can time out.
TEST_F(Schedule_Test, EngagedEntriesNeitherStartNorEndAStretch) {
  town->Set_Item(Item("Timeout"), 30.0f);
  std::unique_ptr<Settlement_Schedule> schedule = Start({{"a", {}}, {"c", {ENGAGED}}});
  ASSERT_EQ(Work(*schedule, 100.0f), Schedule::TICK_CHANGED);
  EXPECT_EQ(Work(*schedule, 200.0f), Schedule::TICK_IDLE);
  EXPECT_EQ(schedule->Get_Inactive_Since(), Settlement_Schedule::NOT_MEASURING);
}

// The army is made once the schedule has started; it gets the created
// sequence then, and the ready sequence when the schedule ends, unless it
// has gone by then.
TEST_F(Schedule_Test, TheArmyIsMadeAtTheStartAndIsReadyAtTheEndUnlessItWentAway) {
  // Both passes use the same player and town. The schedule must complete in the second pass too,
  // although its army is gone before the first round.
  for (const bool armyGoes : {false, true}) {
    SCOPED_TRACE(armyGoes);
    std::unique_ptr<Settlement_Schedule> schedule =
        Start<Army_Creation_Schedule_Blueprint>("Empty Warband", {{"a", {FINISHED}}});
    auto &warband = dynamic_cast<Army_Creation_Schedule &>(*schedule);
    // Kept apart from the schedule, because Get_Army gives null once the schedule has ended.
    Server_Army *const army = warband.Get_Army();
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->Controller(), player);
    EXPECT_EQ(army->Get_Item(Item("Army Created")), 1.0f);
    if (armyGoes) {
      // Registering only queues the army; processing the queue takes it away, and the schedule
      // must have dropped its pointer by then.
      server.Register_Destruction(army);
      server.Process_Destructions(false);
      EXPECT_EQ(warband.Get_Army(), nullptr);
    }
    ASSERT_EQ(Work(*schedule), Schedule::TICK_CHANGED);
    EXPECT_EQ(Work(*schedule), Schedule::TICK_COMPLETED);
    EXPECT_EQ(warband.Get_Army(), nullptr);
    // After the other pass the pointer no longer leads to an army and must not be followed.
    if (!armyGoes) {
      // Let go of, not ended.
      EXPECT_EQ(server.Find_Object(army->Network_Id()), army);
      EXPECT_EQ(army->Get_Item(Item("Army Ready")), 1.0f);
    }
  }
}

// Saved schedules of both kinds, as the save writes them: the entries'
// blocks in schedule order, each with its list.
const char *const SAVED_EXPANSION = R"(EXPANSION_SCHEDULE "Every Line" 20 
    INACTIVE_TIMEOUT 30. 100.5 
    CONSTRUCT_BUILDING "Farm Sites" 
    END_CONSTRUCT_BUILDING 
    FINISHED 
    GRANT_CHARACTER "Peasant" 
    END_GRANT_CHARACTER 
    PENDING 
    PERFORM_UPGRADE "Sharpening" 
    END_PERFORM_UPGRADE 
    IMPOSSIBLE 
    SPAWN_CHARACTER "Peasant" 
    END_SPAWN_CHARACTER 
    ENGAGED 
END_EXPANSION_SCHEDULE 

)";
// The numbers are object ids that the fixture has to provide: 20 is the town, 60 the army and 31
// the spawned peasant. There is no timeout line, so the schedule reads back as not measuring. The
// blanks at the line ends and the empty last line count, because the saved text is compared whole.
const char *const SAVED_WARBAND = R"(ARMY_CREATION_SCHEDULE "Warband" 20 
    ARMY_CREATED 60 
    SPAWN_CHARACTER "Peasant" 
        CHARACTER_SPAWNED 31 
    END_SPAWN_CHARACTER 
    ENGAGED 
    CONSTRUCT_BUILDING "Farm Sites" 
    END_CONSTRUCT_BUILDING 
    ENGAGED 
END_ARMY_CREATION_SCHEDULE 

)";

// The town's peasant 31 and the player's army 60.
class Saved_Schedule_Test : public Schedule_Test {
 protected:
  void SetUp() override {
    Schedule_Test::SetUp();
    // The ids must be those in the saved texts, and the objects must be in place before a test
    // calls Read, which looks them up.
    peasant = new Server_Character(31, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    ASSERT_TRUE(town->Adopt(peasant));
    army = new Server_Army(60, Army_Blueprint::Registry.Find_By_Name("Host"));
    ASSERT_TRUE(player->Adopt(army));
  }

  // The schedule read from the text, and the first keyword after it.
  std::unique_ptr<Settlement_Schedule> Read(const std::string &text, int32_t &after) {
    // The parser must stand on the schedule's opening keyword when Read_Saved_Schedule takes over,
    // hence the step to the first keyword. A text without one gives null and leaves the caller's
    // value as it was.
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &AI_Save_Keywords());
    if (!parser.Next_Keyword()) {
      return nullptr;
    }
    std::unique_ptr<Settlement_Schedule> read = Read_Saved_Schedule(parser);
    // Shows where the reader stopped: had it left part of the block unread, a keyword from inside
    // it would turn up here. 0 means that no keyword followed.
    after = parser.Next_Keyword() ? parser.Get_Keyword() : 0;
    return read;
  }
  static std::string Saved(const Settlement_Schedule &schedule) {
    Memory_File *const file = new Memory_File();
    // This reference keeps the file there after the writer has gone out of scope, so that its
    // bytes can be copied before the release.
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &AI_Save_Keywords());
      // An ASSERT would not compile here, as it returns without a value and this method returns a
      // string.
      EXPECT_TRUE(schedule.Save(writer));
    }
    const std::string text(file->bytes.begin(), file->bytes.end());
    file->Release();
    return text;
  }
  // Gives one list per entry in schedule order, so a result can be compared with the words under
  // the blocks of the saved text.
  static std::vector<Settlement_Schedule::Entry_List> Lists(const Settlement_Schedule &schedule) {
    std::vector<Settlement_Schedule::Entry_List> lists;
    for (const auto &entry : schedule.Get_Entries()) {
      lists.push_back(schedule.List_Of(entry.get()));
    }
    return lists;
  }

  Server_Character *peasant = nullptr;
  Server_Army *army = nullptr;
};

using List = Settlement_Schedule::Entry_List;

// The expansion has an entry in each of the four lists and a stretch begun at 100.5; the warband
// has an army, a spawned character and no stretch. Saving what was read must give the same text
// again, which also catches a value that is read but not written.
TEST_F(Saved_Schedule_Test, EveryKindOfScheduleReadsBackItsEntriesListsArmyAndStretchAndSavesAlike) {
  int32_t after = 0;
  const std::unique_ptr<Settlement_Schedule> expansion = Read(SAVED_EXPANSION, after);
  ASSERT_NE(dynamic_cast<Expansion_Schedule *>(expansion.get()), nullptr);
  EXPECT_EQ(expansion->Get_Settlement(), town);
  EXPECT_EQ(Lists(*expansion), (std::vector<List>{List::FINISHED, List::PENDING, List::IMPOSSIBLE, List::ENGAGED}));
  EXPECT_EQ(expansion->Get_Inactivity_Timeout(), 30.0f);
  EXPECT_EQ(expansion->Get_Inactive_Since(), 100.5f);
  EXPECT_EQ(Saved(*expansion), SAVED_EXPANSION);

  const std::unique_ptr<Settlement_Schedule> warband = Read(SAVED_WARBAND, after);
  ASSERT_NE(dynamic_cast<Army_Creation_Schedule *>(warband.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Army_Creation_Schedule &>(*warband).Get_Army(), army);
  EXPECT_EQ(Lists(*warband), (std::vector<List>{List::ENGAGED, List::ENGAGED}));
  EXPECT_EQ(warband->Get_Inactive_Since(), Settlement_Schedule::NOT_MEASURING);
  EXPECT_EQ(Saved(*warband), SAVED_WARBAND);
}

// Entry 1 is the building and entry 0 the spawn with peasant 31. Both report the same outcome, so
// the peasant alone on its way to the army shows that the kind of entry decides.
TEST_F(Saved_Schedule_Test, AFinishedSpawnEntryHandsItsCharacterToTheArmyAndOtherEntriesDoNot) {
  int32_t after = 0;
  const std::unique_ptr<Settlement_Schedule> warband = Read(SAVED_WARBAND, after);
  ASSERT_NE(warband, nullptr);
  warband->Report_Entry(warband->Get_Entries()[1].get(), Schedule::REPORT_FINISHED);
  warband->Report_Entry(warband->Get_Entries()[0].get(), Schedule::REPORT_FINISHED);
  std::vector<Server_Side_Object *> transferred;
  server.Collect_Transfers_To(army, transferred);
  EXPECT_EQ(transferred, (std::vector<Server_Side_Object *>{peasant}));
}

TEST_F(Saved_Schedule_Test, AScheduleNamingNoSettlementOrNoBlueprintIsPassedOver) {
  struct Case {
    const char *head;
    bool read;
  };
  // 20 is the town, 31 a peasant and so no settlement, and 999 an id the fixture gives to nothing.
  // "Elsewhere" is no expansion blueprint, and "Every Line" is one but not an army creation
  // blueprint, so the last case fails on the kind.
  const Case cases[] = {{"EXPANSION_SCHEDULE \"Every Line\" 20", true},
                        {"EXPANSION_SCHEDULE \"Every Line\" 31", false},
                        {"EXPANSION_SCHEDULE \"Every Line\" 999", false},
                        {"EXPANSION_SCHEDULE \"Elsewhere\" 20", false},
                        {"ARMY_CREATION_SCHEDULE \"Every Line\" 20", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.head);
    // Both end words follow each head. An expansion stops at the first, which leaves the army's
    // end word as the next keyword; an army creation must run past the first to its own, which
    // leaves IMPOSSIBLE.
    const std::string text = std::string(c.head) +
                             "\n    GRANT_CHARACTER \"Peasant\"\n    END_GRANT_CHARACTER\n    PENDING\n"
                             "END_EXPANSION_SCHEDULE\nEND_ARMY_CREATION_SCHEDULE\nIMPOSSIBLE\n";
    int32_t after = 0;
    // The capture encloses the read alone, and is ended before the checks so that their own
    // messages are not swallowed.
    testing::internal::CaptureStderr();
    const std::unique_ptr<Settlement_Schedule> read = Read(text, after);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read != nullptr, c.read);
    // A schedule that was read must be silent, and one passed over must leave a warning.
    EXPECT_EQ(warning.empty(), c.read) << warning;
    // The block is passed over whole, up to its own end word.
    const bool army = c.head[0] == 'A';
    EXPECT_EQ(after, army ? AI_Save_Keyword::IMPOSSIBLE : AI_Save_Keyword::END_ARMY_CREATION_SCHEDULE);
  }
}

}  // namespace

}  // namespace schedule_test
