#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named test of the game state.
class Condition_Blueprint : public Named_Blueprint {
 public:
  explicit Condition_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Condition_Blueprint> Registry;
};
