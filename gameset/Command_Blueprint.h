#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A command that players give to their objects.
class Command_Blueprint : public Named_Blueprint {
 public:
  explicit Command_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Command_Blueprint> Registry;
};
