#pragma once

#include "core/Leak_tested.h"

// Carries the validity flag that readers clear when a load fails; owners
// decide what an invalid object means, the object itself stays usable memory.
class OK_Object : public virtual Leak_tested {
 public:
  bool OK = true;
};
