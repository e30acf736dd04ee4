#include "clientserver/Bit_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bit_stream_test {

namespace {

std::vector<uint8_t> Content(Bit_Stream &stream) {
  const uint32_t length = stream.Byte_Length();
  const uint8_t *bytes = stream.Aligned_Data();
  return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

}  // namespace

TEST(Bit_Stream, ValuesGoInLeastSignificantBitFirstWithoutPadding) {
  Bit_Stream aligned(1024);
  aligned.Write_Value(258, 32);
  EXPECT_EQ(aligned.Byte_Length(), 4u);
  EXPECT_EQ(Content(aligned), (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00}));

  // One bit, then 0xFF straddling the byte boundary.
  Bit_Stream straddling(1024);
  straddling.Write_Bit(true);
  straddling.Write_Value(0xFF, 8);
  EXPECT_EQ(straddling.Byte_Length(), 2u);
  EXPECT_EQ(Content(straddling), (std::vector<uint8_t>{0xFF, 0x01}));

  // 3 bits 101, 0x12345678 from bit 3 (0x12345678 << 3 = 0x91A2B3C0), then
  // five 1 bits from bit 35: 0xF8'91A2B3C5, the 32-bit value touching five bytes.
  Bit_Stream mixed(1024);
  mixed.Write_Value(5, 3);
  mixed.Write_Value(0x12345678, 32);
  mixed.Write_Value(0x1F, 5);
  EXPECT_EQ(Content(mixed), (std::vector<uint8_t>{0xC5, 0xB3, 0xA2, 0x91, 0xF8}));
  EXPECT_EQ(mixed.Read_Value(3), 5u);
  EXPECT_EQ(mixed.Read_Value(32), 0x12345678u);
  EXPECT_EQ(mixed.Read_Value(5), 0x1Fu);
}

TEST(Bit_Stream, BytesKeepTheirValuesAtAnyBitOffset) {
  const uint8_t source[] = {0xA5, 0x3C, 0xFF, 0x00, 0x81};
  for (uint32_t lead = 0; lead < 8; ++lead) {
    Bit_Stream stream(4);
    stream.Write_Value(0, lead);
    EXPECT_EQ(stream.Write_Bits(source, 37), 37u);
    uint8_t back[5] = {0, 0, 0, 0, 0xE0};
    stream.Read_Value(lead);
    EXPECT_EQ(stream.Read_Bits(back, 37), 37u);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(source, source + 4)) << lead;
    // Bits above the 37th are left as they were.
    EXPECT_EQ(back[4], 0xE1) << lead;
    EXPECT_FALSE(stream.Has_Error());
  }
}

TEST(Bit_Stream, RangedValuesTakeTheBitLengthOfTheRange) {
  struct Case {
    int32_t lo, hi;
    uint32_t bits;
  };
  const Case cases[] = {
      {5, 5, 0},       {0, 1, 1},         {0, 3, 2},          {0, 4, 3},          {0, 100, 7},
      {1, 255, 8},     {256, 1024, 10},   {0, 1023, 10},      {1025, 2048, 10},   {0, (1 << 28) - 1, 28},
      {-5, 5, 4},      {-2147483647 - 1, 2147483647, 32},
  };
  for (const Case &c : cases) {
    Bit_Stream stream(8);
    const int32_t values[] = {c.lo, c.hi, static_cast<int32_t>(c.lo + (c.hi - int64_t{c.lo}) / 2)};
    for (const int32_t value : values) {
      stream.Write_Ranged(value, c.lo, c.hi);
    }
    EXPECT_EQ(stream.Write_Position(), 3 * c.bits) << c.lo << ".." << c.hi;
    for (const int32_t value : values) {
      EXPECT_EQ(stream.Read_Ranged(c.lo, c.hi), value) << c.lo << ".." << c.hi;
    }
  }

  // 100 in 7 bits (0x64), then 1024 - 256 = 0x300 in 10 bits from bit 7.
  Bit_Stream golden(8);
  golden.Write_Ranged(100, 0, 100);
  golden.Write_Ranged(1024, 256, 1024);
  EXPECT_EQ(Content(golden), (std::vector<uint8_t>{0x64, 0x80, 0x01}));

  // An empty range reads nothing.
  Bit_Stream empty(8);
  empty.Write_Bit(true);
  EXPECT_EQ(empty.Read_Ranged(5, 5), 5);
  EXPECT_TRUE(empty.Read_Bit());
}

