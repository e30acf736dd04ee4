#pragma once

#include <cstdint>

class Received_Frame;

// The game on the hosting machine: takes the frames of the joined players.
class CDPServerGameCallback {
 public:
  virtual ~CDPServerGameCallback() = default;
  // A checked frame from the player whose connection it came on; its bytes
  // live only for the call.
  virtual void Receive_From_Client(int32_t playerId, const Received_Frame &frame) = 0;
  // The player's connection has gone; nothing more comes from it.
  virtual void Player_Left(int32_t) {}
};
