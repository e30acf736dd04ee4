/*
 * Runs a CDirectPlay8Client through finding, joining, lobby, loading and play, in that order. One
 * Join_Printer is registered for all of the client's callbacks; it prints them and keeps the few
 * facts the script waits for: held colours, the start of loading, the seat, the received frames
 * and the end of the session. Netjoin_Pump_Until ties the two together, pumping the client until a
 * condition on those facts holds. Nothing is loaded for real: the loading step only sends the
 * reports the host waits for.
 */
#include "clientserver/CDPClientGameCallback.h"
#include "clientserver/CDPClientInGameCallback.h"
#include "clientserver/CDPClientLobbyCallback.h"
#include "clientserver/CDPConnectWaitCallback.h"
#include "clientserver/CDPHostEnumCallback.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/CNetworkLoadProgressCallback.h"
#include "clientserver/Network_App_Message.h"
#include "clientserver/Received_Frame.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "tools/qvtool/Net_Script.h"
#include "tools/qvtool/Qvtool_Command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

// Joins a session hosted with "qvtool nethost" and plays the joining side of
// the lobby: picks a free colour, chats, marks itself ready, follows the host
// into loading with progress reports, then passes game frames both ways for
// a few seconds.

namespace {

using platform::Net_Result;

constexpr int64_t FIND_SECONDS = 10;
// Short, because it limits a single attempt at a colour and Pick_Colour may make several.
constexpr int64_t COLOUR_SECONDS = 2;
constexpr int64_t NETJOIN_PHASE_SECONDS = 120;
constexpr int64_t NETJOIN_GAME_MILLISECONDS = 3000;
constexpr int64_t NETJOIN_FRAME_MILLISECONDS = 200;

// Prints what the session reports and keeps what the script decides on.
class Join_Printer : public CDPClientLobbyCallback,
                     public CDPClientInGameCallback,
                     public CNetworkLoadProgressCallback,
                     public CDPClientGameCallback,
                     public CDPHostEnumCallback,
                     public CDPConnectWaitCallback {
 public:
  void OnPlayerAdded(const int32_t playerId, const std::wstring &name) override {
    std::printf("player    %d \"%s\" is in the lobby\n", playerId, Wide_To_Utf8(name).c_str());
  }
  // The colour of a player who left becomes free for Free_Colour again.
  void OnPlayerRemoved(const int32_t playerId) override {
    std::printf("player    %d left\n", playerId);
    colours.erase(playerId);
  }
  void OnColourReserved(const int32_t playerId, const int32_t colour) override {
    // -1 stands for no colour, as in Free_Colour, and must not be stored as one that is held.
    if (colour != -1) {
      std::printf("colour    player %d takes %d\n", playerId, colour);
      colours[playerId] = colour;
    }
  }
  void OnColourFreed(const int32_t playerId, const int32_t colour) override {
    std::printf("colour    player %d frees %d\n", playerId, colour);
    colours.erase(playerId);
  }
  void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, const int32_t colour) override {
    std::printf("chat      %s (colour %d): %s\n", Wide_To_Utf8(sender).c_str(), colour, Wide_To_Utf8(text).c_str());
  }
  void OnReadyChanged(const int32_t playerId, const int32_t ready) override {
    std::printf("ready     player %d %s\n", playerId, ready != 0 ? "ready" : "not ready");
  }
  // Only sets a flag; the loading itself starts in Run_Netjoin, once its wait has seen the flag.
  void OnStartLoading() override { startLoading = true; }
  void OnConnectionEnded(const Net_Result reason) override {
    std::printf("session   ended (result %d)\n", static_cast<int32_t>(reason));
    // Stops every later wait as well as the play loop, since this flag is not cleared again.
    ended = true;
  }
  void OnSettingsReceived(const int32_t units, const int32_t food, const int32_t wood, const int32_t gold,
                          const uint8_t victory) override {
    std::printf("settings  units %d, food %d, wood %d, gold %d, victory %d\n", units, food, wood, gold, victory);
  }
  void OnMapInfo(const std::string &fileName, const std::wstring &displayName) override {
    std::printf("map       \"%s\" (%s)\n", Wide_To_Utf8(displayName).c_str(), fileName.c_str());
  }
  void On_Connection_Lost(Net_Result) override {}
  void On_Player_Left(int32_t) override {}
  void OnPlayerLoaded(const int32_t playerId) override { std::printf("loaded    player %d\n", playerId); }
  void OnLoadProgress(const int32_t playerId, const int32_t stage, const int32_t value) override {
    std::printf("progress  player %d stage %d/7 at %d%%\n", playerId, stage, value);
  }
  void Receive_Frame(const Received_Frame &frame) override {
    // Starts at -1 for each frame, so that value in the output means no message could be read from
    // it.
    Counter_Reader reader;
    const bool whole = frame.Deliver(reader);
    std::printf("frame     from the host: %d message(s), counter %d%s\n", frame.Message_Count(), reader.counter,
                whole ? "" : " (cut short)");
    ++framesReceived;
  }
  void Set_Active_Player(const int32_t networkId) override {
    std::printf("seat      this machine controls player object %d\n", networkId);
    // Run_Netjoin starts to play only after this and a first game frame have both been seen.
    seated = true;
  }
  void OnHostFound(const int32_t key, const std::wstring &sessionName, const platform::Net_Guid &) override {
    std::printf("found     session \"%s\" (key %d)\n", Printable_Utf8(sessionName).c_str(), key);
  }
  void OnHostInfo(int32_t, uint32_t, uint32_t, uint32_t) override {}
  void OnHostsCleared() override {}
  void OnHostLost(int32_t) override {}
  void Open_Wait(const char *, const char *) override { std::printf("connecting...\n"); }
  // Never cancels the connecting; there is no user here who could.
  bool Keep_Waiting() override { return true; }
  void Close_Wait() override {}
  void Show_Connect_Failure(const char *, const std::wstring &text, const char *textKey) override {
    // A refusal without a text of its own is shown by its text key.
    std::printf("refused   %s\n", text.empty() ? textKey : Wide_To_Utf8(text).c_str());
  }

