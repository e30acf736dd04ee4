#pragma once

#include "terrain/Footprint_Tile.h"
#include "gameset/Placement_Check_Services.h"

#include <cstdint>
#include <string>
#include <vector>

class Footprint_Blueprint;
struct Landscape_Tile;
class Landscape_Tile_Grid;

// One run of the placement rules for a building over the tiles its
// footprint computed last: on the client with tile decals and a message,
// on the server silently and stopping at the first failure.
class Building_Placement_Check {
 public:
  // cityManager is used on the server only; message may be null.
  Building_Placement_Check(const Footprint_Blueprint &footprint, Placement_Check_Services::Side side,
                           int32_t buildingType, int32_t cityManager, std::wstring *message);

  bool Check_Computed_Tiles();
  bool Extends_Beyond_Cities();
  // The message key of the first refusal, on either side; null while none.
  const char *Refusal_Key() const { return refusalKey; }

 private:
  // The tile loop, given each computed tile's corner heights.
  bool Check_Tiles(const std::vector<Tile_Coordinate> &computed, const std::vector<Footprint_Tile> &records,
                   const float *tileHighest, const float *tileLowest, bool client);
  // Runs the rules of one tile, recording a failure in failed.
  // tileHighest and tileLowest are the tile's corner heights.
  void Check_Tile(const Landscape_Tile &tile, Tile_Coordinate computed, const Footprint_Tile &record,
                  float tileHighest, float tileLowest, bool &failed);
  // Each returns null when the tile passes, else the message key.
  const char *Tile_Rule(const Landscape_Tile &tile, Tile_Coordinate computed, const Footprint_Tile &record);
  const char *Civic_Wall_Rule(const Landscape_Tile &tile, Tile_Coordinate computed, const Footprint_Tile &record,
                              bool &decided);
  const char *General_Rule(const Landscape_Tile &tile, Tile_Coordinate computed, const Footprint_Tile &record);
  const char *Gatehouse_Rule(Tile_Coordinate computed, const Footprint_Tile &record);
  const char *Tower_Rule(Tile_Coordinate computed);
  const char *Corner_Tower_Rule(Tile_Coordinate computed);
  const char *Tower_Neighbour_Rule(Tile_Coordinate computed);
  const char *Terrain_Rule(const Landscape_Tile &tile, const Footprint_Tile &record) const;
  const char *Height_Rule(Tile_Coordinate computed, const Footprint_Tile &record, float tileHighest,
                          float tileLowest);
  bool Overlaps_Neighbour(Tile_Coordinate computed);
  bool Accepts(int32_t object);
  bool Same_Race(const Building_Blueprint &building) const;
  bool In_Players_City(Tile_Coordinate tile);
  bool In_Any_City(Tile_Coordinate tile);
  void Write_Message(const char *key);
  // The landscape tile under a playable tile; null off the playable grid.
  const Landscape_Tile *Find_Tile(Tile_Coordinate tile) const;
  // Nothing stands on the tile that the services would report.
  bool Known_Bare(const Landscape_Tile &tile) const;

  const Footprint_Blueprint &footprint;
  const Placement_Check_Services::Side side;
  const int32_t buildingType;
  const int32_t cityManager;
  std::wstring *const message;
  Placement_Check_Services *const services;
  Landscape_Tile_Grid *grid = nullptr;
  Placement_Candidate candidate;
  // The landscape's playable tiles along x and z, read once a check.
  int64_t playableX = 0;
  int64_t playableZ = 0;
  bool occupantsAreTilesOwn = false;
  // The corner heights met so far over all tiles tested.
  float highest;
  float lowest;
  const char *refusalKey = nullptr;
};
