#pragma once

#include <cstdint>

// The dedicated host's window, told when a player's connection is gone.
class CDedicatedServerCallback {
 public:
  virtual ~CDedicatedServerCallback() = default;
  virtual void OnPlayerRemoved(int32_t playerId) = 0;
};
