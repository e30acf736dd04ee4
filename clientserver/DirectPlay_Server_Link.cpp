#include "clientserver/DirectPlay_Server_Link.h"

#include "clientserver/CDirectPlay8Server.h"

void DirectPlay_Server_Link::Send_To_All(const uint8_t *frame, const uint32_t size) { host.Send_To_All(frame, size); }

void DirectPlay_Server_Link::Send_To_Player(const int32_t playerId, const uint8_t *frame, const uint32_t size) {
  host.Send_To_Player(playerId, frame, size);
}

bool DirectPlay_Server_Link::Is_Congested() { return host.Is_Congested(); }
