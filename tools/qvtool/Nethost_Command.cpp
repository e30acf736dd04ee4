/*
 * Runs a CDirectPlay8Server through a fixed series of phases, each of which has to succeed before
 * the next starts. Most phases end in Nethost_Pump_Until, which keeps the session serviced until
 * the condition it was given holds. The server reports events to one Host_Printer, which prints
 * them and counts the game frames received. That count decides the exit code: 0 when at least one
 * frame came in, 1 when none did or a phase failed, and 2 for bad arguments.
 */
#include "clientserver/CDPServerGameCallback.h"
#include "clientserver/CDPServerLobbyCallback.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/CNetworkLoadProgressCallback.h"
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/Network_App_Item.h"
#include "clientserver/Network_App_Message.h"
#include "clientserver/Received_Frame.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "frontend/DirectPlay_Load_Progress.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Game_Set.h"
#include "frontend/Installed_World.h"
#include "tools/qvtool/Qvtool_World.h"
#include "tools/qvtool/Net_Script.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

// Hosts a session on this machine and walks the players who join through a
// whole lobby: colours, ready marks, chat, settings and map, the start of
// loading with progress (the host's own load of a game set when one is
// named), then a few seconds of game frames both ways.

namespace {

using platform::Net_Bytes;
using platform::Net_Result;

constexpr int32_t HOST_COLOUR = 1;
constexpr int64_t JOIN_SECONDS = 120;
constexpr int64_t NETHOST_PHASE_SECONDS = 60;
constexpr int64_t NETHOST_GAME_MILLISECONDS = 3000;
// One frame at the start and one every 200 ms make 15 frames in the 3000 ms of play, when no pass
// is held up for long.
constexpr int64_t NETHOST_FRAME_MILLISECONDS = 200;
// A player's slot is added to this to give the network id it is told to control, so slot 3 becomes
// 1003.
constexpr int32_t FIRST_NETWORK_ID = 1000;

// Prints what the session reports.
class Host_Printer : public CDPServerLobbyCallback, public CNetworkLoadProgressCallback, public CDPServerGameCallback {
 public:
  void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, const int32_t colour) override {
    std::printf("chat      %s (colour %d): %s\n", Wide_To_Utf8(sender).c_str(), colour, Wide_To_Utf8(text).c_str());
  }
  void OnPlayerJoined(const DirectPlay_Player_Record &player) override {
    std::printf("joined    player %d \"%s\"\n", player.playerId, Wide_To_Utf8(player.name).c_str());
  }
  void OnPlayerLeft(const int32_t playerId) override { std::printf("left      player %d\n", playerId); }
  void OnColourReserved(const int32_t playerId, const int32_t colour) override {
    std::printf("colour    player %d takes %d\n", playerId, colour);
  }
  void OnColourFreed(const int32_t playerId, const int32_t colour) override {
    std::printf("colour    player %d frees %d\n", playerId, colour);
  }
  void OnReadyChanged(const int32_t playerId, const int32_t ready) override {
    std::printf("ready     player %d %s\n", playerId, ready != 0 ? "ready" : "not ready");
  }
  std::string GetSessionInfoText() override { return std::string(); }
  void OnPlayerLoaded(const int32_t playerId) override { std::printf("loaded    player %d\n", playerId); }
  void OnLoadProgress(const int32_t playerId, const int32_t stage, const int32_t value) override {
    std::printf("progress  player %d stage %d/7 at %d%%\n", playerId, stage, value);
  }
  void OnPlayerRemoved(int32_t) override {}
  void Receive_From_Client(const int32_t playerId, const Received_Frame &frame) override {
    // A new reader for each frame, so a counter of -1 in the output means that this frame
    // delivered no message. A frame that was cut short is still counted.
    Counter_Reader reader;
    const bool whole = frame.Deliver(reader);
    std::printf("frame     from player %d: %d message(s), counter %d%s\n", playerId, frame.Message_Count(),
                reader.counter, whole ? "" : " (cut short)");
    ++framesReceived;
  }

  // Read by Run_Nethost after play to choose the exit code.
  int32_t framesReceived = 0;
};

struct Host_Options {
  int32_t port = DirectPlay_Settings::DEFAULT_PORT;
  // Includes the host, so 2 means one joining player.
  int32_t players = 2;
  // The game set the host loads while the players wait, and its data.
  std::string gameSet;
  Qvtool_Data_Option data;
};

