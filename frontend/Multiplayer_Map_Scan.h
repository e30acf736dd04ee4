#pragma once

#include "frontend/Multiplayer_Map_Info.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Game_file_manager;

// Finds the level files a network game can be played on and reads from
// each what the map selection shows and the host's start needs. The
// keywords are found as plain text: a level's header is only its first
// HEADER_BYTES bytes, a scenario is read whole.
class Multiplayer_Map_Scan {
 public:
  static constexpr size_t HEADER_BYTES = 1024;
  // The folder and pattern of the level files.
  static constexpr const wchar_t *PATTERN = L"save_games\\*.lvl";
  // The longest path or game-set value kept, in bytes: the fields of the
  // map record that the lobby sends its players hold 260 with the terminator.
  static constexpr size_t VALUE_LENGTH_MAX = 259;
  // More slots than a level can seat players are not read.
  static constexpr int32_t SLOTS_MAX = 16;

  // The string key of the display name of a known multiplayer map, compared
  // by the whole name, case-sensitively; null for any other file.
  static const char *Display_Name_Key(const std::wstring &fileName);

  // Fills the human players, their slots, the game set and the scenario
  // from a level's header text.
  static void Read_Level_Header(std::string_view header, Multiplayer_Map_Info &info);
  // The quoted value after the first occurrence of keyword: white space is
  // skipped, then one character (the opening quote), then everything up to
  // the next double quote (or the end), cut to VALUE_LENGTH_MAX bytes.
  // Empty when the keyword does not occur.
  static std::string Quoted_Value(std::string_view text, std::string_view keyword);

  // Every level file the search finds, in its order, until one cannot be
  // opened. The display names come from the language's string table.
  static std::vector<std::unique_ptr<Multiplayer_Map_Info>> Scan(Game_file_manager &files);
};
