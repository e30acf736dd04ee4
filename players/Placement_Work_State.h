#pragma once

#include "terrain/Footprint_Tile.h"

#include <cstdint>
#include <vector>

class Building_Blueprint;
class City;

// The city rules' record of the placement being tested, one for the
// program: client and server tests run one after the other on the main
// thread and each starts by clearing it. The corners of the perimeter and
// the gatehouse's place are the footprint's (Footprint_Placement_State).
struct Placement_Work_State {
  const Building_Blueprint *candidate = nullptr;
  float candidateFacing = 0.0f;
  int32_t candidateType = -1;
  bool createGatehouse = false;
  bool gatehousePlanned = false;

  // Perimeter cells met by the walk: in no city, strictly inside one, on
  // a city's edge.
  int32_t cellsOutside = 0;
  int32_t cellsInside = 0;
  int32_t cellsOnEdge = 0;
  // Edge cells whose wall piece runs along the planned wall, and whose
  // gatehouse the planned wall would cross, in the order found.
  std::vector<Tile_Coordinate> wallConflictCells;
  std::vector<Tile_Coordinate> gatehouseConflictCells;
  // Cities the perimeter meets, in the order first met; the callers clear
  // it before the walk and the server's city growth reads it afterwards.
  std::vector<City *> touchedCities;

  static Placement_Work_State &Get();

  // The building, its facing, its type and whether it asks for a gatehouse.
  void Set_Candidate(const Building_Blueprint *building, float facing);
  // Rural buildings must stand outside every city of their player.
  bool Must_Be_Outside_City() const;
  void Clear_Cities() { touchedCities.clear(); }
  void Add_City(City *city);
  // A city is going: it is no longer among the touched.
  void Forget_City(const City *city);
};