// Takes the data option out first, then reads what is left as pairs of name and value. An unknown
// name fails at once.
bool Nethost_Parse_Arguments(const std::vector<std::string> &arguments, Host_Options &options) {
  if (!Take_Data_Option(arguments, options.data)) {
    return false;
  }
  const std::vector<std::string> &rest = options.data.rest;
  // A last name without a value is not looked at here; the test for an even count below rejects
  // it. For "--port 2400 --players" the loop reads one pair, and 3 % 2 then fails the parse.
  for (size_t i = 0; i + 1 < rest.size(); i += 2) {
    // Text that is not a number becomes 0, which the range checks refuse for the port and the
    // player count. For --gameset the number is not used.
    const int32_t value = std::atoi(rest[i + 1].c_str());
    if (rest[i] == "--port") {
      options.port = value;
    } else if (rest[i] == "--players") {
      options.players = value;
    } else if (rest[i] == "--gameset") {
      Wide_To_Ansi(Utf8_To_Wide(rest[i + 1]), options.gameSet);
    } else {
      return false;
    }
  }
  // The port has to fit 16 bits because Net_Script_Settings narrows it; 65536 would turn into 0.
  return rest.size() % 2 == 0 && options.port > 0 && options.port < 65536 && options.players >= 2 &&
         options.players <= CDirectPlay8Server::MOST_PLAYERS;
}

// Pumps until done() holds, a player leaves while it waits, or time runs out.
bool Nethost_Pump_Until(CDirectPlay8Server &server, const int64_t seconds, const std::function<bool()> &done) {
  // Counted on entry, so only a drop below this number ends the wait. While the host waits alone
  // the number is 1, and a player who joins and leaves again does not stop it.
  const int32_t players = server.Player_Count();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < limit) {
    server.Pump();
    server.Send_Keep_Alive();
    // Tested before the player count, so a condition met on the same pass as a departure still
    // succeeds.
    if (done()) {
      return true;
    }
    if (server.Player_Count() < players) {
      std::printf("a player left; ending\n");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::printf("timed out\n");
  return false;
}

void Send_Record(CDirectPlay8Server &server, const Net_Bytes &record) {
  server.Send_To_All(record.data(), static_cast<uint32_t>(record.size()));
}

// Needs player 0, the host, to exist, since its record is read for the chat colour. Run_Nethost
// reserves that colour beforehand.
void Run_Lobby_Setup(CDirectPlay8Server &server) {
  Send_Record(server, Network_App_Message::Encode_Game_Settings(Game_Settings_Message{400, 400, 200, 0, 100}));
  Send_Record(server, Network_App_Message::Encode_Selected_Map(Selected_Map_Message{"Maps\\Demo.tga", L"Demo"}));
  server.Send_Lobby_Message(server.Player_Name(), L"Welcome; mark yourselves ready.", server.Find_Player(0)->colour);
}

// Closes the session to newcomers, deals out the slots, tells the players what to load and which
// object each controls, then waits for their acknowledgements.
bool Start_Loading(CDirectPlay8Server &server) {
  server.Set_Locked(true);
  server.Set_Hidden(true);
  // Every slot up to the session's maximum goes into the shuffle, not just as many as there are
  // players.
  std::vector<int32_t> slots;
  for (int32_t slot = 0; slot < server.Maximum_Players(); ++slot) {
    slots.push_back(slot);
  }
  server.Shuffle_Player_Slots(slots);
  Send_Record(server, Network_App_Message::Encode_Start_Loading(
                          Start_Loading_Message{"Quellvane Game Set\\", "Maps\\Demo.lvl"}));
  const std::vector<int32_t> &table = server.Slot_Table();
  // The table is indexed by the player's place in the server's list and gives the slot. Places
  // without a player are skipped, and so is the host, which needs no message to itself.
  for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i) {
    const DirectPlay_Player_Record *const player = server.Player_At(i);
    if (player != nullptr && !player->host) {
      const Net_Bytes active =
          Network_App_Message::Encode_Number(NETWORK_MSGID_SET_ACTIVE_CLIENT, FIRST_NETWORK_ID + table[i]);
      server.Send_To_Player(player->playerId, active.data(), static_cast<uint32_t>(active.size()));
      std::printf("seat      player %d in slot %d\n", player->playerId, table[i]);
    }
  }
  // The host does not acknowledge, hence one fewer than the players present.
  return Nethost_Pump_Until(server, NETHOST_PHASE_SECONDS, [&] {
    return static_cast<int32_t>(server.Acknowledgement_Count()) >= server.Player_Count() - 1;
  });
}

