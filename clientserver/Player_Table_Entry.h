#pragma once

#include <cstdint>
#include <string>

// A player who takes part in a network game, as the host lists them for
// the clients.
struct Player_Table_Entry {
  int32_t playerId = 0;
  std::wstring name;
  // A player colour index, -1 when none is reserved.
  int32_t colour = -1;
};
