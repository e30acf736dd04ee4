/*
 * Polls the host's congestion and turns each change into one Lock or its matching Unlock;
 * holdsLock keeps the pair balanced.
 */
#include "clientserver/Congestion_Watchdog.h"

#include "clientserver/Server_Host_Link.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"

Congestion_Watchdog::Congestion_Watchdog(Server_Host_Link &host, Time_Manager &serverClock, Tick_Source &ticks)
    : host(host), serverClock(serverClock), ticks(ticks) {}

Congestion_Watchdog::~Congestion_Watchdog() {
  if (holdsLock) {
    serverClock.Unlock();
  }
}

void Congestion_Watchdog::Step() {
  const uint32_t now = ticks.Now();
  // The first step looks at once. The unsigned difference survives a tick wrap: now 200 and
  // lastLook 4294966796 give 700, too soon.
  if (!holdsLock && looked && now - lastLook < LOOK_INTERVAL_MS) {
    return;
  }
  looked = true;
  lastLook = now;
  const bool congested = host.Is_Congested();
  if (holdsLock && !congested) {
    serverClock.Unlock();
    holdsLock = false;
  } else if (!holdsLock && congested) {
    serverClock.Lock();
    holdsLock = true;
  }
}
