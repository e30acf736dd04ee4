/*
 * Measures how fast a burst of host frames reaches seven clients and how long a frame and its
 * answer take, each beside the same traffic over plain loopback sockets. The two session
 * benchmarks share one Loopback_Session, and the two references share one set of plain peers; both
 * are built on first use and kept. An iteration notes the running total of received frames, sends,
 * then pumps server and clients until the total has grown by the expected number. The server's
 * listener answers frames only while its server pointer is set, which the round trip does for its
 * own duration.
 */
#include "bench/clientserver/Plain_Loopback_Peers.h"
#include "clientserver/CDPClientGameCallback.h"
#include "clientserver/CDPServerGameCallback.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/DirectPlay_Settings.h"
#include "clientserver/Network_Packet.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace directplay_session_bench {

// A hosted session on loopback with seven joined machines, all in this
// process, passing game frames of about 1 KB.

namespace {

using platform::Net_Result;

constexpr int32_t CLIENT_COUNT = 7;
// A target for Build_Frame rather than the exact size, so the byte counts below use the finished
// frame's own size.
constexpr uint32_t FRAME_BYTES = 1024;

class Counting_Client : public CDPClientGameCallback {
 public:
  void Receive_Frame(const Received_Frame &) override { ++frames; }
  void Set_Active_Player(int32_t) override {}
  int64_t frames = 0;
};

// Answers every frame from a player by sending it back to that player.
class Echoing_Server : public CDPServerGameCallback {
 public:
  // The answer is the session's stored frame, not the bytes just received. While server is null a
  // frame is only counted, so frame must be set before server is.
  void Receive_From_Client(const int32_t playerId, const Received_Frame &) override {
    ++frames;
    if (server != nullptr) {
      server->Send_To_Player(playerId, frame->data(), static_cast<uint32_t>(frame->size()));
    }
  }
  CDirectPlay8Server *server = nullptr;
  const std::vector<uint8_t> *frame = nullptr;
  int64_t frames = 0;
};

// Messages of 32-bit numbers until the frame holds about FRAME_BYTES.
std::vector<uint8_t> Build_Frame() {
  CGamePacketBuffer buffer(FRAME_BYTES + 64);
  int32_t next = 0;
  // Asks for 68 bytes of room before each message, though its fifteen numbers take 60, and keeps
  // OVERHEAD_BYTES free as well.
  while (buffer.Byte_Length() + 4 * 16 + 4 < FRAME_BYTES - CGamePacketBuffer::OVERHEAD_BYTES) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    for (int32_t i = 0; i < 15; ++i) {
      packet.Write_Int32(next++);
    }
    buffer.Add(0, packet);
  }
  // The length is read after finishing, and the bytes are copied out because the buffer ends with
  // this function.
  const uint8_t *const bytes = buffer.Finish_For_Send();
  return std::vector<uint8_t>(bytes, bytes + buffer.Byte_Length());
}

DirectPlay_Settings Loopback_Settings(const uint16_t port) {
  DirectPlay_Settings settings;
  settings.port = port;
  settings.bindAddress = "127.0.0.1";
  settings.versionMajor = 1;
  settings.versionMinor = 0;
  return settings;
}

// Tests done only after a pump, so even a condition that already holds costs one round. The limit
// of 20 seconds is checked between rounds and cannot interrupt a pump that blocks.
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

class Loopback_Session {
 public:
  Loopback_Session() : frame(Build_Frame()) {
    // Port 0 lets the system pick a free port; Join reads the chosen one from the server.
    server = std::make_unique<CDirectPlay8Server>(Loopback_Settings(0));
    if (server->Create() != Net_Result::Ok || server->Host(L"Host", L"Bench", CLIENT_COUNT + 1, true) != Net_Result::Ok) {
      return;
    }
    serverGame.frame = &frame;
    server->Set_Game_Listener(&serverGame);
    for (int32_t i = 0; i < CLIENT_COUNT; ++i) {
      if (!Join(L"Player " + std::to_wstring(i + 1))) {
        return;
      }
    }
    ready = true;
  }

  void Pump_All() {
    server->Pump();
    for (const std::unique_ptr<CDirectPlay8Client> &client : clients) {
      client->Pump();
    }
  }

