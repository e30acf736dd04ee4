#pragma once

#include "terrain/Footprint_Tile.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Renderable_decal.h"

#include <cstdint>
#include <memory>
#include <vector>

// This frame's coloured tile squares of the building placement display:
// the client placement test lays one on each footprint tile, green where
// the tile takes the building and red where not, and turns them all red
// when the building is refused as a whole. The interface empties the list
// before each test and when the placement ends.
class Placement_Decal_List {
 public:
  struct Mark {
    Tile_Coordinate tile;
    uint32_t colour = 0;
  };

  // A square is drawn only on tiles of the client's play area, and only
  // while the client has a scene; the mark is kept either way.
  void Add(Tile_Coordinate tile, const Colour &colour);
  void Make_All_Red();
  void Clear();

  const std::vector<Mark> &Marks() const { return marks; }
  size_t Drawn_Count() const { return decals.size(); }

 private:
  void Draw(const Mark &mark);

  std::vector<Mark> marks;
  std::vector<std::unique_ptr<Renderable_decal>> decals;
};
