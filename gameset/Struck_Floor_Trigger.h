/*
 * Ties a struck-floor blueprint to the per-object test that fires it.
 */
#pragma once

#include "gameset/Internal_Trigger.h"

class Struck_Floor_Trigger_Blueprint;

class Struck_Floor_Trigger : public Internal_Trigger {
 public:
  explicit Struck_Floor_Trigger(const Struck_Floor_Trigger_Blueprint &blueprint) : blueprint(blueprint) {}

  Internal_Trigger_Kind Get_Kind() const override { return Internal_Trigger_Kind::STRUCK_FLOOR; }
  // While the missile lies where it struck the floor.
  bool Test_And_Fire(Server_Side_Object &object) override;

 private:
  // Borrowed from the blueprint that created the trigger, which therefore has to outlive it.
  const Struck_Floor_Trigger_Blueprint &blueprint;
};
