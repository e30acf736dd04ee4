#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace frame_test {

namespace {

// The frame's bytes as they go out to another machine.
std::vector<uint8_t> Sent(CGamePacketBuffer &frame) {
  const uint8_t *bytes = frame.Finish_For_Send();
  return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + frame.Byte_Length()) : std::vector<uint8_t>();
}

// The frame's bytes as they are handed over within the process.
std::vector<uint8_t> Local(CGamePacketBuffer &frame) {
  const uint8_t *bytes = frame.Finish_For_Local();
  return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + frame.Byte_Length()) : std::vector<uint8_t>();
}

// A message of bitCount bits holding value.
class Message : public Network_Packet {
 public:
  Message(const uint32_t value, const uint32_t bitCount) : Network_Packet(MESSAGE_CAPACITY) {
    Stream().Write_Value(value, bitCount);
  }
};

// Reads messages of a fixed width and records what it saw.
class Recording_Handler : public Frame_Message_Handler {
 public:
  explicit Recording_Handler(const uint32_t bitsPerMessage) : bitsPerMessage(bitsPerMessage) {}

  void Read_Message(const int32_t target, Network_Packet &packet) override {
    targets.push_back(target);
    values.push_back(packet.Stream().Read_Value(bitsPerMessage));
    received = packet.Is_Received();
    stamp = packet.Time_Stamp();
  }

  const uint32_t bitsPerMessage;
  std::vector<int32_t> targets;
  std::vector<uint32_t> values;
  bool received = false;
  uint32_t stamp = 0;
};

// Two 3-bit messages, 5 to id 7 and 3 to id 0x100, the first stamped 500 and
// the second 900. Marker 31 23 00 00, id 07 00 00 00; bits 64-66 hold 101 and
// the second id starts at bit 67, its bit 8 landing on bit 75 (byte 9, 0x08);
// 011 fills bits 99-101 (byte 12, 0x18) and two zero bits pad the byte. Then
// stamp 500 and count 2.
const std::vector<uint8_t> TWO_SHORT_MESSAGES = {0x31, 0x23, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x05, 0x08, 0x00,
                                                 0x00, 0x18, 0xF4, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};

std::vector<uint8_t> Build_Two_Short_Messages() {
  CGamePacketBuffer frame(64);
  Message first(5, 3);
  first.Set_Time_Stamp(500);
  Message second(3, 3);
  second.Set_Time_Stamp(900);
  EXPECT_EQ(frame.Add(7, first), 1);
  EXPECT_EQ(frame.Add(0x100, second), 2);
  frame.Stamp_If_Unstamped(1234);
  return Sent(frame);
}

}  // namespace

TEST(Frame, OneByteMessageToTheReceiverIs17Bytes) {
  CGamePacketBuffer frame(1024);
  EXPECT_TRUE(frame.Is_Empty());
  const Message type(0x2A, 8);
  frame.Add(0, type);
  EXPECT_FALSE(frame.Is_Empty());
  frame.Stamp_If_Unstamped(0x01020304);
  EXPECT_EQ(Sent(frame),
            (std::vector<uint8_t>{0x31, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2A, 0x04, 0x03, 0x02, 0x01, 0x01,
                                  0x00, 0x00, 0x00}));
  // The message ended on a byte boundary: no padding. The packet stays as it was.
  EXPECT_EQ(type.Stream().Unread_Bit_Count(), 8u);
}

