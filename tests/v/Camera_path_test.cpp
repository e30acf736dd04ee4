/*
 * Checks how a Camera_path turns timed keys into a camera matrix, and how it reads and writes its
 * file form. Tests make a path either through Build, which appends keys by time gaps, or through
 * File, which lays out raw bytes for Read_Bytes; Position_At and Heading_At then pick single
 * values out of the evaluated matrix. Evaluation has state: a looping path moves its own start
 * when it wraps, so the order in which times are asked for matters. The last test drives paths
 * through a Camera_path_player whose clock is set by hand.
 */
#include "v/Structures/Camera_path.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Camera_clock.h"
#include "v/Structures/Camera_orientation.h"
#include "v/Structures/Camera_path_player.h"
#include "v/Structures/Spatial.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace camera_path_test {

namespace {

// The delta is the gap since the key before, not an absolute time: gaps of 0, 1000 and 1000 put
// keys at 0, 1000 and 2000 ms.
struct Key_Spec {
  uint32_t delta;
  Vec3<float> position;
  float pitch;
  float heading;
};

void Build(Camera_path &path, const std::initializer_list<Key_Spec> keys) {
  for (const Key_Spec &key : keys) {
    Spatial spatial;
    spatial.position = key.position;
    spatial.pitch = key.pitch;
    spatial.heading = key.heading;
    path.Append_Key(spatial, key.delta);
  }
}

// Takes the path by non-const reference because evaluating a looping path past its end changes its
// start. The position is the fourth column of the 3x4 matrix.
Vec3<float> Position_At(Camera_path &path, const uint32_t time) {
  Matrix3x4_template<float> out = Matrix3x4_template<float>::Identity;
  path.Evaluate(time, out);
  return {out.m[0][3], out.m[1][3], out.m[2][3]};
}

// The heading of the matrix's forward axis, as the camera reads it.
float Heading_At(Camera_path &path, const uint32_t time) {
  Matrix3x4_template<float> out = Matrix3x4_template<float>::Identity;
  path.Evaluate(time, out);
  // A pitch shortens both terms by the same factor, which cancels in atan2, so the heading can be
  // read from a tilted camera too. The result lies within plus or minus pi.
  return std::atan2(-out.m[0][2], out.m[2][2]);
}

// The file written out field by field: "CPth", version, count, duration,
// then per key its time, w x y z and x y z.
struct File_Key {
  uint32_t time;
  float x;
};

// Count and duration are passed apart from the keys so that a test can make them disagree with the
// keys that follow. The result is 16 bytes of header plus 32 bytes for each key.
std::vector<uint8_t> File(const uint32_t magic, const uint32_t version, const uint32_t count,
                          const uint32_t duration, const std::vector<File_Key> &keys) {
  std::vector<uint8_t> out;
  const auto u32 = [&](const uint32_t v) {
    // Taking the low byte first gives little-endian output whatever the host's own order: 640
    // becomes 80 02 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
      out.push_back(static_cast<uint8_t>(v >> shift));
    }
  };
  const auto f32 = [&](const float v) { u32(std::bit_cast<uint32_t>(v)); };
  u32(magic);
  u32(version);
  u32(count);
  u32(duration);
  for (const File_Key &key : keys) {
    u32(key.time);
    // The rotation's w comes first, so these four numbers are the identity rotation for each key.
    f32(1.0f);
    f32(0.0f);
    f32(0.0f);
    f32(0.0f);
    f32(key.x);
    f32(7.0f);
    f32(-3.0f);
  }
  return out;
}

// Written low byte first this becomes 43 50 74 68, the letters "CPth" in reading order.
constexpr uint32_t CPTH = 0x68745043u;

