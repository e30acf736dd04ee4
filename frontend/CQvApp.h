#pragma once

#include "PelmWindows/CPwApplication.h"
#include "frontend/Load_Progress_Watch.h"
#include "interface/Game.h"
#include "interface/Game_App.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDedicatedServerWnd;
class Client;
class CDirectPlay8Client;
class CDirectPlay8Server;
class CRetailMultiplayerLoadProgress;
class CQvRegistryObj;
class CRetailMultiplayerClientLobby;
class Network_Game_Session;
class Server_Side_Object;
struct Multiplayer_Map_Info;
class Game;
class Game_interface;
class Retail_front_end;

// The game's application object: the root of the widget tree and the owner
// of the front end and the loading screen. It runs the whole game's step
// after every drawn frame and owns the queue of application messages, through
// which windows, the client and the server ask for work that must not run
// inside their own handlers (ending or starting a game, quitting): the work
// runs in the next step, never in the poster's call.
class CQvApp : public CPwApplication, public Game_App, public Game_Input_Source {
 public:
  static constexpr uint32_t VK_TAB = 0x09;
  static constexpr uint32_t VK_MENU = 0x12;
  static constexpr uint32_t VK_ESCAPE = 0x1B;
  static constexpr uint32_t VK_MBUTTON = 0x04;
  static constexpr uint32_t WM_ACTIVATE = 0x0006;
  static constexpr uint32_t WM_POWERBROADCAST = 0x0218;
  static constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
  // WM_USER + 0x45: the music player asks to be polled.
  static constexpr uint32_t WM_MUSIC_NOTIFY = 0x0445;
  static constexpr uint32_t BROADCAST_QUERY_DENY = 0x424D5144;
  static constexpr const char *FLAG_BACKGROUND = "interface\\frontend\\Flag Background.tga";

  static constexpr int32_t FRONT_END_ID = 100;
  static constexpr int32_t LOADING_SCREEN_ID = 109;
  static constexpr int32_t LOADING_SCREEN_COUNT = 8;

  // The one application, made on first use; CPwApplication::Instance is the
  // same object once this has run.
  static CQvApp &GetApp();

  // Settings (borrowed) are the process's unless a test hands its own.
  CQvApp();
  explicit CQvApp(CQvRegistryObj &settings);

  Retail_front_end *GetFrontEnd() const { return frontEnd; }
  CPwWindow *GetLoadingScreen() const { return loadingScreen; }

  // Appends a message; it is carried out in the next per-frame step. For 514
  // the first argument is the address of a zero-terminated wide path, which
  // is copied at once, so the poster's buffer may go when this returns; its
  // second, when not 0, the front-end menu that asked for the game: it stays
  // open under a game that fails to load, so the player can choose again,
  // and closes once the game has started.
  void PostAppMessage(int32_t code, uintptr_t first, uintptr_t second) override;
  size_t Queued_Message_Count() const { return queue.size(); }

  // Stops the in-game music with a fade.
  void FadeOutMusic() override;

  // Set by the client when the server starts the game; the game window is
  // updated only while it is set.
  bool IsGameRunning() const override { return gameRunning; }
  void SetGameRunning(bool running) override { gameRunning = running; }
  bool RestartLevel(const std::wstring &path) override;
  bool Is_Restart_Pending() const { return restartPending; }
  // The window of the running game; null in the front end.
  Game *GetGameWindow() const { return gameWindow; }
  bool IsInGameMusic() const { return inGameMusic; }
  void SetInGameMusic(bool on) { inGameMusic = on; }

  // While a network game loads, every live machine sends at least a
  // keep-alive every 10 s; one heard from for none of this long, or whose
  // load goes no further for as long, is taken as gone: the host drops such
  // a player, a joining machine leaves. A joining machine gives the game's
  // load twice as long, as its host may itself wait that long for another.
  static constexpr uint32_t LOAD_SILENCE_LIMIT_MS = 60000;
  void Set_Load_Silence_Limit(uint32_t milliseconds) { loadSilenceLimitMs = milliseconds; }
  // The clock a network load's progress is timed by (milliseconds); the
  // system's steady clock unless set.
  void Set_Load_Clock(std::function<int64_t()> clock) { loadClock = std::move(clock); }

