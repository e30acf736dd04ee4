#pragma once

#include "platform/Net_Types.h"

#include <cstdint>

// The running game's side of a joining machine's session.
class CDPClientInGameCallback {
 public:
  virtual ~CDPClientInGameCallback() = default;
  // Connection_Closed when the host ended the session, another reason when it broke.
  virtual void On_Connection_Lost(platform::Net_Result reason) = 0;
  virtual void On_Player_Left(int32_t playerId) = 0;
};
