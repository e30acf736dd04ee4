#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A package: what objects send one another.
class Package_Blueprint : public Named_Blueprint {
 public:
  explicit Package_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Package_Blueprint> Registry;
};
