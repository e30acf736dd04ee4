/*
 * Sorts the program's arguments into typed options and a remainder for the game's own command
 * line. Parse_Program_Options walks the list once, handling plain switches first and then options
 * that consume the next argument; small parsers check the numbers strictly. The first bad value
 * stops the walk with a message in why, and the remainder is joined only after the whole list has
 * passed. Print_Program_Usage prints the matching help text.
 */
#include "frontend/Program_Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Takes the whole text or fails: "12" passes, while "12x", "-1", an empty text and numbers beyond
// 32 bits do not. On "12x" value has already been set to 12, so it means nothing after false.
bool Parse_Count(const std::string &text, uint32_t &value) {
  const char *const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && last == end;
}

// from_chars also reads words such as "inf" and "nan", so the finite check is needed besides the
// whole-text check. The checks run left to right, and value is looked at only once it has been
// read.
template <typename Number>
bool Parse_Real(const std::string_view text, Number &value) {
  const char *const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && last == end && std::isfinite(value);
}

// Both bounds are allowed. The lower one also keeps a given value apart from 0, which means no
// reports.
bool Parse_Unit_Report(const std::string &text, double &seconds) {
  return Parse_Real(std::string_view(text), seconds) && seconds >= Program_Options::UNIT_REPORT_SECONDS_MIN &&
         seconds <= Program_Options::UNIT_REPORT_SECONDS_MAX;
}

// "X,Z": two finite numbers, nothing else.
bool Parse_Ground_Point(const std::string &text, float &x, float &z) {
  // "12.5,-3" splits at index 4 into 12.5 and -3. In "1,2,3" the second part is "2,3", which fails
  // as a number, as does an empty part or one with a leading blank.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    return false;
  }
  const std::string_view all(text);
  return Parse_Real(all.substr(0, comma), x) && Parse_Real(all.substr(comma + 1), z);
}

}  // namespace

// After false, options still holds what was set before the bad argument, so the caller should not
// run with it. When an option is given twice, the later value replaces the earlier one.
bool Parse_Program_Options(const std::vector<std::string> &arguments, Program_Options &options, std::string &why) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    if (argument == "--help") {
      options.help = true;
      continue;
    }
    if (argument == "--no-intro") {
      options.noIntro = true;
      continue;
    }
    if (argument == "--quit-after-start") {
      options.quitAfterStart = true;
      continue;
    }
    if (argument == "--associations") {
      options.associations = true;
      continue;
    }
    // This list and the chain of branches below belong together. A name added here without a
    // branch of its own would reach the last one and be read as a count into screenshotAfterMs.
    const bool takesValue = argument == "--data" || argument == "--script" || argument == "--screenshot" ||
                            argument == "--screenshot-after-ms" || argument == "--frames" ||
                            argument == "--save-on-exit" || argument == "--level" ||
                            argument == "--start-game" || argument == "--wav" || argument == "--unit-report" ||
                            argument == "--command-move" || argument == "--load-wait";
    // Unknown words are not errors here: "-host" and "3" both pass through and end up as "-host 3"
    // in the command line.
    if (!takesValue) {
      rest.push_back(argument);
      continue;
    }
    // An empty value counts as missing, since an empty string in the options means that the option
    // was not given.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      why = argument + " needs a value";
      return false;
    }
    // Steps over the value so that the loop doesn't read it as an option. It is taken as it
    // stands, even if it begins with dashes.
    const std::string &value = arguments[++i];
    if (argument == "--data") {
      options.dataFolder = value;
    } else if (argument == "--script") {
      options.script = value;
    } else if (argument == "--screenshot") {
      options.screenshot = value;
    } else if (argument == "--level" || argument == "--start-game") {
      // Two spellings share one field, so the later of them on the command line decides.
      options.startGame = value;
    } else if (argument == "--save-on-exit") {
      options.saveOnExit = value;
    } else if (argument == "--wav") {
      options.wavFile = value;
    } else if (argument == "--unit-report") {
      if (!Parse_Unit_Report(value, options.unitReportSeconds)) {
        // The bounds are written out in this message and in the usage text; change them along with
        // the constants.
        why = "--unit-report takes seconds from 0.1 to 3600, not '" + value + "'";
        return false;
      }
    } else if (argument == "--load-wait") {
      if (!Parse_Count(value, options.loadWaitSeconds) ||
          options.loadWaitSeconds < Program_Options::LOAD_WAIT_SECONDS_MIN ||
          options.loadWaitSeconds > Program_Options::LOAD_WAIT_SECONDS_MAX) {
        // A value of 0 is refused because it is the field's default and stands for the game's own
        // limit.
        why = "--load-wait takes whole seconds from 1 to 3600, not '" + value + "'";
        return false;
      }
    } else if (argument == "--command-move") {
      // The flag is needed because (0, 0) is a valid ground point and can't mark a missing one.
      options.commandMove = Parse_Ground_Point(value, options.commandMoveX, options.commandMoveZ);
      if (!options.commandMove) {
        why = "--command-move takes a ground point X,Z, not '" + value + "'";
        return false;
      }
    } else if (!Parse_Count(value, argument == "--frames" ? options.frames : options.screenshotAfterMs)) {
      // Reached for --frames and --screenshot-after-ms, the two options left over by the branches
      // above.
      why = argument + " takes a number of 0 or more, not '" + value + "'";
      return false;
    }
  }
  for (const std::string &word : rest) {
    // The blank goes between words only: the first word is added to an empty string without one.
    options.commandLine += (options.commandLine.empty() ? "" : " ") + word;
  }
  return true;
}

