#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A set of reactions that objects react with.
class Reaction_Profile_Blueprint : public Named_Blueprint {
 public:
  explicit Reaction_Profile_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Reaction_Profile_Blueprint> Registry;
};
