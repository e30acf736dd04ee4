#pragma once

#include "gameset/Internal_Trigger.h"

class Timer_Trigger_Blueprint;

// Keeps its phase: what is left of the elapsed time after the firings of one
// test carries over to the next.
class Timer_Trigger : public Internal_Trigger {
 public:
  static constexpr int32_t MOST_FIRINGS_PER_TEST = 1000;

  // Takes the period for the object and now as the reference.
  Timer_Trigger(const Timer_Trigger_Blueprint &blueprint, Server_Side_Object &object);

  Internal_Trigger_Kind Get_Kind() const override { return Internal_Trigger_Kind::TIMER; }
  // An uninterruptible timer holds the order until a period has passed.
  bool Allows_Interruption(Server_Side_Object &object, bool &flag) const override;
  // Once for every period that has passed since the reference.
  bool Test_And_Fire(Server_Side_Object &object) override;
  // Until the reference time and a period, a little early rather than late.
  float Quiet_Until() const override;
  // PERIOD and REFERENCE_TIME, one line each.
  bool Write_State(Text_File_Writer &writer) const override;
  bool Read_State(Text_File_Parser &parser) override;

  float Get_Period() const { return period; }
  float Get_Reference_Time() const { return referenceTime; }

 private:
  const Timer_Trigger_Blueprint &blueprint;
  float period;
  float referenceTime;
};
