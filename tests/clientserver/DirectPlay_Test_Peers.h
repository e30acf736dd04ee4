/*
 * Gives network tests a recording client listener, a recording server listener and helpers for
 * sending numbers through frames. Listen_To registers a log with a client or server; from then on
 * its callbacks append to two vectors: events become text in lines, and frame payloads become
 * integers in frames. Frame_Of and Number_Reader are the two ends of the payload format, so they
 * must agree on one 32-bit number per message. A test calls Listen_To first, drives the peers with
 * Pump_Until, then compares the vectors. Nothing here locks, so callbacks and checks must not
 * touch a log at the same time.
 */
#pragma once

#include "clientserver/CDPClientGameCallback.h"
#include "clientserver/CDPClientInGameCallback.h"
#include "clientserver/CDPClientLobbyCallback.h"
#include "clientserver/CDPConnectWaitCallback.h"
#include "clientserver/CDPHostEnumCallback.h"
#include "clientserver/CDPServerGameCallback.h"
#include "clientserver/CDPServerLobbyCallback.h"
#include "clientserver/CDedicatedServerCallback.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/CNetworkLoadProgressCallback.h"
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_App_Message.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "core/Text_Encoding.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Listeners that write down what they are told, as lines of text, so a test
// can check what arrived and in which order.

inline std::string Utf8(const std::wstring &text) { return Wide_To_Utf8(text); }
// The 64-bit parameters hold both the int32_t ids and the uint32_t player counts passed in below
// without changing their value.
inline std::string Line(const char *what, const int64_t a) { return std::string(what) + " " + std::to_string(a); }
// Builds on the shorter form, so Line("colour", 3, 1) gives "colour 3 1". Tests match this spacing
// exactly.
inline std::string Line(const char *what, const int64_t a, const int64_t b) {
  return Line(what, a) + " " + std::to_string(b);
}

// Reads the one 32-bit number each test message carries.
class Number_Reader : public Frame_Message_Handler {
 public:
  // Ignores the target and appends, so numbers keeps the order in which the messages are
  // delivered. A message holding anything but one number would break the match with Frame_Of.
  void Read_Message(int32_t, Network_Packet &packet) override { numbers.push_back(packet.Read_Int32()); }
  std::vector<int32_t> numbers;
};

// A frame of one message per number, addressed to target 0.
inline std::vector<uint8_t> Frame_Of(const std::vector<int32_t> &numbers) {
  CGamePacketBuffer frame(256);
  for (const int32_t number : numbers) {
    // A fresh packet for each number keeps every message down to a single value.
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Int32(number);
    frame.Add(0, packet);
  }
  // The frame is finished before its length is read, and the bytes are copied into a vector
  // because the frame is destroyed on return.
  const uint8_t *const bytes = frame.Finish_For_Send();
  return std::vector<uint8_t>(bytes, bytes + frame.Byte_Length());
}

// One object takes all six client roles, so events from lobby, loading, game and host search land
// in a single list and their relative order can be checked.
class Client_Log : public CDPClientLobbyCallback,
                   public CDPClientInGameCallback,
                   public CNetworkLoadProgressCallback,
                   public CDPClientGameCallback,
                   public CDPHostEnumCallback,
                   public CDPConnectWaitCallback {
 public:
  void OnPlayerAdded(const int32_t id, const std::wstring &name) override {
    Add(Line("added", id) + " " + Utf8(name));
  }
  void OnPlayerRemoved(const int32_t id) override { Add(Line("removed", id)); }
  void OnColourReserved(const int32_t id, const int32_t colour) override { Add(Line("colour", id, colour)); }
  void OnColourFreed(const int32_t id, const int32_t colour) override { Add(Line("freed", id, colour)); }
  void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, const int32_t colour) override {
    Add("chat " + Utf8(sender) + " " + Utf8(text) + " " + std::to_string(colour));
  }
  void OnReadyChanged(const int32_t id, const int32_t ready) override { Add(Line("ready", id, ready)); }
  void OnStartLoading() override { Add("start"); }
  void OnConnectionEnded(const platform::Net_Result reason) override {
    Add(Line("ended", static_cast<int32_t>(reason)));
  }
  void OnSettingsReceived(const int32_t units, const int32_t food, const int32_t wood, const int32_t gold,
                          const uint8_t victory) override {
    // std::to_string promotes the uint8_t victory to int, so 2 is written as the digit "2" and not
    // as a raw character.
    Add("settings " + std::to_string(units) + " " + std::to_string(food) + " " + std::to_string(wood) + " " +
        std::to_string(gold) + " " + std::to_string(victory));
  }
  void OnMapInfo(const std::string &file, const std::wstring &name) override { Add("map " + file + " " + Utf8(name)); }
  void On_Connection_Lost(const platform::Net_Result reason) override {
    Add(Line("lost", static_cast<int32_t>(reason)));
  }
  void On_Player_Left(const int32_t id) override { Add(Line("left", id)); }
  void OnPlayerLoaded(const int32_t id) override { Add(Line("loaded", id)); }
  void OnLoadProgress(const int32_t id, const int32_t stage, const int32_t value) override {
    Add(Line("progress", id, stage) + " " + std::to_string(value));
  }
  void Receive_Frame(const Received_Frame &frame) override {
    // Numbers are gathered in a local reader first, so a frame whose Deliver returns false adds
    // nothing to frames, even if some messages were already read.
    Number_Reader reader;
    if (frame.Deliver(reader)) {
      frames.insert(frames.end(), reader.numbers.begin(), reader.numbers.end());
    }
  }
  void Set_Active_Player(const int32_t networkId) override { Add(Line("active", networkId)); }
  // Only the name is written, so hosts with equal names give equal lines; use Count to tell one
  // from two.
  void OnHostFound(const int32_t, const std::wstring &name, const platform::Net_Guid &) override {
    Add("host " + Utf8(name));
  }
  void OnHostInfo(const int32_t key, uint32_t, const uint32_t players, const uint32_t maximum) override {
    Add(Line("info", key, players) + " " + std::to_string(maximum));
  }
  // Leaves no line, and host lines written earlier stay in the log.
  void OnHostsCleared() override {}
  // Writes the same word as On_Connection_Lost: the number is a host key here and a reason code
  // there.
  void OnHostLost(const int32_t key) override { Add(Line("lost", key)); }
  void Open_Wait(const char *, const char *textKey) override { Add(std::string("wait ") + textKey); }
  // A negative waitPasses returns true without being decremented. Starting at 2, the calls return
  // true, true, false, and the last one leaves the field at -1, so set it again before another
  // limited wait.
  bool Keep_Waiting() override { return waitPasses < 0 || waitPasses-- > 0; }
  void Close_Wait() override {}
  void Show_Connect_Failure(const char *titleKey, const std::wstring &text, const char *textKey) override {
    Add(std::string("failure ") + titleKey + "|" + Utf8(text) + "|" + textKey);
  }

  // The client receives a plain pointer to this log, so the log must stay alive and in place while
  // the client can still call back.
  void Listen_To(CDirectPlay8Client &client) {
    client.Set_Lobby_Listener(this);
    client.Set_In_Game_Listener(this);
    client.Set_Load_Listener(this);
    client.Set_Game_Listener(this);
    client.Set_Host_Enum_Listener(this);
    client.Set_Connect_Wait(this);
  }
  // Compares whole lines: "ready 3" does not match "ready 3 1".
  bool Has(const std::string &line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  int32_t Count(const std::string &line) const {
    return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
  }
  // Position of the first such line; -1 when there is none.
  int32_t Index(const std::string &line) const {
    // When comparing two positions, check for -1 first, since a missing line would otherwise seem
    // to come before every line present.
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found == lines.end() ? -1 : static_cast<int32_t>(found - lines.begin());
  }

  std::vector<std::string> lines;
  std::vector<int32_t> frames;
  // Passes of a connect wait before the player gives up; -1 waits on.
  int32_t waitPasses = -1;

 private:
  void Add(const std::string &line) { lines.push_back(line); }
};

