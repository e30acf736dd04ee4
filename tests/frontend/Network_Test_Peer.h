#pragma once

// A joining machine played by the test itself over the game's own session
// object, on a thread of its own: it joins the game hosted on this machine,
// takes a colour, says it is ready and then plays its side of the load the
// way a broken or hostile machine would.

#include "Build_Version.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/Network_App_Message.h"
#include "tests/clientserver/DirectPlay_Test_Peers.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class Network_Test_Peer {
 public:
  enum class Load {
    // Says it has loaded once it is seated, then sends nothing more: its
    // game never reports the level loaded.
    Says_Loaded_Then_Falls_Silent,
    // Keeps talking and reporting stages and values no load reaches, and
    // never says it has loaded.
    Forges_Progress,
  };

  Network_Test_Peer(const std::wstring &name_, const Load load_) : name(name_), load(load_) {}
  Network_Test_Peer(const Network_Test_Peer &) = delete;
  Network_Test_Peer &operator=(const Network_Test_Peer &) = delete;
  ~Network_Test_Peer() { Stop(); }

  void Start() {
    runner = std::thread([this] { Run(); });
  }
  void Stop() {
    stop = true;
    if (runner.joinable()) {
      runner.join();
    }
  }
  // How far the peer got: "started", "joined", "ready", "loading", "seated".
  std::string Reached() const {
    const std::lock_guard<std::mutex> guard(lock);
    return reached;
  }

 private:
  static constexpr auto STEP = std::chrono::milliseconds(5);
  static constexpr auto LONGEST_PHASE = std::chrono::seconds(180);

  void Reach(const char *phase) {
    const std::lock_guard<std::mutex> guard(lock);
    reached = phase;
  }
  // Pumps until done() holds, the session ends, the test stops the peer
  // or the phase runs out of time; each pass first does tick().
  bool Pump_Until(CDirectPlay8Client &client, const std::function<bool()> &done,
                  const std::function<void()> &tick = [] {}) {
    const auto limit = std::chrono::steady_clock::now() + LONGEST_PHASE;
    while (!stop && std::chrono::steady_clock::now() < limit) {
      tick();
      client.Pump();
      if (done()) {
        return true;
      }
      if (client.Is_Initialised() && !client.Is_Connected()) {
        return false;
      }
      std::this_thread::sleep_for(STEP);
    }
    return false;
  }
  // Every so many milliseconds of the pump's passes.
  static std::function<void()> Every(const int64_t milliseconds, const std::function<void()> &action) {
    auto next = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    return [next, milliseconds, action] {
      if (std::chrono::steady_clock::now() >= *next) {
        *next += std::chrono::milliseconds(milliseconds);
        action();
      }
    };
  }

  void Run() {
    DirectPlay_Settings settings;
    std::sscanf(QV_VERSION_STRING, "%d.%d", &settings.versionMajor, &settings.versionMinor);
    CDirectPlay8Client client(settings);
    log.Listen_To(client);
    if (client.Create() != platform::Net_Result::Ok) {
      return;
    }
    const auto search = Every(2000, [&client] { client.Start_Enumeration("127.0.0.1"); });
    if (!Pump_Until(client, [&client] { return !client.Hosts().empty(); }, search) ||
        client.Connect(client.Hosts().front().key, name) != platform::Net_Result::Ok) {
      return;
    }
    Reach("joined");
    const int32_t self = client.Local_Player_Id();
    if (!Take_A_Colour(client, self)) {
      return;
    }
    client.Send_Record(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED,
                                                                Player_Value_Message{self, 1}));
    client.Send_Record(Network_App_Message::Encode_Lobby_Message(
        Lobby_Chat_Message{client.Local_Colour(), name, L"Ready to play"}));
    Reach("ready");
    const platform::Net_Bytes keepAlive = Network_App_Message::Encode_Empty(NETWORK_MSGID_KEEP_ALIVE);
    const auto talk = Every(1000, [&client, &keepAlive] { client.Send_Record(keepAlive); });
    if (!Pump_Until(client, [this] { return log.Has("start"); }, talk)) {
      return;
    }
    Reach("loading");
    if (load == Load::Forges_Progress) {
      int32_t step = 0;
      const auto forge = Every(500, [&client, &keepAlive, &step, self] {
        ++step;
        for (const auto &[stage, value] : {std::pair(7 + step, 0), std::pair(1, 100 + step),
                                           std::pair(1, std::numeric_limits<int32_t>::max())}) {
          client.Send_Record(
              Network_App_Message::Encode_Load_Progress(Load_Progress_Message{self, stage, value}));
        }
        client.Send_Record(keepAlive);
      });
      Pump_Until(client, [] { return false; }, forge);
      return;
    }
    client.Send_Record(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{self, 1, 0}));
    // The session answers the seat by itself.
    if (!Pump_Until(client, [&client] { return client.Active_Player_Id() != -1; }, talk)) {
      return;
    }
    client.Send_Record(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, self));
    Reach("seated");
    Pump_Until(client, [] { return false; });
  }

  // The first colour nobody holds, counted from either end of the range so
  // that two peers rarely ask for the same one; asked again when refused.
  // The first colour is left to the host, whose script takes it.
  bool Take_A_Colour(CDirectPlay8Client &client, const int32_t self) {
    constexpr int32_t FIRST = CDirectPlay8Server::FIRST_COLOUR + 1;
    constexpr int32_t LAST = CDirectPlay8Server::LAST_COLOUR;
    for (int32_t attempt = 0; attempt < 2 * LAST && !stop; ++attempt) {
      const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
      Pump_Until(client, [&settle] { return std::chrono::steady_clock::now() > settle; });
      int32_t colour = -1;
      for (int32_t c = FIRST; c <= LAST; ++c) {
        const int32_t candidate = load == Load::Forges_Progress ? LAST + FIRST - c : c;
        if (colour == -1 && !Held(candidate)) {
          colour = candidate;
        }
      }
      if (colour == -1) {
        return false;
      }
      client.Set_Local_Colour(colour);
      client.Send_Record(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR,
                                                                  Player_Value_Message{self, colour}));
      const auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      if (Pump_Until(client, [&] {
            return Holder(colour) == self || std::chrono::steady_clock::now() > wait;
          }) &&
          Holder(colour) == self) {
        return true;
      }
    }
    return false;
  }
  // Who holds the colour as the lines told so far; -1 nobody.
  int32_t Holder(const int32_t colour) const {
    int32_t holder = -1;
    for (const std::string &line : log.lines) {
      int32_t player = 0;
      int32_t held = 0;
      char what[8] = {};
      if (std::sscanf(line.c_str(), "%7s %d %d", what, &player, &held) == 3 && held == colour) {
        holder = std::string(what) == "colour" ? player : (holder == player ? -1 : holder);
      }
    }
    return holder;
  }
  bool Held(const int32_t colour) const { return Holder(colour) != -1; }

  const std::wstring name;
  const Load load;
  Client_Log log;
  std::thread runner;
  std::atomic<bool> stop{false};
  mutable std::mutex lock;
  std::string reached = "started";
};
