/*
 * Reads fields from small byte arrays in memory and checks the values, the position and the
 * failure state. A reader moves forward through its bytes until a read doesn't fit or the caller
 * calls Fail; from then on reads give zero or nothing. A caller can thus read a run of fields and
 * ask Ok once at the end.
 */
#include "platform/Byte_Reader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace byte_reader_test {

using platform::Byte_Reader;

TEST(Byte_Reader, FieldsAreLittleEndianAndFollowOneAnother) {
  // The fields take 1 + 2 + 4 + 8 + 2 + 4 + 4 = 25 bytes, the whole array. 00 00 80 3F is
  // 0x3F800000, the float 1.0, and FE FF FF FF is -2.
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                                      0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x00, 0x00, 0x80, 0x3F, 0xFE,
                                      0xFF, 0xFF, 0xFF};
  Byte_Reader in(bytes);
  EXPECT_EQ(in.Read_U8(), 0x01u);
  EXPECT_EQ(in.Read_U16(), 0x0302u);
  EXPECT_EQ(in.Read_U32(), 0x07060504u);
  EXPECT_EQ(in.Read_U64(), 0x0F0E0D0C0B0A0908u);
  EXPECT_EQ(in.Read_U16(), 0x1110u);
  EXPECT_EQ(in.Read_F32(), 1.0f);
  EXPECT_EQ(in.Read_I32(), -2);
  EXPECT_TRUE(in.Ok());
  EXPECT_TRUE(in.At_End());
  EXPECT_EQ(in.Position(), bytes.size());
}

TEST(Byte_Reader, AReadThatDoesNotFitFailsTheReaderForGood) {
  // Each width read with exactly its bytes left, then with one fewer.
  struct Case {
    size_t width;
    uint64_t (*read)(Byte_Reader &);
  };
  const Case cases[] = {
      {1, [](Byte_Reader &in) { return uint64_t{in.Read_U8()}; }},
      {2, [](Byte_Reader &in) { return uint64_t{in.Read_U16()}; }},
      {4, [](Byte_Reader &in) { return uint64_t{in.Read_U32()}; }},
      {8, [](Byte_Reader &in) { return in.Read_U64(); }},
  };
  // All bits set, so a read that succeeds can't be mistaken for the zero of a failed one.
  const std::vector<uint8_t> ones(9, 0xFF);
  for (const Case &c : cases) {
    Byte_Reader exact(ones.data(), c.width);
    EXPECT_NE(c.read(exact), 0u) << c.width;
    EXPECT_TRUE(exact.Ok()) << c.width;

    // One byte short: zero, and the byte that is there is not read either.
    Byte_Reader shortBy1(ones.data(), c.width);
    shortBy1.Skip(1);
    EXPECT_EQ(c.read(shortBy1), 0u) << c.width;
    EXPECT_FALSE(shortBy1.Ok()) << c.width;
    EXPECT_EQ(shortBy1.Remaining(), 0u) << c.width;
    EXPECT_EQ(shortBy1.Read_U8(), 0u) << c.width;
  }

  const uint8_t bytes[] = {0xAA, 0xBB, 0xCC};
  Byte_Reader in(bytes, sizeof bytes);
  std::array<uint8_t, 4> out = {1, 2, 3, 4};
  EXPECT_FALSE(in.Read_Bytes(out.data(), out.size()));
  // The failed read clears the whole output, leaving no old values in it.
  EXPECT_EQ(out, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // One byte would fit, but the reader has already failed, and its position never moved.
  EXPECT_TRUE(in.Take(1).empty());
  EXPECT_EQ(in.Position(), 0u);
}

TEST(Byte_Reader, AFieldTheCallerRefusesFailsTheRestToo) {
  const uint8_t bytes[] = {0x05, 0x06};
  Byte_Reader in(bytes, sizeof bytes);
  EXPECT_EQ(in.Read_U8(), 0x05u);
  in.Fail();
  // 0x06 is still there, yet a failed reader gives zero.
  EXPECT_EQ(in.Read_U8(), 0u);
  EXPECT_FALSE(in.Ok());

  // No bytes at all is an empty reader, not a fault.
  Byte_Reader none(nullptr, 16);
  EXPECT_TRUE(none.At_End());
  EXPECT_TRUE(none.Ok());
  EXPECT_EQ(none.Read_U16(), 0u);
  EXPECT_FALSE(none.Ok());
}

}  // namespace byte_reader_test
