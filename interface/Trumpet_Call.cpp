#include "interface/Trumpet_Call.h"

#include "sound/Sound_Manager.h"
#include "sound/Sound_Source_Link.h"

namespace {

constexpr const char *TRUMPET_CALL_SOUND = "Quellvane Game Set\\Sounds\\Acts of god\\trumpet_call_3.wav";

}  // namespace

void Play_Trumpet_Call() {
  Sound_Manager *const sound = Sound_Manager::Instance();
  if (sound == nullptr) {
    return;
  }
  Sound_Handle *const handle = sound->Get_Sound_Handle(TRUMPET_CALL_SOUND);
  if (handle == nullptr) {
    return;
  }
  // An interface voice of its own: it neither waits for nor cuts off a
  // text window's voice or another alert. The request keeps the handle,
  // not the link, which goes with this call.
  Sound_Source_Link link;
  link.selected = handle;
  sound->Register_Interface_Source(link);
  link.Release();
  sound->Release_Sound_Handle(*handle);
}
