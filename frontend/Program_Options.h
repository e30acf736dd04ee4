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
//   --unit-report S            while a game runs, every S seconds of game
//                              time, one line per character of the level
//   --command-move X,Z         once the game has begun, the player's
//                              characters are ordered to move to (X, Z)
//   --no-intro                 the intro videos are not played
//   --quit-after-start         the program ends once a level's game set
//                              has loaded
//   --associations             the game draws each object's association
//                              lines
//   --load-wait S              a network game's load gives up on a machine
//                              silent, or loading no further, this many
//                              seconds
//   --version, --help
struct Program_Options {
  // The bounds of --unit-report: a few frames, an hour.
  static constexpr double UNIT_REPORT_SECONDS_MIN = 0.1;
  static constexpr double UNIT_REPORT_SECONDS_MAX = 3600.0;
  // The bounds of --load-wait: a second, an hour.
  static constexpr uint32_t LOAD_WAIT_SECONDS_MIN = 1;
  static constexpr uint32_t LOAD_WAIT_SECONDS_MAX = 3600;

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
  // Seconds of game time between two unit reports; 0: none.
  double unitReportSeconds = 0.0;
  bool commandMove = false;
  // The ground point of --command-move.
  float commandMoveX = 0.0f;
  float commandMoveZ = 0.0f;
  bool noIntro = false;
  bool quitAfterStart = false;
  bool associations = false;
  // Seconds of silence, or of a load going no further, after which a
  // network load gives a machine up; 0: the game's own limit.
  uint32_t loadWaitSeconds = 0;
  bool version = false;
  bool help = false;
  std::string commandLine;
};

// False, with why set, when an option lacks its value or a number is bad.
bool Parse_Program_Options(const std::vector<std::string> &arguments, Program_Options &options, std::string &why);

void Print_Program_Usage(const std::string &defaultDataFolder);