// The server's counterpart of Client_Log, using the same words for shared events such as "chat",
// "colour" and "ready".
class Server_Log : public CDPServerLobbyCallback,
                   public CNetworkLoadProgressCallback,
                   public CDPServerGameCallback,
                   public CDedicatedServerCallback {
 public:
  void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, const int32_t colour) override {
    lines.push_back("chat " + Utf8(sender) + " " + Utf8(text) + " " + std::to_string(colour));
  }
  void OnPlayerJoined(const DirectPlay_Player_Record &player) override {
    lines.push_back(Line("joined", player.playerId) + " " + Utf8(player.name));
  }
  void OnPlayerLeft(const int32_t id) override { lines.push_back(Line("left", id)); }
  void OnColourReserved(const int32_t id, const int32_t colour) override { lines.push_back(Line("colour", id, colour)); }
  void OnColourFreed(const int32_t id, const int32_t colour) override { lines.push_back(Line("freed", id, colour)); }
  void OnReadyChanged(const int32_t id, const int32_t ready) override { lines.push_back(Line("ready", id, ready)); }
  // A query rather than an event: it returns a fixed text and writes no line.
  std::string GetSessionInfoText() override { return "welcome"; }
  void OnPlayerLoaded(const int32_t id) override { lines.push_back(Line("loaded", id)); }
  void OnLoadProgress(const int32_t id, const int32_t stage, const int32_t value) override {
    lines.push_back(Line("progress", id, stage) + " " + std::to_string(value));
  }
  void OnPlayerRemoved(const int32_t id) override { lines.push_back(Line("removed", id)); }
  void Receive_From_Client(const int32_t id, const Received_Frame &frame) override {
    Number_Reader reader;
    if (frame.Deliver(reader)) {
      for (const int32_t number : reader.numbers) {
        // Packs sender and number into one integer: 17 from client 2 becomes 20017. Numbers must
        // lie in 0 to 9999 for the sender to be readable, and ids above 214747 could overflow
        // int32_t.
        frames.push_back(id * 10000 + number);
      }
    }
  }

  void Listen_To(CDirectPlay8Server &server) {
    server.Set_Lobby_Listener(this);
    server.Set_Load_Listener(this);
    server.Set_Game_Listener(this);
    server.Set_Dedicated_Listener(this);
  }
  bool Has(const std::string &line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  int32_t Count(const std::string &line) const {
    return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
  }

  std::vector<std::string> lines;
  std::vector<int32_t> frames;
};

// Pumps until done() holds, for at most ten seconds.
inline bool Pump_Until(const std::function<void()> &pump, const std::function<bool()> &done) {
  // The steady clock keeps the limit unaffected by changes to the system time.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    // Pumping comes before the test, so even a condition that already holds gets one pass. The
    // limit is checked only between passes, so a slow pump can run beyond it.
    pump();
    if (done()) {
      return true;
    }
    // The short sleep gives other threads time to run instead of spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}