  // The sum over all clients since the session began. It is never reset, so a caller must compare
  // it with a value taken before sending.
  int64_t Client_Frames() const {
    int64_t total = 0;
    for (const Counting_Client &game : clientGames) {
      total += game.frames;
    }
    return total;
  }

  // Stays false if hosting or any one join fails, and the benchmarks must check it before they use
  // the session.
  bool ready = false;
  const std::vector<uint8_t> frame;
  std::unique_ptr<CDirectPlay8Server> server;
  Echoing_Server serverGame;
  std::vector<std::unique_ptr<CDirectPlay8Client>> clients;
  // Sized once and never grown, because each client holds a pointer to its element and growth
  // would move them.
  std::vector<Counting_Client> clientGames = std::vector<Counting_Client>(CLIENT_COUNT);

 private:
  // The client waits for its session on another thread while this one pumps
  // the server.
  bool Join(const std::wstring &name) {
    clients.push_back(std::make_unique<CDirectPlay8Client>(Loopback_Settings(server->Port())));
    CDirectPlay8Client &client = *clients.back();
    client.Set_Game_Listener(&clientGames[clients.size() - 1]);
    if (client.Create() != Net_Result::Ok || client.Start_Enumeration("127.0.0.1") != Net_Result::Ok) {
      return false;
    }
    // The new client is already in the list, so Pump_All drives both ends of the search for hosts
    // along with the clients that joined earlier.
    if (!Pump_Until([&] { Pump_All(); }, [&] { return !client.Hosts().empty(); })) {
      return false;
    }
    std::atomic<bool> done{false};
    Net_Result result = Net_Result::Timed_Out;
    // Connect blocks, so it needs its own thread while the server is pumped here. Only the server
    // is pumped meanwhile, which leaves the connecting client to that one thread.
    std::thread connecting([&] {
      result = client.Connect(client.Hosts().front().key, name);
      done = true;
    });
    Pump_Until([&] { server->Pump(); }, [&] { return done.load(); });
    // The thread is joined even if the pumping ran out of time, as it refers to locals of this
    // function; result is read only after that.
    connecting.join();
    return result == Net_Result::Ok;
  }
};

// Built on the first call, outside the timed loops, and reused when the library calls a benchmark
// again to settle its iteration count. A session that failed to start is not tried again.
Loopback_Session &Session() {
  static Loopback_Session session;
  return session;
}

