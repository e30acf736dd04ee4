#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A narration: spoken text of a level.
class Narration_Blueprint : public Named_Blueprint {
 public:
  explicit Narration_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Narration_Blueprint> Registry;
};
