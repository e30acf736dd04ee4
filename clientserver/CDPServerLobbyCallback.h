#pragma once

#include <cstdint>
#include <string>

struct DirectPlay_Player_Record;

// The host's lobby screen, told by the hosting session what happens.
// Colours are player colour indexes, -1 for none.
class CDPServerLobbyCallback {
 public:
  virtual ~CDPServerLobbyCallback() = default;
  virtual void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, int32_t colour) = 0;
  virtual void OnPlayerJoined(const DirectPlay_Player_Record &player) = 0;
  virtual void OnPlayerLeft(int32_t playerId) = 0;
  virtual void OnColourReserved(int32_t playerId, int32_t colour) = 0;
  virtual void OnColourFreed(int32_t playerId, int32_t colour) = 0;
  virtual void OnReadyChanged(int32_t playerId, int32_t ready) = 0;
  // The narrow text every newly joined player receives with the session.
  virtual std::string GetSessionInfoText() = 0;
};
