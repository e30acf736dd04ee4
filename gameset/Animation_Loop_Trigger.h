#pragma once

#include "gameset/Internal_Trigger.h"

class Animation_Loop_Trigger_Blueprint;

class Animation_Loop_Trigger : public Internal_Trigger {
 public:
  explicit Animation_Loop_Trigger(const Animation_Loop_Trigger_Blueprint &blueprint) : blueprint(blueprint) {}

  Internal_Trigger_Kind Get_Kind() const override { return Internal_Trigger_Kind::ANIMATION_LOOP; }
  // Both the answer and the flag become the blueprint's interruptibility.
  bool Allows_Interruption(Server_Side_Object &object, bool &flag) const override;
  // Once per cycle end since the previous tick; an animation played once
  // fires at every test once it has ended.
  bool Test_And_Fire(Server_Side_Object &object) override;

 private:
  const Animation_Loop_Trigger_Blueprint &blueprint;
};
