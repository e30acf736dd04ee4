#pragma once

#include <cstdint>

// The load-progress screen, told how far every machine's loading has come.
class CNetworkLoadProgressCallback {
 public:
  virtual ~CNetworkLoadProgressCallback() = default;
  virtual void OnPlayerLoaded(int32_t playerId) = 0;
  virtual void OnLoadProgress(int32_t playerId, int32_t stage, int32_t value) = 0;
  virtual void OnPlayerRemoved(int32_t playerId) = 0;
};
