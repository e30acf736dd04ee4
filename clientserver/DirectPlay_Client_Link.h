#pragma once

#include "clientserver/Client_Host_Link.h"

class CDirectPlay8Client;

// A joining machine's session as the Client uses it.
class DirectPlay_Client_Link : public Client_Host_Link {
 public:
  explicit DirectPlay_Client_Link(CDirectPlay8Client &session) : session(session) {}

  // A send that fails is the session's to report; the frame is gone either way.
  void Send_To_Host(const uint8_t *frame, uint32_t size) override;

 private:
  CDirectPlay8Client &session;
};
