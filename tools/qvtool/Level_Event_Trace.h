#pragma once

#include "clientserver/Local_Message_Listener.h"

class Server;

// Prints, as the game runs, each game event an object receives
// (event <time> <id> "<event name>") and each object the server deletes
// (removed <time> <id>), stamped with server game seconds. Listens from
// construction to destruction.
class Level_Event_Trace : public Local_Message_Listener {
 public:
  explicit Level_Event_Trace(Server &server);
  ~Level_Event_Trace() override;
  Level_Event_Trace(const Level_Event_Trace &) = delete;
  Level_Event_Trace &operator=(const Level_Event_Trace &) = delete;

  void Message_Queued(int32_t target, const Network_Packet &packet) override;

 private:
  Server &server;
};
