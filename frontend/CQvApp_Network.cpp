/*
 * Starts, loads and ends a network game, on the machine that hosts it and on a machine that joins.
 * A start function catches what goes wrong, and its matching load function does the work in a
 * fixed order: progress window and watch, session wrapper, game objects, level, then a wait for
 * the other machines. The two sides meet through messages: the host names the map, a joiner
 * preloads it and reports back, and the host then sends the level out. The DirectPlay sessions,
 * the progress watch and the network session are shared state that may vanish while messages are
 * pumped, so the waiting loops check them again on every pass.
 */
#include "frontend/CQvApp.h"

#include "PelmWindows/Widget_Edges.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/Client.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/Network_App_Item.h"
#include "clientserver/Network_App_Message.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/CStringTable.h"
#include "core/Text_Encoding.h"
#include "frontend/CDedicatedServerWnd.h"
#include "frontend/CRetailMultiplayerClientLobby.h"
#include "frontend/CRetailMultiplayerLoadProgress.h"
#include "frontend/Multiplayer_Game_Settings.h"
#include "frontend/Multiplayer_Map_Info.h"
#include "frontend/Multiplayer_Results_File.h"
#include "frontend/Network_Game_Session.h"
#include "frontend/Player_Colour_ARGB.h"
#include "frontend/Language_Strings.h"
#include "frontend/Load_Progress_Watch.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "PelmWindows/PwMessageBox.h"
#include "frontend/Retail_front_end.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Declaration_Registry.h"
#include "interface/Game.h"
#include "objects/Server_Item_Bearer.h"
#include "players/Game_World.h"
#include "players/Client_Level.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "sound/Sound_Manager.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_display.h"
#include "terrain/Load_Progress_Network.h"
#include "terrain/pm_scenario.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

namespace {

constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;
// The progress window: 500 by 460 pixels about the screen's centre.
constexpr int32_t PROGRESS_HALF_WIDTH = 250;
constexpr int32_t PROGRESS_HALF_HEIGHT = 230;
// Waits for the other machines yield the processor this long per pass.
constexpr auto WAIT_PASS = std::chrono::milliseconds(2);

// The index -1 stands for a row without a colour; it gets plain white and is not handed to
// Player_Name_ARGB.
uint32_t Row_Colour(const int32_t colourIndex) {
  return colourIndex == -1 ? OPAQUE_WHITE : Player_Name_ARGB(colourIndex);
}

// The level's own items of a starting player, each set only when the game
// set declares it.
void Set_Item(Server_Item_Bearer &player, const char *name, const float value) {
  const int16_t item = Item_Declaration_Registry::Find_Item_Index(name);
  if (item >= 0 && item < Item_Declaration_Registry::Count()) {
    player.Set_Item(item, value);
  }
}

}  // namespace

// Does nothing without an engine, so callers need not check for one.
void CQvApp::Show_Cursor_Sprites(const bool show) {
  if (engine == nullptr) {
    return;
  }
  if (show) {
    engine->Show_Cursor_Sprites();
  } else {
    engine->Hide_Cursor_Sprites();
  }
}

// Common to hosting and joining. The cursor sprites hidden here are shown again by both start
// functions, whether or not the load succeeds.
void CQvApp::Prepare_Network_Load() {
  if (loadingScreen != nullptr) {
    char background[64];
    // The remainder runs from 0 to the count less one, so adding 1 gives file numbers from 1 up to
    // the count. With a count of 4, a draw of 10 would pick number 3.
    std::snprintf(background, sizeof background, "interface\\loading screen %d.tga",
                  std::rand() % LOADING_SCREEN_COUNT + 1);
    loadingScreen->SetBackground(background);
  }
  Show_Cursor_Sprites(false);
  if (frontEnd != nullptr) {
    frontEnd->Show(false);
  }
  inGameMusic = false;
  if (Sound_Manager *const manager = Sound_Manager::Instance()) {
    manager->Stop_Music();
  }
}

