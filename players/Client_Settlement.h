#pragma once

#include "core/Vec3.h"
#include "objects/Client_Order_Processor.h"
#include "clientserver/Client_Spatial.h"
#include "players/Client_Member_List.h"

#include <cstdint>
#include <list>
#include <vector>

class Renderable;
class Schematic_Registry;

// The replica base of towns and cities: their place, heading and items,
// and their members (buildings, building markers, characters) in the order
// they joined. The settlement owns its members' replicas and hands its
// controlling player, enabling and disabling on to them.
class Client_Settlement : public Client_Order_Processor, public Client_Spatial {
 public:
  static constexpr int32_t CLIENT_SETTLEMENT_ID = 1024;
  // A settlement's marker stands this far above its place.
  static constexpr float MARKER_HEIGHT = 30.0f;

  // The most derived class builds the shared bases again with the same
  // values.
  Client_Settlement(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The members still listed go with it: buildings, then building markers,
  // then characters, each list from its last member.
  ~Client_Settlement() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Place and heading, items, then members (unknown ids skipped).
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_Message_80(Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // The members of the finder's class answer: 0 all (characters,
  // buildings, building markers), 1 characters, 2 buildings, 9 building
  // markers. A disabled or destroyed settlement finds nothing.
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) override;
  // Buildings, building markers and characters; the settlement becomes
  // their owner and gives them its controlling player.
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  void Set_Controller(Client_Side_Object *player) override;
  // The members follow each enable that lowered the settlement's count.
  bool Enable() override;
  void Disable() override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // Every character, then every building, refreshes the ground it uncovers.
  void Refresh_Member_Sight();
  // Where the settlement's marker stands.
  Vec3<float> Reference_Point() const;
  // Its symbol in the player's overlay (a city's or a village's) above its
  // highest member, or above itself without members, with an arrow to each
  // building and character.
  void Show_Schematic(Schematic_Registry &registry);
  // An arrow from the symbol to each building, then each character, in the
  // member's controller's colour, standing for the member.
  void Add_Member_Arrows(Schematic_Registry &registry, const Renderable &schematic);

  const std::vector<Client_Side_Object *> &Buildings() const { return buildings.Items(); }
  const std::vector<Client_Side_Object *> &Building_Markers() const { return buildingMarkers.Items(); }
  const std::vector<Client_Side_Object *> &Characters() const { return characters.Items(); }
  // Buildings, then building markers, then characters.
  std::vector<Client_Side_Object *> Members() const;

 protected:
  // The finder's test of the members, without the settlement's own
  // disabled test.
  bool Collect_From_Members(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result);
  // Joins the object to the list of its kind; false for other kinds.
  bool Join(Client_Side_Object &object);
  bool Leave(Client_Side_Object &object);

 private:
  Client_Member_List *List_For(Client_Side_Object &object);
  static bool Offer_To(const Client_Member_List &members, const Client_Object_Finder &finder,
                       std::list<Client_Side_Object *> &result);

  Client_Member_List buildings;
  Client_Member_List buildingMarkers;
  Client_Member_List characters;
};
