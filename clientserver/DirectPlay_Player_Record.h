#pragma once

#include "platform/Net_Types.h"

#include <cstdint>
#include <string>

class Network_Player_Object;

// One player of a hosted session, the host's own entry included (id 0).
struct DirectPlay_Player_Record {
  platform::Net_Guid profileGuid{};
  std::wstring name;
  int32_t playerId = 0;
  bool host = false;
  bool ready = false;
  int32_t colour = -1;  // a player colour index, -1 for none
  bool loaded = false;
  // The player answered the level's seat assignment; counted once.
  bool acknowledged = false;
  // The level's player object given to the player; not owned, null until seated.
  Network_Player_Object *playerObject = nullptr;
};