  // The work of the message codes.
  virtual void EndGame();
  virtual void StartSinglePlayerGame(const std::wstring &path);
  // Hosts the chosen map (borrowed) for the lobby's players; a start that
  // fails ends the session and returns to the front end.
  virtual void StartNetworkGameAsHost(Multiplayer_Map_Info *map);
  // Loads what the host named and joins its game with the lobby's players
  // (borrowed); a start that fails leaves the session and returns to the
  // front end.
  virtual void StartNetworkGameAsClient(CRetailMultiplayerClientLobby *lobby);
  // The hidden window a dedicated host shows while its game runs; null
  // before initialisation.
  CDedicatedServerWnd *GetDedicatedServerWnd() const { return dedicatedServerWnd; }
  // What joins the running network game to its session; null otherwise.
  Network_Game_Session *Get_Network_Session() const { return networkSession.get(); }
  // The system window whose title names the game being played (borrowed).
  void Set_Title_Window(platform::Window *window) { titleWindow = window; }
  // Creates the game window, adds it and gives it the keyboard focus.
  void CreateGameWindow();
  CPwWindow *Create_In_Game_Menu() override;
  bool Run_In_Game_Load_Window() override;
  void Run_Setup_Menu() override;
  void On_Game_Begun() override;
  // A player's connection went while the network game ran.
  void On_Player_Left_Game(int32_t playerId) override;
  bool Is_Manor_Victory_Chosen() const override;
  // Called with the game's file name as each start begins (single-player
  // and network) and when a game window is removed; the program prints them.
  std::function<void(const std::wstring &)> onGameStart;
  std::function<void()> onGameEnd;
  std::function<void()> onGameBegun;

  // Game_Input_Source
  bool Cursor_Position(int32_t &x, int32_t &y) const override;
  bool Is_Key_Down(uint32_t virtualKey) const override { return virtualKey < 256 && keyDown[virtualKey]; }
  void Centre_Cursor() override { cursorCentred = true; }
  int32_t Screen_Width() const override { return GetScreenWidth(); }
  int32_t Screen_Height() const override { return GetScreenHeight(); }

