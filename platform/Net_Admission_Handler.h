#pragma once

#include "platform/Net_Handshake.h"

namespace platform {

// The hosting game's say over who joins. Called on the transport thread, so
// it may only read what is safe to read from there (flags kept atomic, values
// fixed while hosting).
class Net_Admission_Handler {
 public:
  virtual ~Net_Admission_Handler() = default;
  // True admits the player. The reply goes back to the client either way; on
  // refusal it is what the client gets to show.
  virtual bool Admit(const Net_Connect_Request &request, Net_Bytes &reply) = 0;
};

}  // namespace platform
