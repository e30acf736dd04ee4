/*
 * Makes collision triggers that refer back to this blueprint, which must outlive them.
 */
#include "gameset/Collision_Trigger_Blueprint.h"

#include "gameset/Collision_Trigger.h"

std::unique_ptr<Internal_Trigger> Collision_Trigger_Blueprint::Create_Trigger(Server_Side_Object &) const {
  return std::make_unique<Collision_Trigger>(*this);
}
