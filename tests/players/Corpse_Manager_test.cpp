/*
 * Checks the list of dead bodies that a level keeps, from handing a body over to saving it.
 * Add_Corpse records a body with the server clock's time, so a test that cares about age sets the
 * clock first. Update then picks the bodies that are too many or too old, and the server's
 * destruction pass removes the objects. The save tests write the level to a text file, read it
 * into a new level and compare the bodies, their order and their times.
 */
#include "objects/Corpse_Manager.h"

#include "players/Level_File.h"
#include "tests/core/Lines_Starting.h"
#include "tests/players/Level_Test_Fixture.h"

#include <sstream>

namespace corpse_manager_test {

namespace {

class Corpse_Test : public Level_Test {
 protected:
  // Goes through the fixture's level on each call, so it must not be used once a test has reset
  // that level.
  Corpse_Manager &Corpses() { return level->Corpses(); }
  std::vector<int32_t> Listed_Ids() {
    std::vector<int32_t> ids;
    for (const Corpse_Manager::Entry &entry : Corpses().Corpses()) {
      ids.push_back(entry.object->Network_Id());
    }
    return ids;
  }
  // The clock is set first because Update judges age by it. The destruction pass comes last, and
  // after it a removed body can no longer be found by id.
  void Run_At(const float seconds) {
    Time_Manager::Server_Clock().Set_Time(seconds);
    Corpses().Update();
    server.Process_Destructions(true);
  }
};

TEST_F(Corpse_Test, TheLevelsManagerIsWhereBodiesAreHandedOver) {
  EXPECT_EQ(Corpse_Manager::Current(), &Corpses());
}

TEST_F(Corpse_Test, OneBodyPastTheMaximumTakesOnlyTheOldest) {
  Server_Player *const west = Add_Player(2, "West");
  // Makes 501 bodies, ids 100 to 600, one more than the maximum of 500.
  for (int32_t id = 100; id < 100 + Corpse_Manager::DEFAULT_MAXIMUM_COUNT + 1; ++id) {
    Corpses().Add_Corpse(*Add_Character(*west, id));
  }
  // Body 100 is handed over a second time; it gets no second entry and keeps its place as the
  // oldest.
  Corpses().Add_Corpse(*server.Find_Object(100));
  // Adding does not trim the list, so it stands one over the maximum until the next update.
  ASSERT_EQ(Corpses().Corpses().size(), 501u) << "a body is listed once";
  Run_At(0.2f);
  EXPECT_EQ(Corpses().Corpses().size(), 500u);
  EXPECT_EQ(server.Find_Object(100), nullptr);
  EXPECT_NE(server.Find_Object(101), nullptr);
  EXPECT_EQ(Corpses().Corpses().front().object->Network_Id(), 101);
}

// Body 100 dies at 10 and body 101 at 30. At 60.0 the first has lain exactly 50 seconds and stays;
// at 60.2 it goes, while the second has lain only 30.2.
TEST_F(Corpse_Test, ABodyLiesItsDecayTimeAndGoesAtTheFirstUpdatePastIt) {
  Server_Player *const west = Add_Player(2, "West");
  Time_Manager::Server_Clock().Set_Time(10.0f);
  Corpses().Add_Corpse(*Add_Character(*west, 100));
  Time_Manager::Server_Clock().Set_Time(30.0f);
  Corpses().Add_Corpse(*Add_Character(*west, 101));
  Run_At(60.0f);
  EXPECT_EQ(Listed_Ids(), (std::vector<int32_t>{100, 101}));
  Run_At(60.2f);
  EXPECT_EQ(Listed_Ids(), (std::vector<int32_t>{101}));
  EXPECT_EQ(server.Find_Object(100), nullptr);
}

TEST_F(Corpse_Test, ABodyDeletedElsewhereLeavesTheList) {
  Server_Player *const west = Add_Player(2, "West");
  Corpses().Add_Corpse(*Add_Character(*west, 100));
  Corpses().Add_Corpse(*Add_Character(*west, 101));
  // No update runs here, so the destruction itself must take the entry out. Entries hold pointers
  // to their objects, and one left behind would point to a deleted body.
  server.Register_Destruction(server.Find_Object(100));
  server.Process_Destructions(true);
  EXPECT_EQ(Listed_Ids(), (std::vector<int32_t>{101}));
}

TEST_F(Corpse_Test, StartingAGameShowsEveryListedBodyAsDead) {
  Server_Player *const west = Add_Player(2, "West");
  Corpses().Add_Corpse(*Add_Character(*west, 100));
  Corpses().Add_Corpse(*Add_Character(*west, 101));
  // Sends what creating the characters and adding the bodies has queued, then drops it, so that
  // the frames read below come from the announcement alone.
  server.Flush();
  host.broadcast.clear();
  Corpses().Announce_Corpses();
  server.Flush();
  // The code alone: nothing follows it.
  Raw_Message_Decoder decoder;
  decoder.wanted = 5;
  decoder.wordLimit = 0;
  // One decoder takes all the frames, so the count holds however the messages are spread over
  // them.
  for (const std::vector<uint8_t> &frame : host.broadcast) {
    Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
  }
  ASSERT_EQ(decoder.found.size(), 2u);
  EXPECT_EQ(decoder.found[0].first, 100);
  EXPECT_EQ(decoder.found[1].first, 101);
}

class Corpse_Save_Test : public Corpse_Test {
 protected:
  std::unique_ptr<Server_Level> Read(const std::string &name) {
    // Clears the text of an earlier read, so that a failed assertion prints only the reason for
    // this one.
    failure = {};
    return Level_File::Read(name, failure);
  }
  std::string Saved(const std::string &name) const { return root.Read("saved/Save_Games/" + name + ".sav"); }
  // The count of each CORPSE_LIST line.
  static std::vector<int32_t> Line_Counts(const std::string &text) {
    std::vector<int32_t> counts;
    for (const std::string &line : Lines_Starting(text, "CORPSE_LIST")) {
      // Takes the count that the line states and does not count its entries.
      std::istringstream words(line);
      std::string keyword;
      int32_t count = 0;
      words >> keyword >> count;
      counts.push_back(count);
    }
    return counts;
  }
  Level_File::Failure failure;
};

TEST_F(Corpse_Save_Test, OneHundredAndTwentyBodiesTakeThreeLinesAndReadBackInOrder) {
  Server_Player *const west = Add_Player(2, "West");
  for (int32_t id = 100; id < 220; ++id) {
    // Gives each body its own time, so a swapped pair would show. A quarter is exact in binary,
    // which lets the times be compared for equality after the trip through text.
    Time_Manager::Server_Clock().Set_Time(static_cast<float>(id) + 0.25f);
    Corpses().Add_Corpse(*Add_Character(*west, id));
  }
  ASSERT_TRUE(Level_File::Write("Save_Games\\Bodies.sav", *level));
  const std::string text = Saved("Bodies");
  // A line holds at most 50 bodies, so 120 split into 50, 50 and 20.
  EXPECT_EQ(Line_Counts(text), (std::vector<int32_t>{50, 50, 20}));
  // An entry is the time of death followed by the id: body 100 at 100.25, then the start of body
  // 101's time.
  EXPECT_EQ(Lines_Starting(text, "CORPSE_LIST")[0].substr(0, 30), "CORPSE_LIST 50 100.25 100 101.");

  // The level read back brings objects with the same ids into the same server, so the old level
  // has to go first.
  level.reset();
  std::unique_ptr<Server_Level> read = Read("Save_Games\\Bodies.sav");
  ASSERT_NE(read, nullptr) << failure.text;
  const auto &corpses = read->Corpses().Corpses();
  ASSERT_EQ(corpses.size(), 120u);
  for (size_t i = 0; i < corpses.size(); ++i) {
    EXPECT_EQ(corpses[i].object->Network_Id(), 100 + static_cast<int32_t>(i));
    EXPECT_EQ(corpses[i].timeOfDeath, static_cast<float>(100 + i) + 0.25f);
  }
  // Saving what was read must give the same lines, so repeated saves neither reorder bodies nor
  // shift their times.
  ASSERT_TRUE(Level_File::Write("Save_Games\\Again.sav", *read));
  EXPECT_EQ(Lines_Starting(Saved("Again"), "CORPSE_LIST"), Lines_Starting(text, "CORPSE_LIST"));
}

TEST_F(Corpse_Save_Test, AnIdOfNoObjectIsSkippedAndTheRestRead) {
  // The first list pairs 1.5 with 100, 2.5 with 999, 3.5 with 101 and 4.5 with 100 again. The
  // second announces nine entries but holds a single time with no id, so it adds no body.
  root.Write("saved/Save_Games/Gone.sav",
             "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n"
             "LEVEL 1 \"Contest\"\n"
             "    PLAYER 2 \"Human\"\n"
             "        CHARACTER 100 \"Peasant\"\n        END_CHARACTER 100\n"
             "        CHARACTER 101 \"Peasant\"\n        END_CHARACTER 101\n"
             "        CHARACTER 102 \"Peasant\"\n        END_CHARACTER 102\n"
             "    END_PLAYER 2\n"
             "    CORPSE_LIST 4 1.5 100 2.5 999 3.5 101 4.5 100\n"
             "    CORPSE_LIST 9 5.5\n"
             "END_LEVEL 1\n");
  level.reset();
  std::unique_ptr<Server_Level> read = Read("Save_Games\\Gone.sav");
  ASSERT_NE(read, nullptr) << failure.text;
  std::vector<std::pair<float, int32_t>> listed;
  for (const Corpse_Manager::Entry &entry : read->Corpses().Corpses()) {
    listed.emplace_back(entry.timeOfDeath, entry.object->Network_Id());
  }
  // 999 names nothing, the second 100 would delete one body twice, and a
  // count past the line's entries reads what stands there.
  EXPECT_EQ(listed, (std::vector<std::pair<float, int32_t>>{{1.5f, 100}, {3.5f, 101}}));
  // A body read back is as dead as it was when saved; a Peasant no line
  // lists lives on.
  EXPECT_TRUE(read->Corpses().Corpses()[0].object->Is_Terminated());
  EXPECT_TRUE(read->Corpses().Corpses()[1].object->Is_Terminated());
  // Peasant 102 is in no list, so it is looked up through the server.
  EXPECT_FALSE(server.Find_Object(102)->Is_Terminated());
}

}  // namespace

}  // namespace corpse_manager_test
