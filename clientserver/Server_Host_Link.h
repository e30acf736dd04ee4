#pragma once

#include <cstdint>

// The network host as the Server and the application's congestion watch
// use it: guaranteed sends of whole frames to every joined player or to one.
class Server_Host_Link {
 public:
  virtual ~Server_Host_Link() = default;

  virtual void Send_To_All(const uint8_t *frame, uint32_t size) = 0;
  virtual void Send_To_Player(int32_t playerId, const uint8_t *frame, uint32_t size) = 0;
  // True while some player's send queue holds more than the host allows.
  virtual bool Is_Congested() = 0;
};
