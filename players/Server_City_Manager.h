#pragma once

#include "core/Vec3.h"
#include "objects/Server_Order_Processor.h"
#include "players/Server_Wall.h"
#include "players/City_Manager.h"

#include <cstdint>
#include <memory>
#include <vector>

class Building_Blueprint;
class Server_City;
class Server_Level;
class Text_File_Manipulator;

// The part of a player that holds its cities: it adopts, ticks, disables
// and saves them, carries the player's order queue and items, and runs the
// city rules on the server. When a civic building is placed it grows the
// city under it, founds a new city or merges the cities its perimeter
// meets, demolishes the wall pieces left inside, builds the planned wall
// and the automatic gatehouse, and hands the building to its city.
class Server_City_Manager : public Server_Order_Processor, public City_Manager {
 public:
  static constexpr int32_t SERVER_CITY_MANAGER_ID = 2022;
  static constexpr const char *NEW_CITY_BLUEPRINT = "New City";

  // The most derived class builds the shared bases again with the same
  // values.
  Server_City_Manager(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The cities go with their manager.
  ~Server_City_Manager() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Takes cities only: they take its player and it controls them.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  // The order queue, then the cities that are not disabled.
  void Update() override;
  // The cities are enabled only when the manager's own enable took.
  bool Enable() override;
  void Disable() override;
  // The item piece, then the cities by network id.
  void Write_Creation_State(Network_Packet &packet) override;
  // The CITY blocks, then the order queue and the items; the base lines
  // are the holder's to place.
  bool Write_Block(Text_File_Writer &writer) override;
  // The order queue's keywords and those of the cities' blocks.
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);

  // City_Manager
  int32_t City_Count() const override { return static_cast<int32_t>(cities.size()); }
  City &City_At(int32_t index) const override;
  bool Find_Own_Building_At(Tile_Coordinate cell, Building_Facts &facts) const override;
  bool Has_Building_Of_Type_At(Tile_Coordinate cell, int32_t buildingType) const override;
  void Collect_Enclosed_Walls(Tile_Coordinate a, Tile_Coordinate b) override;
  int32_t Enclosed_Wall_Count() const override;

  // The server's placement test of the building for this player. Outside
  // wall mode, or while no level runs, only the footprint's tile test
  // counts. refusalKey, when given, receives the key of a refusal.
  bool Check_Placement(const Building_Blueprint &blueprint, const Vec3<float> &position, float facing, bool wallMode,
                       const char **refusalKey = nullptr);
  // Whether the automatic gatehouse may stand at the place: true at once
  // when its footprint reaches into one of the player's cities (the
  // building then goes ahead without one).
  bool Check_Gatehouse(const Vec3<float> &position, float facing, const Building_Blueprint &gatehouse);
  // A civic building just placed joins its city: the city grows under it,
  // or is founded, and the building is attached to the city that holds its
  // tile. The manager keeps it when no city does.
  bool Join_Civic_Building(Server_Side_Object &building);
  // The wall and tower pieces join the city that holds their tile, else
  // the manager.
  bool Join_Wall_Building(Server_Side_Object &building);
  // The perimeter the accepted placement left grows the city it met (the
  // other cities it met merge into it) or founds one; the wall pieces left
  // inside are demolished, and the planned wall and gatehouse are built.
  void Extend_City_For_Building(Server_Side_Object &building);
  // The first city that holds the object's tile adopts it; false when none.
  bool Attach_To_City_At(Server_Side_Object &object);
  // Null when the new city's rectangle is refused.
  Server_City *Extend_City(Tile_Coordinate min, Tile_Coordinate max);
  Server_City *New_City(int16_t x0, int16_t z0, int16_t x1, int16_t z1);
  // Every member of from moves to into through the transfer register, and
  // into gains from's rectangles; from goes once it has no building.
  void Merge_City(Server_City &from, Server_City &into);
  // Whether the building is in one of the cities' wall lists.
  bool Any_City_Has_Wall(const Server_Side_Object *building) const;

  const std::vector<Server_Side_Object *> &Cities() const { return cities; }
  // The planner of the player's walls; every player has one.
  Server_Wall &Wall_Layout() { return *wallLayout; }

 protected:
  // Lets every city go and deletes it; the holder's destruction decides
  // when, so that it comes before its other objects.
  void Release_Cities();

  // Made by the player, which the wall builds for.
  std::unique_ptr<Server_Wall> wallLayout;

 private:
  // The level the manager's player plays; null while none runs.
  Server_Level *Running_Level() const;
  Server_City &City_Of(Server_Side_Object &city) const;
  // The city rules over the perimeter of an accepted tile test.
  const char *Check_City_Rules(const Building_Blueprint &blueprint, Footprint_Blueprint &footprint,
                               const Vec3<float> &position, float facing);

  std::vector<Server_Side_Object *> cities;
  // The automatic gatehouse's footprint and facing at the last gatehouse
  // test.
  std::vector<Tile_Coordinate> gatehouseTiles;
  float gatehouseFacing = 0.0f;
  // Where the automatic gatehouse of the last accepted placement stands.
  Vec3<float> gatehousePosition = {0.0f, 0.0f, 0.0f};
};
