#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named sound.
class Sound_Blueprint : public Named_Blueprint {
 public:
  explicit Sound_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Sound_Blueprint> Registry;
};
