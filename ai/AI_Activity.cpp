/*
 * Keeps the process-wide listener as a plain pointer, null until one is installed.
 */
#include "ai/AI_Activity.h"

namespace {

AI_Activity_Listener *installed = nullptr;

}  // namespace

void AI_Activity::Install(AI_Activity_Listener *const listener) { installed = listener; }

AI_Activity_Listener *AI_Activity::Listener() { return installed; }