TEST(Frame, MessagesFollowEachOtherWithoutAlignment) {
  EXPECT_EQ(Build_Two_Short_Messages(), TWO_SHORT_MESSAGES);

  const Received_Frame received =
      Received_Frame::From_Wire(TWO_SHORT_MESSAGES.data(), static_cast<uint32_t>(TWO_SHORT_MESSAGES.size()));
  ASSERT_TRUE(received.Is_Valid());
  EXPECT_EQ(received.Message_Count(), 2);
  EXPECT_EQ(received.Time_Stamp(), 500u);
  EXPECT_EQ(received.Size(), 9u);
  Recording_Handler handler(3);
  EXPECT_TRUE(received.Deliver(handler));
  EXPECT_EQ(handler.targets, (std::vector<int32_t>{7, 0x100}));
  EXPECT_EQ(handler.values, (std::vector<uint32_t>{5, 3}));
  EXPECT_TRUE(handler.received);
  EXPECT_EQ(handler.stamp, 500u);
}

TEST(Frame, LocalDeliveryStartsAfterTheMarker) {
  // Finished for sending first, as the broadcast frame is, then locally.
  CGamePacketBuffer sent(64);
  const Message message(0xBEEF, 16);
  sent.Add(42, message);
  const std::vector<uint8_t> wire = Sent(sent);
  const std::vector<uint8_t> local = Local(sent);
  EXPECT_EQ(local, std::vector<uint8_t>(wire.begin() + 4, wire.end()));

  CGamePacketBuffer only(64);
  only.Add(42, message);
  EXPECT_EQ(Local(only), local);

  const Received_Frame received(local.data(), static_cast<uint32_t>(local.size()), only.Message_Count(),
                                only.Time_Stamp());
  Recording_Handler handler(16);
  EXPECT_TRUE(received.Deliver(handler));
  EXPECT_EQ(handler.targets, (std::vector<int32_t>{42}));
  EXPECT_EQ(handler.values, (std::vector<uint32_t>{0xBEEF}));
}

TEST(Frame, ResetStartsAFreshFrameWithItsOwnStamp) {
  CGamePacketBuffer frame(4);
  Message stamped(1, 8);
  stamped.Set_Time_Stamp(77);
  frame.Add(1, stamped);
  EXPECT_EQ(frame.Time_Stamp(), 77u);
  frame.Stamp_If_Unstamped(99);
  EXPECT_EQ(frame.Time_Stamp(), 77u);
  frame.Finish_For_Send();
  frame.Reset();
  EXPECT_TRUE(frame.Is_Empty());
  EXPECT_EQ(frame.Time_Stamp(), 0u);
  EXPECT_EQ(frame.Finish_For_Send(), nullptr);

  EXPECT_EQ(frame.Add(2, Message(9, 8)), 1);
  EXPECT_EQ(Sent(frame), (std::vector<uint8_t>{0x31, 0x23, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(Frame, TimesInMessagesReadAgainstTheFrameStamp) {
  CGamePacketBuffer frame(64);
  Network_Packet message(Network_Packet::MESSAGE_CAPACITY);
  message.Set_Time_Stamp(20000);
  message.Write_Offset_Delta(20480);
  frame.Add(3, message);
  const std::vector<uint8_t> wire = Sent(frame);

  class Time_Reader : public Frame_Message_Handler {
   public:
    void Read_Message(int32_t, Network_Packet &packet) override { time = packet.Read_Offset_Delta(); }
    uint32_t time = 0;
  } reader;
  EXPECT_TRUE(Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size())).Deliver(reader));
  EXPECT_EQ(reader.time, 20480u);
}

TEST(Frame, MalformedFramesAreDroppedBeforeAnyMessage) {
  auto patched = [](size_t at, std::vector<uint8_t> bytes) {
    bytes[at] = 0xFF;
    return bytes;
  };
  const std::vector<uint8_t> wrongMarker = patched(0, TWO_SHORT_MESSAGES);
  const std::vector<uint8_t> hugeCount = patched(TWO_SHORT_MESSAGES.size() - 3, TWO_SHORT_MESSAGES);
  const std::vector<uint8_t> negativeCount = patched(TWO_SHORT_MESSAGES.size() - 1, TWO_SHORT_MESSAGES);
  // Cut short, the last four bytes are no longer the count.
  const std::vector<uint8_t> truncated(TWO_SHORT_MESSAGES.begin(), TWO_SHORT_MESSAGES.end() - 5);
  const std::vector<uint8_t> tooShort(TWO_SHORT_MESSAGES.begin(), TWO_SHORT_MESSAGES.begin() + 11);

  for (const std::vector<uint8_t> *frame : {&wrongMarker, &hugeCount, &negativeCount, &truncated, &tooShort}) {
    const Received_Frame received = Received_Frame::From_Wire(frame->data(), static_cast<uint32_t>(frame->size()));
    EXPECT_FALSE(received.Is_Valid());
    Recording_Handler handler(3);
    EXPECT_FALSE(received.Deliver(handler));
    EXPECT_TRUE(handler.targets.empty());
  }
  EXPECT_FALSE(Received_Frame::From_Wire(nullptr, 0).Is_Valid());
  EXPECT_FALSE(Received_Frame(nullptr, 8, 1, 0).Is_Valid());
}

TEST(Frame, ReadingPastTheEndStopsTheFrame) {
  // Two 16-bit messages: 96 message bits, room for the ids of three.
  CGamePacketBuffer frame(64);
  frame.Add(1, Message(0x1111, 16));
  frame.Add(2, Message(0x2222, 16));
  std::vector<uint8_t> wire = Sent(frame);
  wire[wire.size() - 4] = 3;
  const Received_Frame overCounted = Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size()));
  ASSERT_TRUE(overCounted.Is_Valid());
  Recording_Handler handler(16);
  EXPECT_FALSE(overCounted.Deliver(handler));
  EXPECT_EQ(handler.values, (std::vector<uint32_t>{0x1111, 0x2222}));

  // A reader taking more than its writer wrote runs out of bits.
  wire[wire.size() - 4] = 2;
  Recording_Handler greedy(40);
  EXPECT_FALSE(Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size())).Deliver(greedy));
  EXPECT_EQ(greedy.targets, (std::vector<int32_t>{1}));
}

