#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A clip: a scripted scene played in the world.
class Clip_3D_Blueprint : public Named_Blueprint {
 public:
  explicit Clip_3D_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Clip_3D_Blueprint> Registry;
};
