// Writing and reading game messages, per message inside a frame of
// FRAME_MESSAGES. Each reference moves the same bits through the same frame
// and packet without looking at them: the write reference copies every
// message's bits, ready-made, into the reused packet and adds it to the
// frame; the read reference delivers the same frame and takes each
// message's bits back as plain 32-bit words. The ratios are what packing
// and unpacking the fields cost over that.

#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "terrain/Landscape.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace network_packet_bench {

namespace {

constexpr uint32_t STAMP = 600000;
constexpr int32_t FRAME_MESSAGES = 100;

// A position update of the kind objects send most: type, item values, a
// ranged state, a flag, a map position, a time and a name.
void Write_Typical_Message(Network_Packet &packet, const int32_t serial) {
  const uint8_t type = 212;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(serial);
  packet.Write_Ranged(serial % 101, 0, 100);
  packet.Write_Bit((serial & 1) != 0);
  packet.Write_Position(static_cast<float>(serial % 280), 140.25f);
  packet.Write_Offset_Delta(STAMP + 48);
  packet.Write_Float(0.5f * static_cast<float>(serial));
  packet.Write_String("Peasant");
}

int64_t Read_Typical_Message(Network_Packet &packet, std::string &name) {
  uint8_t type = 0;
  packet.Read_Bytes(&type, 1);
  int64_t sum = type + packet.Read_Int32() + packet.Read_Ranged(0, 100) + packet.Read_Bit();
  float x = 0.0f, z = 0.0f;
  packet.Read_Position(x, z);
  sum += static_cast<int64_t>(x + z) + packet.Read_Offset_Delta();
  sum += static_cast<int64_t>(packet.Read_Float());
  packet.Read_String(name);
  return sum + static_cast<int64_t>(name.size());
}

class Summing_Handler : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    sum += target + Read_Typical_Message(packet, name);
  }
  int64_t sum = 0;
  std::string name;
};

// The benchmarks run on a 64 x 64 map, as the game does.
class Map {
 public:
  Map() {
    landscape.Set_Grid_Size(64, 64, 4);
    Landscape::Set_Current(&landscape);
  }
  ~Map() { Landscape::Set_Current(nullptr); }

 private:
  Landscape landscape;
};

// Time per message: iterations times FRAME_MESSAGES messages.
void Count_Messages(benchmark::State &state) {
  state.counters["per_message"] = benchmark::Counter(static_cast<double>(state.iterations()) * FRAME_MESSAGES,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A frame is built as the server builds its frames: one packet is reset for
// each message, filled and added.
void Build_Frame(CGamePacketBuffer &frame, Network_Packet &packet) {
  frame.Reset();
  for (int32_t i = 0; i < FRAME_MESSAGES; ++i) {
    packet.Reset();
    packet.Set_Time_Stamp(STAMP);
    Write_Typical_Message(packet, i);
    frame.Add(100 + i, packet);
  }
}

std::vector<uint8_t> Wire_Frame() {
  CGamePacketBuffer frame(4096);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  Build_Frame(frame, packet);
  const uint8_t *bytes = frame.Finish_For_Send();
  return std::vector<uint8_t>(bytes, bytes + frame.Byte_Length());
}

void Message_Write_Into_Frame(benchmark::State &state) {
  const Map map;
  CGamePacketBuffer frame(4096);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  for (auto _ : state) {
    Build_Frame(frame, packet);
    benchmark::DoNotOptimize(frame.Finish_For_Send());
  }
  Count_Messages(state);
}
BENCHMARK(Message_Write_Into_Frame);

// The delivery loop the read row and its reference share, so the two differ
// only in what their handlers do with each message.
template <typename Handler>
void Deliver_Each_Iteration(benchmark::State &state, const std::vector<uint8_t> &wire, Handler &handler) {
  for (auto _ : state) {
    const Received_Frame received = Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size()));
    if (!received.Deliver(handler)) {
      state.SkipWithError("the frame did not read whole");
      break;
    }
    benchmark::DoNotOptimize(handler.sum);
  }
}

void Message_Read_From_Frame(benchmark::State &state) {
  const Map map;
  const std::vector<uint8_t> wire = Wire_Frame();
  Summing_Handler handler;
  Deliver_Each_Iteration(state, wire, handler);
  Count_Messages(state);
}
BENCHMARK(Message_Read_From_Frame);

// A message's bits as 32-bit words, the last one holding lastBits.
struct Message_Bits {
  std::vector<uint32_t> words;
  uint32_t lastBits = 0;
};

Message_Bits Bits_Of(Network_Packet &packet) {
  Message_Bits bits;
  const uint32_t count = packet.Stream().Unread_Bit_Count();
  for (uint32_t left = count; left > 0;) {
    const uint32_t take = left < 32 ? left : 32;
    bits.words.push_back(packet.Stream().Read_Value(take));
    bits.lastBits = take;
    left -= take;
  }
  return bits;
}

// The bits of every message Build_Frame writes, in order.
std::vector<Message_Bits> Frame_Message_Bits() {
  std::vector<Message_Bits> messages;
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  for (int32_t i = 0; i < FRAME_MESSAGES; ++i) {
    packet.Reset();
    packet.Set_Time_Stamp(STAMP);
    Write_Typical_Message(packet, i);
    messages.push_back(Bits_Of(packet));
  }
  return messages;
}

void Write_Bits(Network_Packet &packet, const Message_Bits &bits) {
  const size_t last = bits.words.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    packet.Stream().Write_Value(bits.words[i], 32);
  }
  packet.Stream().Write_Value(bits.words[last], bits.lastBits);
}

void Reference_Copy_Bits_Into_Frame(benchmark::State &state) {
  const Map map;
  const std::vector<Message_Bits> messages = Frame_Message_Bits();
  CGamePacketBuffer frame(4096);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  for (auto _ : state) {
    frame.Reset();
    for (int32_t i = 0; i < FRAME_MESSAGES; ++i) {
      packet.Reset();
      packet.Set_Time_Stamp(STAMP);
      Write_Bits(packet, messages[static_cast<size_t>(i)]);
      frame.Add(100 + i, packet);
    }
    benchmark::DoNotOptimize(frame.Finish_For_Send());
  }
  Count_Messages(state);
}
BENCHMARK(Reference_Copy_Bits_Into_Frame);

// Takes each message's bits as words: the targets are 100 onwards, in the
// order Build_Frame adds them.
class Word_Summing_Handler : public Frame_Message_Handler {
 public:
  explicit Word_Summing_Handler(const std::vector<Message_Bits> &messages) : messages(messages) {}
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    const Message_Bits &bits = messages[static_cast<size_t>(target - 100)];
    const size_t last = bits.words.size() - 1;
    for (size_t i = 0; i < last; ++i) {
      sum += packet.Stream().Read_Value(32);
    }
    sum += target + packet.Stream().Read_Value(bits.lastBits);
  }
  int64_t sum = 0;

 private:
  const std::vector<Message_Bits> &messages;
};

void Reference_Read_Bits_From_Frame(benchmark::State &state) {
  const Map map;
  const std::vector<uint8_t> wire = Wire_Frame();
  const std::vector<Message_Bits> messages = Frame_Message_Bits();
  Word_Summing_Handler handler(messages);
  Deliver_Each_Iteration(state, wire, handler);
  Count_Messages(state);
}
BENCHMARK(Reference_Read_Bits_From_Frame);

}  // namespace

}  // namespace network_packet_bench
