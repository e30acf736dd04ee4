#pragma once

#include "objects/Server_Item_Bearer.h"
#include "objects/Server_Spatial.h"

#include <cstdint>
#include <list>
#include <vector>

// An army on the server: characters, formations and other armies under one
// controller, standing where its members stand on average. It owns its
// members and saves them inside its block; it carries items.
class Server_Army : public Server_Item_Bearer, public Server_Spatial {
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

  // The army, then the items', then the place's.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Characters, formations and armies; the army becomes their controller
  // and gives them its player.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  // The search goes on to the members of the finder's class; a finder of
  // armies tests the sub-armies themselves. A disabled or terminated army
  // finds nothing.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  // The members that are not disabled; every two seconds of game time the
  // army moves to where they stand.
  void Update() override;
  bool Enable() override;
  void Disable() override;
  // The items' piece.
  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // The items' and base lines, the place, then each member's block.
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
  static bool Offer_To(const std::vector<Server_Side_Object *> &members, const Server_Subordinate_Finder &filter,
                       std::list<Server_Side_Object *> &results);

  std::vector<Server_Side_Object *> characters;
  std::vector<Server_Side_Object *> formations;
  std::vector<Server_Side_Object *> subArmies;
  float lastPositionTime = 0.0f;
  bool dissolving = false;
};