// Begins with a clean slate: an earlier window and watch are closed, and an earlier wish to give
// up is cleared, or the first Load_Wait_Pass would end the new load at once. The window has no
// parent yet; the load functions add it once its rows are filled.
void CQvApp::Open_Load_Progress() {
  Close_Load_Progress();
  loadGivenUp = false;
  loadProgress = new CRetailMultiplayerLoadProgress(frontEnd);
  // A steady clock does not jump when the system time is set, so the silence and progress limits
  // measure real waiting. A clock set in loadClock takes its place.
  const std::function<int64_t()> steady = [] {
    return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
  };
  loadWatch = std::make_unique<Load_Progress_Watch>(loadProgress, loadClock ? loadClock : steady);
  loadProgress->SetRectValues(0.0f, 0.0f, 0.0f, 0.0f);
  Place_From_Centre(*loadProgress, -PROGRESS_HALF_WIDTH, -PROGRESS_HALF_HEIGHT, PROGRESS_HALF_WIDTH,
                    PROGRESS_HALF_HEIGHT);
}

void CQvApp::Close_Load_Progress() {
  Close_Load_Window();
  End_Load_Watch();
}

// The sessions hold a bare pointer to the watch, so both are told to let go of it before it is
// destroyed. Clearing awaitingGameLoads also turns Watch_Game_Loads into a no-op.
void CQvApp::End_Load_Watch() {
  if (CDirectPlay8Server *const session = DirectPlay_Server()) {
    session->Set_Load_Listener(nullptr);
  }
  if (CDirectPlay8Client *const session = DirectPlay_Client()) {
    session->Set_Load_Listener(nullptr);
  }
  loadWatch.reset();
  awaitingGameLoads = false;
}

// Takes down the window but leaves the watch running, as the host needs once its own level is
// loaded. The watch must forget the window first, since it would otherwise report progress to a
// destroyed one.
void CQvApp::Close_Load_Window() {
  if (loadWatch != nullptr) {
    loadWatch->Forget_Screen();
  }
  if (loadProgress != nullptr) {
    CRetailMultiplayerLoadProgress *const ending = loadProgress;
    // The member is emptied before the teardown, so code that runs during it finds no window
    // rather than one half destroyed.
    loadProgress = nullptr;
    // A load that fails before AddChild leaves the window without a parent.
    if (ending->GetParent() != nullptr) {
      ending->GetParent()->RemoveChild(ending);
    }
    ending->Destroy();
  }
}

// Turns each way the load can fail, a false result or an exception, into one path that ends the
// game. Without a session or a map it returns before anything has been changed.
void CQvApp::StartNetworkGameAsHost(Multiplayer_Map_Info *const map) {
  CDirectPlay8Server *const session = DirectPlay_Server();
  if (session == nullptr || map == nullptr) {
    std::fprintf(stderr, "quellvane: warning: a network game was to be hosted without a session or a map\n");
    return;
  }
  // The host reports the start before loading, when the map's path is already known; a joiner does
  // so after its load.
  if (onGameStart) {
    onGameStart(map->path);
  }
  bool loaded = false;
  try {
    loaded = Load_Hosted_Game(*session, *map);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "quellvane: the network game did not start: %s\n", error.what());
  }
  // Reached on success and failure alike. The pointer is still null when the load threw before the
  // session wrapper was made.
  if (networkSession != nullptr) {
    networkSession->End_Loading();
  }
  // The players' games have yet to report the level loaded: the watch goes
  // on until the game begins.
  if (loaded) {
    Close_Load_Window();
  } else {
    Close_Load_Progress();
  }
  if (loadingScreen != nullptr) {
    loadingScreen->Show(false);
  }
  Show_Cursor_Sprites(true);
  if (gameWindow != nullptr) {
    gameWindow->Show_Entering_Game_Screen();
  }
  ServiceDuringLoad();
  if (!loaded) {
    // Deleting the session tells every player the game is over.
    if (IsInitialised()) {
      SetBackground(FLAG_BACKGROUND);
    }
    EndGame();
    return;
  }
  if (gameWindow != nullptr) {
    if (IsInitialised()) {
      SetBackground(nullptr);
    }
    ServiceDuringLoad();
    gameWindow->Hide_Entering_Game_Screen();
    gameWindow->Show(true);
    SetFocus(gameWindow);
    return;
  }
  // A dedicated host comes here, as its load creates no game window. The player list is filled
  // before the window is shown and before it starts listening to the session.
  if (IsInitialised()) {
    SetBackground(FLAG_BACKGROUND);
  }
  if (dedicatedServerWnd != nullptr) {
    dedicatedServerWnd->Fill_Player_List();
    dedicatedServerWnd->Show(true);
    session->Set_Dedicated_Listener(dedicatedServerWnd);
  }
}

