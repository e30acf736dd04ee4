/*
 * Reports a finished game's players as lines of text. From_Level copies names and item amounts out
 * of the live player objects, Bytes sorts and encodes those copies, and Write replaces the file's
 * content with the result. Since Bytes needs neither the level nor a file, the format can be built
 * from any list of entries.
 */
#include "frontend/Multiplayer_Results_File.h"

#include "clientserver/Server_Side_Object.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Item_Declaration_Registry.h"
#include "players/Server_Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace {

// The order here is the order of the columns and of Player::values. The score has to stay first,
// because Bytes sorts by values[0].
constexpr const char *ITEM_NAMES[] = {
    "Player Score",        "Player Technology Level",     "Number Of Enemies Killed",
    "Number Of Units Lost", "Number Of Enemies Destroyed", "Number Of Buildings Lost",
};

// Towards zero; an amount no 32-bit number holds is pinned to the nearest
// one (not a number counts as none) instead of being undefined.
int32_t Truncate(const float value) {
  // Must come first: every comparison with NaN is false, so it would otherwise reach the cast.
  if (std::isnan(value)) {
    return 0;
  }
  // As a float this limit is 2147483648, and the next float below it is 2147483520, so whatever
  // passes both tests fits the cast.
  if (value >= 2147483647.0f) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value <= -2147483648.0f) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

void Append(std::string &bytes, const std::wstring &text) { bytes += Wide_To_Utf16le_Bytes(text); }

}  // namespace

std::vector<Multiplayer_Results_File::Player> Multiplayer_Results_File::From_Level(
    const std::vector<Server_Side_Object *> &levelPlayers) {
  int16_t items[std::size(ITEM_NAMES)];
  for (size_t i = 0; i < std::size(ITEM_NAMES); ++i) {
    items[i] = Item_Declaration_Registry::Find_Item_Index(ITEM_NAMES[i]);
  }
  std::vector<Player> players;
  for (Server_Side_Object *const object : levelPlayers) {
    Server_Player *const player = dynamic_cast<Server_Player *>(object);
    // Objects of other types, and null entries, are left out.
    if (player == nullptr) {
      continue;
    }
    Player entry;
    entry.name = Utf8_To_Wide(player->Name());
    entry.human = player->Is_Human();
    for (size_t i = 0; i < std::size(ITEM_NAMES); ++i) {
      // An item the registry does not know leaves its value at 0, so the line keeps all its
      // columns.
      if (items[i] >= 0 && items[i] < Item_Declaration_Registry::Count()) {
        entry.values[i] = player->Get_Item(items[i]);
      }
    }
    players.push_back(std::move(entry));
  }
  return players;
}

std::vector<uint8_t> Multiplayer_Results_File::Bytes(const std::vector<Player> &players) {
  // Among equal scores the player later in the level comes first.
  std::vector<size_t> order(players.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices, not players, so the level order is still there to break ties: scores 50, 20, 50
  // give the order 1, 2, 0.
  std::sort(order.begin(), order.end(), [&players](const size_t a, const size_t b) {
    const float scoreA = players[a].values[0];
    const float scoreB = players[b].values[0];
    return scoreA != scoreB ? scoreA < scoreB : a > b;
  });
  std::string bytes("\xFF\xFE", 2);
  for (const size_t index : order) {
    const Player &player = players[index];
    if (!player.human) {
      continue;
    }
    // A peer chooses its name: a quote or a line break in it would end the
    // field early and forge lines of the file.
    std::wstring name = player.name;
    // Spaces stay, and a name made only of removed characters becomes an empty pair of quotes.
    std::erase_if(name, [](const wchar_t c) { return c == L'"' || c < 0x20 || c == 0x7F; });
    std::wstring line = L"\"" + name + L"\"";
    for (const float value : player.values) {
      // Fractions are dropped, so 12.9 is written as 12.
      line += L" " + std::to_wstring(Truncate(value));
    }
    Append(bytes, line + L"\r\n");
  }
  Append(bytes, L"\r\n");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool Multiplayer_Results_File::Write(Game_file_manager &files, const std::vector<Player> &players) {
  File *const file = files.Open(FILE_NAME, false, false, true, true, false);
  if (file == nullptr) {
    return false;
  }
  const std::vector<uint8_t> bytes = Bytes(players);
  const bool written = file->Replace(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Runs whether or not the replacement succeeded, so a failed write gives up the file as well.
  file->Release();
  return written;
}
