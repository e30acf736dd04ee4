#pragma once

#include "platform/Audio_Format.h"

#include <cstdint>

// The mixer's layout of the PCM data a WAV format describes. The sample
// width comes from the block alignment, which is what the data is laid out
// by; a format that is not PCM, or whose blocks do not hold one 8- or 16-bit
// sample per channel, has no layout (false): played, it would be noise.
bool Pcm_Layout_Of(uint16_t formatTag, uint16_t channels, uint32_t samplesPerSecond, uint16_t blockAlign,
                   platform::Audio_Format &layout);