// Returns false when the load is given up, the session or server goes away, or the level cannot be
// loaded or started; the caller does all the cleaning up. The start message goes out before the
// local load, so the joiners can load at the same time as the host.
bool CQvApp::Load_Hosted_Game(CDirectPlay8Server &session, const Multiplayer_Map_Info &map) {
  if (Game_file_manager *const files = Game_file_manager::Get()) {
    // Results of an earlier game must not be left to pass for those of this one.
    files->Delete_Saved_File(Multiplayer_Results_File::FILE_NAME);
  }
  const platform::Net_Bytes start =
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{map.gameSet, map.scenario});
  session.Send_To_All(start.data(), static_cast<uint32_t>(start.size()));
  Prepare_Network_Load();

  Open_Load_Progress();
  session.Start_Loading_Game();
  session.Set_Load_Listener(loadWatch.get());
  session.Set_Locked(true);
  session.Shuffle_Player_Slots(std::vector<int32_t>(map.humanPlayerSlots.begin(), map.humanPlayerSlots.end()));
  // Player_At gives null past the last record, which ends the loop. The rows are added after the
  // shuffle and so show the records as it left them.
  for (int32_t i = 0; const DirectPlay_Player_Record *const player = session.Player_At(i); ++i) {
    loadProgress->AddPlayer(player->playerId, Row_Colour(player->colour), player->name);
  }
  if (loadingScreen != nullptr) {
    loadingScreen->Show(true);
  }
  AddChild(loadProgress);
  loadProgress->Show(true);
  ServiceDuringLoad();

  // The set belongs to one load; an id left over from an earlier game would keep that player from
  // being dropped in this one.
  silentDropped.clear();
  networkSession = std::make_unique<Network_Game_Session>(session);
  networkSession->onPlayerLeft = [this](const int32_t playerId) { On_Player_Left_Game(playerId); };
  networkSession->onPlayerLeftLoading = [this](const int32_t playerId) { On_Player_Left_Load(playerId); };
  Server *server = nullptr;
  if (session.Is_Dedicated()) {
    server = networkSession->Create_Dedicated_Server();
  } else {
    CreateGameWindow();
    gameWindow->Show(false);
    gameWindow->Create_Game_Objects(true);
    server = gameWindow->Game_Server();
    networkSession->Join_Server(server);
  }
  if (server == nullptr || !server->Load_Game(Wide_To_Utf8(map.path))) {
    return false;
  }
  // Seating needs the level's players, which exist only once Load_Game has read them, and it must
  // come before the wait, whose later checks go by the seats.
  Seat_Players(session);
  // Messages are handled during the wait and may end the game, so the server pointer is compared
  // with the current instance before it is used again.
  if (!Wait_For_Loaded_Players(session) || Server::Instance() != server || !server->Start_Level()) {
    return false;
  }
  session.Level_Sent();
  if (loadWatch != nullptr) {
    // Gives the second phase fresh waiting times. Until now a player had to report its map loaded;
    // from here on its game must report the level itself, which is what awaitingGameLoads tells
    // Drop_Silent_Players.
    loadWatch->Restart_Waits();
    awaitingGameLoads = true;
  }
  Begin_Hosted_Level();
  return true;
}

