/*
 * Sends a music notice through the local player's object; without a client or a local player the
 * notice is silently dropped.
 */
#include "sound/Local_Player_Music_Notices.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"

void Local_Player_Music_Notices::Send(const uint8_t notice) {
  const Client *const client = Client::Instance();
  const Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  if (player != nullptr) {
    player->Send_Code_To_Server(notice);
  }
}
