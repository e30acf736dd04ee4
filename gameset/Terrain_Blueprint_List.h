#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named set of terrains.
class Terrain_Blueprint_List : public Named_Blueprint {
 public:
  explicit Terrain_Blueprint_List(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Terrain_Blueprint_List> Registry;
};