TEST(Frame, AMessageThatCouldNotBeWrittenWholeIsLeftOut) {
  CGamePacketBuffer frame(64);
  Message bad(0x1111, 16);
  bad.Write_Ranged(101, 0, 100);
  Message good(0x2222, 16);
  good.Write_Ranged(100, 0, 100);
  EXPECT_EQ(frame.Add(1, bad), 0);
  EXPECT_EQ(frame.Add(2, good), 1);
  const std::vector<uint8_t> wire = Sent(frame);
  Recording_Handler handler(16);
  EXPECT_TRUE(Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size())).Deliver(handler));
  EXPECT_EQ(handler.targets, (std::vector<int32_t>{2}));
  EXPECT_EQ(handler.values, (std::vector<uint32_t>{0x2222}));
}

TEST(Frame, ACountOneMoreThanTheBytesHoldIsDroppedWhileOneThatFitsIsPlayed) {
  // Two empty messages leave 8 message bytes: exactly the two target ids.
  // A count of 3 would need a third id the bytes cannot hold.
  CGamePacketBuffer frame(64);
  frame.Add(1, Message(0, 0));
  frame.Add(2, Message(0, 0));
  std::vector<uint8_t> wire = Sent(frame);
  ASSERT_EQ(wire.size(), CGamePacketBuffer::OVERHEAD_BYTES + 8);

  const Received_Frame fits = Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size()));
  EXPECT_TRUE(fits.Is_Valid());
  Recording_Handler played(0);
  EXPECT_TRUE(fits.Deliver(played));
  EXPECT_EQ(played.targets, (std::vector<int32_t>{1, 2}));

  wire[wire.size() - 4] = 3;
  const Received_Frame overCounted = Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size()));
  EXPECT_FALSE(overCounted.Is_Valid());
  Recording_Handler dropped(0);
  EXPECT_FALSE(overCounted.Deliver(dropped));
  EXPECT_TRUE(dropped.targets.empty());
}

}  // namespace frame_test
