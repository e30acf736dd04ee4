#include "clientserver/DirectPlay_Hosted_Lobby.h"

#include "clientserver/CDirectPlay8Server.h"

const DirectPlay_Player_Record *DirectPlay_Hosted_Lobby::Seat(Network_Player_Object &object) {
  return server.Find_Player_For_Slot(object);
}

// A human who leaves later would otherwise end an object that is gone.
void DirectPlay_Hosted_Lobby::Forget(const Network_Player_Object &object) {
  for (int32_t index = 0; DirectPlay_Player_Record *const record = server.Player_At(index); ++index) {
    if (record->playerObject == &object) {
      record->playerObject = nullptr;
    }
  }
}
