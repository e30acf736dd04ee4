#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A rule for making new objects.
class Object_Creation_Blueprint : public Named_Blueprint {
 public:
  explicit Object_Creation_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Object_Creation_Blueprint> Registry;
};
