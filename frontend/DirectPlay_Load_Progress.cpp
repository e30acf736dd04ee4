/*
 * Forwards progress and pumping to the server if there is one, else to the client, which the
 * constructors guarantee to be set then.
 */
#include "frontend/DirectPlay_Load_Progress.h"

#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"

void DirectPlay_Load_Progress::Send_Load_Progress(const int32_t stage, const int32_t percent) {
  if (server != nullptr) {
    server->Send_Load_Progress(0, stage, percent);
  } else {
    client->Send_Load_Progress(stage, percent);
  }
}

void DirectPlay_Load_Progress::Pump() {
  if (server != nullptr) {
    server->Pump();
  } else {
    client->Pump();
  }
}