// The host sends a burst of frames to everyone; done when every client has
// every frame.
void BM_FramesToSevenClients(benchmark::State &state) {
  Loopback_Session &session = Session();
  if (!session.ready) {
    state.SkipWithError("the loopback session did not start");
    return;
  }
  const int64_t burst = state.range(0);
  for (auto _ : state) {
    // With a burst of 16 the total must grow by 16 * 7 = 112 frames.
    const int64_t target = session.Client_Frames() + burst * CLIENT_COUNT;
    for (int64_t i = 0; i < burst; ++i) {
      session.server->Send_To_All(session.frame.data(), static_cast<uint32_t>(session.frame.size()));
    }
    if (!Pump_Until([&] { session.Pump_All(); }, [&] { return session.Client_Frames() >= target; })) {
      state.SkipWithError("frames did not arrive");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * burst * CLIENT_COUNT);
  state.SetBytesProcessed(state.iterations() * burst * CLIENT_COUNT * static_cast<int64_t>(session.frame.size()));
  state.counters["frame_bytes"] = static_cast<double>(session.frame.size());
}
// Real time is used because the processor time of this thread would leave out any time spent
// waiting for the network.
BENCHMARK(BM_FramesToSevenClients)->Arg(1)->Arg(16)->UseRealTime();

// Every client sends one frame; the host answers each on receipt. The time
// per iteration is the round trip with all seven in flight.
void BM_RoundTripWithSevenClients(benchmark::State &state) {
  Loopback_Session &session = Session();
  if (!session.ready) {
    state.SkipWithError("the loopback session did not start");
    return;
  }
  session.serverGame.server = session.server.get();
  for (auto _ : state) {
    const int64_t target = session.Client_Frames() + CLIENT_COUNT;
    for (const std::unique_ptr<CDirectPlay8Client> &client : session.clients) {
      client->Send(session.frame.data(), static_cast<uint32_t>(session.frame.size()));
    }
    if (!Pump_Until([&] { session.Pump_All(); }, [&] { return session.Client_Frames() >= target; })) {
      state.SkipWithError("answers did not arrive");
      // Leaves the loop rather than the function, so that the answering is switched off below; the
      // session outlives this benchmark and the burst benchmark expects no answers.
      break;
    }
  }
  session.serverGame.server = nullptr;
  state.SetItemsProcessed(state.iterations() * CLIENT_COUNT);
}
BENCHMARK(BM_RoundTripWithSevenClients)->UseRealTime()->Unit(benchmark::kMicrosecond);

Plain_Loopback_Peers &Plain_Peers() {
  static Plain_Loopback_Peers peers(CLIENT_COUNT);
  return peers;
}

// The reference: the same bursts of the same frames to seven machines over
// plain loopback sockets.
void BM_Reference_Plain_Sockets_To_Seven_Clients(benchmark::State &state) {
  Plain_Loopback_Peers &peers = Plain_Peers();
  if (!peers.ready) {
    state.SkipWithError("the loopback sockets did not connect");
    return;
  }
  const std::vector<uint8_t> frame = Build_Frame();
  const int64_t burst = state.range(0);
  for (auto _ : state) {
    const int64_t target = Plain_Loopback_Peers::Messages(peers.clients) + burst * CLIENT_COUNT;
    for (int64_t i = 0; i < burst; ++i) {
      for (const Plain_Loopback_Peers::Peer &peer : peers.hostSides) {
        if (!Plain_Loopback_Peers::Send(peer, frame)) {
          state.SkipWithError("a frame could not be sent");
          return;
        }
      }
    }
    while (Plain_Loopback_Peers::Messages(peers.clients) < target) {
      if (!peers.Receive(peers.clients, [](size_t) {})) {
        state.SkipWithError("frames did not arrive");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * burst * CLIENT_COUNT);
  state.SetBytesProcessed(state.iterations() * burst * CLIENT_COUNT * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_Reference_Plain_Sockets_To_Seven_Clients)->Arg(1)->Arg(16)->UseRealTime();

// The reference: every machine sends the same frame over its plain socket,
// the host echoes each on receipt, and the iteration ends when all seven
// answers are back.
void BM_Reference_Plain_Sockets_Round_Trip(benchmark::State &state) {
  Plain_Loopback_Peers &peers = Plain_Peers();
  if (!peers.ready) {
    state.SkipWithError("the loopback sockets did not connect");
    return;
  }
  const std::vector<uint8_t> frame = Build_Frame();
  bool sent = true;
  // Once a send fails, sent stays false and no further send is tried; the loop below then ends and
  // the failure is reported after it.
  const auto echo = [&](const size_t index) {
    sent = sent && Plain_Loopback_Peers::Send(peers.hostSides[index], frame);
  };
  for (auto _ : state) {
    const int64_t hostBase = Plain_Loopback_Peers::Messages(peers.hostSides);
    const int64_t clientBase = Plain_Loopback_Peers::Messages(peers.clients);
    for (const Plain_Loopback_Peers::Peer &peer : peers.clients) {
      sent = sent && Plain_Loopback_Peers::Send(peer, frame);
    }
    // Each side waits only for what is on its way to it, so no poll waits
    // for bytes that were never sent.
    for (;;) {
      const int64_t echoed = Plain_Loopback_Peers::Messages(peers.hostSides) - hostBase;
      const int64_t answered = Plain_Loopback_Peers::Messages(peers.clients) - clientBase;
      if (!sent || answered >= CLIENT_COUNT) {
        break;
      }
      // The host reads until it has all seven frames, and the clients read only while more was
      // echoed than answered. At 0 echoed and 0 answered only the host reads; at 3 and 0 both do;
      // at 7 and 3 only the clients do.
      const bool hostRead = echoed >= CLIENT_COUNT || peers.Receive(peers.hostSides, echo);
      const bool clientsRead = echoed <= answered || peers.Receive(peers.clients, [](size_t) {});
      if (!hostRead || !clientsRead) {
        state.SkipWithError("answers did not arrive");
        return;
      }
    }
    if (!sent) {
      state.SkipWithError("a frame could not be sent");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * CLIENT_COUNT);
}
BENCHMARK(BM_Reference_Plain_Sockets_Round_Trip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace directplay_session_bench
