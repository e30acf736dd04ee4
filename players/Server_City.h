#pragma once

#include "players/City.h"
#include "players/Server_Settlement.h"

#include <cstdint>
#include <list>
#include <vector>

class Keyword_Table;
class Text_File_Manipulator;

// The authoritative city: a settlement whose territory is its perimeter.
// It tells its replica of each rectangle it gains, stands at the mean of its
// civic centres, collects the wall buildings that a growing perimeter would
// enclose and demolishes them, saves its rectangles and goes when its last
// building leaves.
class Server_City : public City, public Server_Settlement {
 public:
  static constexpr uint8_t MESSAGE_RECTANGLE_ADDED = 117;
  static constexpr int32_t KEYWORD_RECTANGLE = 60019;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_City(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Lets go of the wall buildings it holds.
  ~Server_City() override;

  // The city, then the settlement's ids.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // A finder of cities tests the city itself; other classes search its
  // members. A disabled or terminated city finds nothing.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  // Buildings of every type are taken; a civic centre also moves the city.
  // Other objects are taken as any settlement takes them.
  bool Adopt(Server_Side_Object *object) override;
  // The last building leaving puts the city on the Destruction Register.
  void Release_Member(Server_Side_Object *member) override;
  // The settlement's state, then the rectangles; a city without any, but
  // with members, first builds them from its buildings' footprints.
  void Write_Creation_State(Network_Packet &packet) override;
  // The settlement's block, the base lines, then a RECTANGLE line each.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // Only city blueprints are taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // The replica hears of each rectangle added.
  bool Add_Rectangle_Corners(Tile_Coordinate a, Tile_Coordinate b) override;
  // A city left with no rectangle and no building goes.
  bool Remove_Rectangle_At(Tile_Coordinate cell) override;
  // The wall buildings of the city's player on the tile join the wall list.
  void Visit_Cell(Tile_Coordinate cell) override;

  int32_t Wall_Count() const { return static_cast<int32_t>(wallList.size()); }
  bool Has_Wall(const Server_Side_Object *building) const;
  void Clear_Wall_List();
  // Every building of the wall list loses its footprint and goes on the
  // Destruction Register; the list loses them as they die.
  void Demolish_Walls();
  // At the mean of the civic centres, on the ground; without one at the
  // mean of the buildings; without any where it was.
  void Update_Position();
  const std::vector<Server_Side_Object *> &Civic_Centres() const { return civicCentres; }

  // RECTANGLE.
  static const Keyword_Table &Keywords();
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);

 private:
  void Rebuild_Rectangles_From_Buildings();
  void Read_Rectangle(Text_File_Parser &parser);
  void Remove_If_Empty();

  // Each entry held by a safe reference.
  std::vector<Server_Side_Object *> wallList;
  // Member buildings of type CIVIC_CENTER, in order of joining.
  std::vector<Server_Side_Object *> civicCentres;
};
