#pragma once

#include "platform/Net_Types.h"

namespace platform {

// What went wrong, in words a player's report can carry ("the port is
// taken"); never empty.
const char *Net_Result_Text(Net_Result result);

}  // namespace platform
