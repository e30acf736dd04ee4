#pragma once

#include <cstdint>

class Server_Host_Link;
class Tick_Source;
class Time_Manager;

// Holds one lock on the server clock while the network host is congested,
// so that the game waits for slow connections instead of piling frames up.
// Stepped once per application frame: while it holds no lock it looks at
// most once a second; while it holds one it looks every frame.
class Congestion_Watchdog {
 public:
  static constexpr uint32_t LOOK_INTERVAL_MS = 1000;

  Congestion_Watchdog(Server_Host_Link &host, Time_Manager &serverClock, Tick_Source &ticks);
  Congestion_Watchdog(const Congestion_Watchdog &) = delete;
  Congestion_Watchdog &operator=(const Congestion_Watchdog &) = delete;
  // Gives back a lock still held.
  ~Congestion_Watchdog();

  void Step();
  bool Holds_Lock() const { return holdsLock; }

 private:
  Server_Host_Link &host;
  Time_Manager &serverClock;
  Tick_Source &ticks;
  bool holdsLock = false;
  bool looked = false;
  uint32_t lastLook = 0;
};
