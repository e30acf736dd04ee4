/*
 * Sends a music notice to the server through the local player's object and records on a
 * Client_Player whether music plays, with any code but MUSIC_STARTED counting as not playing.
 */
#include "interface/Local_Player_Music_Notices.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "players/Client_Player.h"

void Local_Player_Music_Notices::Send(const uint8_t notice) {
  const Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  if (player == nullptr) {
    return;
  }
  player->Send_Code_To_Server(notice);
  if (Client_Player *const local = dynamic_cast<Client_Player *>(player)) {
    local->Set_Music_Playing(notice == MUSIC_STARTED ? 1 : 0);
  }
}
