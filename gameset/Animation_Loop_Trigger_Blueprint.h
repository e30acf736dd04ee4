#pragma once

#include "gameset/Internal_Trigger_Blueprint.h"

// Fires at every end of a cycle of the performing object's animation, or
// once it has ended when it plays once.
class Animation_Loop_Trigger_Blueprint : public Internal_Trigger_Blueprint {
 public:
  explicit Animation_Loop_Trigger_Blueprint(bool interruptible) : interruptible(interruptible) {}

  const char *Get_Type_Name() const override { return "Animation Loop Trigger"; }
  std::unique_ptr<Internal_Trigger> Create_Trigger(Server_Side_Object &object) const override;
  bool Is_Interruptible() const { return interruptible; }

 private:
  bool interruptible;
};
