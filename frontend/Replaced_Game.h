#pragma once

#include <cstdint>
#include <string>

class Game_file_manager;

// The running game of one machine, written away while a load replaces it,
// and the save it becomes when it does not come back.
class Replaced_Game {
 public:
  // Where the running game waits while a load replaces it; no Load list
  // shows it.
  static constexpr const wchar_t *WAITING_FILE = L"Save_Games\\Replaced Game.tmp";
  // Kept copies take the first free of "Replaced Game", "Replaced Game 2"
  // and on up to this number, as the Load lists show them.
  static constexpr int32_t MOST_NUMBERED = 9999;

  // The file of a kept save's name.
  static std::wstring Save_File(const std::wstring &save);
  // Makes the waiting copy a save of its own under a free name, so that no
  // later Load writes over it or deletes it and the Load lists show it.
  // When every numbered name is taken, the stamp (the time of day, say)
  // names it instead: "Replaced Game STAMP", numbered again when need be.
  // Returns the save's name, or empty when none could be made and the copy
  // stays where it was.
  static std::wstring Keep_As_Save(Game_file_manager &files, const std::wstring &stamp);
  // The local date and time as a file name may hold it: "2026-12-18 06.02.11".
  static std::wstring Time_Stamp();
};
