#pragma once

#include "platform/Net_Types.h"

#include <cstdint>
#include <string>

// The joining machine's lobby screen, told by the pump what the host says.
// Colours are player colour indexes, -1 for none.
class CDPClientLobbyCallback {
 public:
  virtual ~CDPClientLobbyCallback() = default;
  virtual void OnPlayerAdded(int32_t playerId, const std::wstring &name) = 0;
  virtual void OnPlayerRemoved(int32_t playerId) = 0;
  virtual void OnColourReserved(int32_t playerId, int32_t colour) = 0;
  virtual void OnColourFreed(int32_t playerId, int32_t colour) = 0;
  virtual void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, int32_t colour) = 0;
  virtual void OnReadyChanged(int32_t playerId, int32_t ready) = 0;
  // The host started the game: the paths wait in the session object.
  virtual void OnStartLoading() = 0;
  virtual void OnConnectionEnded(platform::Net_Result reason) = 0;
  virtual void OnSettingsReceived(int32_t maximumUnits, int32_t food, int32_t wood, int32_t gold,
                                  uint8_t victoryCondition) = 0;
  virtual void OnMapInfo(const std::string &fileName, const std::wstring &displayName) = 0;
};