void Print_Program_Usage(const std::string &defaultDataFolder) {
  // One format string made of joined literals. Its single %s takes the default data folder; a
  // percent sign added to the text must be doubled.
  std::printf(
      "usage: quellvane [--data DIR] [--script FILE] [--screenshot FILE [--screenshot-after-ms N]]\n"
      "                 [--frames N] [--level PATH] [--save-on-exit NAME] [--wav FILE]\n"
      "                 [--unit-report S] [--command-move X,Z] [--no-intro]\n"
      "                 [--quit-after-start] [--associations] [--load-wait S]\n"
      "                 [--version] [--help] [-connect A.B.C.D] [-host N]\n"
      "  --data DIR                the folder holding \"data.pmp\" (a pack or a folder), \"saved\"\n"
      "                            and \"data_used\"; default: %s\n"
      "  --script FILE             play an input script (one line a frame) as the player\n"
      "  --screenshot FILE         write one frame as PNG, N ms after the front end's first frame\n"
      "  --screenshot-after-ms N   (default 0: the first frame)\n"
      "  --frames N                end after N frames instead of when the window closes\n"
      "  --level PATH              start that level or saved game at once, as the single-player\n"
      "                            menus would, for example \"Save_Games\\Basic Economy.lvl\"\n"
      "                            (--start-game PATH is the same)\n"
      "  --save-on-exit NAME       save a single-player game still running when the run ends\n"
      "                            as \"Save_Games\\NAME.sav\" in the saved area\n"
      "  --wav FILE                mix the sound in memory, no sound card needed, and write\n"
      "                            what is heard to FILE (44,100 Hz 16-bit stereo)\n"
      "  --unit-report S           while a game runs, every S seconds of game time (0.1 to 3600)\n"
      "                            print \"unit <time> <id> <x> <z>\" for each character\n"
      "  --command-move X,Z        once the game has begun, order all of the player's characters\n"
      "                            to move to the ground point (X, Z)\n"
      "  --no-intro                start without the intro videos\n"
      "  --quit-after-start        end the program as soon as a level's game set has loaded,\n"
      "                            before the game begins\n"
      "  --associations            in the game, draw a line from each object to the members\n"
      "                            of its associations, labelled with the association's name\n"
      "  --load-wait S             a network game's load gives up on a machine that sends\n"
      "                            nothing, or loads no further, for S seconds (1 to 3600;\n"
      "                            default 60)\n"
      "  -connect A.B.C.D          join the game hosted at that address\n"
      "  -host N                   host a game for N clients (1 to 7)\n",
      defaultDataFolder.c_str());
}