// Loads the game set as a host does, its progress going to the players.
bool Load_Game_Set(CDirectPlay8Server &server, const Host_Options &options) {
  // The data has to be mounted before the game set can be read from it.
  if (!Mount_Data_Option(options.data, "nethost")) {
    return false;
  }
  Engine_Game_Set_Services &services = Qvtool_World().Models();
  // Lives on this stack frame while the services hold its address, so it is detached again right
  // after the load, whether that worked or not.
  DirectPlay_Load_Progress progress(server);
  services.Set_Load_Network(&progress);
  const bool loaded = Game_Set::Load_Or_Reuse(options.gameSet);
  services.Set_Load_Network(nullptr);
  if (loaded) {
    std::printf("game set  \"%s\" loaded\n", options.gameSet.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", Game_Set::LOAD_ERROR_TITLE, Game_Set::Get_Load_Error().c_str());
  }
  // Runs after a failed load too, but only once the error text above has been read. The set is
  // unloaded before the file manager is deleted.
  Game_Set::Unload();
  Delete_Game_File_Manager();
  return loaded;
}

// Without a named game set the host skips its own load and reports itself finished straight away.
bool Nethost_Load(CDirectPlay8Server &server, const Host_Options &options) {
  if (!options.gameSet.empty() && !Load_Game_Set(server, options)) {
    return false;
  }
  // Player 0 is the host: it reports the last of the 7 stages at 100%.
  server.Send_Load_Progress(0, 7, 100);
  // The host's own "has loaded" notice is put into the server's queue as an item, where a client's
  // would come over the network. The item is handed over and not deleted here.
  Network_App_Item *const loaded = new Network_App_Item(NETWORK_ITEM_CLIENT_HAS_LOADED);
  loaded->playerValue.playerId = 0;
  server.Push_Item(loaded);
  return Nethost_Pump_Until(server, NETHOST_PHASE_SECONDS, [&] { return server.All_Loaded(); });
}

// Sends counters 1, 2, 3 and so on while pumping, so that frames from the players are received in
// the same loop.
void Nethost_Play(CDirectPlay8Server &server) {
  std::printf("go\n");
  const auto start = std::chrono::steady_clock::now();
  auto next = start;
  int32_t counter = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(NETHOST_GAME_MILLISECONDS)) {
    server.Pump();
    if (std::chrono::steady_clock::now() >= next) {
      Send_Record(server, Counter_Frame(++counter));
      // Steps from the planned time and not from the present one, so a late pass is made up for by
      // the following ones and the average rate holds.
      next += std::chrono::milliseconds(NETHOST_FRAME_MILLISECONDS);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::printf("sent %d frames\n", counter);
}

int Run_Nethost(const std::vector<std::string> &arguments) {
  Host_Options options;
  if (!Nethost_Parse_Arguments(arguments, options)) {
    std::fprintf(stderr,
                 "usage: qvtool nethost [--port P] [--players N] [--data DIR] [--gameset ROOT]  (N from 2 to %d)\n",
                 CDirectPlay8Server::MOST_PLAYERS);
    return 2;
  }
  const int32_t port = options.port;
  const int32_t players = options.players;
  // Declared before the server, and so destroyed after it: the server keeps pointers to this
  // listener until its end.
  Host_Printer printer;
  CDirectPlay8Server server(Net_Script_Settings(port));
  server.Set_Lobby_Listener(&printer);
  server.Set_Load_Listener(&printer);
  server.Set_Game_Listener(&printer);
  // Hosting is tried only after Create succeeded; a failed Create is reported as Not_Connected.
  const Net_Result hosted = server.Create() == Net_Result::Ok
                                ? server.Host(L"Host", L"Quellvane test session", players, false)
                                : Net_Result::Not_Connected;
  if (hosted != Net_Result::Ok) {
    std::fprintf(stderr, "qvtool nethost: cannot host on port %d (result %d)\n", port, static_cast<int32_t>(hosted));
    return 1;
  }
  server.Reserve_Colour(0, HOST_COLOUR);
  std::printf("hosting   port %u, waiting for %d more player(s)\n", server.Port(), players - 1);
  // Pushes the line out before the long wait, so that a script reading the output through a pipe
  // can see when to start the joining side.
  std::fflush(stdout);

  // The count includes the host, which is why the message above asks for one fewer.
  if (!Nethost_Pump_Until(server, JOIN_SECONDS, [&] { return server.Player_Count() == players; })) {
    return 1;
  }
  Run_Lobby_Setup(server);
  if (!Nethost_Pump_Until(server, NETHOST_PHASE_SECONDS, [&] { return server.All_Ready(); })) {
    return 1;
  }
  std::printf("everyone is ready: starting\n");
  if (!Start_Loading(server) || !Nethost_Load(server, options)) {
    return 1;
  }
  Nethost_Play(server);
  std::printf("received %d frames; closing the session\n", printer.framesReceived);
  return printer.framesReceived > 0 ? 0 : 1;
}

// Constructed at program start, which is what makes the command known under its name.
const Qvtool_Command_Registration nethostRegistration("nethost",
                                                      "nethost [--port P] [--players N] [--data DIR] [--gameset ROOT]",
                                                      Run_Nethost);

}  // namespace
