#pragma once

#include <cstdint>

namespace platform {

// What a hosted session lets each connection cost it, so that machines that
// connect and never finish joining, or join and then never read, cannot run
// the host out of memory or hold up the game. The defaults fit a session of
// at most sixteen players.
struct Net_Server_Limits {
  // Connections still in their opening exchange (at most a few hundred
  // bytes each for the game, and done within a round trip). Twice the
  // places of the largest session, so that a whole lobby can join at once
  // even while refused joiners are still being answered.
  uint32_t mostPendingConnections = 32;
  // Of those, from one address: a household behind one router joining
  // together, but not one machine holding every place open.
  uint32_t mostPendingPerAddress = 4;
  // The bytes all of them together may hold in their unfinished opening
  // records: the game's own opening records many times over.
  uint64_t mostPendingBytes = 1024 * 1024;

  // A joined player's records not yet passed to the network. The game clock
  // already stops while a player is 4 KiB behind, and the most the host
  // queues for a player within one frame (a full message ring of lobby
  // lines relayed, about 4 MiB) fits four times over, so a player this far
  // behind (sixteen of the largest records) is not lagging but not reading,
  // and is dropped as breaking the protocol.
  uint64_t mostUnsentBytes = 16 * 1024 * 1024;
  // A joined player who has records waiting and has taken none of their
  // bytes for this long is dropped the same way: the game has stood still
  // for everyone for half a minute on its account. 0 never drops.
  int64_t drainMilliseconds = 30000;
};

}  // namespace platform
