#pragma once

#include "players/City.h"
#include "players/Client_Settlement.h"

#include <cstdint>
#include <list>
#include <vector>

class City_Blueprint;

// The replica of a city: a settlement whose perimeter arrives with its
// creation state and then rectangle by rectangle. It keeps its civic
// centres and, for the placement preview, the wall buildings of its player
// that a placement would demolish.
class Client_City : public City, public Client_Settlement {
 public:
  static constexpr int32_t CLIENT_CITY_ID = 1021;
  // A rectangle added to the perimeter (the character 'u').
  static constexpr uint8_t MESSAGE_RECTANGLE_ADDED = 117;

  Client_City(int32_t networkId, City_Blueprint *blueprint);
  // Lets the wall buildings go; the members go with the settlement.
  ~Client_City() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The settlement's state, then a 32-bit rectangle count and the
  // rectangles, four 16-bit corners each; rectangles off the playable
  // grid are left out.
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  // A finder of cities tests the city; any other asks the members.
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) override;
  // Buildings of any type join; a civic centre is also kept as one.
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  // Only a city blueprint is taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // The wall buildings of the city's player standing on the cell join the
  // wall list.
  void Visit_Cell(Tile_Coordinate cell) override;
  // Whether the rectangle was added, with the bounds.
  bool Try_Add_Rectangle(const Tile_Rect &rect);
  int32_t Wall_Count() const { return static_cast<int32_t>(walls.size()); }
  bool Has_Wall(const Client_Side_Object *building) const;
  // The wall list lets its buildings go.
  void Release_Buildings();
  // On: each wall building is tinted red and drawn with its highlight;
  // off: the highlight goes.
  void Show_Wall_Highlight(bool on);

  const std::vector<Client_Side_Object *> &Walls() const { return walls; }
  const std::vector<Client_Side_Object *> &Civic_Centres() const { return civicCentres; }

 private:
  bool Read_Rectangle(Network_Packet &packet, Tile_Rect &rect);

  std::vector<Client_Side_Object *> walls;
  std::vector<Client_Side_Object *> civicCentres;
};
