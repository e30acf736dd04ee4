/*
 * Reads a timer's period expression and makes triggers that keep a reference to this blueprint,
 * which must therefore outlive them.
 */
#include "gameset/Timer_Trigger_Blueprint.h"

#include "gameset/Timer_Trigger.h"
#include "gameset/Value_Determination_Blueprint.h"

Timer_Trigger_Blueprint::Timer_Trigger_Blueprint(Text_File_Parser &parser, const bool interruptible)
    : period(Value_Determination_Blueprint::Create_From_Parser(parser)), interruptible(interruptible) {
  if (period == nullptr) {
    OK = false;
  }
}

Timer_Trigger_Blueprint::~Timer_Trigger_Blueprint() = default;

std::unique_ptr<Internal_Trigger> Timer_Trigger_Blueprint::Create_Trigger(Server_Side_Object &object) const {
  return std::make_unique<Timer_Trigger>(*this, object);
}

float Timer_Trigger_Blueprint::Evaluate_Period(Server_Side_Object &object) const {
  const float seconds = period->Evaluate_Server(object);
  // Asking for greater than 0 also sends a NaN to the fallback: 0.25 stays 0.25, -3 becomes 1.
  return seconds > 0.0f ? seconds : 1.0f;
}
