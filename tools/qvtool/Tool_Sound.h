#pragma once

#include "interface/Game_Sound_Manager.h"
#include "sound/Sound_Frame_Clock.h"
#include "tools/qvtool/Sound_Event_Printer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Client;

// The game's own sound manager in a tool that plays the game: made and
// installed before the tool's client and its replicas, removed and deleted
// after them. It mixes on the loopback device, no card needed, on a
// clock of 40 ms sound frames that follows the tool's stepped game time;
// each voice is told as `qvtool sound` prints it, and the mix goes to a
// WAV file when one is named. The game set names its sounds through the
// installed manager as it loads: make this before loading it.
class Tool_Sound {
 public:
  static constexpr uint32_t FRAME_MS = 40;

  // gameRules: requests are heard only while the client runs and from the
  // map, as in the program; else every request is heard (a client that
  // only reads messages never runs). held: the voices' lines are kept for
  // Take_Lines (those left at the end are printed then); else each is
  // printed at once.
  Tool_Sound(bool gameRules, const std::string &wavFile, bool held = false);
  ~Tool_Sound();
  Tool_Sound(const Tool_Sound &) = delete;
  Tool_Sound &operator=(const Tool_Sound &) = delete;

  // False, with the reason told, when the loopback device or the WAV file
  // does not open: the tool then runs silent.
  bool Is_Open() const { return open; }
  // ms of game time have passed: each whole sound frame in it hears its
  // requests (the listener at the client's camera, when given) and mixes.
  void Advance(uint32_t ms, const Client *client);
  std::vector<std::string> Take_Lines() { return std::exchange(lines, {}); }

 private:
  void Frame(const Client *client);
  void Watch_Music();

  Sound_Frame_Clock clock;
  Game_Sound_Manager manager;
  Sound_Event_Printer printer;
  bool open = false;
  uint32_t pendingMs = 0;
  bool musicHeard = false;
  std::string track;
  std::vector<std::string> lines;
};
