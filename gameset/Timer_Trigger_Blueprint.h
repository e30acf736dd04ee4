#pragma once

#include "gameset/Internal_Trigger_Blueprint.h"

#include <memory>

class Value_Determination_Blueprint;

// Fires once per period, the period evaluated anew after each firing.
class Timer_Trigger_Blueprint : public Internal_Trigger_Blueprint {
 public:
  // The period's value expression in seconds; invalid without one.
  Timer_Trigger_Blueprint(Text_File_Parser &parser, bool interruptible);
  ~Timer_Trigger_Blueprint() override;

  const char *Get_Type_Name() const override { return "Timer Trigger"; }
  std::unique_ptr<Internal_Trigger> Create_Trigger(Server_Side_Object &object) const override;
  // The period for the object now, in seconds: a value of 0 or less, or one
  // that is not a number, counts as one second.
  float Evaluate_Period(Server_Side_Object &object) const;
  bool Is_Interruptible() const { return interruptible; }

 private:
  std::unique_ptr<Value_Determination_Blueprint> period;
  bool interruptible;
};
