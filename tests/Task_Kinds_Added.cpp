#include "objects/Object_Task_Kinds.h"

namespace {

// The tests linking this give objects orders, as the programs do after
// installing the task kinds where they start.
const bool TASK_KINDS_ADDED = (Add_Object_Task_Kinds(), true);

}  // namespace
