#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <set>

class Terrain_Blueprint;

// A named set of terrains, such as the ground a building may stand on.
class Terrain_Blueprint_List : public Named_Blueprint {
 public:
  // Orders the set by blueprint id, so that walking it is the same on
  // every machine.
  struct By_Id {
    using is_transparent = void;
    bool operator()(const Terrain_Blueprint *left, const Terrain_Blueprint *right) const;
  };
  using Terrain_Set = std::set<Terrain_Blueprint *, By_Id>;

  explicit Terrain_Blueprint_List(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Terrain_Blueprint_List"; }
  // USE_TERRAIN_BLUEPRINT, then the named blueprint's keywords. A list that
  // reaches the end of its block holding no terrain is invalid.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  bool Contains(const Terrain_Blueprint *terrain) const;
  const Terrain_Set &Get_Terrains() const { return terrains; }

  static inline Named_Blueprint_Mapper<Terrain_Blueprint_List> Registry;

 private:
  Terrain_Set terrains;
};
