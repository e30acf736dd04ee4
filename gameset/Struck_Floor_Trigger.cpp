#include "gameset/Struck_Floor_Trigger.h"

#include "gameset/Struck_Floor_Trigger_Blueprint.h"
#include "gameset/Trigger_Object_Parts.h"
#include "objects/Server_Missile.h"

bool Struck_Floor_Trigger::Test_And_Fire(Server_Side_Object &object) {
  bool hasHitObject = false;
  uint8_t flightState = 0;
  if (!Read_Missile_State(object, hasHitObject, flightState) || flightState != Server_Missile::LANDED) {
    return false;
  }
  blueprint.Fire(object);
  return true;
}
