#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A reaction of objects to a received package.
class Reaction_Blueprint : public Named_Blueprint {
 public:
  explicit Reaction_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Reaction_Blueprint> Registry;
};
