#include "gameset/behaviour/Behaviour_Kinds.h"

namespace {

// The tests linking this load whole game sets, as the programs do after
// adding every kind where they start.
const bool BEHAVIOUR_KINDS_ADDED = (Add_Behaviour_Kinds(), true);

}  // namespace
