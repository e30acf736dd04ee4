#pragma once

#include "gameset/Internal_Trigger.h"

class Constant_Assessment_Trigger_Blueprint;

class Constant_Assessment_Trigger : public Internal_Trigger {
 public:
  explicit Constant_Assessment_Trigger(const Constant_Assessment_Trigger_Blueprint &blueprint) : blueprint(blueprint) {}

  Internal_Trigger_Kind Get_Kind() const override { return Internal_Trigger_Kind::CONSTANT_ASSESSMENT; }
  // While the value is above 0 for the object; not a number never fires.
  bool Test_And_Fire(Server_Side_Object &object) override;

 private:
  const Constant_Assessment_Trigger_Blueprint &blueprint;
};