// Each player's client learns which of the level's players it plays; the
// host's own entry plays through the Client of this process. A human player
// whose block named no colour was not seated while the level was read.
void CQvApp::Seat_Players(CDirectPlay8Server &session) {
  Server *const server = Server::Instance();
  // The first pass looks for human players of the level that no record points to and asks the
  // session to find someone for their slot. It has to finish before the second pass, which reads
  // the links between records and players.
  for (Server_Side_Object *const object : Hosted_Level_Players()) {
    auto *const player = dynamic_cast<Server_Player *>(object);
    bool seated = false;
    for (int32_t i = 0; const DirectPlay_Player_Record *const record = session.Player_At(i); ++i) {
      seated = seated || record->playerObject == player;
    }
    if (player != nullptr && player->Is_Human() && !seated) {
      session.Find_Player_For_Slot(*player);
    }
  }
  for (int32_t i = 0; DirectPlay_Player_Record *const player = session.Player_At(i); ++i) {
    auto *const object = dynamic_cast<Server_Side_Object *>(player->playerObject);
    // A record without a player in the level takes no part in the seating.
    if (object == nullptr) {
      continue;
    }
    // A remote player needs both halves: the message tells its machine which object it plays, and
    // Add_Player ties the object to its id on the server. For the local id the Client is told
    // directly, and without a Client that record is skipped.
    if (player->playerId != Server::LOCAL_PLAYER_ID) {
      const platform::Net_Bytes active =
          Network_App_Message::Encode_Number(NETWORK_MSGID_SET_ACTIVE_CLIENT, object->Network_Id());
      session.Send_To_Player(player->playerId, active.data(), static_cast<uint32_t>(active.size()));
      server->Add_Player(object, player->playerId);
    } else if (Client *const client = Client::Instance()) {
      server->Add_Player(object, Server::LOCAL_PLAYER_ID);
      client->Set_Active_Player(object->Network_Id());
    }
  }
}

// A player who leaves meanwhile is no longer waited for.
bool CQvApp::Wait_For_Loaded_Players(CDirectPlay8Server &session) {
  // The host's record is left out here because its own report is pushed only after this wait;
  // counting it would keep the wait from ending.
  const auto clientsLoaded = [&session] {
    for (int32_t i = 0; const DirectPlay_Player_Record *const player = session.Player_At(i); ++i) {
      if (!player->host && !player->loaded) {
        return false;
      }
    }
    return true;
  };
  const auto wait = [&](const auto &done) {
    while (!done()) {
      // The session is compared by address before it is touched, since it may have been deleted
      // during the previous pass.
      if (DirectPlay_Server() != &session || !Load_Wait_Pass()) {
        return false;
      }
      session.Pump();
      Drop_Silent_Players(session);
    }
    return true;
  };
  if (!wait(clientsLoaded)) {
    return false;
  }
  Network_App_Item *const loaded = new Network_App_Item(NETWORK_ITEM_CLIENT_HAS_LOADED);
  // The host reports itself as loaded through the same queue of items, under player id 0, and the
  // second wait then lasts until the session counts everyone as loaded.
  loaded->playerValue.playerId = 0;
  session.Push_Item(loaded);
  return wait([&session] { return session.All_Loaded(); });
}

// Dropped once each: the session tells of the player's leaving a few
// passes later, and lets its seat go as one that nobody took part as. What
// a player sends besides its load's progress (chat, empty frames) does not
// keep it. Once the level has gone out, a player's load is over only when
// its game has said so: a machine that said it loaded but whose game never
// does is waited for no longer than one that never said it. However its
// progress is reported, no machine's load is waited for past the watch's
// bound on the whole load.
void CQvApp::Drop_Silent_Players(CDirectPlay8Server &session) {
  const auto limit = static_cast<int64_t>(loadSilenceLimitMs);
  const Server *const server = Server::Instance();
  for (int32_t i = 0; const DirectPlay_Player_Record *const player = session.Player_At(i); ++i) {
    // A player is waited for until it says it has loaded, and in the second phase also until the
    // server has its game's report. Without a server, every seated player counts as unreported.
    const bool waited =
        !player->loaded || (awaitingGameLoads && player->playerObject != nullptr &&
                            (server == nullptr || !server->Has_Reported_Load(player->playerId)));
    // The limit itself is still allowed: with a limit of 60000 ms, a player quiet for 60000 ms
    // stays and one quiet for 60001 ms goes.
    const bool silent = session.Milliseconds_Since_Received(player->playerId) > limit;
    const bool stalled = loadWatch != nullptr && loadWatch->Milliseconds_Since_Progress(player->playerId) > limit;
    const bool overdue = loadWatch != nullptr && loadWatch->Is_Load_Overdue(limit);
    // The insertion stands last on purpose: an id enters the set only when the player is really to
    // be dropped, and a second insertion fails, which keeps later passes from kicking it again.
    if (player->host || !waited || (!silent && !stalled && !overdue) ||
        !silentDropped.insert(player->playerId).second) {
      continue;
    }
    // When several grounds hold at once the first in this order is named. Seconds are whole, so a
    // limit of 1500 ms is reported as 1.
    const std::string why =
        silent    ? "sent nothing for " + std::to_string(loadSilenceLimitMs / 1000) + " seconds"
        : stalled ? "loaded no further for " + std::to_string(loadSilenceLimitMs / 1000) + " seconds"
                  : "was still loading after " +
                        std::to_string(Load_Progress_Watch::WHOLE_LOAD_LIMITS * (loadSilenceLimitMs / 1000)) +
                        " seconds";
    std::fprintf(stderr, "quellvane: warning: player %d \"%s\" %s while the game loaded; dropped\n",
                 player->playerId, Printable_Utf8(player->name).c_str(), why.c_str());
    session.Kick_Player(player->playerId);
  }
}

