#pragma once

#include "core/Vec3.h"
#include "objects/Client_Item_Bearer.h"

#include <cstdint>
#include <vector>

struct Landscape_Tile;
class Terrain_Zone_Blueprint;

// The replica of a terrain zone: its tiles and items, and the outline that
// runs round the zone's border one unit above the ground.
class Client_Terrain_Zone : public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_TERRAIN_ZONE_ID = 1027;
  static constexpr uint32_t DEFAULT_OUTLINE_COLOUR = 0x000000FFu;
  // How high the outline floats over the ground.
  static constexpr float OUTLINE_LIFT = 1.0f;

  // One edge: from start to start + delta, in the ground's grid-local units.
  struct Segment {
    Vec3<float> start;
    Vec3<float> delta;
  };

  Client_Terrain_Zone(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The base piece, then the tiles; those the client grid lacks are left
  // out. False when the message is cut short.
  bool Read_Creation_State(Network_Packet &packet) override;
  // 's' and 't' notices change the tiles; the outline stays as it was.
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;

  // The zone's border: every tile edge that no other listed tile shares.
  void Build_Outline();

  const std::vector<Landscape_Tile *> &Tiles() const { return tiles; }
  const std::vector<Segment> &Outline() const { return outline; }
  uint32_t Outline_Colour() const { return outlineColour; }
  const Terrain_Zone_Blueprint *Zone_Blueprint() const { return zoneBlueprint; }

 private:
  bool Add_Tile(int32_t x, int32_t z);
  void Remove_Tile(int32_t x, int32_t z);

  std::vector<Landscape_Tile *> tiles;
  uint32_t outlineColour = DEFAULT_OUTLINE_COLOUR;
  std::vector<Segment> outline;
  const Terrain_Zone_Blueprint *zoneBlueprint = nullptr;
};
