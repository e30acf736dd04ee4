/*
 * Checks how the schedule blocks of a game set become settlement schedules, from the lines as they
 * are read to the entries made for a town. A test looks a block up by name, has it create a
 * schedule for the fixture's town and compares the entries with the lines they came from. Other
 * tests append a block to the game set file and load it again, which drops the level and the
 * loaded blueprints, so pointers obtained before must not be followed afterwards. The entries
 * expected depend on the sites and the peasant that the set-up puts in the town.
 */
#include "ai/Compound_Schedule_Entry_Blueprint.h"
#include "ai/Construct_Building_Blueprint.h"
#include "ai/Construct_Building_Entry.h"
#include "ai/Duplicate_Schedule_Entry_Blueprint.h"
#include "ai/Expansion_Schedule.h"
#include "ai/Grant_Building_Entry.h"
#include "ai/Grant_Character_Entry.h"
#include "ai/Perform_Upgrade_Entry.h"
#include "ai/Spawn_Character_Blueprint.h"
#include "ai/Spawn_Character_Entry.h"
#include "ai/Army_Creation_Schedule_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "ai/Expansion_Schedule_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "tests/ai/Schedule_Test_Fixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace schedule_blueprint_test {

namespace {

// The town holds the farm sites 41 and 42 and the peasant 31.
class Schedule_Blueprint_Test : public Schedule_Test_Base {
 protected:
  void SetUp() override {
    Schedule_Test_Base::SetUp();
    for (const int32_t id : {41, 42}) {
      ASSERT_TRUE(
          town->Adopt(new Server_Building_Marker(id, Building_Marker_Blueprint::Registry.Find_By_Name("Farm Site"))));
    }
    ASSERT_TRUE(town->Adopt(new Server_Character(31, Character_Blueprint::Registry.Find_By_Name("Peasant"))));
  }

  // The result of the lookup is dereferenced at once, so the name must be that of a block in the
  // loaded game set.
  static Expansion_Schedule_Blueprint &Expansion(const char *name) {
    return *Expansion_Schedule_Blueprint::Registry.Find_By_Name(name);
  }
  // Gives null when the blueprint makes no schedule, since a dynamic_cast of null is null; callers
  // must allow for that.
  std::unique_ptr<Settlement_Schedule> Start(Schedule_Blueprint &blueprint) {
    std::unique_ptr<Schedule> made = blueprint.Create_Schedule(*town);
    return std::unique_ptr<Settlement_Schedule>(dynamic_cast<Settlement_Schedule *>(made.release()));
  }
  // The fixture's game set and one more block, loaded afresh.
  bool Load_With(const std::string &block) {
    const std::string file = "data.pmp/Quellvane Game Set/Schedules.gsf";
    // Read once, before the first write, so that each block is appended to the original text and
    // not to the block of an earlier call. Load_With("") therefore restores the file.
    if (fixture.empty()) {
      fixture = root.Read(file);
    }
    root.Write(file, fixture + block);
    // The level goes before the game set, because its objects were built from the blueprints that
    // Unload takes away.
    level.reset();
    Game_Set::Unload();
    return Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Schedules.gsf");
  }

