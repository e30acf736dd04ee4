#pragma once

#include "core/Vec3.h"
#include "objects/Client_Order_Processor.h"
#include "clientserver/Client_Spatial.h"
#include "players/Client_Member_List.h"

#include <cstdint>
#include <list>
#include <vector>

class Army_Blueprint;
class Schematic_Registry;

// The replica of an army: its characters, formations and sub-armies, each
// list in the order they joined. The army owns its members' replicas and
// hands its controlling player, enabling and disabling on to them.
class Client_Army : public Client_Order_Processor, public Client_Spatial {
 public:
  static constexpr int32_t CLIENT_ARMY_ID = 1020;
  // An army's marker stands this far above its place, twice as far when
  // formations stand under it.
  static constexpr float MARKER_HEIGHT = 30.0f;

  Client_Army(int32_t networkId, Army_Blueprint *blueprint);
  // The members go with their army: sub-armies, then formations, then
  // characters, each list from its last member.
  ~Client_Army() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Place and heading, items, members (unknown ids skipped), then the
  // common object state.
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_Message_80(Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // The search goes on to the members of the finder's class; a finder of
  // armies tests the sub-armies themselves. A disabled or destroyed army
  // finds nothing.
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) override;
  // Characters, formations and armies; the army becomes their owner and
  // gives them its controlling player.
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  void Set_Controller(Client_Side_Object *player) override;
  // The members follow each enable that lowered the army's count.
  bool Enable() override;
  void Disable() override;
  // Only an army blueprint is taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // Where the army's marker stands.
  Vec3<float> Reference_Point() const;
  // Its symbol in the player's overlay above its formations and
  // sub-armies, which draw theirs first, with an arrow to each of them and
  // to each character; the symbol joins the group being drawn.
  void Show_Schematic(Schematic_Registry &registry);
  // Every member character, those of its formations and those of its
  // sub-armies refresh the ground they uncover.
  void Refresh_Members_Sight();

  const std::vector<Client_Side_Object *> &Characters() const { return characters.Items(); }
  const std::vector<Client_Side_Object *> &Formations() const { return formations.Items(); }
  const std::vector<Client_Side_Object *> &Sub_Armies() const { return subArmies.Items(); }
  // Characters, then formations, then sub-armies.
  std::vector<Client_Side_Object *> Members() const;

 private:
  Client_Member_List *List_For(Client_Side_Object &object);
  static bool Offer_To(const Client_Member_List &members, const Client_Object_Finder &finder,
                       std::list<Client_Side_Object *> &result);
  bool Test_Sub_Armies(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) const;

  Client_Member_List characters;
  Client_Member_List formations;
  Client_Member_List subArmies;
};