TEST(Camera_path_Test, Two_Keys_Move_Linearly_And_Turn_Between_Their_Headings) {
  Camera_path path;
  Build(path, {{0, {0.0f, 10.0f, 0.0f}, 0.0f, 0.0f}, {1000, {100.0f, 20.0f, 50.0f}, 0.0f, 1.0f}});
  EXPECT_EQ(path.Duration(), 1000u);
  // A quarter of the way along: x is 0 + 0.25 * 100, y is 10 + 0.25 * 10 and z is 0.25 * 50.
  const Vec3<float> at = Position_At(path, 250);
  EXPECT_FLOAT_EQ(at.x, 25.0f);
  EXPECT_FLOAT_EQ(at.y, 12.5f);
  EXPECT_FLOAT_EQ(at.z, 12.5f);
  EXPECT_NEAR(Heading_At(path, 500), 0.5f, 1e-4f);
}

TEST(Camera_path_Test, Inner_Segments_Follow_The_Spline_And_The_Outer_Ones_Are_Straight) {
  Camera_path path;
  Build(path, {{0, {0.0f, 10.0f, 0.0f}, 0.0f, 0.0f},
               {1000, {10.0f, 10.0f, 0.0f}, 0.0f, 0.0f},
               {1000, {40.0f, 10.0f, 0.0f}, 0.0f, 0.0f},
               {1000, {100.0f, 10.0f, 0.0f}, 0.0f, 0.0f}});
  struct Case {
    uint32_t time;
    float x;
  };
  // Halfway along 10..40 with 0 before and 100 after, the spline bends back
  // to 21.875 where a straight line would be at 25.
  const Case cases[] = {{500, 5.0f}, {1500, 21.875f}, {2500, 70.0f}, {1000, 10.0f}, {2000, 40.0f}};
  // At the middle of the inner segment the four keys weigh -1, 9, 9 and -1 sixteenths: (0 + 90 +
  // 360 - 100) / 16 = 21.875. The outer segments lack a neighbour on one side and give plain
  // midpoints, 5 and 70. At 1000 and 2000 the curve passes through the keys themselves.
  for (const Case &c : cases) {
    const Vec3<float> at = Position_At(path, c.time);
    EXPECT_FLOAT_EQ(at.x, c.x) << c.time;
    EXPECT_EQ(at.y, 10.0f) << c.time;
  }
}

// The comparisons are exact on purpose: blending two equal values as a * (1 - t) + b * t can round
// to a neighbouring float, which would make a camera that should stand still tremble.
TEST(Camera_path_Test, Equal_Positions_Hold_Exactly_While_The_Rotation_Turns) {
  Camera_path path;
  Build(path, {{0, {3.1f, 7.3f, -9.7f}, -0.3f, 0.0f}, {800, {3.1f, 7.3f, -9.7f}, -0.3f, 1.2f}});
  for (const uint32_t time : {100u, 400u, 733u}) {
    const Vec3<float> at = Position_At(path, time);
    EXPECT_EQ(at.x, 3.1f);
    EXPECT_EQ(at.y, 7.3f);
    EXPECT_EQ(at.z, -9.7f);
  }
  EXPECT_NEAR(Heading_At(path, 400), 0.6f, 1e-4f);
}

TEST(Camera_path_Test, At_A_Key_Time_The_Path_Is_That_Key) {
  Camera_path path;
  Build(path, {{0, {0.0f, 10.0f, 0.0f}, 0.0f, 0.0f},
               {1000, {10.0f, 12.0f, 5.0f}, -0.4f, 0.7f},
               {1000, {40.0f, 10.0f, 0.0f}, 0.2f, 0.0f},
               {1000, {100.0f, 10.0f, 0.0f}, 0.0f, 0.0f}});
  Matrix3x4_template<float> out = Matrix3x4_template<float>::Identity;
  path.Evaluate(1000, out);
  // The rotation is stored as a quaternion and turned back into a matrix, so it is compared within
  // a tolerance against the matrix built straight from the angles. The position takes no such
  // detour and must match exactly.
  const Matrix3x4_template<float> key = Camera_Orientation(-0.4f, 0.7f, {10.0f, 12.0f, 5.0f});
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(out.m[row][column], key.m[row][column], 1e-5f) << row << "," << column;
    }
  }
  EXPECT_EQ(out.m[0][3], 10.0f);
}

