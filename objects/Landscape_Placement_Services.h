#pragma once

#include "gameset/Placement_Check_Services.h"

class Server_Side_Object;

// What the building placement checks learn of the landscape: the server
// tiles' occupants and the ground's corner heights. Until players have city
// managers and the interface keeps placement decals, no city holds a tile,
// no candidate is recorded, no object is accepted and decals go nowhere.
class Landscape_Placement_Services : public Placement_Check_Services {
 public:
  // The occupants of the server tile, in its order; none on the client,
  // whose replicas stand on no tile yet, and none off the grid.
  std::vector<Placement_Occupant> Get_Occupants(Side side, Tile_Coordinate tile) override;
  bool Occupants_Are_Tiles_Own() const override { return true; }
  // Both 0 off the play area or without a landscape.
  void Get_Tile_Height_Range(Side side, Tile_Coordinate tile, float &highest, float &lowest) override;
  void Get_Tile_Height_Ranges(Side side, const Tile_Coordinate *tiles, size_t count, float *highest,
                              float *lowest) override;

  Placement_Candidate Get_Client_Candidate() override { return {}; }
  Placement_Candidate Get_Server_Candidate(int32_t) override { return {}; }
  bool Client_Accepts(int32_t) override { return false; }
  bool Server_Accepts(int32_t, int32_t) override { return false; }
  bool Server_Owner_Accepts(int32_t) override { return false; }
  bool Client_Tile_In_Players_City(Tile_Coordinate) override { return false; }
  bool Client_Tile_In_Any_City(Tile_Coordinate) override { return false; }
  bool Server_Tile_In_Players_City(int32_t, Tile_Coordinate) override { return false; }
  bool Server_Tile_In_Any_City(int32_t, Tile_Coordinate) override { return false; }
  void Client_End_Placement_Preview() override {}
  void Add_Placement_Decal(Tile_Coordinate, const Colour &) override {}
  void Make_Placement_Decals_Red() override {}

  // How the checks see a server object standing on a tile.
  static Placement_Occupant Describe(Server_Side_Object &object);
};
