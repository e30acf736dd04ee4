#pragma once

#include "gameset/Internal_Trigger_Blueprint.h"

// Fires while the performing missile lies on the floor it struck.
class Struck_Floor_Trigger_Blueprint : public Internal_Trigger_Blueprint {
 public:
  const char *Get_Type_Name() const override { return "Struck Floor Trigger"; }
  std::unique_ptr<Internal_Trigger> Create_Trigger(Server_Side_Object &object) const override;
};
