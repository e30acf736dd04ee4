#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "terrain/Landscape.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t STAMP = 600000;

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

int64_t Read_Typical_Message(Network_Packet &packet) {
  uint8_t type = 0;
  packet.Read_Bytes(&type, 1);
  int64_t sum = type + packet.Read_Int32() + packet.Read_Ranged(0, 100) + packet.Read_Bit();
  float x = 0.0f, z = 0.0f;
  packet.Read_Position(x, z);
  sum += static_cast<int64_t>(x + z) + packet.Read_Offset_Delta();
  sum += static_cast<int64_t>(packet.Read_Float());
  std::string name;
  packet.Read_String(name);
  return sum + static_cast<int64_t>(name.size());
}

class Summing_Handler : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    sum += target + Read_Typical_Message(packet);
  }
  int64_t sum = 0;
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

std::vector<uint8_t> Typical_Message_Bytes() {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Set_Time_Stamp(STAMP);
  Write_Typical_Message(packet, 12345);
  packet.Stream().Align_And_Pad();
  const uint8_t *bytes = packet.Stream().Aligned_Data();
  return std::vector<uint8_t>(bytes, bytes + packet.Stream().Byte_Length());
}

void Bit_Stream_Write_Message(benchmark::State &state) {
  const Map map;
  int32_t serial = 0;
  for (auto _ : state) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Set_Time_Stamp(STAMP);
    Write_Typical_Message(packet, ++serial);
    benchmark::DoNotOptimize(packet.Stream().Write_Position());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Typical_Message_Bytes().size()));
}
BENCHMARK(Bit_Stream_Write_Message);

void Bit_Stream_Read_Message(benchmark::State &state) {
  const Map map;
  const std::vector<uint8_t> bytes = Typical_Message_Bytes();
  for (auto _ : state) {
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    packet.Set_Time_Stamp(STAMP);
    benchmark::DoNotOptimize(Read_Typical_Message(packet));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(Bit_Stream_Read_Message);

// The floor: copying the same bytes into a buffer of a packet's size.
void Memcpy_Message(benchmark::State &state) {
  const std::vector<uint8_t> bytes = Typical_Message_Bytes();
  std::vector<uint8_t> target(Network_Packet::MESSAGE_CAPACITY);
  for (auto _ : state) {
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(Memcpy_Message);

constexpr int32_t FRAME_MESSAGES = 100;

void Build_Frame(CGamePacketBuffer &frame) {
  for (int32_t i = 0; i < FRAME_MESSAGES; ++i) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Set_Time_Stamp(STAMP);
    Write_Typical_Message(packet, i);
    frame.Add(100 + i, packet);
  }
}

void Frame_Build_100_Messages(benchmark::State &state) {
  const Map map;
  CGamePacketBuffer frame(4096);
  for (auto _ : state) {
    frame.Reset();
    Build_Frame(frame);
    benchmark::DoNotOptimize(frame.Finish_For_Send());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * frame.Byte_Length());
}
BENCHMARK(Frame_Build_100_Messages);

void Frame_Read_100_Messages(benchmark::State &state) {
  const Map map;
  CGamePacketBuffer frame(4096);
  Build_Frame(frame);
  const uint8_t *bytes = frame.Finish_For_Send();
  const std::vector<uint8_t> wire(bytes, bytes + frame.Byte_Length());
  for (auto _ : state) {
    Summing_Handler handler;
    const Received_Frame received = Received_Frame::From_Wire(wire.data(), static_cast<uint32_t>(wire.size()));
    benchmark::DoNotOptimize(received.Deliver(handler));
    benchmark::DoNotOptimize(handler.sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
}
BENCHMARK(Frame_Read_100_Messages);

}  // namespace
