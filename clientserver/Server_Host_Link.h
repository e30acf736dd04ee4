#pragma once

#include "clientserver/Player_Table_Entry.h"

#include <cstdint>
#include <vector>

// The network host as the Server and the application's congestion watch
// use it: guaranteed sends of whole frames to every joined player or to one.
class Server_Host_Link {
 public:
  virtual ~Server_Host_Link() = default;

  virtual void Send_To_All(const uint8_t *frame, uint32_t size) = 0;
  virtual void Send_To_Player(int32_t playerId, const uint8_t *frame, uint32_t size) = 0;
  // True while some player's send queue holds more than the host allows.
  virtual bool Is_Congested() = 0;
  // Every player with a client, in joining order: a dedicated host's own
  // entry has none. A link that keeps no table (a recorder) lists nobody.
  virtual std::vector<Player_Table_Entry> Players() { return {}; }
};
