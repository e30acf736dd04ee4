// Writing and reading game messages, per message inside a frame of
// FRAME_MESSAGES. The reference moves the same bytes without looking at
// them: it copies each message's bytes into a freshly made packet of the
// size every message is made with, so the ratio is what packing and
// unpacking the fields costs over that.

#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "terrain/Landscape.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// One typical message's bytes as they lie in its packet.
std::vector<uint8_t> Typical_Message_Bytes() {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Set_Time_Stamp(STAMP);
  Write_Typical_Message(packet, 12345);
  packet.Stream().Align_And_Pad();
  const uint8_t *bytes = packet.Stream().Aligned_Data();
  return std::vector<uint8_t>(bytes, bytes + packet.Stream().Byte_Length());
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

void Message_Read_From_Frame(benchmark::State &state) {
  const Map map;
  const std::vector<uint8_t> wire = Wire_Frame();
  Summing_Handler handler;
  for (auto _ : state) {
    const Received_Frame received = Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size()));
    benchmark::DoNotOptimize(received.Deliver(handler));
    benchmark::DoNotOptimize(handler.sum);
  }
  Count_Messages(state);
}
BENCHMARK(Message_Read_From_Frame);

void Reference_Copy_Into_Fresh_Packet(benchmark::State &state) {
  const std::vector<uint8_t> bytes = Typical_Message_Bytes();
  for (auto _ : state) {
    for (int32_t i = 0; i < FRAME_MESSAGES; ++i) {
      Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
      packet.Write_Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
      benchmark::DoNotOptimize(packet.Stream().Write_Position());
      benchmark::ClobberMemory();
    }
  }
  Count_Messages(state);
}
BENCHMARK(Reference_Copy_Into_Fresh_Packet);

}  // namespace
