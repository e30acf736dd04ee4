#pragma once

#include "gameset/Internal_Trigger.h"

class Collision_Trigger_Blueprint;

class Collision_Trigger : public Internal_Trigger {
 public:
  explicit Collision_Trigger(const Collision_Trigger_Blueprint &blueprint) : blueprint(blueprint) {}

  Internal_Trigger_Kind Get_Kind() const override { return Internal_Trigger_Kind::COLLISION; }
  // While the missile has struck an object: true, firing at every test.
  bool Test_And_Fire(Server_Side_Object &object) override;

 private:
  const Collision_Trigger_Blueprint &blueprint;
};
