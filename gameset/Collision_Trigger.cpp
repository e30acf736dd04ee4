/*
 * Fires its blueprint for the object at each test where a missile state can be read and shows a
 * hit.
 */
#include "gameset/Collision_Trigger.h"

#include "gameset/Collision_Trigger_Blueprint.h"
#include "gameset/Trigger_Object_Parts.h"

bool Collision_Trigger::Test_And_Fire(Server_Side_Object &object) {
  bool hasHitObject = false;
  uint8_t flightState = 0;
  if (!Read_Missile_State(object, hasHitObject, flightState) || !hasHitObject) {
    return false;
  }
  blueprint.Fire(object);
  return true;
}
