#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Loop_Simulation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace loop_simulation_bench {

namespace {

// One simulated second per iteration of a server and a client in one
// process with range(0) test objects: the cost of the loop itself, of the
// ticks walking the objects and of the frames, without game work. Idle
// objects (range(1) = 1) send nothing; the others send their state every
// tick and their twins answer each update, as moving units do.
void BM_Loop_Simulated_Second(benchmark::State &state) {
  Loop_Settings settings;
  settings.seconds = 1.0e6;
  settings.objects = static_cast<int32_t>(state.range(0));
  settings.idleObjects = state.range(1) != 0;
  Loop_Simulation simulation(settings);
  const uint32_t framesPerSecond = (1000 + settings.frameMilliseconds - 1) / settings.frameMilliseconds;
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < framesPerSecond; ++frame) {
      simulation.Step();
    }
  }
  const Loop_Reading reading = simulation.Read();
  state.counters["updates_per_second"] =
      benchmark::Counter(reading.updatesPlayed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Loop_Simulated_Second)
    ->ArgNames({"objects", "idle"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

// Answers each state update with its serial, as a client twin does.
class Answering_Handler : public Frame_Message_Handler {
 public:
  explicit Answering_Handler(CGamePacketBuffer &answers) : answers(answers), answer(Network_Packet::MESSAGE_CAPACITY) {}
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    const int32_t serial = packet.Read_Int32();
    answer.Reset();
    answer.Write_Bytes(&type, 1);
    answer.Write_Int32(serial);
    answers.Add(target, answer);
  }

 private:
  CGamePacketBuffer &answers;
  Network_Packet answer;
};

class Summing_Handler : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    sum += target + type + packet.Read_Int32();
  }
  int64_t sum = 0;
};

bool Deliver(CGamePacketBuffer &frame, Frame_Message_Handler &handler) {
  const uint8_t *const bytes = frame.Finish_For_Send();
  return Received_Frame::From_Wire(bytes, frame.Byte_Length()).Deliver(handler);
}

// The reference for busy objects: the messages of one simulated second
// without the loop, the clocks or the objects. Per tick of the simulation,
// every object's update (type and serial) is written into a server frame
// through one reused packet, the frame is read, each update is answered
// into a client frame, and that frame is read back.
void BM_Reference_Messages_Of_A_Second(benchmark::State &state) {
  Loop_Settings settings;
  settings.seconds = 1.0e6;
  settings.objects = static_cast<int32_t>(state.range(0));
  const uint32_t framesPerSecond = (1000 + settings.frameMilliseconds - 1) / settings.frameMilliseconds;
  int32_t ticksPerSecond = 0;
  {
    Loop_Simulation simulation(settings);
    for (uint32_t frame = 0; frame < framesPerSecond; ++frame) {
      simulation.Step();
    }
    const int32_t before = simulation.Read().ticks;
    for (uint32_t frame = 0; frame < framesPerSecond; ++frame) {
      simulation.Step();
    }
    ticksPerSecond = simulation.Read().ticks - before;
  }
  CGamePacketBuffer updates(4096);
  CGamePacketBuffer answers(4096);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  Answering_Handler answering(answers);
  Summing_Handler summing;
  int32_t serial = 0;
  const uint8_t type = 1;
  for (auto _ : state) {
    for (int32_t tick = 0; tick < ticksPerSecond; ++tick) {
      updates.Reset();
      answers.Reset();
      for (int32_t object = 1; object <= settings.objects; ++object) {
        packet.Reset();
        packet.Write_Bytes(&type, 1);
        packet.Write_Int32(++serial);
        updates.Add(object, packet);
      }
      if (!Deliver(updates, answering) || !Deliver(answers, summing)) {
        state.SkipWithError("a frame did not read whole");
        return;
      }
    }
    benchmark::DoNotOptimize(summing.sum);
  }
  state.counters["ticks_per_second"] = ticksPerSecond;
}
BENCHMARK(BM_Reference_Messages_Of_A_Second)->ArgName("objects")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace loop_simulation_bench
