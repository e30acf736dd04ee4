#pragma once

#include "clientserver/Server_Host_Link.h"

class CDirectPlay8Server;

// The hosting session as the Server and the congestion watch use it.
class DirectPlay_Server_Link : public Server_Host_Link {
 public:
  explicit DirectPlay_Server_Link(CDirectPlay8Server &host) : host(host) {}

  // A send that fails is the session's to report; the frame is gone either way.
  void Send_To_All(const uint8_t *frame, uint32_t size) override;
  void Send_To_Player(int32_t playerId, const uint8_t *frame, uint32_t size) override;
  bool Is_Congested() override;
  std::vector<Player_Table_Entry> Players() override;

 private:
  CDirectPlay8Server &host;
};
