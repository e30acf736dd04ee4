#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's own options, taken out of the arguments before the rest,
// joined with blanks, becomes the game's command line (see Command_Line.h):
//   --data DIR                 the data areas' folder
//   --script FILE              an input script plays the player's part
//   --screenshot FILE          one frame as PNG, after --screenshot-after-ms N
//                              (0 by default: the first frame)
//   --frames N                 end after N frames
//   --level PATH               starts that level or saved game at once, as
//                              the single-player menus would (--start-game
//                              PATH is the same)
//   --save-on-exit NAME        a single-player game still running when the
//                              run ends is saved first as "Save_Games\\NAME.sav"
//   --wav FILE                 the sound is mixed without a card and written
//                              to FILE
//   --version, --help
struct Program_Options {
  std::string dataFolder;
  std::string script;
  std::string screenshot;
  uint32_t screenshotAfterMs = 0;
  // 0: no limit.
  uint32_t frames = 0;
  // Empty: the front end is shown.
  std::string startGame;
  // Empty: nothing is saved when the run ends.
  std::string saveOnExit;
  // Empty: the sound plays on the sound card.
  std::string wavFile;
  bool version = false;
  bool help = false;
  std::string commandLine;
};

// False, with why set, when an option lacks its value or a number is bad.
bool Parse_Program_Options(const std::vector<std::string> &arguments, Program_Options &options, std::string &why);

void Print_Program_Usage(const std::string &defaultDataFolder);
