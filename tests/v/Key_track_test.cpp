/*
 * Checks the time tables that drive animation: how they are read, thinned and searched, and how
 * packed coordinates and attachment keys are decoded. Binary input is built in memory and passed
 * through the model file reader, so counts and order are tested as they would arrive from a file.
 * A time is turned into a segment with a start key and a fraction, and attachment tracks blend or
 * hold their values on that basis.
 */
#include "tests/v/Model_Fixtures.h"
#include "v/Structures/Attachment_tracks.h"
#include "v/Structures/Key_track.h"
#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Packed_coordinates.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace key_track_test {

using namespace model_fixtures;

namespace {

// Writes the count and then the times as 32-bit words, and reads them back as a track. The track
// is returned even when reading fails, so a caller interested in failure has to pass the last
// argument.
Key_track Read_Table(const std::vector<uint32_t> &times, bool thin, std::vector<bool> *kept = nullptr,
                     bool *read = nullptr) {
  Bytes bytes;
  bytes.U32(static_cast<uint32_t>(times.size()));
  for (const uint32_t t : times) {
    bytes.U32(t);
  }
  Model_file_reader reader(bytes.data);
  Key_track track;
  std::vector<bool> keptKeys;
  const bool ok = track.Read_Times(reader, thin, keptKeys);
  if (kept != nullptr) {
    *kept = keptKeys;
  }
  if (read != nullptr) {
    *read = ok;
  }
  return track;
}

// Keys at odd indices go, except a last one. With four keys, index 1 is dropped and index 3 stays
// because it is the end, which leaves {0, 20, 30}. The limit of four applies to the table before
// thinning: three keys are left alone, while four may become three.
TEST(Key_track, Thinning_Drops_Odd_Keys_But_Never_The_Last_And_Never_Below_Four) {
  struct Case {
    std::vector<uint32_t> times;
    std::vector<uint32_t> thinned;
  };
  const Case cases[] = {
      {{0, 10, 20}, {0, 10, 20}},
      {{0, 10, 20, 30}, {0, 20, 30}},
      {{0, 10, 20, 30, 40}, {0, 20, 40}},
      {{0, 10, 20, 30, 40, 50}, {0, 20, 40, 50}},
  };
  for (const Case &c : cases) {
    std::vector<bool> kept;
    EXPECT_EQ(Read_Table(c.times, true, &kept).times, c.thinned);
    // The flags must agree with the surviving times, since they are what tells a caller which keys
    // were kept.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), true), static_cast<long>(c.thinned.size()));
    EXPECT_EQ(Read_Table(c.times, false).times, c.times) << "high-quality animations keep every key";
  }
}

// The first time is subtracted from the rest, so 250, 300, 900 becomes 0, 50, 650.
TEST(Key_track, Times_Shift_To_0_And_Counts_And_Order_Are_Checked) {
  EXPECT_EQ(Read_Table({250, 300, 900}, false).times, (std::vector<uint32_t>{0, 50, 650}));
  struct Case {
    std::vector<uint32_t> times;
    bool read;
  };
  // A table needs at least one key and at most 1000. Equal neighbours are accepted, but a time
  // that steps backwards makes the read fail.
  const Case cases[] = {
      {{}, false},
      {std::vector<uint32_t>(1000, 5), true},
      {std::vector<uint32_t>(1001, 5), false},
      {{0, 10, 10, 20}, true},
      {{0, 10, 9, 20}, false},
  };
  for (const Case &c : cases) {
    bool read = false;
    Read_Table(c.times, false, nullptr, &read);
    EXPECT_EQ(read, c.read) << c.times.size();
  }
}

TEST(Key_track, Segments_At_The_Length_At_Inner_Keys_And_Of_One_Key) {
  Key_track track;
  // The repeated 100 makes a segment of no length in the middle. The last time is the length:
  // looped, 650 wraps to 250, which lies in the segment from 100 to 400 at (250 - 100) / 300 =
  // 0.5. Unlooped, a time at or past 400 has no segment and rests on key 3.
  track.times = {0, 100, 100, 400};
  struct Case {
    uint32_t time;
    bool loop;
    bool has;
    uint32_t start;
    float fraction;
  };
  const Case cases[] = {
      {400, true, true, 0, 0.0f},    // the length wraps to the first segment
      {400, false, false, 3, 0.0f},  // held on the last key
      {900, false, false, 3, 0.0f},
      {100, false, true, 0, 1.0f},   // an inner key ends the earlier segment
      {50, false, true, 0, 0.5f},
      {250, true, true, 2, 0.5f},
      {650, true, true, 2, 0.5f},
  };
  for (const Case &c : cases) {
    const Key_segment segment = track.Find_Segment(c.time, c.loop);
    EXPECT_EQ(segment.hasSegment, c.has) << c.time;
    EXPECT_EQ(segment.start, c.start) << c.time;
    if (c.has) {
      EXPECT_EQ(segment.next, c.start + 1);
      EXPECT_FLOAT_EQ(segment.fraction, c.fraction) << c.time;
    }
  }
  Key_track single;
  // A lone key gives a length of 0, which cannot be used to wrap a time. Looped or not, the answer
  // is key 0 without a segment.
  single.times = {0};
  for (const bool loop : {true, false}) {
    const Key_segment segment = single.Find_Segment(123, loop);
    EXPECT_FALSE(segment.hasSegment);
    EXPECT_EQ(segment.start, 0u);
  }
  Key_track equal;
  // Time 0 falls in the segment between the two equal keys, where the usual division would be 0 /
  // 0. The fraction 1 settles on the later key.
  equal.times = {0, 0, 10};
  EXPECT_FLOAT_EQ(equal.Find_Segment(0, false).fraction, 1.0f) << "equal neighbours divide by nothing";
}

// Five values (a last word of two), placed on the points 4, 3, 1, 0, 2.
TEST(Packed_coordinates, Values_Are_Re_Placed_Through_The_Remap_Keeping_Their_Precision) {
  Bytes bytes;
  // Value i goes to point remap[i], and a point's slot is its index modulo 3. Slot 0 counts to
  // 1023 and the other two to 2047, so over a range of 2047 their steps are 2047 / 1023 and 1.
  // Moving between the two kinds of slot therefore rescales the stored number: 100 becomes 200 on
  // its way to point 4, and 2000 becomes 1000 on its way to point 3.
  bytes.F32(1.0f).F32(2047.0f).U32(Word(100, 2000, 5)).U32(Word(7, 1500, 0));
  const std::vector<uint32_t> remap = {4, 3, 1, 0, 2};
  Model_file_reader reader(bytes.data);
  Packed_coordinates values;
  values.Read(reader, remap, 5);
  ASSERT_FALSE(reader.Failed());
  const float fine = 2047.0f / 1023.0f;
  EXPECT_FLOAT_EQ(values.Value(4), 1.0f + 200.0f);  // slot 0 to slot 1: doubled, coarse step 1
  EXPECT_FLOAT_EQ(values.Value(3), 1.0f + 1000.0f * fine);  // slot 1 to slot 0: halved
  EXPECT_FLOAT_EQ(values.Value(1), 1.0f + 5.0f);
  EXPECT_FLOAT_EQ(values.Value(0), 1.0f + 7.0f * fine);
  EXPECT_FLOAT_EQ(values.Value(2), 1.0f + 1500.0f);
  float decoded[5];
  // Decoding in bulk must agree with fetching the points one by one.
  values.Decode(decoded, 5, 1);
  for (uint32_t p = 0; p < 5; ++p) {
    EXPECT_FLOAT_EQ(decoded[p], values.Value(p));
  }
}

TEST(Attachment_tracks, An_Inactive_Start_Key_Is_Held_And_An_Active_One_Blends) {
  Attachment_tracks tracks;
  Attachment_track &track = tracks.tracks.emplace_back();
  track.keys.times = {0, 100, 200};
  track.values.resize(3);
  track.values[0].position = {0, 0, 0};
  track.values[1].position = {10, 0, 0};
  // Marks the middle key as inactive. At 50 the start key is still key 0, so the position blends
  // to 5; at 150 the start key is this one, so its 10 is held.
  track.values[1].active = 0;
  track.values[2].position = {20, 0, 0};
  EXPECT_FLOAT_EQ(tracks.Key_At(0, 50, false).position.x, 5.0f);
  const Attachment_key held = tracks.Key_At(0, 150, false);
  EXPECT_FLOAT_EQ(held.position.x, 10.0f);
  EXPECT_EQ(held.active, 0u);
  // The blended lookup ignores the active flag and lands halfway between 10 and 20.
  EXPECT_FLOAT_EQ(tracks.Key_At_Blended(0, 150).position.x, 15.0f);
}

}  // namespace

}  // namespace key_track_test
