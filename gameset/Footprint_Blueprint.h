#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// The tiles that an object stands on and how it changes them.
class Footprint_Blueprint : public Named_Blueprint {
 public:
  explicit Footprint_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Footprint_Blueprint> Registry;
};
