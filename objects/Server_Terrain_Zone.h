#pragma once

#include "objects/Server_Item_Bearer.h"
#include "terrain/Server_Landscape.h"

#include <cstdint>
#include <vector>

struct Landscape_Tile;

// A named set of tiles, kept by the level, that knows which objects stand on
// it: once a game second it collects the occupants of its tiles, tells those
// that came that they entered and those that went that they left, and the
// scripts hear of both through game events. It holds items like any item
// bearer and saves its tiles and members with the level.
class Server_Terrain_Zone : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_TERRAIN_ZONE_ID = 2027;
  static constexpr int32_t KEYWORD_TILES = 20000;
  static constexpr int32_t KEYWORD_OBJECTS_IN_ZONE = 20001;
  static constexpr size_t TILES_PER_LINE = 50;
  // Membership is worked out again at most this often, in game seconds.
  static constexpr float MEMBERSHIP_PERIOD = 1.0f;

  // The game events of entering and leaving: the object's, then the zone's.
  static constexpr int32_t EVENT_ON_ENTER_ZONE = 10;
  static constexpr int32_t EVENT_ON_EXIT_ZONE = 11;
  static constexpr int32_t EVENT_ON_OBJECT_ENTERS = 12;
  static constexpr int32_t EVENT_ON_OBJECT_EXITS = 13;

  Server_Terrain_Zone(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The members forget the zone without events.
  ~Server_Terrain_Zone() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Write_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t code, Network_Packet &packet, Server_Side_Object *sender) override;
  bool Skip_Refused_Message(uint8_t code, Network_Packet &packet) override;
  void Update() override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  bool Write_Block(Text_File_Writer &writer) override;
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);

  // Appends the tile of the server landscape at (x, z); false, with nothing
  // added, outside its grid. A tile may be listed more than once.
  bool Add_Tile(int32_t x, int32_t z);
  // Removes the first listed copy of the tile at (x, z); false when none.
  bool Remove_Tile(int32_t x, int32_t z);
  // In order of addition.
  const std::vector<Landscape_Tile *> &Tiles() const { return tiles; }
  const Server_Landscape::Object_Set &Members() const { return members; }

 private:
  void Read_Tiles(Text_File_Parser &parser);
  void Read_Members(Text_File_Parser &parser);
  void Write_Tiles(Text_File_Writer &writer) const;
  bool Tile_Coordinates(const Landscape_Tile &tile, int32_t &x, int32_t &z) const;
  void Send_Tile_Notice(uint8_t type, int32_t x, int32_t z) const;
  void Join(Server_Side_Object &object, bool raiseEvents);
  void Leave(Server_Side_Object &object);
  // Drops the member without events, and without the zone's hold on it.
  void Let_Go(Server_Side_Object &object);

  std::vector<Landscape_Tile *> tiles;
  float lastMembershipUpdate = 0.0f;
  // Held by safe reference: a member may be deleted while it stands here.
  Server_Landscape::Object_Set members;
};