// Only writes a warning. Players in silentDropped were already named when they were kicked, so
// they are passed over here.
void CQvApp::On_Player_Left_Load(const int32_t playerId) {
  CDirectPlay8Server *const session = DirectPlay_Server();
  const DirectPlay_Player_Record *const player = session != nullptr ? session->Find_Player(playerId) : nullptr;
  if (player == nullptr || player->host || silentDropped.count(playerId) != 0) {
    return;
  }
  std::fprintf(stderr, "quellvane: warning: player %d \"%s\" %s while the game loaded; the game goes on without them\n",
               playerId, Printable_Utf8(player->name).c_str(),
               session->Was_Cut_For_Flooding(playerId) ? "was cut off for sending too much" : "left");
}

// The hosted level has gone out and the host plays on while the players'
// games load it; the game begins once each has reported it or been dropped.
void CQvApp::Watch_Game_Loads(CDirectPlay8Server &session) {
  if (!awaitingGameLoads) {
    return;
  }
  const Server *const server = Server::Instance();
  // A server that is gone ends the watch too; otherwise Drop_Silent_Players would take every
  // seated player for one still loading.
  if (server == nullptr || server->Is_Running()) {
    End_Load_Watch();
    return;
  }
  Drop_Silent_Players(session);
}

// One pass of any wait during a load; false means the wait must stop. The window's input is
// handled before the flags are read, so a change made by that input counts in the same pass.
bool CQvApp::Load_Wait_Pass() {
  if (loadProgress != nullptr) {
    Modal_Input_Pass(loadProgress);
  }
  if (loadGivenUp || IsQuitting()) {
    return false;
  }
  ServiceDuringLoad();
  std::this_thread::sleep_for(WAIT_PASS);
  return true;
}

// Humans nobody took part as go; every player starts with the lobby's
// amounts.
void CQvApp::Begin_Hosted_Level() {
  Server *const server = Server::Instance();
  const Multiplayer_Game_Settings &settings = Multiplayer_Game_Settings::Current();
  // The list is taken once and walked twice. Objects registered for destruction in the first walk
  // are still given items in the second, so they must outlive the registration.
  const std::vector<Server_Side_Object *> players = Hosted_Level_Players();
  CDirectPlay8Server *const session = DirectPlay_Server();
  for (Server_Side_Object *const object : players) {
    auto *const player = dynamic_cast<Server_Player *>(object);
    if (player == nullptr || !player->Is_Human()) {
      continue;
    }
    bool taken = false;
    for (int32_t i = 0; const DirectPlay_Player_Record *const record = session->Player_At(i); ++i) {
      taken = taken || record->playerObject == player;
    }
    if (!taken) {
      server->Register_Destruction(object);
    }
  }
  for (Server_Side_Object *const object : players) {
    auto *const player = dynamic_cast<Server_Item_Bearer *>(object);
    if (player == nullptr) {
      continue;
    }
    Set_Item(*player, "Food", static_cast<float>(settings.startingFood));
    Set_Item(*player, "Wood", static_cast<float>(settings.startingWood));
    Set_Item(*player, "Gold", static_cast<float>(settings.startingGold));
    Set_Item(*player, "Total Population Count", static_cast<float>(settings.maximumUnits));
    Set_Item(*player, "Lose on Manor Destroyed", settings.manorVictory != 0 ? 1.0f : 0.0f);
  }
}