  // The first player colour nobody holds; -1 when all are taken.
  int32_t Free_Colour() const {
    // Tries the colours in rising order, both ends included. With the first two held by others,
    // the third is returned.
    for (int32_t colour = CDirectPlay8Server::FIRST_COLOUR; colour <= CDirectPlay8Server::LAST_COLOUR; ++colour) {
      bool taken = false;
      for (const auto &held : colours) {
        taken = taken || held.second == colour;
      }
      if (!taken) {
        return colour;
      }
    }
    return -1;
  }

  // Player id to the colour it holds, filled from the session's reports and not from what this
  // client asked for. Pick_Colour relies on that to tell a granted colour from a requested one.
  std::map<int32_t, int32_t> colours;
  bool startLoading = false;
  bool ended = false;
  bool seated = false;
  int32_t framesReceived = 0;
};

// Expects the address first and then pairs of name and value. The port is left at the caller's
// default when the address names none.
bool Netjoin_Parse_Arguments(const std::vector<std::string> &arguments, std::string &host, int32_t &port,
                             std::wstring &name) {
  if (arguments.empty()) {
    return false;
  }
  const std::string &address = arguments[0];
  const size_t colon = address.rfind(':');
  // Without a colon the position is npos, and substr then takes the whole address.
  // "localhost:2400" is split into "localhost" and 2400.
  host = address.substr(0, colon);
  if (colon != std::string::npos) {
    // Nothing or no number after the colon gives 0, which the final check refuses.
    port = std::atoi(address.c_str() + colon + 1);
  }
  for (size_t i = 1; i + 1 < arguments.size(); i += 2) {
    if (arguments[i] != "--name") {
      return false;
    }
    name = Utf8_To_Wide(arguments[i + 1]);
  }
  // The address plus whole pairs makes an odd count: "localhost --name Ann" has 3 arguments, while
  // a --name without its value leaves 2 and fails. The name has no default, so leaving it out
  // fails too.
  return arguments.size() % 2 == 1 && !host.empty() && port > 0 && port < 65536 && !name.empty();
}

// Pumps until done() holds, the session ends or time runs out.
bool Netjoin_Pump_Until(CDirectPlay8Client &client, const Join_Printer &printer, const int64_t seconds,
                        const std::function<bool()> &done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // A session that has already ended fails the wait at once, without asking done(). The result
  // does not tell this apart from running out of time.
  while (std::chrono::steady_clock::now() < limit && !printer.ended) {
    client.Pump();
    client.Send_Keep_Alive();
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Asks for the lowest free colour and waits for the session to confirm it. If another player gets
// it first, that player's entry in colours makes the next attempt choose a different one. Fails
// when no colour is free, when the attempts are used up or when the session has ended.
bool Pick_Colour(CDirectPlay8Client &client, Join_Printer &printer) {
  const int32_t self = client.Local_Player_Id();
  for (int32_t attempt = 0; attempt < CDirectPlay8Server::LAST_COLOUR; ++attempt) {
    // Let the colours already taken arrive before choosing.
    client.Pump();
    const int32_t colour = printer.Free_Colour();
    if (colour == -1) {
      return false;
    }
    // Set locally before the answer is known; a later attempt overwrites it. The chat line sent
    // after this function uses the value.
    client.Set_Local_Colour(colour);
    client.Send_Record(
        Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{self, colour}));
    // Success needs this player's own entry with exactly this colour, so a report about somebody
    // else or about an earlier request does not count.
    if (Netjoin_Pump_Until(client, printer, COLOUR_SECONDS,
                           [&] { return printer.colours.count(self) != 0 && printer.colours.at(self) == colour; })) {
      return true;
    }
  }
  return false;
}

// Names the game set and scenario the host chose, then reports progress and completion without
// reading either of them.
void Netjoin_Load(CDirectPlay8Client &client) {
  std::printf("loading   game set \"%s\", scenario \"%s\"\n", client.Game_Set_Path().c_str(),
              client.Scenario_Name().c_str());
  client.Send_Load_Progress(1, 0);
  client.Send_Keep_Alive();
  // Has to be sent before waiting for game frames: nethost starts sending those only when all
  // players are reported as loaded.
  client.Send_Record(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, client.Local_Player_Id()));
}

