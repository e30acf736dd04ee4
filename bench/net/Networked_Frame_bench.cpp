#include "clientserver/CDPClientGameCallback.h"
#include "clientserver/CDPServerGameCallback.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/DirectPlay_Settings.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace networked_frame_bench {

// One application frame of a hosted game of eight machines: the host sends
// each machine its frame of unit updates, each machine reads it and answers
// every update in its own frame, and the host reads the eight answers. The
// networked run carries the frames through the session layer over loopback
// TCP; the reference hands the same bytes over inside one process. Both do
// the same writing and reading of messages, so the ratio is the price of
// the transport.

namespace {

using platform::Net_Result;

constexpr int32_t CLIENT_COUNT = 8;
// Units moving in every machine's view: one update each a frame.
constexpr int32_t UNITS = 150;
constexpr uint32_t FRAME_CAPACITY = 8192;
constexpr uint8_t UNIT_UPDATE = 7;

// A unit's update as a server tick sends it: type, position and facing.
void Write_Updates(CGamePacketBuffer &frame, const int32_t step) {
  frame.Reset();
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  for (int32_t unit = 0; unit < UNITS; ++unit) {
    packet.Reset();
    packet.Write_Bytes(&UNIT_UPDATE, 1);
    packet.Write_Int32(step);
    packet.Write_Float(static_cast<float>(unit) * 0.5f);
    packet.Write_Float(static_cast<float>(step) * 0.25f);
    packet.Write_Float(1.0f);
    frame.Add(1000 + unit, packet);
  }
}

// A machine's twins: each update is answered with its serial.
class Answering_Handler : public Frame_Message_Handler {
 public:
  explicit Answering_Handler(CGamePacketBuffer &answers) : answers(answers), answer(Network_Packet::MESSAGE_CAPACITY) {}
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    const int32_t serial = packet.Read_Int32();
    position += packet.Read_Float() + packet.Read_Float() + packet.Read_Float();
    answer.Reset();
    answer.Write_Bytes(&type, 1);
    answer.Write_Int32(serial);
    answers.Add(target, answer);
  }
  float position = 0.0f;

 private:
  CGamePacketBuffer &answers;
  Network_Packet answer;
};

// The host's reading of the answers.
class Summing_Handler : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    sum += target + type + packet.Read_Int32();
  }
  int64_t sum = 0;
};

// One machine: its answers to the frame it was given.
struct Machine {
  CGamePacketBuffer answers{FRAME_CAPACITY};
  Answering_Handler handler{answers};
  // The answer frame made from the host's frame, ready to send.
  const uint8_t *Answer(const Received_Frame &frame, uint32_t &size) {
    answers.Reset();
    frame.Deliver(handler);
    const uint8_t *const bytes = answers.Finish_For_Send();
    size = answers.Byte_Length();
    return bytes;
  }
};

// ---- Over the session layer

class Machine_Session : public CDPClientGameCallback {
 public:
  void Receive_Frame(const Received_Frame &frame) override {
    uint32_t size = 0;
    const uint8_t *const bytes = machine.Answer(frame, size);
    session->Send(bytes, size);
  }
  void Set_Active_Player(int32_t) override {}
  Machine machine;
  CDirectPlay8Client *session = nullptr;
};

class Host_Session : public CDPServerGameCallback {
 public:
  void Receive_From_Client(int32_t, const Received_Frame &frame) override {
    frame.Deliver(summing);
    ++answers;
  }
  Summing_Handler summing;
  int64_t answers = 0;
};

DirectPlay_Settings Loopback_Settings(const uint16_t port) {
  DirectPlay_Settings settings;
  settings.port = port;
  settings.bindAddress = "127.0.0.1";
  settings.versionMajor = 1;
  settings.versionMinor = 0;
  return settings;
}

bool Pump_Until(const std::function<void()> &pump, const std::function<bool()> &done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < limit) {
    pump();
    if (done()) {
      return true;
    }
  }
  return false;
}

