#pragma once

#include <cstdint>
#include <string>

class CPwWindow;

// What a running game asks of the application that hosts it. The game window
// and its in-game windows never start, end or restart a game themselves:
// they post an application message, carried out in the application's next
// per-frame step, after the poster's handler has returned.
class Game_App {
 public:
  // Application message codes.
  static constexpr int32_t APP_END_GAME = 513;
  // First argument: the address of a zero-terminated wide path (wchar_t),
  // copied when posted, so the poster's buffer may go at once.
  static constexpr int32_t APP_START_SINGLE_PLAYER_GAME = 514;
  static constexpr int32_t APP_CREATE_SAVE_WRITER = 520;
  static constexpr int32_t APP_HOST_NETWORK_GAME = 528;
  static constexpr int32_t APP_JOIN_NETWORK_GAME = 529;
  static constexpr int32_t APP_END_GAME_AND_QUIT = 2457;

  // The application of this process; null before it exists.
  static Game_App *Instance();

  virtual void PostAppMessage(int32_t code, uintptr_t first, uintptr_t second) = 0;
  // Ends the current game and starts the level or saved game at path once
  // the game window is gone; false, doing nothing, when a restart is already
  // pending.
  virtual bool RestartLevel(const std::wstring &path) = 0;
  // Stops the in-game music with a fade.
  virtual void FadeOutMusic() = 0;
  // Set when the server begins the game, cleared when it ends: input reaches
  // the widgets and the game window updates only while it is set.
  virtual bool IsGameRunning() const = 0;
  virtual void SetGameRunning(bool running) = 0;
  // The game window's in-game menu, hidden; null when the application has
  // none. The game window adopts it.
  virtual CPwWindow *Create_In_Game_Menu() = 0;
  // Runs the in-game load window modally, without asking before it loads,
  // and starts the game chosen; false when the player cancelled.
  virtual bool Run_In_Game_Load_Window() = 0;
  // Runs the setup menu over the running game, modally, without its
  // graphics entry.
  virtual void Run_Setup_Menu() = 0;
  // The server began the game on this machine.
  virtual void On_Game_Begun() = 0;
  // A player's connection went while the network game ran on this machine.
  virtual void On_Player_Left_Game(int32_t) {}
  // The network game's players lose with their last manor (the lobby's
  // victory condition).
  virtual bool Is_Manor_Victory_Chosen() const { return false; }

 protected:
  Game_App();
  virtual ~Game_App();
  Game_App(const Game_App &) = delete;
  Game_App &operator=(const Game_App &) = delete;
};

// Starts a single-player game from a level (".lvl") or a saved game
// (".sav"), for example "Save_Games\\Basic Economy.lvl": posts message 514,
// so the running game (if any) ends and the new one starts in the next step.
void Start_Single_Player_Game(const std::wstring &path);
