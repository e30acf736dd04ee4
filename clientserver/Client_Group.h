#pragma once

#include "core/Pointer_Set.h"
#include "core/Safe_Reference_Target.h"
#include "core/Safe_Referencer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Client_Side_Object;
class Network_Packet;

// A group of the local player's objects on the client: the selection, the
// client's default group and the groups kept under the group hot keys. Each
// member is held by a safe reference and shown selected while it belongs;
// a formation stands as one entry with its characters marked beside it. A
// member that is disabled waits in the parked list until it is enabled
// again. The group answers the interface's questions about a selection and
// writes its members into the command messages sent to the server.
class Client_Group : public Safe_Referencer, public Safe_Reference_Target {
 public:
  // Interfaces of the client objects a group tells apart.
  static constexpr int32_t FORMATION_ID = 1001;
  static constexpr int32_t PHYSICAL_ID = 1002;
  static constexpr int32_t MANIFESTATION_ID = 1003;
  static constexpr int32_t ITEM_BEARER_ID = 1009;
  static constexpr int32_t BUILDING_ID = 1013;
  static constexpr int32_t CHARACTER_ID = 1015;
  // Characters of one military kind needed for a formation.
  static constexpr int32_t FORMATION_SIZE = 8;

  Client_Group();
  // Takes the other group's number and those of its members the local
  // player controls, each marked selected; nothing of its parked list.
  Client_Group(const Client_Group &other);
  Client_Group &operator=(const Client_Group &) = delete;
  ~Client_Group() override;

  int32_t Number() const { return number; }
  void Set_Number(int32_t value) { number = value; }
  // In order of joining, each once.
  const std::vector<Client_Side_Object *> &Members() const { return members; }
  const std::vector<Client_Side_Object *> &Parked() const { return parked; }
  bool Is_Empty() const { return members.empty(); }
  size_t Size() const { return members.size(); }
  bool Is_All_Selected() const { return allSelected; }

  // Each answers whether the group changed. Objects of other controllers,
  // null and those already there are refused.
  bool Add_Member(Client_Side_Object *object);
  bool Add_Member_Selecting_All(Client_Side_Object *formation);
  bool Remove_Member(Client_Side_Object *object);
  bool Remove_Collective(Client_Side_Object *formation, bool readd);
  void Remove_All();
  bool Park_Member(Client_Side_Object *object);
  bool Park_Collective(Client_Side_Object *formation);
  bool Unpark_Member(Client_Side_Object *object);
  bool Unpark_Collective(Client_Side_Object *formation);
  // After the formation's membership changed; a null formation changes
  // nothing and answers true.
  bool Refresh_Collective(Client_Side_Object *formation);
  // A parked object as a saved client state hands it back: it waits for
  // its enabling like any other.
  bool Adopt_Parked(Client_Side_Object *object);

  void Select_All();
  void Deselect_All();

  bool Contains(const Client_Side_Object *object) const;
  Client_Side_Object *Get_Front() const { return members.empty() ? nullptr : members.front(); }
  int32_t Count_Members_With_Interface(int32_t interfaceId) const;
  bool Has_Formation_Member() const { return Count_Members_With_Interface(FORMATION_ID) > 0; }
  bool Holds_Reference(Client_Side_Object *object) const;
  // At least FORMATION_SIZE characters outside formations that can form
  // one share exactly one military-unit value.
  bool Can_Form_Formation() const;
  // The object whose commands and details stand for the selection: a
  // peasant before other characters, characters before buildings, houses
  // before towers before walls.
  Client_Side_Object *Get_Shown_Object() const;

  // The bodies of messages 52 (every member), 18 (the characters that can
  // form a formation) and 53 and 60 (the buildings): a 32-bit count, then
  // the network ids in member order.
  void Write_Packet(Network_Packet &packet) const;
  void Write_Formation_Candidates(Network_Packet &packet) const;
  void Write_Building_Ids(Network_Packet &packet) const;

  // The characters of a formation, by network id; none without a client.
  static std::vector<Client_Side_Object *> Formation_Members(const Client_Side_Object &formation);

  // What a group asks of its objects' blueprints, items and bodies, which
  // the world's kinds answer once they are installed
  // (Install_Client_Object_Kinds); until then no object can form a
  // formation, has items, is a building or can be picked.
  struct Object_Rules {
    // The blueprint offers the game set's "Formation" command.
    bool (*offers_formation)(Client_Side_Object &object) = nullptr;
    // An item's value by its well-known name; 0 without items.
    float (*military_value)(Client_Side_Object &object) = nullptr;
    float (*peasant_value)(Client_Side_Object &object) = nullptr;
    // -1 for an object that is no building.
    int32_t (*building_type)(Client_Side_Object &object) = nullptr;
    bool (*pickable_and_selectable)(Client_Side_Object &object) = nullptr;
  };
  static void Install_Rules(const Object_Rules &installed) { rules = installed; }

  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

 private:
  void Take(Client_Side_Object *object);
  void Let_Go(Client_Side_Object *object);
  bool Is_Member(const Client_Side_Object *object) const;
  // Out of the member list with its reference, unmarked.
  void Drop_Member(Client_Side_Object *object);

  static Object_Rules rules;

  std::vector<Client_Side_Object *> members;
  // The members again, for asking whether an object is one: a box over
  // hundreds of units asks for each.
  Pointer_Set<Client_Side_Object> memberIndex;
  // Room for the members leaving when the group is emptied.
  std::vector<Client_Side_Object *> spareMembers;
  int32_t number = -1;
  std::vector<Client_Side_Object *> parked;
  bool allSelected = false;
  int32_t reason;
};
