#pragma once

#include "gameset/Flow_Controller_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A computer player's master plan.
class Plan_Blueprint : public Flow_Controller_Blueprint {
 public:
  explicit Plan_Blueprint(Text_File_Parser &parser) : Flow_Controller_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Plan_Blueprint> Registry;
};
