/*
 * Passes sends and the congestion question straight to the hosting session, and builds the player
 * table afresh from the session's records on each call. The walk over the records ends at the
 * first index that has none.
 */
#include "clientserver/DirectPlay_Server_Link.h"

#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Player_Record.h"

void DirectPlay_Server_Link::Send_To_All(const uint8_t *frame, const uint32_t size) { host.Send_To_All(frame, size); }

void DirectPlay_Server_Link::Send_To_Player(const int32_t playerId, const uint8_t *frame, const uint32_t size) {
  host.Send_To_Player(playerId, frame, size);
}

bool DirectPlay_Server_Link::Is_Congested() { return host.Is_Congested(); }

std::vector<Player_Table_Entry> DirectPlay_Server_Link::Players() {
  std::vector<Player_Table_Entry> players;
  for (int32_t i = 0; const DirectPlay_Player_Record *const record = host.Player_At(i); ++i) {
    // A dedicated host's own entry, id 0, is left out; a host that plays too stays in the table.
    if (host.Is_Dedicated() && record->playerId == 0) {
      continue;
    }
    players.push_back({record->playerId, record->name, record->colour});
  }
  return players;
}
