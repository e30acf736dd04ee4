/*
 * Creates struck-floor triggers, each keeping a reference to this blueprint; the object is not
 * needed.
 */
#include "gameset/Struck_Floor_Trigger_Blueprint.h"

#include "gameset/Struck_Floor_Trigger.h"

std::unique_ptr<Internal_Trigger> Struck_Floor_Trigger_Blueprint::Create_Trigger(Server_Side_Object &) const {
  return std::make_unique<Struck_Floor_Trigger>(*this);
}
