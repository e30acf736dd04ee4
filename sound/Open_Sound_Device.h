#pragma once

#include "sound/Sound_Output.h"

#include <cstdint>
#include <memory>

class Sound_Device;

// Finds the outputs, picks the best and opens a device on it with the two
// volumes (hundredths of a decibel: flat sounds and streams, placed sounds).
// The device comes back opened, or not opened when there is no output or it
// does not open. listed tells whether the outputs could be listed at all.
std::unique_ptr<Sound_Device> Open_Sound_Device(const Sound_Output &output, int32_t volume2D, int32_t volume3D,
                                                bool &listed);
