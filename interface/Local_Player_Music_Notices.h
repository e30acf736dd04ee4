#pragma once

#include "sound/Music_Notices.h"

// Announces the music to the server as messages of the local player's
// client object; nothing while no game has a local player.
class Local_Player_Music_Notices : public Music_Notices {
 public:
  void Send(uint8_t notice) override;
};
