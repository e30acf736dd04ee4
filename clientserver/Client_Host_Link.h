#pragma once

#include <cstdint>

// The connection of a joining machine to the host, as the Client uses it.
class Client_Host_Link {
 public:
  virtual ~Client_Host_Link() = default;

  // A guaranteed send of a whole frame to the host.
  virtual void Send_To_Host(const uint8_t *frame, uint32_t size) = 0;
};
