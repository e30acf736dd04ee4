/*
 * Checks the binary readers of Vec2 and Vec3, both over a byte span with a separate cursor and
 * over a Random_access_file. A read either succeeds whole, filling the vector and moving the
 * cursor by 8 or 12 bytes, or fails and leaves vector and cursor as they were. The same four
 * floats feed all the tests.
 */
#include "core/Vec_Readers.h"

#include "core/Random_access_file.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <vector>

namespace vec_readers_test {

namespace {

// 1.0, -2.5, 0.15625 and 3.0 as little-endian IEEE singles.
const std::vector<uInt8> Four_Floats = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0,
                                        0x00, 0x00, 0x20, 0x3E, 0x00, 0x00, 0x40, 0x40};

}  // namespace

TEST(Vec_Readers, ReadLittleEndianFloatsAndAdvance) {
  std::size_t cursor = 0;
  Vec3<float> v3 = Vec3<float>::Zero;
  ASSERT_TRUE(Read_Vec3_Binary(v3, Four_Floats, cursor));
  EXPECT_EQ(v3, (Vec3<float>{1.0f, -2.5f, 0.15625f}));
  EXPECT_EQ(cursor, 12u);

  // The third and fourth floats start at byte 8, so this read ends exactly at the end of the data.
  cursor = 8;
  Vec2<float> v2 = Vec2<float>::Zero;
  ASSERT_TRUE(Read_Vec2_Binary(v2, Four_Floats, cursor));
  EXPECT_EQ(v2, (Vec2<float>{0.15625f, 3.0f}));
  EXPECT_EQ(cursor, 16u);
}

TEST(Vec_Readers, ShortDataReadsNothing) {
  struct Case {
    std::size_t size;
    std::size_t cursor;
  };
  // A Vec3 needs 12 bytes: {11, 0} and {16, 5} both leave 11. In {16, 40} the cursor is already
  // past the end, where an unsigned size minus cursor would wrap to a huge remainder.
  const Case cases[] = {{0, 0}, {11, 0}, {16, 5}, {16, 16}, {16, 40}};
  for (const Case &c : cases) {
    const std::span<const uInt8> bytes(Four_Floats.data(), c.size);
    std::size_t cursor = c.cursor;
    Vec3<float> v3 = Vec3<float>::One;
    EXPECT_FALSE(Read_Vec3_Binary(v3, bytes, cursor));
    EXPECT_EQ(v3, Vec3<float>::One);
    EXPECT_EQ(cursor, c.cursor);
  }
  // Seven bytes are left, one short of a Vec2.
  std::size_t cursor = 9;
  Vec2<float> v2 = Vec2<float>::One;
  EXPECT_FALSE(Read_Vec2_Binary(v2, Four_Floats, cursor));
  EXPECT_EQ(v2, Vec2<float>::One);
  EXPECT_EQ(cursor, 9u);
}

TEST(Vec_Readers, FileReadersAdvanceTheCursorAndStopShort) {
  Random_access_file reader;
  ASSERT_TRUE(reader.Open_File(new Memory_File(Four_Floats)));
  Vec3<float> v3 = Vec3<float>::Zero;
  ASSERT_TRUE(Read_Vec3_Binary(v3, reader));
  EXPECT_EQ(v3, (Vec3<float>{1.0f, -2.5f, 0.15625f}));
  EXPECT_EQ(reader.Get_Position(), 12u);

  // Four bytes left: no Vec2, and the cursor stays for the next reader.
  Vec2<float> v2 = Vec2<float>::One;
  EXPECT_FALSE(Read_Vec2_Binary(v2, reader));
  EXPECT_EQ(v2, Vec2<float>::One);
  EXPECT_EQ(reader.Get_Position(), 12u);

  // The reader must still work after the failed read.
  reader.Seek(8);
  ASSERT_TRUE(Read_Vec2_Binary(v2, reader));
  EXPECT_EQ(v2, (Vec2<float>{0.15625f, 3.0f}));
  EXPECT_TRUE(reader.At_End());
  EXPECT_FALSE(Read_Vec3_Binary(v3, reader));
}

}  // namespace vec_readers_test
