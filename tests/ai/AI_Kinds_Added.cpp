#include "ai/AI_Kinds.h"

namespace {

// The folder's fixtures load game sets of plans and schedules, as the
// program does after adding the computer player's kinds where it starts.
const bool AI_KINDS_ADDED = (Add_AI_Kinds(), true);

}  // namespace
