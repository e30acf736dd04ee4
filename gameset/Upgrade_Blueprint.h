#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// An improvement that players buy for their units.
class Upgrade_Blueprint : public Named_Blueprint {
 public:
  explicit Upgrade_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Upgrade_Blueprint> Registry;
};
