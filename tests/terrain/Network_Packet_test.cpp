/*
 * Checks the wire format of Network_Packet bit by bit, and that what is written reads back. Tests
 * with fixed bytes pin the layout, while tables of cases pin the length in bits and the rounding
 * of each form. Times need the same stamp set before writing and reading, and positions change
 * form with the current Landscape, which the fixture sets and clears. The last test compares whole
 * frames to show that a reused packet leaves no trace of its old content.
 */
#include "clientserver/Network_Packet.h"

#include "clientserver/CGamePacketBuffer.h"
#include "terrain/Landscape.h"
#include "v/Structures/Emulated_renderable.h"

#include <gtest/gtest.h>

#include <vector>

namespace network_packet_test {

namespace {

// Copies the written bytes, a last partial byte included: a record of 20 bits gives 3 bytes. A
// stream without data gives an empty vector.
std::vector<uint8_t> Content(Network_Packet &packet) {
  const uint32_t length = packet.Stream().Byte_Length();
  const uint8_t *bytes = packet.Stream().Aligned_Data();
  return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

uint32_t Bits_Written(const Network_Packet &packet) { return packet.Stream().Write_Position(); }

constexpr uint32_t STAMP = 100000;

// 64 x 64 tiles with an edge of 4: a play area of 280 x 280 world units.
class Network_Packet_On_Map : public testing::Test {
 protected:
  void SetUp() override {
    // The play area is the grid less the edge on both sides: 64 - 2 * 4 = 56 tiles of 5 units, so
    // 280.
    landscape.Set_Grid_Size(64, 64, 4);
    Landscape::Set_Current(&landscape);
  }
  // The pointer is global, so it must be cleared before the landscape dies; the test of positions
  // without a landscape also depends on that.
  void TearDown() override { Landscape::Set_Current(nullptr); }

  Landscape landscape;
};

}  // namespace

TEST(Network_Packet, StringsEndWithOneZeroUnit) {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Write_String("ab");
  packet.Write_String("");
  packet.Write_C_String("c");
  packet.Write_Wide_String(L"A\u20ac");
  packet.Write_Wide_Text(L"");
  packet.Write_Wide_String(L"\U0001F600");  // a surrogate pair on the wire
  // Wide text goes out as 16-bit units, low byte first: U+20AC is AC 20, and U+1F600 becomes D83D
  // DE00, sent as 3D D8 00 DE. An empty string is its zero unit alone.
  EXPECT_EQ(Content(packet), (std::vector<uint8_t>{'a', 'b', 0, 0, 'c', 0, 0x41, 0x00, 0xAC, 0x20, 0x00, 0x00,
                                                   0x00, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00}));
  std::string text = "old";
  std::wstring wide = L"old";
  packet.Read_String(text);
  EXPECT_EQ(text, "ab");
  packet.Read_String(text);
  EXPECT_EQ(text, "");
  packet.Read_String(text);
  EXPECT_EQ(text, "c");
  packet.Read_Wide_String(wide);
  EXPECT_EQ(wide, L"A\u20ac");
  packet.Read_Wide_String(wide);
  EXPECT_EQ(wide, L"");
  packet.Read_Wide_String(wide);
  EXPECT_EQ(wide, L"\U0001F600");
  EXPECT_FALSE(packet.Has_Error());
}

TEST(Network_Packet, EmbeddedNulEndsTheWrittenString) {
  Network_Packet packet(16);
  // The length is given because a string built from the bare literal would already stop at the
  // first zero and test nothing.
  packet.Write_String(std::string("a\0b", 3));
  packet.Write_Wide_String(std::wstring(L"x\0y", 3));
  packet.Write_Int32(-2);
  EXPECT_EQ(Content(packet), (std::vector<uint8_t>{'a', 0, 'x', 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(Network_Packet, ReceivedBytesReadBackAtAnyAlignment) {
  Network_Packet sent(4);
  // One leading bit pushes the fields after it off the byte boundaries, so the reads below have to
  // join bits from neighbouring bytes.
  sent.Write_Bit(true);
  sent.Write_Int32(-123456);
  const uint8_t bytes[3] = {1, 2, 3};
  sent.Write_Bytes(bytes, 3);
  sent.Write_Ranged(700, 0, 1023);
  sent.Write_Float(-0.75f);
  sent.Write_Wide_String(L"Zo\u00eb");
  const std::vector<uint8_t> wire = Content(sent);

  Network_Packet received(wire.data(), static_cast<uint32_t>(wire.size()));
  EXPECT_TRUE(received.Read_Bit());
  EXPECT_EQ(received.Read_Int32(), -123456);
  uint8_t back[3] = {};
  received.Read_Bytes(back, 3);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(bytes, bytes + 3));
  EXPECT_EQ(received.Read_Ranged(0, 1023), 700);
  EXPECT_EQ(received.Read_Float(), -0.75f);
  std::wstring text;
  received.Read_Wide_String(text);
  EXPECT_EQ(text, L"Zo\u00eb");
  EXPECT_FALSE(received.Has_Error());
}

TEST(Network_Packet, ReadingPastTheEndRaisesTheError) {
  const uint8_t unterminated[] = {'a', 'b'};
  Network_Packet narrow(unterminated, 2);
  std::string text = "old";
  // A string whose end is missing comes back empty, neither keeping its old value nor returning
  // the part that was read.
  narrow.Read_String(text);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(narrow.Has_Error());

  // Three bytes hold one 16-bit unit and half of the next, so no zero unit can be found.
  const uint8_t oddUnits[] = {'a', 0, 'b'};
  Network_Packet wide(oddUnits, 3);
  std::wstring wideText = L"old";
  wide.Read_Wide_String(wideText);
  EXPECT_EQ(wideText, L"");
  EXPECT_TRUE(wide.Has_Error());

  const uint8_t three[] = {1, 2, 3};
  Network_Packet integer(three, 3);
  EXPECT_EQ(integer.Read_Int32(), 0);
  EXPECT_TRUE(integer.Has_Error());

  Network_Packet nothing(nullptr, 0);
  // Starting from 1 shows that the failed read itself stores the zeros.
  float x = 1.0f, z = 1.0f;
  nothing.Read_Position(x, z);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(z, 0.0f);
  EXPECT_TRUE(nothing.Has_Error());
}

TEST(Network_Packet, TimesTravelAgainstTheStampIn16MsUnits) {
  struct Case {
    int64_t delta;       // milliseconds from the stamp
    uint32_t bits;       // written
    int64_t readBack;    // milliseconds from the stamp
  };
  // The lengths add up from flag bits and a value: 1 for no difference, 3 + 8 = 11, 4 + 10 = 14, 5
  // + 10 = 15 and 5 + 32 = 37. The second 10-bit range holds 1025 to 2048 units as 0 to 1023,
  // which fills it exactly, so 2049 units go raw.
  const Case cases[] = {
      {0, 1, 0},
      {15, 1, 0},
      {16, 11, 16},
      {-24, 11, -32},                     // -24 >> 4 = -2 units
      {-32, 11, -32},
      {255 * 16, 11, 255 * 16},           // 8-bit range
      {256 * 16, 14, 256 * 16},           // first 10-bit range
      {1024 * 16 + 15, 14, 1024 * 16},
      {1025 * 16, 15, 1025 * 16},         // second 10-bit range
      {-2048 * 16, 15, -2048 * 16},
      {2049 * 16, 37, 2049 * 16},         // raw 32 bits
      {-5000000, 37, -5000000},
  };
  for (const Case &c : cases) {
    Network_Packet packet(8);
    packet.Set_Time_Stamp(STAMP);
    // The sum is made in 64 bits and then cut to 32, so a time before zero, as with -5000000,
    // wraps the same way here and in the expected value.
    packet.Write_Offset_Delta(static_cast<uint32_t>(STAMP + c.delta));
    EXPECT_EQ(Bits_Written(packet), c.bits) << c.delta;
    EXPECT_EQ(packet.Read_Offset_Delta(), static_cast<uint32_t>(STAMP + c.readBack)) << c.delta;
    EXPECT_FALSE(packet.Has_Error());
  }

  // +1 unit: not zero (0), not negative (1), below 256 (1), 1 - 1 in 8 bits.
  // -256 units: 0, negative (0), not below 256 (0), up to 1024 (1), 256 - 256 in 10 bits.
  Network_Packet golden(8);
  golden.Set_Time_Stamp(STAMP);
  golden.Write_Offset_Delta(STAMP + 16);
  // The first bit written is the lowest of its byte: 0, 1, 1 and eight zeros give 0x06. Below, 0,
  // 0, 0, 1 and ten zeros give 0x08.
  EXPECT_EQ(Content(golden), (std::vector<uint8_t>{0x06, 0x00}));
  Network_Packet behind(8);
  behind.Set_Time_Stamp(STAMP);
  behind.Write_Offset_Delta(STAMP - 4096);
  EXPECT_EQ(Content(behind), (std::vector<uint8_t>{0x08, 0x00}));
}

TEST(Network_Packet, PositionsWithoutALandscapeAreTwoRawFloats) {
  Network_Packet packet(8);
  packet.Write_Position(1.0f, -2.0f);
  // With no landscape there is no inside bit, so the length is 64 and not the 65 of a position
  // outside a play area.
  EXPECT_EQ(Bits_Written(packet), 64u);
  EXPECT_EQ(Content(packet), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0}));
}

TEST_F(Network_Packet_On_Map, PositionsInsideThePlayAreaTake33Bits) {
  // 70 / 280 and 140 / 280 of 65536: 0x4000 and 0x8000, after the inside bit.
  Network_Packet golden(8);
  golden.Write_Position(70.0f, 140.0f);
  // The z fraction travels before x. After the inside bit, the top bit of 0x8000 lands on bit 16,
  // making byte 2 0x01, and that of 0x4000 on bit 31, making byte 3 0x80.
  EXPECT_EQ(Content(golden), (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x80, 0x00}));

  struct Case {
    float x, z;
    uint32_t bits;
  };
  // The far edge, 280, already counts as outside. An outside position costs the inside bit and two
  // raw floats, 1 + 64 = 65 bits.
  const Case cases[] = {
      {70.0f, 140.0f, 33},  {0.0f, 0.0f, 33},    {279.99f, 0.001f, 33},
      {280.0f, 10.0f, 65},  {10.0f, 280.0f, 65}, {-0.5f, 10.0f, 65},  {1e30f, -1e30f, 65},
  };
  for (const Case &c : cases) {
    Network_Packet packet(8);
    packet.Write_Position(c.x, c.z);
    EXPECT_EQ(Bits_Written(packet), c.bits) << c.x << ", " << c.z;
    float x = 0.0f, z = 0.0f;
    packet.Read_Position(x, z);
    // Inside the area a coordinate is rounded down to a step of 280 / 65536, about 0.0043 units,
    // so it may read back lower but not higher. Raw floats must match exactly.
    const float precision = c.bits == 33 ? 280.0f / 65536.0f : 0.0f;
    EXPECT_LE(c.x - x, precision) << c.x;
    EXPECT_GE(c.x - x, 0.0f) << c.x;
    EXPECT_LE(c.z - z, precision) << c.z;
    EXPECT_GE(c.z - z, 0.0f) << c.z;
  }
}

TEST(Network_Packet, AnimationStateGoldenBits) {
  // Play once (1), hold (1), 50 in 7 bits, start at the stamp (1), speed in
  // the byte form (1) as 128, no offset (0).
  Emulated_renderable timing;
  timing.flags = Emulated_renderable::PLAY_ONCE | Emulated_renderable::HOLD_AT_PERCENTAGE;
  timing.holdPercentage = 50;
  timing.start = STAMP;
  Network_Packet packet(8);
  packet.Set_Time_Stamp(STAMP);
  Pack_Animation_State(timing, packet);
  EXPECT_EQ(Bits_Written(packet), 20u);
  // Lowest bit first, 50 fills bits 2 to 8, the start and speed form flags are bits 9 and 10, and
  // the top bit of 128 is bit 18. The sum is 1 + 1 + 7 + 1 + 9 + 1 = 20 bits.
  EXPECT_EQ(Content(packet), (std::vector<uint8_t>{0xCB, 0x06, 0x04}));
}

TEST(Network_Packet, AnimationSpeedsTakeTheShortestForm) {
  struct Case {
    float speed;
    uint32_t speedBits;
    float readBack;
  };
  // The byte form counts in steps of 1/128, rounded down: 1.999 becomes 255, which reads back as
  // 1.9921875. From 2 up to below 10 there are 2 flags and 16 bits, and 9.5 falls on step 61439.
  // Other speeds take 2 flags and a raw float.
  const Case cases[] = {
      {1.0f, 9, 1.0f},          {0.5f, 9, 0.5f},          {1.999f, 9, 1.9921875f},
      {2.0f, 18, 2.0f},         {9.5f, 18, 2.0f + 61439 * 0.00012207218f},
      {10.0f, 34, 10.0f},       {-1.0f, 34, -1.0f},       // a negative speed keeps its sign
  };
  for (const Case &c : cases) {
    Emulated_renderable timing;
    timing.start = STAMP;
    timing.speed = c.speed;
    Network_Packet packet(8);
    packet.Set_Time_Stamp(STAMP);
    Pack_Animation_State(timing, packet);
    // Two flag bits, a one-bit start and a one-bit offset around the speed.
    EXPECT_EQ(Bits_Written(packet), 4 + c.speedBits) << c.speed;
    Emulated_renderable back;
    Unpack_Animation_State(packet, back);
    EXPECT_FLOAT_EQ(back.speed, c.readBack) << c.speed;
    EXPECT_FALSE(packet.Has_Error());
  }
}

TEST(Network_Packet, AnimationStateRoundTrips) {
  struct Case {
    uint32_t flags;
    uint8_t percentage;
    int64_t startFromStamp;
    int32_t offset;
    uint8_t percentageBack;
    int64_t startBack;
    int32_t offsetBack;
  };
  // Starts and offsets are rounded down to 16 ms: -1000 is -62.5 units, so -63 and -1008, while
  // 1000 is 62.5 units, so 62 and 992.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0},
      {Emulated_renderable::PLAY_ONCE, 0, -1000, 15, 0, -1008, 0},
      {Emulated_renderable::HOLD_AT_PERCENTAGE, 100, 40000, 1000, 100, 40000, 992},
      {Emulated_renderable::PLAY_ONCE | Emulated_renderable::HOLD_AT_PERCENTAGE, 0, 7, -32, 0, 0, -32},
      {0, 77, 0, 2147483647, 0, 0, 2147483632},  // a percentage without the hold bit does not travel
  };
  for (const Case &c : cases) {
    Emulated_renderable timing;
    timing.flags = c.flags;
    timing.holdPercentage = c.percentage;
    timing.start = static_cast<uint32_t>(STAMP + c.startFromStamp);
    timing.speed = 1.5f;
    timing.offset = c.offset;
    Network_Packet packet(8);
    packet.Set_Time_Stamp(STAMP);
    Pack_Animation_State(timing, packet);
    packet.Write_Int32(0x5EED);  // the next field must start where the record ends

    Emulated_renderable back;
    // The target starts dirty: bit 0x8 does not travel and has to survive, while both travelling
    // flags and the percentage have to be overwritten, the percentage with 0 where the hold bit is
    // clear.
    back.flags = 0x8 | Emulated_renderable::PLAY_ONCE | Emulated_renderable::HOLD_AT_PERCENTAGE;
    back.holdPercentage = 33;
    Unpack_Animation_State(packet, back);
    EXPECT_EQ(back.flags, 0x8 | c.flags) << c.offset;
    EXPECT_EQ(back.holdPercentage, c.percentageBack) << c.offset;
    EXPECT_EQ(back.start, static_cast<uint32_t>(STAMP + c.startBack)) << c.offset;
    EXPECT_EQ(back.speed, 1.5f);
    EXPECT_EQ(back.offset, c.offsetBack);
    EXPECT_EQ(packet.Read_Int32(), 0x5EED);
    EXPECT_FALSE(packet.Has_Error());
  }
}

TEST(Network_Packet, AResetPacketPutsTheSameBytesInAFrameAsAFreshOne) {
  auto write = [](Network_Packet &packet) {
    packet.Write_Bit(true);
    packet.Write_Int32(-7);
    packet.Write_String("Peasant");
    packet.Write_Ranged(3, 0, 5);
  };
  Network_Packet fresh(Network_Packet::MESSAGE_CAPACITY);
  write(fresh);
  CGamePacketBuffer freshFrame(64);
  freshFrame.Add(7, fresh);

  // A longer stamped message of one bits leaves its bytes behind in the buffer.
  Network_Packet reused(Network_Packet::MESSAGE_CAPACITY);
  const std::vector<uint8_t> ones(1500, 0xFF);
  reused.Write_Bytes(ones.data(), static_cast<uint32_t>(ones.size()));
  reused.Set_Time_Stamp(900);
  reused.Set_Received();
  const uint32_t grown = reused.Stream().Capacity_Bits();
  reused.Reset();
  EXPECT_TRUE(reused.Stream().Is_Empty());
  EXPECT_FALSE(reused.Is_Time_Stamped());
  EXPECT_FALSE(reused.Is_Received());
  // Reset empties the packet and clears its marks but keeps the grown buffer, so the old one bits
  // are still in memory when the short message is written over them.
  EXPECT_EQ(reused.Stream().Capacity_Bits(), grown);
  write(reused);
  CGamePacketBuffer reusedFrame(64);
  reusedFrame.Add(7, reused);

  const uint8_t *freshBytes = freshFrame.Finish_For_Send();
  const uint8_t *reusedBytes = reusedFrame.Finish_For_Send();
  // The lengths have to agree first, or the comparison of bytes below would say little about what
  // differs.
  ASSERT_EQ(reusedFrame.Byte_Length(), freshFrame.Byte_Length());
  EXPECT_EQ(std::vector<uint8_t>(reusedBytes, reusedBytes + reusedFrame.Byte_Length()),
            std::vector<uint8_t>(freshBytes, freshBytes + freshFrame.Byte_Length()));
}

}  // namespace network_packet_test