  std::string fixture;
};

TEST_F(Schedule_Blueprint_Test, EveryEntryLineThatReadsIsKeptInOrderAndTheRestArePassedOver) {
  std::vector<std::string> lines;
  for (const auto &line : Expansion("Every Line").Get_Entry_Blueprints()) {
    lines.push_back(line->Describe());
  }
  const std::vector<std::string> expected = {
      "CONSTRUCT_BUILDING \"Farm Sites\" CONSTANT 2", "GRANT_BUILDING \"Farm Sites\" CONSTANT 1",
      "GRANT_CHARACTER \"Peasant\" CONSTANT 1",       "SPAWN_CHARACTER \"Peasant\" CONSTANT 1",
      "CONSTRUCT_SPECIFIC_BUILDING \"Sites And Peasant\"", "GRANT_SPECIFIC_BUILDING \"No Site\"",
      "PERFORM_UPGRADE \"Sharpening\""};
  EXPECT_EQ(lines, expected);
  // Lines that were passed over leave the block itself valid.
  EXPECT_TRUE(Expansion("Every Line").OK);
}

TEST_F(Schedule_Blueprint_Test, ASettlementGetsTheEntriesOfEveryLineInLineOrder) {
  // The seven lines give eight entries: CONSTRUCT_BUILDING makes 2 for its CONSTANT 2, the
  // specific construction makes one for each of the two sites found, the specific grant of "No
  // Site" makes none, and the other four lines make one each.
  std::unique_ptr<Settlement_Schedule> schedule = Start(Expansion("Every Line"));
  ASSERT_NE(schedule, nullptr);
  std::vector<std::string> kinds;
  // Site 41 was adopted before 42, yet 42 is expected first, so the entries follow the finder and
  // not the order of adoption.
  std::vector<int32_t> markers;
  for (const auto &entry : schedule->Get_Entries()) {
    kinds.push_back(typeid(*entry).name());
    EXPECT_EQ(schedule->List_Of(entry.get()), Settlement_Schedule::Entry_List::PENDING);
    if (const auto *const specific = dynamic_cast<const Construct_Specific_Building_Entry *>(entry.get())) {
      markers.push_back(specific->Marker()->Network_Id());
    }
  }
  const std::vector<std::string> expected = {
      typeid(Construct_Building_Entry).name(),          typeid(Construct_Building_Entry).name(),
      typeid(Grant_Building_Entry).name(),              typeid(Grant_Character_Entry).name(),
      typeid(Spawn_Character_Entry).name(),             typeid(Construct_Specific_Building_Entry).name(),
      typeid(Construct_Specific_Building_Entry).name(), typeid(Perform_Upgrade_Entry).name()};
  EXPECT_EQ(kinds, expected);
  // The sites in the finder's order; the peasant it also finds is no site.
  EXPECT_EQ(markers, (std::vector<int32_t>{42, 41}));
}

TEST_F(Schedule_Blueprint_Test, LinesNamingOneTargetShareItsEntryBlueprintAndMakeLikeEntries) {
  const auto &every = dynamic_cast<const Duplicate_Schedule_Entry_Blueprint &>(
      *Expansion("Every Line").Get_Entry_Blueprints()[0]);
  const auto &warband = dynamic_cast<const Duplicate_Schedule_Entry_Blueprint &>(
      *Army_Creation_Schedule_Blueprint::Registry.Find_By_Name("Warband")->Get_Entry_Blueprints()[0]);
  // Compares addresses: the first lines of two blocks of different schedule types must lead to one
  // and the same object, not to two equal ones.
  ASSERT_EQ(&every.Get_Shared(), &warband.Get_Shared());
  std::unique_ptr<Settlement_Schedule> schedule = Start(Expansion("Every Line"));
  const std::unique_ptr<Schedule_Entry> made = warband.Get_Shared().Create_Entry(*schedule);
  EXPECT_TRUE(made->Is_Like(*schedule->Get_Entries()[0]));
  // Entry 2 is the grant for the same "Farm Sites" finder, as entries 0 and 1 both come from the
  // first line. Sharing a target is not enough to be alike; the kind must match too.
  EXPECT_FALSE(made->Is_Like(*schedule->Get_Entries()[2]));
}

TEST_F(Schedule_Blueprint_Test, ACountIsTruncatedAndKeptWithinAThousandWithAWarningNamingTheBlock) {
  struct Case {
    float count;
    size_t entries;
    bool warned;
  };
  // Fractions are cut off and not rounded, so 2.9 gives 2 and 0.5 gives 0. A negative count
  // becomes 0 without a warning, while 1001 is cut to 1000 with one. NaN, which no comparison with
  // a limit would catch, must give 0 and a warning.
  const Case cases[] = {{2.9f, 2, false},
                        {0.5f, 0, false},
                        {-3.0f, 0, false},
                        {1000.0f, 1000, false},
                        {1001.0f, 1000, true},
                        {1e9f, 1000, true},
                        {std::numeric_limits<float>::quiet_NaN(), 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    town->Set_Item(Item("Count"), c.count);
    // Only the making of the schedule is captured, so a warning found here comes from this count.
    testing::internal::CaptureStderr();
    std::unique_ptr<Settlement_Schedule> schedule = Start(Expansion("Counted"));
    const std::string warning = testing::internal::GetCapturedStderr();
    // A schedule that has nothing to do is not made.
    EXPECT_EQ(schedule != nullptr ? schedule->Get_Entries().size() : 0u, c.entries);
    EXPECT_EQ(warning.find("schedule \"Counted\"") != std::string::npos, c.warned) << warning;
  }
}

TEST_F(Schedule_Blueprint_Test, AnArmyTypeOrRallyPointThatDoesNotReadFailsTheLoadNamingTheBlock) {
  struct Case {
    const char *line;
    bool loads;
  };
  // Each bad line is paired with a good one of the same keyword, which shows that the keyword is
  // accepted in this block and that its argument is what fails the load.
  const Case cases[] = {{"ARMY_TYPE \"Host\"", true},
                        {"ARMY_TYPE \"Nobody\"", false},
                        {"RALLY_AT LOCATION_OF FINDER_SELF", true},
                        {"RALLY_AT SPAWN_CHARACTER", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    const bool loaded = Load_With(std::string("\nARMY_CREATION_SCHEDULE \"Odd Warband\"\n\t") + c.line +
                                  "\nEND_ARMY_CREATION_SCHEDULE\n");
    EXPECT_EQ(loaded, c.loads);
    if (!c.loads) {
      EXPECT_NE(Game_Set::Get_Load_Error().find("\"Odd Warband\""), std::string::npos) << Game_Set::Get_Load_Error();
    }
    // Puts the plain game set back, so that neither the failed load nor the odd block reaches the
    // next case.
    Load_With("");
  }
}

TEST_F(Schedule_Blueprint_Test, SharedEntryBlueprintsGoWithTheirGameSet) {
  Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
  ASSERT_EQ(&Spawn_Character_Blueprint::Get(*peasant)->Get_Character(), peasant);
  // From here on the old peasant pointer is stale and is not used again; the character is looked
  // up anew.
  ASSERT_TRUE(Load_With(""));
  Character_Blueprint *const again = Character_Blueprint::Registry.Find_By_Name("Peasant");
  EXPECT_EQ(&Spawn_Character_Blueprint::Get(*again)->Get_Character(), again);
  const auto &line = dynamic_cast<const Duplicate_Schedule_Entry_Blueprint &>(
      *Expansion("Every Line").Get_Entry_Blueprints()[3]);
  EXPECT_EQ(&line.Get_Shared(), Spawn_Character_Blueprint::Get(*again));
}

}  // namespace

}  // namespace schedule_blueprint_test