TEST(Bit_Stream, ARangedValueAboveItsRangeIsRefusedAndReadsAsItsLowEnd) {
  struct Case {
    int32_t lo, hi;
    uint32_t raw;  // the bits on the wire: the value less lo
    bool inRange;
  };
  const Case cases[] = {
      {0, 127, 127, true},  // a range of all seven bits has no value above it
      {0, 100, 100, true},  {0, 100, 101, false}, {0, 100, 127, false},
      {-5, 5, 10, true},    {-5, 5, 11, false},   {256, 1024, 768, true}, {256, 1024, 769, false},
  };
  for (const Case &c : cases) {
    Bit_Stream stream(8);
    stream.Write_Value(c.raw, Bit_Stream::Ranged_Bit_Count(c.lo, c.hi));
    stream.Write_Value(0xAB, 8);
    EXPECT_EQ(stream.Read_Ranged(c.lo, c.hi), c.inRange ? c.hi : c.lo) << c.lo << ".." << c.hi << " " << c.raw;
    EXPECT_EQ(stream.Has_Error(), !c.inRange) << c.lo << ".." << c.hi << " " << c.raw;
    // Once refused, whatever follows reads as zeros.
    EXPECT_EQ(stream.Read_Value(8), c.inRange ? 0xABu : 0u) << c.lo << ".." << c.hi << " " << c.raw;
  }

  // A range with its ends the wrong way round holds no value at all.
  Bit_Stream backwards(8);
  backwards.Write_Value(0, 8);
  EXPECT_EQ(backwards.Read_Ranged(3, 2), 3);
  EXPECT_TRUE(backwards.Has_Error());

  // A zero-width range reads its one value from no bits, and never fails.
  Bit_Stream empty(8);
  EXPECT_EQ(empty.Read_Ranged(-7, -7), -7);
  EXPECT_FALSE(empty.Has_Error());
}

TEST(Bit_Stream, WritingARangedValueOutsideItsRangeWritesNothing) {
  struct Case {
    int32_t lo, hi, value;
    bool inRange;
  };
  const Case cases[] = {
      {0, 127, 127, true},   {0, 127, 128, false},  {0, 100, 100, true},   {0, 100, 101, false},
      {0, 100, -1, false},   {-5, 5, -5, true},     {-5, 5, -6, false},    {-5, 5, 6, false},
      {9, 9, 9, true},       {9, 9, 10, false},     {9, 9, 8, false},      {3, 2, 2, false},
  };
  for (const Case &c : cases) {
    Bit_Stream stream(8);
    stream.Write_Bit(true);
    stream.Write_Ranged(c.value, c.lo, c.hi);
    EXPECT_EQ(stream.Has_Error(), !c.inRange) << c.lo << ".." << c.hi << " " << c.value;
    EXPECT_EQ(stream.Write_Position(), c.inRange ? 1 + Bit_Stream::Ranged_Bit_Count(c.lo, c.hi) : 1u)
        << c.lo << ".." << c.hi << " " << c.value;
  }
}

TEST(Bit_Stream, ReadingTheLastBitEmptiesTheStream) {
  Bit_Stream stream(8);
  stream.Write_Value(6, 3);
  stream.Read_Value(2);
  EXPECT_EQ(stream.Byte_Length(), 1u);
  stream.Read_Bit();
  EXPECT_TRUE(stream.Is_Empty());
  EXPECT_EQ(stream.Byte_Length(), 0u);
  EXPECT_EQ(stream.Write_Position(), 0u);
  stream.Write_Value(0xAB, 8);
  EXPECT_EQ(Content(stream), (std::vector<uint8_t>{0xAB}));
}

