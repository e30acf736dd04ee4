#pragma once

#include "objects/Client_Order_Processor.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Formation_Replica.h"
#include "players/Client_Member_List.h"

#include <cstdint>
#include <list>
#include <vector>

class Formation_Blueprint;
class Schematic_Registry;

// The replica of a formation: characters that move and fight as one body,
// its type, which names its formation blueprint, and its own place. The
// first member leads: the formation speaks with its voice. The formation
// owns its members' replicas, hands its controlling player, selection,
// enabling and disabling on to them, and keeps the client's selection
// groups right as members come and go.
class Client_Formation : public Client_Order_Processor, public Client_Spatial, public Formation_Replica {
 public:
  // Types as formations carry them.
  static constexpr int32_t LINE = 1;
  static constexpr int32_t COLUMN = 2;
  static constexpr int32_t ORB = 3;
  static constexpr int32_t WEDGE = 4;
  static constexpr int32_t MAX_TYPE = 5;
  // Messages from the server formation.
  static constexpr uint8_t MESSAGE_FORMED = 43;
  static constexpr uint8_t MESSAGE_DISBANDED = 44;
  // A formation's marker stands this far above its place.
  static constexpr float MARKER_HEIGHT = 30.0f;

  Client_Formation(int32_t networkId, Formation_Blueprint *blueprint);
  // The members still listed go with it, the last first.
  ~Client_Formation() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Type, members (unknown ids skipped), items, place and heading, then the
  // common object state.
  bool Read_Creation_State(Network_Packet &packet) override;
  void On_Selected() override;
  void On_Deselected() override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  bool Handle_Message_80(Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // A finder of formations tests the formation; any other asks the
  // members. A disabled or disbanded formation finds nothing.
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) override;
  // Characters only; the formation becomes their owner and gives them its
  // controlling player.
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  void Set_Controller(Client_Side_Object *player) override;
  // The members follow each enable that lowered the formation's count.
  bool Enable() override;
  void Disable() override;
  void On_Disabled() override;
  void On_Enabled() override;
  // Only a formation blueprint is taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // The leading member's, or none while the formation has no member.
  const Sound_Chooser *Sound_Map_For(int32_t soundTag) const override;
  void Play_Sound(int32_t soundTag, int32_t flag, int32_t targetId) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // The formation part of the object; null for any other object.
  static Client_Formation *Of(Client_Side_Object &object);

  int32_t Type() const { return type; }
  // 0 to 5; types 1 to 4 take their formation blueprint. Other numbers
  // change nothing.
  void Set_Type(int32_t newType);
  const std::vector<Client_Side_Object *> &Members() const { return members.Items(); }
  // The first member; null for a formation without members.
  Client_Side_Object *Leading_Member() const override { return members.Front(); }
  // Its symbol in the player's overlay above the middle of its members,
  // with an arrow to each; the symbol joins the group being drawn.
  void Build_Schematic(Schematic_Registry &registry);
  // Told by message 44; a disbanded formation waits for its deletion.
  bool Is_Disbanded() const { return Is_Destroyed(); }
  // Every member refreshes the ground it uncovers.
  void Refresh_Members_Sight();

 private:
  bool Read_Formed(Network_Packet &packet);
  void Read_Disbanded();
  // The formation takes the place of its selected members in every group.
  void Collapse_Selected_Members();
  bool Is_Controlled_Locally() const;
  Client_Manifestation *Leading_Manifestation() const;

  int32_t type = 0;
  Client_Member_List members;
};
