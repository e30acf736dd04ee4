#pragma once

#include "clientserver/Hosted_Lobby.h"

class CDirectPlay8Server;

// The hosting session's table of players as the level's lobby.
class DirectPlay_Hosted_Lobby : public Hosted_Lobby {
 public:
  // server: borrowed, it outlives the lobby.
  explicit DirectPlay_Hosted_Lobby(CDirectPlay8Server &server) : server(server) {}

  const DirectPlay_Player_Record *Seat(Network_Player_Object &object) override;
  void Forget(const Network_Player_Object &object) override;

 private:
  CDirectPlay8Server &server;
};
