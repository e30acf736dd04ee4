#pragma once

#include "clientserver/DirectPlay_Host_Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// The games a joining machine's enumeration has found, as the Join Game list
// shows them. A row is a game at an address: its first answer fixes where a
// join goes, and another sender of the same instance id is another row.
//
// Any machine on the network may answer, as often and with as many instance
// ids and addresses as it likes, so the list is bounded: one sender address
// keeps at most PER_ADDRESS rows and the list at most IN_ALL. A row that
// answered one of the latest CURRENT_SEARCHES searches is current; a row
// the player has in hand is chosen. Neither ever makes room for a newcomer, so a game that keeps
// answering stays listed however many newcomers each search brings, and a
// row does not change under the player's pointer. A newcomer that finds no
// room takes the place of a row that is neither: of its own address when
// that address is full, else of the address that holds the most rows, the
// one gone longest without answering among them. When no row may go it
// waits: it is not listed, and its next answer tries again.
//
// A flood's answers may all come before a real game's in every search, so
// newcomers alone would fill the list with games that answered once and
// count as current. A game that answers again is established; a flood of
// one-shot games never is. So the list remembers the games that waited in
// the latest two searches, and a newcomer that waited in an earlier search
// than the one it answers may also take the place of a current row that
// has answered one search only (never a chosen row, never one that has
// answered two or more), by the same rule of address and staleness. That
// memory holds WAITING_REMEMBERED games in all and PER_ADDRESS of each
// address, so one sender cannot fill it; a game that waits beyond it is not
// remembered and waits until rows age out.
class DirectPlay_Host_List {
 public:
  // A machine hosts one game on the game's port; a few more leave room for
  // a host restarted under a new instance before its old one ages out.
  static constexpr size_t PER_ADDRESS = 4;
  // Far more than a local network offers, and a list a player can still
  // read through.
  static constexpr size_t IN_ALL = 64;
  // The latest search, whose answers may still be on their way, and the
  // two before it: one answer lost on a busy network does not cost a game
  // its row.
  static constexpr uint32_t CURRENT_SEARCHES = 3;
  // The waiting games of a thousand machines, each holding its share over
  // the two searches remembered.
  static constexpr size_t WAITING_REMEMBERED = 4096;

  struct Change {
    // The answer's row: a new key when it was not listed; -1 when the
    // answer waits for room.
    int32_t key = -1;
    bool added = false;
    // A row that made room for it; -1 when none did.
    int32_t dropped = -1;
  };
  // Whether the player has the row of the key in hand (selected, or under
  // the pointer).
  using Chosen = std::function<bool(int32_t key)>;

  // Lists the answer's game, its player counts held to what a session
  // seats, or updates the latency and the search of its row (its first
  // answer's player counts stay).
  Change Update(const Network_Host_Answer &answer, const Chosen &chosen = nullptr);
  void Clear();

  const std::vector<DirectPlay_Host_Record> &Hosts() const { return hosts; }
  // Null for a key that is not listed.
  const DirectPlay_Host_Record *Find(int32_t key) const;
  // How many answers found no room since the list was last cleared.
  uint64_t Waited() const { return waited; }
  // How many waiting answers found the memory of waiting games full since
  // the list was last cleared.
  uint64_t Unremembered() const { return unremembered; }

 private:
  struct Standing {
    // The answer count when the row last answered.
    uint64_t answeredAt = 0;
    // The earliest search it answered, or waited in before it was listed.
    uint32_t firstSearch = 0;
  };
  // A game at an address: where it answered from, the port and its
  // instance id.
  using Game = std::tuple<std::string, uint16_t, platform::Net_Guid>;
  // The first and the latest search a game waited in.
  struct Searches {
    uint32_t first = 0;
    uint32_t latest = 0;
  };

  bool Current(size_t row) const;
  bool One_Shot(size_t row) const;
  // The row that makes room for a newcomer from the address (held to that
  // address's rows when it is full): one that is not current, else, for a
  // game that waited before (oneShotsToo), a current one that answered one
  // search only; hosts.size() when none may.
  size_t Room_For(const std::string &address, bool addressFull, bool oneShotsToo, const Chosen &chosen) const;
  void Drop(size_t row);
  void Remember_Waiting(const Game &game, uint32_t search);
  void Forget_Waiting(std::map<Game, Searches>::iterator game);
  // Keeps the games that waited in the latest two searches only.
  void Forget_Waiting_Before(uint32_t search);

  std::vector<DirectPlay_Host_Record> hosts;
  // Parallel to hosts.
  std::vector<Standing> standing;
  uint64_t answers = 0;
  uint64_t waited = 0;
  uint64_t unremembered = 0;
  // The games that waited in the latest two searches, and how many of them
  // each address holds.
  std::map<Game, Searches> waiting;
  std::map<std::string, size_t> waitingOf;
  // The newest search any answer has come for.
  uint32_t latestSearch = 0;
};
