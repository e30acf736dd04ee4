#pragma once

#include "core/Vec3.h"
#include "objects/Client_Order_Processor.h"
#include "objects/Client_Wall.h"
#include "players/City_Manager.h"
#include "players/Client_Member_List.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Building_Blueprint;
class Renderable;

// The city part of every player's replica: the player's city replicas in
// the order they joined, the one city message the server sends the player,
// and the city rules run on the client's view of the tiles. The player's
// enabling and disabling reach its cities.
class Client_City_Manager : public Client_Order_Processor, public City_Manager {
 public:
  static constexpr int32_t CLIENT_CITY_MANAGER_ID = 1022;
  // A rectangle of a city's perimeter goes (the cell on its edge).
  static constexpr uint8_t MESSAGE_RECTANGLE_REMOVED = 171;

  // The most derived class builds the shared bases again with the same
  // values.
  Client_City_Manager(int32_t networkId, Manifestor_Blueprint *blueprint);
  ~Client_City_Manager() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  // City replicas; the manager becomes their controller and owner.
  bool Add_City(Client_Side_Object *object);
  void Remove_City(Client_Side_Object *object);
  // The manager holds cities only: Add_City and Remove_City.
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  // From the last city backwards: each leaves the list and is deleted.
  void Delete_All_Cities();
  // The cities follow each enable that lowered the manager's count.
  bool Enable() override;
  void Disable() override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  int32_t City_Count() const override { return static_cast<int32_t>(cities.Size()); }
  City &City_At(int32_t index) const override;
  bool Find_Own_Building_At(Tile_Coordinate cell, Building_Facts &facts) const override;
  bool Has_Building_Of_Type_At(Tile_Coordinate cell, int32_t buildingType) const override;
  void Collect_Enclosed_Walls(Tile_Coordinate a, Tile_Coordinate b) override;
  int32_t Enclosed_Wall_Count() const override;
  void Clear_Wall_Lists() override;
  void Show_Wall_Highlight(bool on) override;

  const std::vector<Client_Side_Object *> &Cities() const { return cities.Items(); }

  // The local player's placement test of a building, as the interface
  // shows it: the footprint's tile rules, then, in wall mode, the city
  // rules with the wall the building's city would grow (planned in the
  // player's wall and previewed) and the automatic gatehouse; a rural
  // building must stand outside every city. text receives the refusal.
  bool Check_Placement(const Building_Blueprint &blueprint, const Vec3<float> &position, float facing,
                       std::wstring *text, bool wallMode);
  // The planned wall, the gatehouse preview and the wall tint go.
  void End_Placement_Preview();
  void Drop_Preview() override;
  // The gatehouse's preview model at the position moved by its footprint's
  // origin, green when the gatehouse is planned, else red.
  void Show_Gatehouse_Preview(const Vec3<float> &position, float facing, const Building_Blueprint &gatehouse);
  bool No_Tile_In_City(const std::vector<Tile_Coordinate> &tiles) const;
  // Whether the building is in one of the cities' wall lists.
  bool Any_City_Has_Wall(const Client_Side_Object *building) const;
  // The player's wall planner, made with the manager.
  Client_Wall &Wall_Layout() { return *wallLayout; }
  const Renderable *Gatehouse_Preview() const { return gatehousePreview.get(); }

 private:
  bool Read_Rectangle_Removed(Network_Packet &packet);
  // Step f of the wall path: the automatic gatehouse, then the wall's
  // preview.
  void Plan_Gatehouse(const Vec3<float> &position, float facing);

  Client_Member_List cities;
  std::unique_ptr<Client_Wall> wallLayout;
  std::unique_ptr<Renderable> gatehousePreview;
};