class Networked_Game {
 public:
  Networked_Game() {
    server = std::make_unique<CDirectPlay8Server>(Loopback_Settings(0));
    if (server->Create() != Net_Result::Ok ||
        server->Host(L"Host", L"Bench", CLIENT_COUNT, true) != Net_Result::Ok) {
      return;
    }
    server->Set_Game_Listener(&host);
    for (int32_t i = 0; i < CLIENT_COUNT; ++i) {
      if (!Join(L"Player " + std::to_wstring(i + 1))) {
        return;
      }
    }
    if (!Pump_Until([&] { Pump_All(); }, [&] { return server->Player_Count() == CLIENT_COUNT; })) {
      return;
    }
    // The dedicated host's own entry has id 0 and no machine.
    for (int32_t i = 0; const DirectPlay_Player_Record *const player = server->Player_At(i); ++i) {
      if (player->playerId != 0) {
        playerIds.push_back(player->playerId);
      }
    }
    ready = static_cast<int32_t>(playerIds.size()) == CLIENT_COUNT;
  }

  void Pump_All() {
    server->Pump();
    for (const std::unique_ptr<CDirectPlay8Client> &client : clients) {
      client->Pump();
    }
  }

  bool ready = false;
  std::unique_ptr<CDirectPlay8Server> server;
  Host_Session host;
  std::vector<std::unique_ptr<CDirectPlay8Client>> clients;
  std::vector<std::unique_ptr<Machine_Session>> machines;
  std::vector<int32_t> playerIds;

 private:
  // The machine waits for its session on another thread while this one
  // pumps the host.
  bool Join(const std::wstring &name) {
    clients.push_back(std::make_unique<CDirectPlay8Client>(Loopback_Settings(server->Port())));
    machines.push_back(std::make_unique<Machine_Session>());
    CDirectPlay8Client &client = *clients.back();
    machines.back()->session = &client;
    client.Set_Game_Listener(machines.back().get());
    if (client.Create() != Net_Result::Ok || client.Start_Enumeration("127.0.0.1") != Net_Result::Ok) {
      return false;
    }
    if (!Pump_Until([&] { Pump_All(); }, [&] { return !client.Hosts().empty(); })) {
      return false;
    }
    std::atomic<bool> done{false};
    Net_Result result = Net_Result::Timed_Out;
    std::thread connecting([&] {
      result = client.Connect(client.Hosts().front().key, name);
      done = true;
    });
    Pump_Until([&] { server->Pump(); }, [&] { return done.load(); });
    connecting.join();
    return result == Net_Result::Ok;
  }
};

void BM_Networked_Frame_Of_Eight_Machines(benchmark::State &state) {
  static Networked_Game game;
  if (!game.ready) {
    state.SkipWithError("the loopback session did not start");
    return;
  }
  CGamePacketBuffer frame(FRAME_CAPACITY);
  int32_t step = 0;
  for (auto _ : state) {
    const int64_t target = game.host.answers + CLIENT_COUNT;
    // Each machine's frame is its own, as the server writes one per player.
    for (const int32_t playerId : game.playerIds) {
      Write_Updates(frame, ++step);
      const uint8_t *const bytes = frame.Finish_For_Send();
      game.server->Send_To_Player(playerId, bytes, frame.Byte_Length());
    }
    if (!Pump_Until([&] { game.Pump_All(); }, [&] { return game.host.answers >= target; })) {
      state.SkipWithError("the answers did not arrive");
      return;
    }
  }
  benchmark::DoNotOptimize(game.host.summing.sum);
  state.SetItemsProcessed(state.iterations() * CLIENT_COUNT * UNITS);
}
BENCHMARK(BM_Networked_Frame_Of_Eight_Machines)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The reference: the same frames written, read and answered, each handed
// over as the bytes the transport would carry, in this process.
void BM_Reference_Frame_Of_Eight_Machines_In_One_Process(benchmark::State &state) {
  std::vector<Machine> machines(CLIENT_COUNT);
  Summing_Handler summing;
  CGamePacketBuffer frame(FRAME_CAPACITY);
  int32_t step = 0;
  for (auto _ : state) {
    for (Machine &machine : machines) {
      Write_Updates(frame, ++step);
      const uint8_t *const bytes = frame.Finish_For_Send();
      uint32_t size = 0;
      const uint8_t *const answer = machine.Answer(Received_Frame::From_Wire(bytes, frame.Byte_Length()), size);
      Received_Frame::From_Wire(answer, size).Deliver(summing);
    }
  }
  benchmark::DoNotOptimize(summing.sum);
  state.SetItemsProcessed(state.iterations() * CLIENT_COUNT * UNITS);
}
BENCHMARK(BM_Reference_Frame_Of_Eight_Machines_In_One_Process)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace networked_frame_bench
