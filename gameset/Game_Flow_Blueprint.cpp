/*
 * Carries out the clock and saving actions on the running server; the context object is ignored.
 * Pause, resume and unlock look at the server clock first, so repeating one that has already taken
 * effect sends the clients nothing.
 */
#include "gameset/Game_Flow_Blueprint.h"

#include "clientserver/Game_Message_Type.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"

void Auto_Save_Blueprint::Execute(Server_Side_Object *) {
  if (Server *const server = Server::Instance()) {
    server->Auto_Save();
  }
}

void Pause_Game_Blueprint::Execute(Server_Side_Object *) {
  Server *const server = Server::Instance();
  if (server == nullptr || Time_Manager::Server_Clock().Is_Paused()) {
    return;
  }
  server->Pause();
  server->Broadcast_Message_Code(MESSAGE_PAUSED);
}

void Resume_Game_Blueprint::Execute(Server_Side_Object *) {
  Server *const server = Server::Instance();
  if (server == nullptr || !Time_Manager::Server_Clock().Is_Paused()) {
    return;
  }
  server->Resume();
  server->Broadcast_Message_Code(MESSAGE_RESUMED);
}

void Lock_Time_Blueprint::Execute(Server_Side_Object *) {
  Server *const server = Server::Instance();
  if (server == nullptr) {
    return;
  }
  // There is no check for an existing lock, because locks are counted: two of these actions send
  // two messages and add two locks.
  server->Broadcast_Message_Code(MESSAGE_LOCK_CLOCK);
  Time_Manager::Server_Clock().Lock();
}

void Unlock_Time_Blueprint::Execute(Server_Side_Object *) {
  Server *const server = Server::Instance();
  Time_Manager &clock = Time_Manager::Server_Clock();
  // With no lock held there is nothing to lift, and the clients are not told.
  if (server == nullptr || clock.Lock_Count() <= 0) {
    return;
  }
  server->Broadcast_Message_Code(MESSAGE_UNLOCK_CLOCK_FULLY);
  clock.Unlock_All();
}
