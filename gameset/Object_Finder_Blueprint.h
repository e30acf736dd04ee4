#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named way of finding objects from a context object.
class Object_Finder_Blueprint : public Named_Blueprint {
 public:
  explicit Object_Finder_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Object_Finder_Blueprint> Registry;
};
