#pragma once

#include "clientserver/Network_Aware_Object.h"
#include "core/Safe_Reference_Target.h"
#include "core/Vec3.h"
#include "core/Safe_Referencer.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

class Client_Object_Finder;
class Network_Packet;
struct Association_Line;
struct Landscape_Tile;

// The base of every client replica of a server object. It registers with
// the Client while it lives, reads the messages its server twin sends it,
// and keeps the counted disable state, an owner, a controller, a name and
// the associations the server tells it of, each member held through a safe
// reference under its category's reason.
class Client_Side_Object : public Network_Aware_Object, public Safe_Reference_Target, public Safe_Referencer {
 public:
  // Interface id every client object answers with itself.
  static constexpr int32_t CLIENT_SIDE_OBJECT_ID = 1000;

  // Members of one association, in order of network id.
  struct Network_Id_Order {
    bool operator()(const Client_Side_Object *a, const Client_Side_Object *b) const {
      return a->Network_Id() < b->Network_Id();
    }
  };
  using Member_Set = std::set<Client_Side_Object *, Network_Id_Order>;

  explicit Client_Side_Object(int32_t networkId);
  ~Client_Side_Object() override;

  virtual bool Query_Interface(int32_t interfaceId, void **part);
  // The first game tile the replica's body takes; null for replicas without
  // a body on the map.
  virtual const Landscape_Tile *First_Occupied_Tile() const { return nullptr; }
  // False when the packet ends inside the state.
  virtual bool Read_Creation_State(Network_Packet &packet);
  virtual void Reapply_Disable();
  virtual void On_Selected() {}
  virtual void On_Deselected() {}
  // A message of a type the base does not know; false when not understood.
  virtual bool Handle_Message(uint8_t type, Network_Packet &packet);
  // False when the message was not understood.
  virtual bool Handle_Message_80(Network_Packet &packet);
  virtual bool Handle_State_Update(Network_Packet &packet, uint8_t type);
  // Appends the object to the result when the finder accepts it; destroyed
  // objects, and disabled ones while finders exclude those, are never
  // offered. Groups answer for their members.
  virtual bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result);
  // Offered an object to hold; true when it takes it.
  virtual bool Add_Member(Client_Side_Object *object);
  virtual void Release_Member(Client_Side_Object *object);
  virtual void Set_Controller(Client_Side_Object *player);
  virtual bool Enable();
  virtual void Disable();
  virtual void Defer_Delete();
  virtual void On_Disabled() {}
  virtual void On_Enabled() {}
  virtual void On_Destroyed() {}

  // Reads one message addressed to this replica. False when the message was
  // not understood or ends early: the rest of the frame cannot be read.
  virtual bool Handle_Server_Message(Network_Packet &packet);
  // A 32-bit count and that many network ids, each held object offered to
  // Add_Member. False when the packet ends early.
  bool Read_Members(Network_Packet &packet);
  void Send_Code_To_Server(uint8_t type) const;
  // Sends a message to this object's server twin.
  void Send_To_Server(const Network_Packet &packet) const;

  void Set_Name(const std::string &newName) { name = newName; }
  const std::string &Name() const { return name; }
  // The former owner is told; the new one is not.
  void Set_Owner(Client_Side_Object *newOwner);
  void Release_From_Owner();
  // The controller forgets the object, which forgets its controller.
  void Release_From_Controller();
  Client_Side_Object *Owner() const { return owner; }
  Client_Side_Object *Controller() const { return controller; }
  void Mark_Selected();
  void Unmark_Selected();
  bool Is_Selected() const { return selected; }
  int32_t Disable_Count() const { return disableCount; }
  bool Is_Destroyed() const { return destroyed; }

  bool Add_Association(int32_t category, Client_Side_Object *object);
  bool Remove_Association(int32_t category, Client_Side_Object *object);
  void Clear_Association(int32_t category);
  // Null when the category has no entry; an entry may be empty after a
  // member died.
  const Member_Set *Find_Association(int32_t category) const;
  int32_t Association_Size(int32_t category) const;
  // A line from the object to each member of each association, labelled
  // with the category's name; nothing for an object without a place.
  void Draw_Associations(std::vector<Association_Line> &lines);
  // Where the object stands, for the lines drawn to it; false for an
  // object without a place in the world. Objects with a place answer it.
  virtual bool Place_In_World(Vec3<float> &) const { return false; }
  // Stands an object with a place at the new one, after the ground under it
  // changed, unless it refuses the place; objects without one ignore it.
  virtual void Set_Down_At(const Vec3<float> &) {}
  // The amount of the item the object holds, as the server told it; none
  // for a kind without items.
  virtual float Get_Item(int16_t) const { return 0.0f; }
  // Pitch and heading; false for an object that faces no way.
  virtual bool Facing_In_World(float &, float &) const { return false; }

  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

 protected:
  void Mark_Destroyed() { destroyed = true; }

 private:
  struct Association {
    int32_t reason;
    Member_Set members;
  };

  bool Read_Association_Message(uint8_t type, Network_Packet &packet);
  bool Read_Association_List(Network_Packet &packet);
  bool Read_Developer_List(Network_Packet &packet);
  void Release_Members(Association &association);
  void Release_All_Associations();

  Client_Side_Object *owner = nullptr;
  bool destroyed = false;
  std::map<int32_t, Association> associations;
  Client_Side_Object *controller = nullptr;
  bool selected = false;
  int32_t disableCount = 0;
  std::string name;
};