TEST(Bit_Stream, GrowsByDoublingAndKeepsItsBytes) {
  Bit_Stream stream(1024);
  std::vector<uint8_t> pattern(1023);
  for (size_t i = 0; i < pattern.size(); ++i) {
    pattern[i] = static_cast<uint8_t>(i * 7 + 1);
  }
  stream.Write_Bits(pattern.data(), 1023 * 8);
  stream.Write_Bit(true);
  EXPECT_EQ(stream.Capacity_Bits(), 8192u);
  // Bits 8185 to 8216: byte 1023 gets the 1 and the low 7 bits of 0xEF
  // (0xDF); 0xDEADBEEF >> 7 = 0x1BD5B7D fills bytes 1024 to 1027.
  stream.Write_Value(0xDEADBEEF, 32);
  EXPECT_EQ(stream.Capacity_Bits(), 16384u);
  const std::vector<uint8_t> content = Content(stream);
  ASSERT_EQ(content.size(), 1028u);
  EXPECT_EQ(std::vector<uint8_t>(content.begin(), content.begin() + 1023), pattern);
  EXPECT_EQ(std::vector<uint8_t>(content.begin() + 1023, content.end()),
            (std::vector<uint8_t>{0xDF, 0x7D, 0x5B, 0xBD, 0x01}));

  Bit_Stream none(0);
  none.Write_Value(0x1234, 16);
  EXPECT_EQ(Content(none), (std::vector<uint8_t>{0x34, 0x12}));
}

TEST(Bit_Stream, AlignmentMovesUnreadBitsToTheStart) {
  // 13 bits 0x1ABC; after 3 are read the other 10 are 0x1ABC >> 3 = 0x357.
  Bit_Stream stream(8);
  stream.Write_Value(0x1ABC, 13);
  EXPECT_EQ(stream.Read_Value(3), 4u);
  const uint8_t *bytes = stream.Aligned_Data();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(stream.Read_Position(), 0u);
  EXPECT_EQ(stream.Write_Position(), 10u);
  EXPECT_EQ(bytes[0], 0x57);
  EXPECT_EQ(bytes[1] & 0x03, 0x03);
  stream.Align_And_Pad();
  EXPECT_EQ(stream.Write_Position(), 16u);
  EXPECT_EQ(Content(stream), (std::vector<uint8_t>{0x57, 0x03}));

  // Content already starting on a byte stays where it is.
  Bit_Stream byteRead(8);
  byteRead.Write_Value(0x2211, 16);
  byteRead.Read_Value(8);
  EXPECT_EQ(*byteRead.Aligned_Data(), 0x22);
  EXPECT_EQ(byteRead.Read_Position(), 8u);

  Bit_Stream empty(8);
  EXPECT_EQ(empty.Aligned_Data(), nullptr);
  empty.Align_And_Pad();
  EXPECT_TRUE(empty.Is_Empty());
}

TEST(Bit_Stream, AppendCopiesOnlyTheUnreadBits) {
  Bit_Stream source(8);
  source.Write_Value(0x15, 5);
  source.Write_Value(0xCAFEBABE, 32);
  source.Read_Value(5);

  Bit_Stream target(1);
  target.Write_Bit(false);
  target.Append(source);
  EXPECT_EQ(target.Write_Position(), 33u);
  EXPECT_EQ(source.Unread_Bit_Count(), 32u);
  EXPECT_FALSE(target.Read_Bit());
  EXPECT_EQ(target.Read_Value(32), 0xCAFEBABEu);
  EXPECT_EQ(source.Read_Value(32), 0xCAFEBABEu);
}

TEST(Bit_Stream, ReadingPastTheEndGivesZerosAndAnError) {
  Bit_Stream empty(8);
  EXPECT_FALSE(empty.Read_Bit());
  EXPECT_TRUE(empty.Has_Error());

  Bit_Stream shortValue(8);
  shortValue.Write_Value(0x1F, 5);
  EXPECT_EQ(shortValue.Read_Value(8), 0u);
  EXPECT_TRUE(shortValue.Has_Error());
  EXPECT_TRUE(shortValue.Is_Empty());
  // The error stays raised while later reads go on giving zeros.
  shortValue.Write_Value(1, 1);
  EXPECT_TRUE(shortValue.Read_Bit());
  EXPECT_TRUE(shortValue.Has_Error());

  Bit_Stream shortBytes(8);
  shortBytes.Write_Value(0xF, 4);
  uint8_t back[2] = {0xFF, 0xFF};
  EXPECT_EQ(shortBytes.Read_Bits(back, 12), 0u);
  EXPECT_EQ(back[0], 0x00);
  EXPECT_EQ(back[1], 0xF0);
  EXPECT_TRUE(shortBytes.Has_Error());

  Bit_Stream shortRanged(8);
  shortRanged.Write_Value(7, 3);
  EXPECT_EQ(shortRanged.Read_Ranged(10, 1010), 10);
  EXPECT_TRUE(shortRanged.Has_Error());
  shortRanged.Clear();
  EXPECT_FALSE(shortRanged.Has_Error());
}

