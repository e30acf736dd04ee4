#include "sound/Open_Sound_Device.h"

#include "sound/Sound_Device.h"
#include "sound/Sound_Device_List.h"

#include "platform/Quiet_Audio_Probe.h"

std::unique_ptr<Sound_Device> Open_Sound_Device(const Sound_Output &output, const int32_t volume2D,
                                                const int32_t volume3D, bool &listed) {
  auto device = std::make_unique<Sound_Device>(volume2D, volume3D);
  // A machine without a card answers the search with the libraries' own
  // complaints; the caller says in one line that the game runs silent.
  const platform::Quiet_Audio_Probe quiet;
  Sound_Device_List list(output);
  listed = Enumerate_Devices(list);
  if (listed) {
    if (const Sound_Device_Entry *const entry = Pick_Device(list)) {
      device->Initialise(*entry, output);
    }
  }
  return device;
}
