/*
 * Keeps the process's hosting and joining sessions in two owning raw pointers. Each setter goes
 * through the matching delete function, so the session held before has ended by the time the new
 * pointer is stored.
 */
#include "clientserver/DirectPlay_Objects.h"

#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"

namespace {

CDirectPlay8Server *hostingSession = nullptr;
CDirectPlay8Client *joiningSession = nullptr;

}  // namespace

CDirectPlay8Server *DirectPlay_Server() { return hostingSession; }

CDirectPlay8Client *DirectPlay_Client() { return joiningSession; }

void Set_DirectPlay_Server(CDirectPlay8Server *const server) {
  // Handing over the session already held must do nothing: going on would delete it and then store
  // the dangling pointer.
  if (server == hostingSession) {
    return;
  }
  Delete_DirectPlay_Server();
  hostingSession = server;
}

void Set_DirectPlay_Client(CDirectPlay8Client *const client) {
  if (client == joiningSession) {
    return;
  }
  Delete_DirectPlay_Client();
  joiningSession = client;
}

void Delete_DirectPlay_Server() {
  CDirectPlay8Server *const ending = hostingSession;
  hostingSession = nullptr;
  delete ending;
}

void Delete_DirectPlay_Client() {
  CDirectPlay8Client *const leaving = joiningSession;
  joiningSession = nullptr;
  delete leaving;
}