TEST(Camera_path_Test, Past_The_End_A_Path_Holds_Its_Last_Key_Or_Loops_Once_Per_Evaluation) {
  struct Case {
    bool loop;
    bool fromSecond;
    uint32_t time;
    float x;
    // Where the path's start stands after the evaluation; it moves only when the path wraps.
    uint32_t startAfter;
  };
  // Keys at 0, 1000, 2000 ms at x 0, 10, 20.
  const Case cases[] = {
      {false, false, 2500, 20.0f, 0},    {false, false, 900000, 20.0f, 0},
      {true, false, 2500, 5.0f, 2000},   {true, true, 2500, 15.0f, 1000},
      {true, true, 1500, 15.0f, 0},
  };
  // With a loop, time 2500 is past the duration of 2000. Looping from the first key moves the
  // start on by 2000, leaving 500 elapsed and x 5; looping from the second moves it by 1000, the
  // length of the cycle without the first segment, leaving 1500 and x 15. Without a loop the start
  // stays and the last key holds.
  for (const Case &c : cases) {
    Camera_path path;
    Build(path, {{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
                 {1000, {10.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
                 {1000, {20.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
    path.Set_Loop(c.loop);
    path.Set_Loop_From_Second_Key(c.fromSecond);
    EXPECT_FLOAT_EQ(Position_At(path, c.time).x, c.x) << c.loop << c.fromSecond << " " << c.time;
    EXPECT_EQ(path.Start(), c.startAfter) << c.loop << c.fromSecond << " " << c.time;
  }
  // After the first wrap a path looping from its second key cycles 1000..2000.
  Camera_path path;
  Build(path, {{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
               {1000, {10.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
               {1000, {20.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
  path.Set_Loop(true);
  path.Set_Loop_From_Second_Key(true);
  // The same path is evaluated in rising order because each wrap builds on the last: the start
  // goes to 1000, 2000 and 3000, so 1500 ms have elapsed each time. One evaluation wraps once, so
  // a jump over several cycles would not land here.
  for (const uint32_t time : {2500u, 3500u, 4500u}) {
    EXPECT_FLOAT_EQ(Position_At(path, time).x, 15.0f) << time;
  }
}

TEST(Camera_path_Test, A_Path_Finishes_Only_After_Its_Duration_And_Never_When_Looping) {
  Camera_path path;
  Build(path, {{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}, {1000, {10.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
  // With the start at 500 and a duration of 1000, time 1500 is exactly the end and still belongs
  // to the path; the first finished millisecond is 1501.
  path.Set_Start(500);
  EXPECT_FALSE(path.Finished(1500));
  EXPECT_TRUE(path.Finished(1501));
  path.Set_Loop(true);
  EXPECT_FALSE(path.Finished(9000));
}

TEST(Camera_path_Test, Keys_Sharing_A_Time_Give_The_Later_Key) {
  // Appended with no time between: a cut, shown from its own time on.
  Camera_path cut;
  // The keys stand at 0, 1000, 1000 and 2000. At 1000 the later of the pair wins, and at 1500 the
  // blend runs from 50 to 60 without any trace of the 10 before the cut.
  Build(cut, {{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
              {1000, {10.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
              {0, {50.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
              {1000, {60.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
  EXPECT_FLOAT_EQ(Position_At(cut, 500).x, 5.0f);
  EXPECT_FLOAT_EQ(Position_At(cut, 1000).x, 50.0f);
  EXPECT_FLOAT_EQ(Position_At(cut, 1500).x, 55.0f);
  Camera_path instant;
  // Both keys are at time 0, so the duration is 0 and the segment between them has no length to
  // divide by.
  Build(instant, {{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}, {0, {30.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
  EXPECT_FLOAT_EQ(Position_At(instant, 0).x, 30.0f);
  // A file whose first two keys share a time after the clock's: no division.
  Camera_path file;
  ASSERT_TRUE(file.Read_Bytes(File(CPTH, 1, 3, 300, {{100, 1.0f}, {100, 2.0f}, {300, 4.0f}}), "late.CPth"));
  // Time 50 lies before the first key at 100, yet the later of the two keys sharing that time is
  // given. Time 200 is halfway from 100 to 300, hence 3 between 2 and 4.
  EXPECT_FLOAT_EQ(Position_At(file, 50).x, 2.0f);
  EXPECT_FLOAT_EQ(Position_At(file, 200).x, 3.0f);
}

TEST(Camera_path_Test, A_File_Reads_Field_By_Field_And_Writes_Back_The_Same_Bytes) {
  // Each field has a value of its own where it can, so that a swapped or skipped field shows up in
  // the checks on the second key. Comparing File_Bytes with the input then covers the writing side
  // as well.
  const std::vector<uint8_t> bytes = File(CPTH, 1, 2, 640, {{0, 1.5f}, {640, -2.5f}});
  Camera_path path;
  ASSERT_TRUE(path.Read_Bytes(bytes, "two.CPth")) << path.Error();
  EXPECT_TRUE(path.Is_From_File());
  ASSERT_EQ(path.Key_Count(), 2u);
  EXPECT_EQ(path.Duration(), 640u);
  EXPECT_EQ(path.Keys()[1].time, 640u);
  EXPECT_EQ(path.Keys()[1].position.x, -2.5f);
  EXPECT_EQ(path.Keys()[1].position.y, 7.0f);
  EXPECT_EQ(path.Keys()[1].position.z, -3.0f);
  EXPECT_EQ(path.Keys()[1].rotation.w, 1.0f);
  EXPECT_EQ(path.File_Bytes(), bytes);
  EXPECT_EQ(path.End_State(), nullptr);
}

TEST(Camera_path_Test, Malformed_Files_Are_Refused_With_An_Error_Naming_Them) {
  struct Case {
    const char *what;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  std::vector<uint8_t> truncated = File(CPTH, 1, 2, 640, {{0, 1.5f}, {640, -2.5f}});
  // One missing byte leaves the last key incomplete while the header still counts it.
  truncated.pop_back();
  const Case cases[] = {
      {"bad magic", File(0x68745044u, 1, 1, 0, {{0, 1.0f}}), false},
      {"version 2", File(CPTH, 2, 1, 0, {{0, 1.0f}}), false},
      {"version 0", File(CPTH, 0, 1, 0, {{0, 1.0f}}), false},
      {"header cut", std::vector<uint8_t>(15, 0x43), false},
      {"last key cut", truncated, false},
      {"one key more than the file holds", File(CPTH, 3, 2, 640, {{0, 1.5f}, {640, -2.5f}}), false},
      {"count far beyond the file", File(CPTH, 1, 0xFFFFFFFFu, 640, {{0, 1.5f}}), false},
      {"count the file holds exactly", File(CPTH, 1, 2, 640, {{0, 1.5f}, {640, -2.5f}}), true},
      {"no keys", File(CPTH, 1, 0, 0, {}), true},
  };
  for (const Case &c : cases) {
    Camera_path path;
    // The path starts with a key so that a count of 0 after a refused read proves the old contents
    // were dropped, not merely that nothing was added.
    Build(path, {{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
    EXPECT_EQ(path.Read_Bytes(c.bytes, "Paths\\Bad.CPth"), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(path.Key_Count(), 0u) << c.what;
      EXPECT_NE(path.Error().find("\"Paths\\Bad.CPth\""), std::string::npos) << c.what << ": " << path.Error();
    }
  }
}

// The flight blends keys in time order and hands their values to the
// camera's matrix: a file whose keys go back in time, or hold a number that
// is not finite, is refused naming the file and the key; keys sharing a
// time are read.
TEST(Camera_path_Test, Keys_Out_Of_Time_Order_Or_Not_Finite_In_A_File_Are_Refused_Naming_The_Key) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<File_Key> keys;
    const char *why;  // null: read
  };
  // Order is broken only by a time smaller than the one before: 100 after 100 is read, 99 after
  // 100 is not. The largest finite float is accepted, so the check is on finiteness and not on
  // size.
  const Case cases[] = {
      {{{0, 0.0f}, {100, 1.0f}, {100, 9.0f}, {200, 2.0f}}, nullptr},
      {{{0, 0.0f}, {100, 1.0f}, {99, 2.0f}}, "key 2 at 99 ms comes before key 1 at 100 ms"},
      {{{300, 3.0f}, {100, 1.0f}}, "key 1 at 100 ms comes before key 0 at 300 ms"},
      {{{0, 0.0f}, {100, std::numeric_limits<float>::max()}}, nullptr},
      {{{0, 0.0f}, {100, INF}}, "key 1 holds a number that is not finite"},
      {{{0, -INF}}, "key 0 holds a number that is not finite"},
      {{{0, 0.0f}, {100, std::numeric_limits<float>::quiet_NaN()}}, "key 1 holds a number that is not finite"},
  };
  for (const Case &c : cases) {
    Camera_path path;
    // The count is taken from the list so that the header is sound and only the keys' contents can
    // cause a refusal.
    const bool read = path.Read_Bytes(File(CPTH, 1, static_cast<uint32_t>(c.keys.size()), 400, c.keys), "Odd.CPth");
    EXPECT_EQ(read, c.why == nullptr) << path.Error();
    if (c.why != nullptr) {
      EXPECT_EQ(path.Key_Count(), 0u);
      EXPECT_EQ(path.Error(), std::string("camera path \"Odd.CPth\": ") + c.why);
    }
  }
}

TEST(Camera_path_Test, A_Missing_File_Leaves_No_Keys_And_Names_The_File) {
  Camera_path path;
  // Starts as true so that the later check shows Read itself cleared it.
  bool ok = true;
  path.Read(L"Camera_Paths\\Nowhere.CPth", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(path.Key_Count(), 0u);
  EXPECT_NE(path.Error().find("Camera_Paths\\Nowhere.CPth"), std::string::npos) << path.Error();
}

// Stands still until a test assigns now, so elapsed times are exact.
class Test_clock : public Camera_clock {
 public:
  uint32_t Current_Milliseconds() const override { return now; }
  uint32_t now = 0;
};

// Brings update into the public part so that the test can step the player directly.
class Open_player : public Camera_path_player {
 public:
  using Camera_path_player::Camera_path_player;
  using Camera_path_player::update;
};

TEST(Camera_path_Test, A_Player_Plays_One_Path_At_A_Time_By_Its_Clock_And_Holds_The_End) {
  platform::Registry registry;
  Engine_options options(registry);
  Test_clock clock;
  clock.now = 5000;
  Open_player player(options, &clock);
  EXPECT_EQ(player.Far(), 1000.0f);
  EXPECT_EQ(player.Field_Of_View(), 1.15f);
  Camera_path path;
  Build(path, {{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}, {1000, {10.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
  Camera_path other;
  Build(other, {{0, {90.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
  // The third argument is the time already played: at clock 5000 an offset of 200 puts the start
  // at 4800. At 5100 that makes 300 elapsed, and x 3.
  ASSERT_TRUE(player.play(path, nullptr, 200));
  EXPECT_FALSE(player.play(other, nullptr, 0));
  EXPECT_EQ(path.Start(), 4800u);
  clock.now = 5100;
  player.update(1);  // the frame time is not the path's
  EXPECT_FLOAT_EQ(player.Get_Position().x, 3.0f);
  clock.now = 9000;
  player.update(2);
  EXPECT_FLOAT_EQ(player.Get_Position().x, 10.0f);
  // The path is long over by now, yet the player keeps it and its last position. It is stop that
  // makes room for another path.
  EXPECT_EQ(player.Path(), &path);
  player.stop();
  EXPECT_TRUE(player.play(other, nullptr, 0));
}

}  // namespace

}  // namespace camera_path_test
