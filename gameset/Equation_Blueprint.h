#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named equation of the game set.
class Equation_Blueprint : public Named_Blueprint {
 public:
  explicit Equation_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Equation_Blueprint> Registry;
};
