#pragma once

#include "objects/Wall.h"

#include <cstdint>
#include <string>
#include <vector>

class City;

// One player's cities and the city rules of building placement, run alike
// by the client (to show and refuse a placement before it is sent) and the
// server (to check it again and carry it out). Each side keeps the list of
// its cities and finds its player's buildings on a tile; the rules are
// here. A manager is the filter of its wall planner's perimeter walk.
class City_Manager : public Wall::Filter {
 public:
  // Refusal keys of the city rules.
  static constexpr const char *MUST_BE_CONNECTED = "BUILDING_PLACEMENT_THIS_BUILDING_MUST_BE_CONNECTED_TO_A_CITY";
  static constexpr const char *RURAL_INSIDE = "BUILDING_PLACEMENT_THERE_IS_A_RURAL_BUILDING_INSIDE_THIS_PERIMETER";
  static constexpr const char *WALL_OVER_GATEHOUSE = "BUILDING_PLACEMENT_A_WALL_IS_OVERLAPPING_A_GATEHOUSE";
  static constexpr const char *CANNOT_BUILD_HERE = "BUILDING_PLACEMENT_CANNOT_BUILD_HERE";

  // What the rules learn of a building of the player standing on a tile.
  struct Building_Facts {
    int32_t type = -1;
    float facing = 0.0f;
  };

  // Empties the shared list of gatehouse conflicts.
  virtual ~City_Manager();

  // In order of adoption; the derived manager owns them.
  virtual int32_t City_Count() const = 0;
  virtual City &City_At(int32_t index) const = 0;
  // The first building of the player on the tile, in the tile's order.
  virtual bool Find_Own_Building_At(Tile_Coordinate cell, Building_Facts &facts) const = 0;
  virtual bool Has_Building_Of_Type_At(Tile_Coordinate cell, int32_t buildingType) const = 0;
  // Each city's wall list is emptied; the cities then collect the player's
  // wall buildings strictly between the corners.
  virtual void Collect_Enclosed_Walls(Tile_Coordinate a, Tile_Coordinate b) = 0;
  // The sum of the cities' wall lists.
  virtual int32_t Enclosed_Wall_Count() const = 0;
  // Client only: the wall lists' references and tint, and the preview.
  virtual void Clear_Wall_Lists() {}
  virtual void Show_Wall_Highlight(bool) {}
  virtual void Drop_Preview() {}

  // Whether a wall piece may go on a perimeter cell, counting what the cell
  // is and noting the cities met and the existing pieces in the way.
  virtual bool Test_City_Cell(Tile_Coordinate cell, float heading, bool isEnd);
  bool Accept(Tile_Coordinate cell, float heading, bool isEnd) override { return Test_City_Cell(cell, heading, isEnd); }

  // Null when none.
  City *Find_City_Inside(Tile_Coordinate cell) const;
  City *Find_City_At(Tile_Coordinate cell) const;
  // Every city visits each footprint tile.
  void Collect_Footprint_Walls(const std::vector<Tile_Coordinate> &tiles);
  // Whether growing a city by the rectangle would shut one of the existing
  // wall pieces that run along the planned wall inside it.
  bool Would_Enclose_Wall_Piece(Tile_Coordinate a, Tile_Coordinate b);
  // A rural building or rural centre of the player between the corners.
  bool Has_Rural_Building_In(Tile_Coordinate a, Tile_Coordinate b) const;
  // Plans the wall round the rectangle in four runs through this filter.
  void Walk_Footprint_Perimeter(Tile_Coordinate a, Tile_Coordinate b, Wall &wall);
  // The city rules for the recorded candidate over the perimeter its
  // footprint computed: footprintTiles are its computed tiles. Null when
  // they accept, else the refusal's key, whose text goes into the buffer
  // when one is given. The planned wall stays in the planner.
  const char *Check_Building_Placement(const std::vector<Tile_Coordinate> &footprintTiles, Wall &wall,
                                       std::wstring *text);

 private:
  // The rules in their order over what the walk counted.
  const char *Decide();
};