  // CPwApplication
  uint32_t GetTime() override { return GetCurrentTime(); }
  void Init(CPwRenderer *renderer) override { InitFrontEnd(renderer, nullptr); }
  void RedrawNow() override { ServiceDuringLoad(); }
  void OnIdle() override;
  void OnDestroy() override;
  bool OnMessage(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool Dispatch_Window_Message(const platform::Window_Message &message) override;
  void OnSetFocus(CPwWidget *previous) override;

  uint32_t GetCurrentTime();
  // Builds the front end, the loading screen and the message-box looks;
  // the engine (borrowed, may be null) draws the front end's flag.
  void InitFrontEnd(CPwRenderer *renderer, Game_interface *engine);
  // Keeps the screen alive during a long load: one frame at once.
  void ServiceDuringLoad();

 protected:
  ~CQvApp() override;

 private:
  struct App_Message {
    int32_t code;
    uintptr_t first;
    uintptr_t second;
    // The copied path of 514.
    std::wstring path;
  };

  void Drain_Messages();
  void Carry_Out(const App_Message &message);
  void Shutdown();
  // Drops the game window, with its server, client and world.
  void Destroy_Game_Window();
  // Whether the level or saved game reads far enough to replace the
  // running game; a box says why not.
  bool Game_File_Reads(const std::wstring &path);
  // The single-player start over a running game: a file that does not
  // load is told over the running game, which goes on. A running game that
  // cannot be kept meanwhile is not ended: the load is refused.
  void Replace_Running_Game(const std::wstring &path);
  // Ends what runs and starts a game window on the file, shown under the
  // name; false, with what to tell the player, when it does not start.
  // Restoring: the file is the running game kept a moment ago, coming back,
  // and restarting begins the restart name, as the game did before.
  bool Start_Game_Window(const std::wstring &file, const std::wstring &name, std::wstring &refusal,
                         bool restoring = false, const std::wstring &restartName = std::wstring());
  void Tell_Refusal_Over_Game();
  // Polls the music, or starts a title track when none plays; nothing when
  // music is switched off or there is no sound.
  void Keep_Music_Playing();

  CQvRegistryObj &settings;
  std::list<App_Message> queue;
  Retail_front_end *frontEnd = nullptr;
  CPwWindow *loadingScreen = nullptr;
  bool gameRunning = false;
  // Why a file did not replace the running game, which was brought back;
  // told when that game has begun again.
  std::wstring refusalOverGame;
  // The running game's kept copy waits for the game that replaced it, or
  // for itself brought back, to begin: until then it is the only copy.
  bool keptGameWaits = false;
  // Set while the running game is given up for another or brought back.
  bool replacingGame = false;
  // The game starting is the kept one coming back, not a level's start.
  bool restoringGame = false;
  bool inGameMusic = false;
  Game *gameWindow = nullptr;
  Game_interface *engine = nullptr;
  bool keyDown[256] = {};
  bool cursorCentred = false;
  platform::Window *titleWindow = nullptr;
  bool restartPending = false;
  std::wstring restartFile;
  // Network starts
  // A fresh loading picture; the cursor sprites, the front end and the
  // music go for the load.
  void Prepare_Network_Load();
  void Open_Load_Progress();
  // The window and the watch both.
  void Close_Load_Progress();
  void Close_Load_Window();
  void End_Load_Watch();
  bool Load_Hosted_Game(CDirectPlay8Server &session, const Multiplayer_Map_Info &map);
  void Seat_Players(CDirectPlay8Server &session);
  // Until every player has loaded, this machine too; false when the
  // session is gone or the player gave the load up. A player silent for
  // the load's silence limit is dropped.
  bool Wait_For_Loaded_Players(CDirectPlay8Server &session);
  void Drop_Silent_Players(CDirectPlay8Server &session);
  void Watch_Game_Loads(CDirectPlay8Server &session);
  // Named in a warning, unless dropped for its silence (named then).
  void On_Player_Left_Load(int32_t playerId);
  // One pass of a network load's wait: the player's input (Escape gives
  // the load up) and a frame. False once the load is given up or the
  // program is closing.
  bool Load_Wait_Pass();
  // The joining machine's wait for its host to start the level; false
  // when the session ends, the host falls silent or the player gives up.
  bool Wait_For_Host_Start(CDirectPlay8Client &session, Client &client);
  void Begin_Hosted_Level();
  bool Load_Joined_Game(CDirectPlay8Client &session, CRetailMultiplayerClientLobby *lobby);
  bool Preload_Joined_Map(CDirectPlay8Client &session);
  // The players of the level this machine hosts; none without one.
  std::vector<Server_Side_Object *> Hosted_Level_Players() const;
  void Write_Results_File();
  // Parts the game from its session, then ends both.
  void End_Network_Session();
  void Show_Cursor_Sprites(bool show);

  CDedicatedServerWnd *dedicatedServerWnd = nullptr;
  CRetailMultiplayerLoadProgress *loadProgress = nullptr;
  uint32_t loadSilenceLimitMs = LOAD_SILENCE_LIMIT_MS;
  // Escape pressed during a network load's wait.
  bool loadGivenUp = false;
  // Players of the hosted load dropped for their silence.
  std::set<int32_t> silentDropped;
  std::function<int64_t()> loadClock;
  // Between the session and the progress window while a network game loads;
  // on the host, until every player's game has reported the level loaded.
  std::unique_ptr<Load_Progress_Watch> loadWatch;
  // The hosted level has gone out; not every player's game has reported it
  // loaded yet.
  bool awaitingGameLoads = false;
  std::unique_ptr<Network_Game_Session> networkSession;
};
