#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// What a computer player's settlement keeps up, replacing losses.
class Equilibrium_Profile_Blueprint : public Named_Blueprint {
 public:
  explicit Equilibrium_Profile_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Equilibrium_Profile_Blueprint> Registry;
};
