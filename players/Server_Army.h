#pragma once

#include "objects/Server_Order_Processor.h"
#include "clientserver/Server_Spatial.h"
#include "orders/Walking_Group.h"

#include <cstdint>
#include <list>
#include <vector>

// An army on the server: characters, formations and other armies under one
// controller, standing where its members stand on average. It owns its
// members and saves them inside its block; it carries items and works an
// order queue of its own.
class Server_Army : public Server_Order_Processor, public Server_Spatial, public Walking_Group {
 public:
  static constexpr int32_t SERVER_ARMY_ID = 2020;
  static constexpr int32_t EVENT_ON_LAST_SUBORDINATE_RELEASED = 21;
  // Seconds of game time between two moves to the members' place.
  static constexpr float POSITION_INTERVAL = 2.0f;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Army(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The members go with their army.
  ~Server_Army() override;

  // The army, then the order queue's and items', then the place's.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Joins the object lookup, so that finders by distance find the army.
  void Start() override;
  // Only an army blueprint is taken; anything else is ignored.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // The army's player is its members' player too.
  void Set_Owner(Server_Side_Object *newOwner) override;
  // Characters, formations and armies; the army becomes their controller
  // and gives them its player.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  // A member's request for another army of this one: the sub-army before
  // (nearer) or after (farther) its own in order of distance, wrapping
  // round; the nearest or farthest when it is in none of them. The move is
  // registered with the server and carried out later.
  void Reassign_Member(Server_Side_Object *requester, bool farther);
  void Place_Member(Server_Side_Object *member, bool flag) override;
  // Whether any member walks a route: sub-armies first, depth first, then
  // formations, then characters.
  bool Is_Moving() const override;
  // The army has no movable: its walk is its members'. Formations go to the
  // destination itself, characters each to a free spot round it, so that
  // they do not crowd one point; sub-armies send theirs the same way.
  bool Walk_Members(const Vec2<float> &destination, const Vec2<float> *finalDirection,
                    Server_Movable_Instructor *instructor) override;
  bool Walked_By(const Server_Movable_Instructor *instructor) const override;
  void Stop_Members(const Server_Movable_Instructor *instructor) override;
  // The search goes on to the members of the finder's class; a finder of
  // armies tests the sub-armies themselves. A disabled or terminated army
  // finds nothing.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  // Its own orders, then the members that are not disabled; every two
  // seconds of game time the army moves to where they stand.
  void Update() override;
  bool Enable() override;
  void Disable() override;
  // The place, the items, the members' ids, then the object's common state.
  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // The orders', items' and base lines, the place, then each member's block.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;

  // The army moves to the mean place and facing of its members that stand
  // somewhere, on the ground there; without such members it stays.
  void Recompute_Position();

  const std::vector<Server_Side_Object *> &Characters() const { return characters; }
  const std::vector<Server_Side_Object *> &Formations() const { return formations; }
  const std::vector<Server_Side_Object *> &Sub_Armies() const { return subArmies; }

 private:
  std::vector<Server_Side_Object *> *List_For(Server_Side_Object &object);
  void Join_Lookup();
  // From the last: each member leaves the army and is deleted.
  static void Delete_Members(std::vector<Server_Side_Object *> &list);
  static bool Offer_To(const std::vector<Server_Side_Object *> &members, const Server_Subordinate_Finder &filter,
                       std::list<Server_Side_Object *> &results);

  std::vector<Server_Side_Object *> characters;
  std::vector<Server_Side_Object *> formations;
  std::vector<Server_Side_Object *> subArmies;
  float lastPositionTime = 0.0f;
};
