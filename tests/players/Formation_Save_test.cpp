/*
 * Checks that a formation's move segments and member records survive being read from save text and
 * written back, and that damaged blocks are refused. The fixture's Read feeds a hand-written
 * FORMATION block to the first player and hands back the formation that player took, or null when
 * its list did not grow. Saved writes a formation out as its owner would. The round trip chains
 * the two, while the other tests stop at the read and look at the load error.
 */
#include "players/Server_Formation.h"

#include "tests/players/Formation_Test_Fixture.h"

#include <string>
#include <vector>

namespace formation_save_test {

namespace {

using Formation_Save_Test = Server_Formation_Test;

// Three segments along z = 40, from x 0 to 10, 30 and 35; member i stands on
// segment i % 3 and carries values of its own in every member line.
std::string Member_Lines(const size_t i) {
  // The three flags each single out a different member (0 leads, 1 is in free motion, 2 has not
  // finished), so a reader that mixed them up would show.
  const std::string n = std::to_string(i);
  return "    MEMBER_LOCAL_POSITION " + n + " -" + n + " " + std::to_string(i % 2) + "\n" +
         "    MEMBER_CURRENT_SEGMENT " + std::to_string(i % 3) + "\n    ON_PARTIAL_SEGMENT 1.5\n" +
         "    CURRENT_ACTION 3\n    FORM_UP_COMMAND_SPEED 0.5\n    MOVED_START 0.25\n    MOVED_EXTENT 1.25\n" +
         "    LEADER " + (i == 0 ? "1" : "0") + "\n    IN_FREE_MOTION " + (i == 1 ? "1" : "0") + "\n" +
         "    FINISHED_FORM_UP " + (i == 2 ? "0" : "1") + "\n";
}

// The ids must be in record order. A failed ASSERT in here leaves only this helper, so the calling
// test carries on.
void Expect_Read_As_Written(const Server_Formation &formation, const std::vector<int32_t> &ids) {
  // Segment_Text gives end points but no distances, so on the first read these are running sums of
  // the lengths 10, 20 and 5: the last segment starts at 30 and ends at 35.
  const float ends[] = {10.0f, 30.0f, 35.0f};
  ASSERT_EQ(formation.Segments().size(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    const Move_Segment &segment = formation.Segments()[s];
    EXPECT_FLOAT_EQ(segment.startDistance, s == 0 ? 0.0f : ends[s - 1]);
    EXPECT_FLOAT_EQ(segment.endDistance, ends[s]);
    EXPECT_FLOAT_EQ(segment.standardSpeed, 2.0f);
    EXPECT_FLOAT_EQ(segment.completionTime, 7.5f);
    EXPECT_FLOAT_EQ(segment.completionY, -2.8f);
    EXPECT_EQ(segment.numberIn, 3);
  }
  ASSERT_EQ(formation.Records().size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    const Record &record = formation.Records()[i];
    EXPECT_EQ(record.unit->Network_Id(), ids[i]);
    EXPECT_EQ(record.unit->Controller(), &formation);
    EXPECT_FLOAT_EQ(record.localX, static_cast<float>(i));
    EXPECT_FLOAT_EQ(record.localY, -static_cast<float>(i));
    EXPECT_EQ(record.frontRank, static_cast<int32_t>(i % 2));
    EXPECT_EQ(record.currentSegment, static_cast<int32_t>(i % 3));
    EXPECT_FLOAT_EQ(record.progress, 1.5f);
    EXPECT_EQ(record.action, Record::ON_ROUTE);
    EXPECT_FLOAT_EQ(record.formUpSpeed, 0.5f);
    EXPECT_FLOAT_EQ(record.movedStart, 0.25f);
    EXPECT_FLOAT_EQ(record.movedExtent, 1.25f);
    EXPECT_EQ(record.leader, i == 0);
    EXPECT_EQ(record.inFreeMotion, i == 1);
    EXPECT_EQ(record.finishedFormUp, i != 2);
  }
}

TEST_F(Formation_Save_Test, SegmentsAndMembersRoundTripThroughTheSave) {
  const std::vector<int32_t> ids = Ids(800, 9);
  const std::string segments = Segment_Text(0, 10) + Segment_Text(10, 30) + Segment_Text(30, 35);
  Server_Formation *read = Read(Formation_Text(900, ids, segments, Member_Lines));
  ASSERT_NE(read, nullptr) << Server_Persistent::Load_Error();
  EXPECT_TRUE(read->Formed_Up()) << "a TYPE line alone leaves it formed up";
  Expect_Read_As_Written(*read, ids);

  const std::string saved = Saved(*read);
  EXPECT_EQ(Lines_Starting(saved, "FORMATION_MEMBER").size(), 9u);
  EXPECT_EQ(Lines_Starting(saved, "MOVE_SEGMENT").size(), 3u);
  // Member 802 is i = 2, hence segment 2, front rank 0 and an unfinished form up. The match is
  // literal, so it also pins indentation, line order, the space ending each line and whole floats
  // written as "2.".
  EXPECT_NE(saved.find("    FORMATION_MEMBER 802 \n"
                       "        MEMBER_LOCAL_POSITION 2. -2. 0 \n"
                       "        MEMBER_CURRENT_SEGMENT 2 \n"
                       "        ON_PARTIAL_SEGMENT 1.5 \n"
                       "        CURRENT_ACTION 3 \n"
                       "        FORM_UP_COMMAND_SPEED 0.5 \n"
                       "        MOVED_START 0.25 \n"
                       "        MOVED_EXTENT 1.25 \n"
                       "        LEADER 0 \n"
                       "        IN_FREE_MOTION 0 \n"
                       "        FINISHED_FORM_UP 0 \n"
                       "    END_FORMATION_MEMBER 802 \n\n"),
            std::string::npos)
      << saved;
  // The saved text names formation 900 and units 800 to 808 again, so the first formation goes
  // before it is read.
  read->Release_From_Controller();
  delete read;

  read = Read(saved);
  ASSERT_NE(read, nullptr) << Server_Persistent::Load_Error();
  Expect_Read_As_Written(*read, ids);
  // Comparing whole texts also covers lines that the field checks above do not look at.
  EXPECT_EQ(Saved(*read), saved);
}

// The index names one of the segments already read; without segments the
// value is not read at all.
TEST_F(Formation_Save_Test, ACurrentSegmentMustNameASegmentOfTheFormation) {
  struct Case {
    int32_t segments;
    int32_t index;
    bool loads;
    int32_t current;
  };
  // With three segments, 2 is the last valid index, and 3 and -1 lie just outside. The last column
  // counts only where the load succeeds.
  const Case cases[] = {
      {0, 5, true, Record::NO_SEGMENT},
      {3, 2, true, 2},
      {3, 3, false, 0},
      {3, -1, false, 0},
  };
  // Each case uses nine fresh ids, eight units and then the formation: 800 to 807 with 808, then
  // 809 to 816 with 817.
  int32_t first = 800;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.segments) + " segments, index " + std::to_string(c.index));
    std::string segments;
    for (int32_t s = 0; s < c.segments; ++s) {
      segments += Segment_Text(10 * s, 10 * s + 10);
    }
    const std::vector<int32_t> ids = Ids(first, 8);
    first += 8;
    Server_Formation *const read = Read(Formation_Text(first++, ids, segments, [&c](const size_t) {
      return "    MEMBER_CURRENT_SEGMENT " + std::to_string(c.index) + "\n";
    }));
    // Must stop the test on a mismatch, since the branch below dereferences read.
    ASSERT_EQ(read != nullptr, c.loads) << Server_Persistent::Load_Error();
    if (c.loads) {
      EXPECT_EQ(read->Records().front().currentSegment, c.current);
    } else {
      EXPECT_NE(Server_Persistent::Load_Error().find("has 3 move segments"), std::string::npos)
          << Server_Persistent::Load_Error();
    }
  }
}

// The second segment lacks its end line, so the CHARACTER lines follow while it is still open.
TEST_F(Formation_Save_Test, ASegmentThatDoesNotEndFailsTheRead) {
  const std::string text = Formation_Text(900, Ids(800, 8), Segment_Text(0, 10) + Segment_Text(10, 20, false),
                                          [](size_t) { return std::string(); });
  EXPECT_EQ(Read(text), nullptr);
  EXPECT_NE(Server_Persistent::Load_Error().find("END_MOVE_SEGMENT"), std::string::npos)
      << Server_Persistent::Load_Error();
  EXPECT_TRUE(Formations().empty());
}

}  // namespace

}  // namespace formation_save_test
