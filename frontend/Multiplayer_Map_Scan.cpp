/*
 * Turns level files into map records by searching their text for keywords, with no parser for the
 * level format. Scan drives the work: each name the search yields becomes a path, the start of
 * that file gives the player slots, game set and scenario, and the scenario in turn names a second
 * file that holds the minimap. The header therefore has to be read before the minimap is looked
 * up. A read that fails gives empty text, which then behaves like a file without the keywords.
 */
#include "frontend/Multiplayer_Map_Scan.h"

#include "frontend/Language_Strings.h"

#include "core/File_search.h"
#include "core/Game_file_manager.h"
#include "core/Random_access_file.h"
#include "core/Text_Encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <utility>

namespace {

struct Known_Map {
  const wchar_t *fileName;
  const char *key;
};

// The multiplayer maps the game knows, with the string keys of their names.
constexpr std::array<Known_Map, 25> KNOWN_MAPS = {{
    {L"2 Player 4 Peaks.lvl", "TWO_PLAYERS_FOUR_PEAKS"},
    {L"2 Player Coastline.lvl", "TWO_PLAYERS_COASTLINE"},
    {L"2 Player Forking River.lvl", "TWO_PLAYERS_FORKING_RIVER"},
    {L"2 Player Fortress.lvl", "TWO_PLAYERS_FORTRESS"},
    {L"2 Player Heavy Forest.lvl", "TWO_PLAYERS_HEAVY_FOREST"},
    {L"2 Player Horseshoe.lvl", "TWO_PLAYERS_HORSESHOE"},
    {L"2 Player Lakes.lvl", "TWO_PLAYERS_LAKES"},
    {L"2 Player Olympus.lvl", "TWO_PLAYERS_OLYMPUS"},
    {L"2 Player Raised Centre.lvl", "TWO_PLAYERS_RAISED_CENTRE"},
    {L"2 Player Valley.lvl", "TWO_PLAYERS_VALLEY"},
    {L"3 Player 3 Isles.lvl", "THREE_PLAYERS_THREE_ISLES"},
    {L"3 Player Plateau.lvl", "THREE_PLAYERS_PLATEAU"},
    {L"3 Player The Bad Place.lvl", "THREE_PLAYERS_THE_BAD_PLACE"},
    {L"3 Player Three Kingdoms.lvl", "THREE_PLAYERS_THREE_KINGDOMS"},
    {L"4 Player Brenn's Cross.lvl", "FOUR_PLAYERS_BRENNS_CROSS"},
    {L"4 Player Four Islands.lvl", "FOUR_PLAYERS_FOUR_ISLES"},
    {L"4 Player Midnight.lvl", "FOUR_PLAYERS_MIDNIGHT"},
    {L"4 Player Snow Peak.lvl", "FOUR_PLAYERS_SNOW_PEAK"},
    {L"5 Player The Valley.lvl", "FIVE_PLAYERS_THE_VALLEY"},
    {L"6 Player Marrow's Cove.lvl", "SIX_PLAYERS_MARROWS_COVE"},
    {L"6 Player Great River.lvl", "SIX_PLAYERS_GREAT_RIVER"},
    {L"6 Player Rocky Valleys.lvl", "SIX_PLAYERS_ROCKY_VALLEYS"},
    {L"8 Player Continent.lvl", "EIGHT_PLAYERS_INCONTINENT"},
    {L"8 Player Teague's Fjords.lvl", "EIGHT_PLAYERS_TEAGUES_FJORDS"},
    {L"8 Player Heartland.lvl", "EIGHT_PLAYERS_HEARTLAND"},
}};

// A count or a slot number larger than this is not a player's.
constexpr int32_t NUMBER_MAX = 1'000'000;

// The cast matters: isspace is undefined for negative values, which bytes above 0x7F become where
// char is signed.
bool Is_Space(const char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool Scan_Is_Digit(const char c) { return c >= '0' && c <= '9'; }

void Skip_Spaces(std::string_view text, size_t &at) {
  while (at < text.size() && Is_Space(text[at])) {
    ++at;
  }
}

// A run of decimal digits at at, at most NUMBER_MAX; -1 when there is none.
int32_t Scan_Read_Number(std::string_view text, size_t &at) {
  // On -1 the position has not moved. A minus sign is not a digit, so negative numbers end here
  // too.
  if (at >= text.size() || !Scan_Is_Digit(text[at])) {
    return -1;
  }
  int32_t value = 0;
  for (; at < text.size() && Scan_Is_Digit(text[at]); ++at) {
    // Clamping at each digit keeps the sum inside 32 bits: at most 1,000,000 * 10 + 9. The loop
    // still consumes the rest of a long run, so 12345678 yields 1000000 and leaves no digits
    // behind to be taken for the next number.
    value = std::min(value * 10 + (text[at] - '0'), NUMBER_MAX);
  }
  return value;
}

std::string Read_Text_File(File *file, const size_t limit) {
  Random_access_file reader;
  if (file == nullptr || !reader.Open_File(file)) {
    return {};
  }
  const std::span<const uint8_t> bytes = reader.Get_Data();
  const size_t count = std::min(bytes.size(), limit);
  // The span only views the bytes, so the text is copied out before the reader goes out of scope.
  return std::string(reinterpret_cast<const char *>(bytes.data()), count);
}

std::string Minimap_Of(Game_file_manager &files, const std::string &scenario) {
  if (scenario.empty()) {
    return {};
  }
  File *const file = files.Open_Narrow(scenario, false, true, false, false, false);
  if (file == nullptr) {
    return {};
  }
  const std::string text = Read_Text_File(file, SIZE_MAX);
  return Multiplayer_Map_Scan::Quoted_Value(text, "SCENARIO_MINIMAP");
}

}  // namespace

// The result points at a string literal in the table, so callers may keep it and must not free it.
const char *Multiplayer_Map_Scan::Display_Name_Key(const std::wstring &fileName) {
  for (const Known_Map &map : KNOWN_MAPS) {
    if (fileName == map.fileName) {
      return map.key;
    }
  }
  return nullptr;
}

std::string Multiplayer_Map_Scan::Quoted_Value(std::string_view text, std::string_view keyword) {
  const size_t found = text.find(keyword);
  if (found == std::string_view::npos) {
    return {};
  }
  // With MAP "hill" at the start of the text, at goes from 3 to 4 past the space and to 5 past the
  // quote; the closing quote is at 9, which leaves the four characters of hill.
  size_t at = found + keyword.size();
  Skip_Spaces(text, at);
  // The opening quote.
  if (at < text.size()) {
    ++at;
  }
  const size_t close = text.find('"', at);
  const size_t end = close == std::string_view::npos ? text.size() : close;
  // Here at can equal the text's size but never exceed it, so substr returns an empty string at
  // the end instead of throwing.
  return std::string(text.substr(at, std::min(end - at, VALUE_LENGTH_MAX)));
}

// The count is followed by that many slot numbers: NUM_HUMAN_PLAYERS 2 0 3 gives two players and
// the slots 0 and 3. Count and slots are reset first, so a reused record keeps nothing from an
// earlier level.
void Multiplayer_Map_Scan::Read_Level_Header(std::string_view header, Multiplayer_Map_Info &info) {
  info.humanPlayers = 0;
  info.humanPlayerSlots.clear();
  constexpr std::string_view COUNT_KEYWORD = "NUM_HUMAN_PLAYERS";
  const size_t found = header.find(COUNT_KEYWORD);
  if (found != std::string_view::npos) {
    size_t at = found + COUNT_KEYWORD.size();
    Skip_Spaces(header, at);
    // A missing number comes back as -1 and is stored as no players.
    info.humanPlayers = std::max(Scan_Read_Number(header, at), 0);
    // The slots a level can seat are few; a larger count from a damaged
    // file reads no further than they go.
    const int32_t slots = std::min(info.humanPlayers, SLOTS_MAX);
    for (int32_t i = 0; i < slots; ++i) {
      Skip_Spaces(header, at);
      const int32_t slot = Scan_Read_Number(header, at);
      // The list may be shorter than the count, and the set drops repeats, so there can be fewer
      // slots than humanPlayers.
      if (slot < 0) {
        break;
      }
      info.humanPlayerSlots.insert(slot);
    }
  }
  // Both searches start again from the top of the header, so the order of the entries in the level
  // does not matter.
  info.gameSet = Quoted_Value(header, "GAME_SET");
  info.scenario = Quoted_Value(header, "MAP");
}

std::vector<std::unique_ptr<Multiplayer_Map_Info>> Multiplayer_Map_Scan::Scan(Game_file_manager &files) {
  std::vector<std::unique_ptr<Multiplayer_Map_Info>> maps;
  const std::unique_ptr<File_search> search = files.Find_Files(PATTERN, false, true, false);
  if (search == nullptr) {
    return maps;
  }
  while (const wchar_t *const name = search->Next(false, nullptr)) {
    auto info = std::make_unique<Multiplayer_Map_Info>();
    info->fileName = name;
    info->path = L"save_games\\" + info->fileName;
    File *const file = files.Open(info->path, false, true, false, false, false);
    if (file == nullptr) {
      break;
    }
    Read_Level_Header(Read_Text_File(file, HEADER_BYTES), *info);
    // Uses the scenario that Read_Level_Header has just stored; an empty one gives an empty
    // minimap.
    info->minimap = Minimap_Of(files, info->scenario);
    if (const char *const key = Display_Name_Key(info->fileName)) {
      info->displayName = Language_Strings().LookupNarrow(key);
    }
    maps.push_back(std::move(info));
  }
  return maps;
}
