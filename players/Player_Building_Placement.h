#pragma once

#include "gameset/Building_Placement_Services.h"
#include "players/Placement_Decal_List.h"
#include "objects/Landscape_Placement_Services.h"

#include <cstdint>
#include <string>

class Client_City_Manager;
class Footprint_Blueprint;
class Server_City_Manager;

// The players' city managers as the building position tests meet them: a
// building stands where the tile rules of its footprint take it on the
// landscape and the player's city rules allow it. One record of the
// building being placed serves the client and the server, which both run on
// the main thread. The server asks the placing player's city manager;
// refusals go to the developer trace with their reason. The client asks the
// local player's city manager, which applies the tile rules, then the city
// rules and the wall the building's city would grow; its refusal is the
// text the interface shows. Tools without a local player get the tile
// rules only.
class Player_Building_Placement : public Landscape_Placement_Services, public Building_Placement_Services {
 public:
  // Building_Placement_Services
  bool Client_Check_Placement(const Building_Blueprint &building, const Vec3<float> &position, float facing,
                              int32_t extra, int32_t flag) override;
  void Set_Placement_Candidate(int32_t cityManager, const Building_Blueprint &building, float facing) override;
  bool Server_Check_Placement(int32_t cityManager, const Building_Blueprint &building, const Vec3<float> &position,
                              float facing, int32_t flag) override;
  const std::wstring &Client_Refusal() const override { return clientRefusal; }

  // Placement_Check_Services: the building last recorded, and the city
  // answers of the server's players.
  Placement_Candidate Get_Client_Candidate() override;
  Placement_Candidate Get_Server_Candidate(int32_t) override;
  bool Server_Accepts(int32_t cityManager, int32_t object) override;
  bool Server_Owner_Accepts(int32_t object) override;
  bool Server_Tile_In_Players_City(int32_t cityManager, Tile_Coordinate tile) override;
  bool Server_Tile_In_Any_City(int32_t cityManager, Tile_Coordinate tile) override;
  // The client's answers are the local player's city manager's.
  std::vector<Placement_Occupant> Get_Occupants(Side side, Tile_Coordinate tile) override;
  bool Client_Accepts(int32_t object) override;
  bool Client_Tile_In_Players_City(Tile_Coordinate tile) override;
  bool Client_Tile_In_Any_City(Tile_Coordinate tile) override;
  void Client_End_Placement_Preview() override;
  void Add_Placement_Decal(Tile_Coordinate tile, const Colour &colour) override;
  void Make_Placement_Decals_Red() override;

  // This frame's tile squares of the placement display.
  Placement_Decal_List &Placement_Decals() { return placementDecals; }
  // The local player's city manager; null without a client or local player.
  static Client_City_Manager *Local_City_Manager();

  // The server's city manager of that network id; null when there is none.
  static Server_City_Manager *Find_City_Manager(int32_t cityManager);

 private:
  static void Trace_Refusal(int32_t cityManager, const Building_Blueprint &building, const Vec3<float> &position,
                            const char *reason);
  void Write_Client_Refusal(const char *key);

  std::wstring clientRefusal;
  Placement_Decal_List placementDecals;
};
