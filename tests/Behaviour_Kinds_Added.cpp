#include "ai/AI_Kinds.h"
#include "behaviour/Behaviour_Kinds.h"

namespace {

// The tests linking this load whole game sets, as the programs do after
// adding every kind where they start, the computer player's first.
const bool BEHAVIOUR_KINDS_ADDED = (Add_AI_Kinds(), Add_Behaviour_Kinds(), true);

}  // namespace
