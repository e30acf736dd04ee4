/*
 * Makes triggers that hold a reference to this blueprint, which must therefore outlive them.
 */
#include "gameset/Animation_Loop_Trigger_Blueprint.h"

#include "gameset/Animation_Loop_Trigger.h"

std::unique_ptr<Internal_Trigger> Animation_Loop_Trigger_Blueprint::Create_Trigger(Server_Side_Object &) const {
  return std::make_unique<Animation_Loop_Trigger>(*this);
}
