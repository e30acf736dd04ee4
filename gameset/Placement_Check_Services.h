#pragma once

#include "terrain/Footprint_Tile.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Building_Blueprint;

// An object standing on a landscape tile, as the placement checks see it.
struct Placement_Occupant {
  int32_t networkId = 0;
  bool isCharacter = false;
  // Null unless the occupant is a building.
  const Building_Blueprint *building = nullptr;
  float facing = 0.0f;
  // Its physical-object blueprint allows building over it.
  bool canBeBuiltUpon = false;
};

// The building a city manager is about to check, recorded before the check.
struct Placement_Candidate {
  const Building_Blueprint *building = nullptr;
  float facing = 0.0f;
};

// What the building placement checks need of the landscape's occupants and
// heights, the city managers and the interface's placement decals, which
// belong to subsystems built on this one: they install an implementation
// when they start. Tiles are on the playable grid. A city manager travels as
// its network id. Without an implementation no building may be placed.
class Placement_Check_Services {
 public:
  enum Side : int32_t { CLIENT = 0, SERVER = 1 };

  virtual ~Placement_Check_Services() = default;

  // The tile's occupants on that side's landscape, in the tile's order.
  virtual std::vector<Placement_Occupant> Get_Occupants(Side side, Tile_Coordinate tile) = 0;
  // The highest and lowest corner heights of the tile.
  virtual void Get_Tile_Height_Range(Side side, Tile_Coordinate tile, float &highest, float &lowest) = 0;
  // The ranges of the tiles, in their order: one call for a whole footprint.
  // By default asked tile by tile.
  virtual void Get_Tile_Height_Ranges(Side side, const Tile_Coordinate *tiles, size_t count, float *highest,
                                      float *lowest) {
    for (size_t index = 0; index < count; ++index) {
      Get_Tile_Height_Range(side, tiles[index], highest[index], lowest[index]);
    }
  }
  // Whether Get_Occupants reports only what stands on that side's landscape
  // tile, so that a tile with nothing on it needs no asking: most tiles under
  // a building being placed are bare.
  virtual bool Occupants_Are_Tiles_Own() const { return false; }

  virtual Placement_Candidate Get_Client_Candidate() = 0;
  virtual Placement_Candidate Get_Server_Candidate(int32_t cityManager) = 0;
  // The city manager's acceptance test for a wall piece or a gatehouse.
  virtual bool Client_Accepts(int32_t object) = 0;
  virtual bool Server_Accepts(int32_t cityManager, int32_t object) = 0;
  // Asked of the city manager held by the object's own owner.
  virtual bool Server_Owner_Accepts(int32_t object) = 0;
  // Whether the tile lies in one of the player's cities, and in any city.
  virtual bool Client_Tile_In_Players_City(Tile_Coordinate tile) = 0;
  virtual bool Client_Tile_In_Any_City(Tile_Coordinate tile) = 0;
  virtual bool Server_Tile_In_Players_City(int32_t cityManager, Tile_Coordinate tile) = 0;
  virtual bool Server_Tile_In_Any_City(int32_t cityManager, Tile_Coordinate tile) = 0;
  virtual void Client_End_Placement_Preview() = 0;

  // Appends a tile decal of the colour to this frame's placement decals.
  virtual void Add_Placement_Decal(Tile_Coordinate tile, const Colour &colour) = 0;
  // Gives every decal of this frame's list the red tile sprite.
  virtual void Make_Placement_Decals_Red() = 0;

  // Null uninstalls; the caller keeps ownership.
  static void Install(Placement_Check_Services *services) { installed = services; }
  static Placement_Check_Services *Get() { return installed; }

 private:
  static inline Placement_Check_Services *installed = nullptr;
};
