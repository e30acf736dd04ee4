/*
 * Turns the waiting copy of a replaced game into a save under a free name. Keep_As_Save tries the
 * plain base name with rising numbers, then the same with the time stamp, and gives an empty name
 * if both runs fail.
 */
#include "frontend/Replaced_Game.h"

#include "core/File.h"
#include "core/Game_file_manager.h"

#include <cstdint>
#include <ctime>

namespace {

// A name that any area already holds is passed over, since a data or cache
// file of that name would be read in its place.
bool Keep_Numbered(Game_file_manager &files, const std::wstring &base, std::wstring &kept) {
  for (int32_t number = 1; number <= Replaced_Game::MOST_NUMBERED; ++number) {
    // Number 1 adds no suffix, so the names run "Replaced Game", "Replaced Game 2", "Replaced Game
    // 3".
    const std::wstring save = base + (number == 1 ? std::wstring() : L" " + std::to_wstring(number));
    if (File *const taken = files.Open(Replaced_Game::Save_File(save), false, true, false, false, false)) {
      // The file was opened just to see whether the name is taken.
      taken->Release();
      continue;
    }
    // A failed rename moves on to the next number rather than giving up.
    if (files.Rename_Saved_File(Replaced_Game::WAITING_FILE, Replaced_Game::Save_File(save))) {
      kept = save;
      return true;
    }
  }
  return false;
}

}  // namespace

std::wstring Replaced_Game::Save_File(const std::wstring &save) { return L"Save_Games\\" + save + L".sav"; }

std::wstring Replaced_Game::Keep_As_Save(Game_file_manager &files, const std::wstring &stamp) {
  std::wstring kept;
  if (Keep_Numbered(files, L"Replaced Game", kept) || Keep_Numbered(files, L"Replaced Game " + stamp, kept)) {
    return kept;
  }
  return std::wstring();
}

std::wstring Replaced_Game::Time_Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = {};
  // Dots part the time because Windows allows no colon in a file name. If the time can't be
  // formatted, the count of seconds serves as the stamp.
  if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local) == 0) {
    return std::to_wstring(static_cast<int64_t>(now));
  }
  return std::wstring(text, text + std::char_traits<char>::length(text));
}