// The joiner's counterpart to StartNetworkGameAsHost. A missing lobby is accepted and merely
// leaves the progress window without rows.
void CQvApp::StartNetworkGameAsClient(CRetailMultiplayerClientLobby *const lobby) {
  CDirectPlay8Client *const session = DirectPlay_Client();
  if (session == nullptr) {
    std::fprintf(stderr, "quellvane: warning: a network game was to be joined without a session\n");
    return;
  }
  bool loaded = false;
  try {
    loaded = Load_Joined_Game(*session, lobby);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "quellvane: the network game did not start: %s\n", error.what());
  }
  if (networkSession != nullptr) {
    networkSession->End_Loading();
  }
  Show_Cursor_Sprites(true);
  if (!loaded) {
    Close_Load_Progress();
    // Leaving the session tells the host this player is gone.
    End_Network_Session();
    if (loadingScreen != nullptr) {
      loadingScreen->Show(false);
    }
    if (IsInitialised()) {
      SetBackground(FLAG_BACKGROUND);
    }
    EndGame();
    return;
  }
  if (IsInitialised()) {
    SetBackground(nullptr);
  }
  ServiceDuringLoad();
  // No null check is needed: a successful Load_Joined_Game has created the window and used it.
  gameWindow->Hide_Entering_Game_Screen();
  gameWindow->Show(true);
  SetFocus(gameWindow);
}

bool CQvApp::Load_Joined_Game(CDirectPlay8Client &session, CRetailMultiplayerClientLobby *const lobby) {
  Prepare_Network_Load();
  Open_Load_Progress();
  session.Set_Load_Listener(loadWatch.get());
  // From here on the lobby and the host list hear nothing more from the session; the lobby is
  // still read below for its rows.
  session.Set_Host_Enum_Listener(nullptr);
  session.Set_Lobby_Listener(nullptr);
  const int32_t rows = lobby != nullptr ? lobby->GetPlayerCount() : 0;
  for (int32_t row = 0; row < rows; ++row) {
    const wchar_t *const name = lobby->GetPlayerName(row);
    loadProgress->AddPlayer(lobby->GetPlayerId(row), lobby->GetPlayerColour(row), name != nullptr ? name : L"");
  }
  if (loadingScreen != nullptr) {
    loadingScreen->Show(true);
  }
  AddChild(loadProgress);
  loadProgress->Show(true);
  ServiceDuringLoad();

  CreateGameWindow();
  gameWindow->Show(false);
  networkSession = std::make_unique<Network_Game_Session>(session);
  gameWindow->Create_Game_Objects(false);
  Client *const client = Client::Instance();
  networkSession->Join_Client(client);
  if (!Preload_Joined_Map(session)) {
    return false;
  }
  // Sent only after the map has been preloaded, because the host holds back the level until this
  // report has come from every joiner it still waits for.
  const platform::Net_Bytes loaded =
      Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, session.Local_Player_Id());
  session.Send(loaded.data(), static_cast<uint32_t>(loaded.size()));
  session.Set_In_Game_Listener(gameWindow);
  if (!Wait_For_Host_Start(session, *client)) {
    return false;
  }
  Close_Load_Progress();
  if (loadingScreen != nullptr) {
    loadingScreen->Show(false);
  }
  // The level's own file name is preferred; the scenario name given by the session serves when no
  // level object exists.
  if (onGameStart) {
    const Game_World *const world = gameWindow->World();
    const Client_Level *const level = world != nullptr ? world->Client_Level_Object() : nullptr;
    onGameStart(level != nullptr ? level->Level_File_Name() : Utf8_To_Wide(session.Scenario_Name()));
  }
  return true;
}

// Until the host has the level running here; a session that ends first
// ends the start.
bool CQvApp::Wait_For_Host_Start(CDirectPlay8Client &session, Client &client) {
  // Everything that can end the wait is tested before the session is pumped, so a session or
  // client that has been replaced is not used again.
  while (!client.Is_Running()) {
    if (DirectPlay_Client() != &session || !session.Is_Connected() || Client::Instance() != &client ||
        client.Has_Left_Game() || !Load_Wait_Pass()) {
      return false;
    }
    // Total silence is allowed one limit and a load without progress two. With a limit of 30000 ms
    // the joiner leaves after more than 30 seconds of silence, or after more than 60 seconds in
    // which messages came but no machine's load moved on.
    const bool silent = session.Milliseconds_Since_Received() > static_cast<int64_t>(loadSilenceLimitMs);
    if (silent || (loadWatch != nullptr &&
                   loadWatch->Milliseconds_Since_Any_Progress() > 2 * static_cast<int64_t>(loadSilenceLimitMs))) {
      const uint32_t seconds = (silent ? 1 : 2) * (loadSilenceLimitMs / 1000);
      std::fprintf(stderr, "quellvane: warning: the host %s for %u seconds while the game loaded; left\n",
                   silent ? "sent nothing" : "loaded no further", seconds);
      PwMessageBox(Language_Strings().LookupNarrow("NETWORK_ERROR"),
                   (silent ? L"The host has sent nothing for " : L"The game's load has gone no further for ") +
                       std::to_wstring(seconds) + L" seconds. The game is left.",
                   PW_MESSAGE_BOX_OK, false);
      return false;
    }
    session.Pump();
    client.Send();
  }
  return true;
}

