/*
 * Fires its blueprint's actions when the object's missile state reads as landed. No firing is
 * remembered, so each later test while landed fires again.
 */
#include "gameset/Struck_Floor_Trigger.h"

#include "clientserver/Missile_Flight.h"
#include "gameset/Struck_Floor_Trigger_Blueprint.h"
#include "gameset/Trigger_Object_Parts.h"

bool Struck_Floor_Trigger::Test_And_Fire(Server_Side_Object &object) {
  bool hasHitObject = false;
  uint8_t flightState = 0;
  if (!Read_Missile_State(object, hasHitObject, flightState) || flightState != Missile_Flight::LANDED) {
    return false;
  }
  blueprint.Fire(object);
  return true;
}
