#pragma once

#include "objects/Server_Order_Processor.h"
#include "clientserver/Server_Spatial.h"

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

class Settlement_Agent;

// A player's group of buildings, building sites and the characters that
// belong to them: the common part of towns and cities. It has a place and
// orders but no body; what it adds is membership. It controls its members,
// gives them its player, ticks, disables and enables them as a whole, lets
// finders search among them, saves them inside its own block and deletes
// them when it goes.
class Server_Settlement : public Server_Order_Processor, public Server_Spatial {
 public:
  static constexpr int32_t EVENT_ON_LAST_SUBORDINATE_RELEASED = 21;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint. The most derived class
  // builds the shared bases again with the same values.
  Server_Settlement(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Each member is let go and deleted: the buildings, then the characters,
  // then the building sites.
  ~Server_Settlement() override;

  // The settlement, then the order processor's ids, then the place's.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The settlement's player is its members' player too.
  void Set_Owner(Server_Side_Object *newOwner) override;
  // Place and heading, the base state and items, then the member count and
  // the ids of the buildings, the building sites and the characters, each
  // list in order.
  void Write_Creation_State(Network_Packet &packet) override;
  // Place, heading and items; nothing for other codes.
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // A disabled or terminated settlement finds nothing. Any class is offered
  // to every member; characters, buildings and building sites each to the
  // members of that class; other classes find nothing.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  // The members that are not disabled: buildings, then sites, then
  // characters.
  void Update() override;
  // Each disable reaches every member once more; each enable that lowers the
  // settlement's count lowers theirs too.
  bool Enable() override;
  void Disable() override;
  // Buildings, building sites and characters; anything else is refused.
  bool Adopt(Server_Side_Object *object) override;
  // When the last building and character are gone (sites do not count) and
  // the settlement still stands, it raises On Last Subordinate Released.
  void Release_Member(Server_Side_Object *member) override;
  // The place, the order queue and items, then each member as a child
  // block. False when a member's block failed; the others are still
  // written. The base lines are the most derived kind's to place.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;

  // Every member: the buildings, then the sites, then the characters.
  void For_Each_Member(const std::function<void(Server_Side_Object &)> &visit) const;
  const std::vector<Server_Side_Object *> &Buildings() const { return buildings; }
  const std::vector<Server_Side_Object *> &Building_Markers() const { return buildingMarkers; }
  const std::vector<Server_Side_Object *> &Characters() const { return characters; }

  // The computer player's agent for this settlement, set and cleared by the
  // computer player; null while its player has none.
  void Set_Settlement_Controller(Settlement_Agent *controller) { settlementController = controller; }
  void Clear_Settlement_Controller() { settlementController = nullptr; }
  Settlement_Agent *Get_Settlement_Controller() const { return settlementController; }
  // A member character or building was lost (killed or destroyed, not
  // handed over): the agent, when there is one, hears of it so that the
  // computer player can replace it.
  void Report_Member_Lost(Server_Side_Object &member);

 protected:
  // A member the settlement refuses on load belongs to no one else.
  bool Refused_Child_Fails_Load() const override { return true; }
  // The member's list, or null for an object the settlement does not hold.
  std::vector<Server_Side_Object *> *List_For(Server_Side_Object &object);
  // Gives the member the settlement's player, becomes its controller and
  // appends it to its list (once).
  void Take_Member(std::vector<Server_Side_Object *> &list, Server_Side_Object &member);
  // Raises On Last Subordinate Released when no building or character is
  // left and the settlement is not going.
  void Check_Last_Subordinate();
  // Tells the agent of a member that leaves for nobody while the settlement
  // stands.
  void Report_If_Lost(Server_Side_Object &member);
  std::vector<Server_Side_Object *> &Building_List() { return buildings; }

 private:
  static bool Offer_To(const std::vector<Server_Side_Object *> &members, const Server_Subordinate_Finder &filter,
                       std::list<Server_Side_Object *> &results);
  std::vector<Server_Side_Object *> buildings;
  std::vector<Server_Side_Object *> buildingMarkers;
  std::vector<Server_Side_Object *> characters;
  Settlement_Agent *settlementController = nullptr;
  bool dissolving = false;
};
