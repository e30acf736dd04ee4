#pragma once

#include "interface/Game_Sound_Manager.h"
#include "sound/Sound_Frame_Clock.h"

#include <cstdint>
#include <functional>
#include <string>

class Client;

// The game's own sound manager where there is no sound card: it mixes on
// the loopback device, to nowhere or into a WAV file, on a clock of 40 ms
// sound frames that the owner advances with its game time. Installed while
// it lives. The game set names its sounds through the installed manager as
// it loads: make this before loading it.
class Headless_Sound {
 public:
  static constexpr uint32_t FRAME_MS = 40;

  // Heard by the program's rules, mixed to nowhere.
  Headless_Sound();
  ~Headless_Sound();
  Headless_Sound(const Headless_Sound &) = delete;
  Headless_Sound &operator=(const Headless_Sound &) = delete;

  // Opens the loopback device again under the caller's rules (gameRules:
  // requests are heard only while the client runs and from the map, as in
  // the program; else every request is heard, as by a client that only
  // reads messages and never runs), mixing into
  // the WAV file when one is named; what the old device played stops, and
  // the sound handles given out go with its samples: call it before a game
  // set loads.
  bool Reopen(bool gameRules, const std::string &wavFile);
  // False, with the reason told, when the loopback device or the WAV file
  // does not open: the game then runs silent.
  bool Is_Open() const { return open; }
  Game_Sound_Manager &Manager() { return manager; }
  const Sound_Frame_Clock &Clock() const { return clock; }

  // ms of game time have passed: each whole sound frame in it hears its
  // requests (the listener at the client's camera, when given), calls
  // eachFrame, when given, and mixes.
  void Advance(uint32_t ms, const Client *client, const std::function<void()> &eachFrame = nullptr);

 private:
  bool Open(bool gameRules, const std::string &wavFile);

  Sound_Frame_Clock clock;
  Game_Sound_Manager manager;
  // The program's rules: the client runs, the point is on the map.
  const Game_Sound_Manager::Game_Hooks gameHooks;
  bool open = false;
  uint32_t pendingMs = 0;
};
