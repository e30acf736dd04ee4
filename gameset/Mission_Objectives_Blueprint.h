#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// The objectives of a mission as the player sees them.
class Mission_Objectives_Blueprint : public Named_Blueprint {
 public:
  explicit Mission_Objectives_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Mission_Objectives_Blueprint> Registry;
};
