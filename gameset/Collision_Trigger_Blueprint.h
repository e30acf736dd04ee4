#pragma once

#include "gameset/Internal_Trigger_Blueprint.h"

// Fires while the performing missile has struck an object.
class Collision_Trigger_Blueprint : public Internal_Trigger_Blueprint {
 public:
  const char *Get_Type_Name() const override { return "Collision Trigger"; }
  std::unique_ptr<Internal_Trigger> Create_Trigger(Server_Side_Object &object) const override;
};
