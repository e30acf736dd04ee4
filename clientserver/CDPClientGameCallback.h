#pragma once

#include <cstdint>

class Received_Frame;

// The game on a joining machine: takes the host's frames and learns which
// player object this machine controls.
class CDPClientGameCallback {
 public:
  virtual ~CDPClientGameCallback() = default;
  // A checked frame from the host; its bytes live only for the call.
  virtual void Receive_Frame(const Received_Frame &frame) = 0;
  virtual void Set_Active_Player(int32_t networkId) = 0;
};