// The counterpart of the host's play loop, with the same length and pace. It also stops early when
// the session ends.
void Netjoin_Play(CDirectPlay8Client &client, Join_Printer &printer) {
  std::printf("go\n");
  const auto start = std::chrono::steady_clock::now();
  auto next = start;
  int32_t counter = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(NETJOIN_GAME_MILLISECONDS) &&
         !printer.ended) {
    client.Pump();
    // The counter and the send time move on only when a frame is sent, so the numbers have no gaps
    // after a spell without a connection.
    if (std::chrono::steady_clock::now() >= next && client.Is_Connected()) {
      client.Send_Record(Counter_Frame(++counter));
      next += std::chrono::milliseconds(NETJOIN_FRAME_MILLISECONDS);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::printf("sent %d frames, received %d\n", counter, printer.framesReceived);
}

int Run_Netjoin(const std::vector<std::string> &arguments) {
  std::string host;
  int32_t port = DirectPlay_Settings::DEFAULT_PORT;
  std::wstring name;
  if (!Netjoin_Parse_Arguments(arguments, host, port, name)) {
    std::fprintf(stderr, "usage: qvtool netjoin HOST[:PORT] --name NAME\n");
    return 2;
  }
  // Declared before the client so that it outlives it: the client holds pointers to this object
  // for all its listeners.
  Join_Printer printer;
  CDirectPlay8Client client(Net_Script_Settings(port));
  client.Set_Lobby_Listener(&printer);
  client.Set_In_Game_Listener(&printer);
  client.Set_Load_Listener(&printer);
  client.Set_Game_Listener(&printer);
  client.Set_Host_Enum_Listener(&printer);
  client.Set_Connect_Wait(&printer);
  // Each step runs only if the one before it succeeded. Finding a host needs the pumping wait,
  // because the answers to the enumeration arrive through Pump.
  if (client.Create() != Net_Result::Ok || client.Start_Enumeration(host) != Net_Result::Ok ||
      !Netjoin_Pump_Until(client, printer, FIND_SECONDS, [&] { return !client.Hosts().empty(); })) {
    std::fprintf(stderr, "qvtool netjoin: no session found at %s:%d\n", host.c_str(), port);
    return 1;
  }
  // Takes the first session found; the wait above guarantees that there is one.
  const Net_Result connected = client.Connect(client.Hosts().front().key, name);
  if (connected != Net_Result::Ok) {
    std::fprintf(stderr, "qvtool netjoin: could not join (result %d)\n", static_cast<int32_t>(connected));
    return 1;
  }
  std::printf("joined    as player %d of \"%s\" (at most %d players)\n", client.Local_Player_Id(),
              Wide_To_Utf8(client.Session_Name()).c_str(), client.Maximum_Players());

  // Comes before the greeting, which carries the chosen colour.
  if (!Pick_Colour(client, printer)) {
    std::fprintf(stderr, "qvtool netjoin: no colour left\n");
    return 1;
  }
  client.Send_Record(Network_App_Message::Encode_Lobby_Message(
      Lobby_Chat_Message{client.Local_Colour(), name, L"Hello from " + name + L"!"}));
  // The 1 marks this player as ready. The host starts loading only when everyone is, so without
  // this message the wait below would run out.
  client.Send_Record(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED,
                                                              Player_Value_Message{client.Local_Player_Id(), 1}));
  if (!Netjoin_Pump_Until(client, printer, NETJOIN_PHASE_SECONDS, [&] { return printer.startLoading; })) {
    return 1;
  }
  Netjoin_Load(client);
  // The seat and the first frame are awaited together, so it does not matter which of them arrives
  // first.
  if (!Netjoin_Pump_Until(client, printer, NETJOIN_PHASE_SECONDS,
                          [&] { return printer.seated && printer.framesReceived > 0; })) {
    return 1;
  }
  Netjoin_Play(client, printer);
  client.Close();
  return printer.framesReceived > 0 ? 0 : 1;
}

// Registers the command at program start, before main runs.
const Qvtool_Command_Registration netjoinRegistration("netjoin", "netjoin HOST[:PORT] --name NAME", Run_Netjoin);

}  // namespace
