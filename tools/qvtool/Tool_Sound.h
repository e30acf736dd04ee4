#pragma once

#include "interface/Headless_Sound.h"
#include "tools/qvtool/Sound_Event_Printer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Client;

// The world's headless sound, in a tool that plays the game, telling what it
// hears: made before the tool's game set, client and replicas, and deleted
// after them. Each voice is told as `qvtool sound` prints it, and the mix
// goes to a WAV file when one is named.
class Tool_Sound {
 public:
  static constexpr uint32_t FRAME_MS = Headless_Sound::FRAME_MS;

  // The sound is borrowed and opened again (gameRules as Headless_Sound
  // takes them); it is left shut down. held: the voices' lines are kept
  // for Take_Lines (those left at the end are printed then); else each is
  // printed at once.
  Tool_Sound(Headless_Sound &sound, bool gameRules, const std::string &wavFile, bool held = false);
  ~Tool_Sound();
  Tool_Sound(const Tool_Sound &) = delete;
  Tool_Sound &operator=(const Tool_Sound &) = delete;

  bool Is_Open() const { return sound.Is_Open(); }
  // ms of game time have passed: each whole sound frame in it hears its
  // requests (the listener at the client's camera, when given) and mixes.
  void Advance(uint32_t ms, const Client *client);
  std::vector<std::string> Take_Lines() { return std::exchange(lines, {}); }

 private:
  void Watch_Music();

  Headless_Sound &sound;
  Sound_Event_Printer printer;
  bool musicHeard = false;
  std::string track;
  std::vector<std::string> lines;
};
