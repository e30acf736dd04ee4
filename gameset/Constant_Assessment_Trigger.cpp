/*
 * Evaluates the blueprint's value afresh at each call and keeps no state between calls.
 */
#include "gameset/Constant_Assessment_Trigger.h"

#include "gameset/Constant_Assessment_Trigger_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

bool Constant_Assessment_Trigger::Test_And_Fire(Server_Side_Object &object) {
  // The negated form also catches not a number, which a test for <= 0 would let through.
  if (!(blueprint.Get_Value().Evaluate_Server(object) > 0.0f)) {
    return false;
  }
  blueprint.Fire(object);
  return true;
}