namespace {

// Bit i of a pattern that repeats only after 97 bits, so that no two word
// positions see the same bits.
bool Pattern_Bit(const uint32_t i) { return ((i * 37 + i / 5) % 97) % 3 == 0; }

// The bytes of count pattern bits, least significant bit first, as a model
// of the stream layout that knows nothing of words.
std::vector<uint8_t> Pattern_Bytes(const uint32_t first, const uint32_t count) {
  std::vector<uint8_t> bytes((count + 7) / 8, 0);
  for (uint32_t i = 0; i < count; ++i) {
    if (Pattern_Bit(first + i)) {
      bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | (1u << (i % 8)));
    }
  }
  return bytes;
}

}  // namespace

TEST(Bit_Stream, ValuesCrossingWordBoundariesMatchTheBitByBitLayout) {
  // Pattern bits written one at a time lay down the model; every value,
  // byte run and appended stream starting at each offset of two words must
  // land on the same bits and read back as them.
  for (uint32_t lead = 0; lead < 130; ++lead) {
    Bit_Stream values(4);
    Bit_Stream bytes(4);
    Bit_Stream shortRuns(4);
    Bit_Stream source(4);
    Bit_Stream appended(4);
    for (uint32_t i = 0; i < lead; ++i) {
      values.Write_Bit(Pattern_Bit(i));
      bytes.Write_Bit(Pattern_Bit(i));
      shortRuns.Write_Bit(Pattern_Bit(i));
      appended.Write_Bit(Pattern_Bit(i));
      source.Write_Bit(false);  // read away below, leaving the source unaligned
    }
    const std::vector<uint8_t> run = Pattern_Bytes(lead, 150);
    for (uint32_t done = 0; done < 150; done += 25) {
      uint32_t value = 0;
      for (uint32_t i = 0; i < 25; ++i) {
        value |= (Pattern_Bit(lead + done + i) ? 1u : 0u) << i;
      }
      values.Write_Value(value, 25);
      source.Write_Value(value, 25);
    }
    bytes.Write_Bits(run.data(), 150);
    for (uint32_t done = 0; done < 150; done += 48) {
      shortRuns.Write_Bits(run.data() + done / 8, std::min(48u, 150 - done));
    }
    for (uint32_t i = 0; i < lead; ++i) {
      source.Read_Bit();
    }
    appended.Append(source);

    const std::vector<uint8_t> expected = Pattern_Bytes(0, lead + 150);
    for (Bit_Stream *stream : {&values, &bytes, &shortRuns, &appended}) {
      stream->Align_And_Pad();
      EXPECT_EQ(Content(*stream), expected) << lead;
    }
    std::vector<uint8_t> back(run.size(), 0);
    std::vector<uint8_t> shortBack(run.size(), 0);
    for (uint32_t i = 0; i < lead; ++i) {
      values.Read_Bit();
      shortRuns.Read_Bit();
    }
    EXPECT_EQ(values.Read_Bits(back.data(), 150), 150u);
    for (uint32_t done = 0; done < 150; done += 48) {
      shortRuns.Read_Bits(shortBack.data() + done / 8, std::min(48u, 150 - done));
    }
    EXPECT_EQ(back, run) << lead;
    EXPECT_EQ(shortBack, run) << lead;
    EXPECT_FALSE(values.Has_Error() || bytes.Has_Error() || shortRuns.Has_Error() || appended.Has_Error()) << lead;
  }
}

TEST(Bit_Stream, AValueOfMoreThan32BitsIsRefused) {
  Bit_Stream stream(8);
  stream.Write_Value(0xFFFFFFFFu, 32);
  EXPECT_FALSE(stream.Has_Error());
  stream.Write_Value(0xFFFFFFFFu, 33);
  EXPECT_TRUE(stream.Has_Error());
  EXPECT_EQ(stream.Write_Position(), 32u);

  // A refused read drops the rest, like a short one: what follows is zeros.
  EXPECT_EQ(stream.Read_Value(33), 0u);
  EXPECT_EQ(stream.Unread_Bit_Count(), 0u);
  EXPECT_EQ(stream.Read_Value(32), 0u);
}

}  // namespace bit_stream_test
