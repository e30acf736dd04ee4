#pragma once

#include "terrain/Load_Progress_Network.h"

class CDirectPlay8Client;
class CDirectPlay8Server;

// A loader's progress in a network game, carried by the session of this
// machine: the host sends it to every player as its own (player 0), a
// client to the host. The session borrowed must outlive this object.
class DirectPlay_Load_Progress : public Load_Progress_Network {
 public:
  explicit DirectPlay_Load_Progress(CDirectPlay8Server &host) : server(&host) {}
  explicit DirectPlay_Load_Progress(CDirectPlay8Client &joined) : client(&joined) {}

  void Send_Load_Progress(int32_t stage, int32_t percent) override;
  void Pump() override;

 private:
  CDirectPlay8Server *const server = nullptr;
  CDirectPlay8Client *const client = nullptr;
};
