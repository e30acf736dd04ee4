#pragma once

#include "platform/Audio_Format.h"

#include <cstdint>

namespace platform {

// The OpenAL buffer format of a playable layout; 0 for any other.
int32_t Al_Format_Of(const Audio_Format &format);

}  // namespace platform