// The game set and the map the host named are read before the host's
// world arrives, which then finds both loaded.
bool CQvApp::Preload_Joined_Map(CDirectPlay8Client &session) {
  if (!Game_Set::Load_Or_Reuse(session.Game_Set_Path())) {
    std::fprintf(stderr, "%s: %s\n", Game_Set::LOAD_ERROR_TITLE, Game_Set::Get_Load_Error().c_str());
    return false;
  }
  const std::string &name = session.Scenario_Name();
  Scenario_Load_Context context;
  context.materials = Landscape_display::Materials();
  context.rasteriser = Landscape_display::Driver();
  context.strings = &Global_String_Table();
  context.network = Load_Progress_Network::Installed();
  pm_scenario &scenario = pm_scenario::Load_Or_Share(name, context);
  bool built = false;
  if (scenario.Is_Loaded()) {
    // The landscape is discarded at the end of this block; what counts is whether it could be
    // built, and that decides the result.
    const std::unique_ptr<Landscape> ground = Landscape_display::Make_Landscape();
    built = scenario.Build_Landscape(*ground, 1, false);
  }
  // This function's own use has to be given up first, because Free_If_No_Uses spares a scenario
  // still in use. After a success the scenario is not freed here, so that the host's world can
  // share it.
  scenario.Release();
  if (!built) {
    pm_scenario::Free_If_No_Uses(name);
  }
  return built;
}

bool CQvApp::Is_Manor_Victory_Chosen() const { return Multiplayer_Game_Settings::Current().manorVictory == 1; }

// A playing host's level hangs on the game window and a dedicated host's on the network session.
// With neither world the list is empty, so callers can loop over it unchecked.
std::vector<Server_Side_Object *> CQvApp::Hosted_Level_Players() const {
  Game_World *world = gameWindow != nullptr ? gameWindow->World() : nullptr;
  if (world == nullptr && networkSession != nullptr) {
    world = networkSession->Dedicated_World();
  }
  return world != nullptr ? world->Level_Players() : std::vector<Server_Side_Object *>();
}

// A failure costs only the file: it is reported as a warning and the game's end goes on.
void CQvApp::Write_Results_File() {
  Game_file_manager *const files = Game_file_manager::Get();
  if (files == nullptr ||
      !Multiplayer_Results_File::Write(*files, Multiplayer_Results_File::From_Level(Hosted_Level_Players()))) {
    std::fprintf(stderr, "quellvane: warning: the results file %s could not be written in the saved area\n",
                 Printable_Utf8(Multiplayer_Results_File::FILE_NAME).c_str());
  }
}

// Takes things down from the users to the used: the client and the listeners are detached, then
// the watch and window closed, then the network session destroyed, and last the DirectPlay objects
// it was built on. Parts that do not exist are skipped, so it can be called after a load that
// stopped halfway.
void CQvApp::End_Network_Session() {
  if (networkSession != nullptr) {
    networkSession->Join_Client(nullptr);
  }
  if (CDirectPlay8Client *const session = DirectPlay_Client()) {
    session->Set_In_Game_Listener(nullptr);
    session->Set_Load_Listener(nullptr);
  }
  if (CDirectPlay8Server *const session = DirectPlay_Server()) {
    session->Set_Dedicated_Listener(nullptr);
    session->Set_Load_Listener(nullptr);
  }
  Close_Load_Progress();
  networkSession.reset();
  Delete_DirectPlay_Client();
  Delete_DirectPlay_Server();
}
