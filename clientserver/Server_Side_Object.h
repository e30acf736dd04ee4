#pragma once

#include "clientserver/Network_Aware_Object.h"
#include "core/Safe_Reference_Target.h"
#include "core/Safe_Referencer.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

class Footprint_Blueprint;
struct Landscape_Tile;
class Missile_Flight;
class Network_Packet;
class Order_Blueprint;
class Package;
class Package_Receipt;
class Reaction_Blueprint;
class Reaction_Profile_Blueprint;
class Reaction_Services;
class Server_Body;
class Server_Movable_Instructor;
class Server_Subordinate_Finder;

// The base of every authoritative game object. It registers with the Server
// while it lives. The world objects give the operations below their
// behaviour; the defaults here are those of an object that has nothing to
// add: no parts, no state to replicate, no messages, no holdings.
class Server_Side_Object : public Network_Aware_Object, public Safe_Reference_Target, public Safe_Referencer {
 public:
  // Interface id every server object answers with itself; the others of the
  // object kinds follow.
  static constexpr int32_t SERVER_SIDE_OBJECT_ID = 2000;
  static constexpr int32_t SERVER_FORMATION_ID = 2001;
  static constexpr int32_t SERVER_PHYSICAL_OBJECT_ID = 2002;
  static constexpr int32_t SERVER_PLAYER_ID = 2006;
  static constexpr int32_t SERVER_TOWN_ID = 2007;
  static constexpr int32_t SERVER_ITEM_BEARER_ID = 2009;
  static constexpr int32_t SERVER_BUILDING_ID = 2013;
  static constexpr int32_t SERVER_CHARACTER_ID = 2015;
  static constexpr int32_t SERVER_CONTAINER_ID = 2016;
  static constexpr int32_t SERVER_MISSILE_ID = 2018;
  static constexpr int32_t SERVER_CITY_ID = 2021;
  static constexpr int32_t SERVER_LEVEL_ID = 2023;
  static constexpr int32_t SERVER_SETTLEMENT_ID = 2024;

  // Game events the object base raises.
  static constexpr int32_t EVENT_ON_TERMINATION = 1;
  static constexpr int32_t EVENT_ON_IDLE = 14;
  static constexpr int32_t EVENT_ON_BUSY = 15;
  static constexpr int32_t EVENT_ON_CONTROL_TRANSFERRED = 22;

  // The game event "Die", looked up each time a level or save is read; -1
  // while the game set has none.
  static inline int32_t Die_Event_Id = -1;

  // Reactions can send packages to each other for ever; a delivery nested
  // deeper than this is dropped.
  static constexpr int32_t MAX_DELIVERY_DEPTH = 64;

  // One association: its members by network id, or while a file is read the
  // saved ids not yet turned into members.
  struct Association {
    std::map<int32_t, Server_Side_Object *> members;
    std::vector<int32_t> savedIds;
  };

  explicit Server_Side_Object(int32_t networkId);
  ~Server_Side_Object() override;

  Server_Side_Object *Server_Object() final { return this; }
  // The part of the object that answers the interface id, or false and null.
  virtual bool Query_Interface(int32_t interfaceId, void **part);
  // The first game tile the object's body takes; null for objects without
  // a body on the map.
  virtual const Landscape_Tile *First_Occupied_Tile() const { return nullptr; }
  virtual void Write_Creation_State(Network_Packet &packet);
  // Queues the messages that show the object's current orders to the clients.
  virtual void Send_Orders_To_Client();
  // Appends the body of a queued update code.
  virtual void Write_Update(Network_Packet &packet, uint8_t updateCode);
  // Every message from a client passes here: it is read only when its
  // sender may address the object. A refused request of a known form is
  // read past and ignored, so the rest of its frame is kept. False when the
  // message could not be read: its length is then unknown and the rest of
  // the frame cannot be read.
  bool Receive_Client_Message(Network_Packet &packet, Server_Side_Object *sender);
  // The one rule by which a client, known by its player object, may command
  // or address this object: a player only by its own client; an object a
  // player owns, however deeply it is held (settlement, formation, army),
  // only by that player's client; the level, the landscape, terrain zones
  // and unowned objects only by the host's own client.
  bool May_Be_Addressed_By(const Server_Side_Object *player) const;
  // The player at the top of the object's owners; null when none is a
  // player.
  const Server_Side_Object *Owning_Player() const;
  // Reads one message a client addressed to this object; sender is the
  // sending client's player object, null when the client has none. False
  // when the message was not understood.
  virtual bool Handle_Client_Message(Network_Packet &packet, Server_Side_Object *sender);
  // A client request the base does not know; false when not handled.
  virtual bool Handle_Message(uint8_t code, Network_Packet &packet, Server_Side_Object *sender);
  // Reads past the body of a request of a known form without acting on
  // it; false for an unknown code or a body that does not fit.
  static bool Skip_Request_Body(uint8_t code, Network_Packet &packet);
  // The same for a refused message to this object: kinds with messages of
  // their own read those past too.
  virtual bool Skip_Refused_Message(uint8_t code, Network_Packet &packet);
  // Offered an object to hold; true when it takes it.
  virtual bool Adopt(Server_Side_Object *object);
  // Delivers a package with the one event, unless the game is not running.
  virtual void Raise_Event(int32_t gameEvent, Server_Side_Object *sender);
  // Events raised now are delivered: the game runs (not a level loading).
  static bool Events_Delivered();
  // A member no longer belongs to this holder.
  virtual void Release_Member(Server_Side_Object *member);

  // Life of the object.
  virtual void Add_Blueprint_Reactions();
  virtual void Start();
  virtual bool Join(Server_Side_Object *holder);
  virtual void Set_Owner(Server_Side_Object *newOwner);
  virtual void Resolve_References();
  virtual void Resolve_Late_References();
  // Puts the object on the server's Destruction Register.
  virtual void Remove();
  virtual void Became_Idle();
  virtual void Became_Busy();
  virtual void Update();
  // False when the count did not change.
  virtual bool Enable();
  virtual void Disable();
  virtual void On_Disabled();
  virtual void On_Enabled();
  void Set_Idle(bool flag);
  // Appends the object to the results when the finder accepts it; a
  // terminated object, and a disabled one while finders exclude those,
  // never matches. Groups answer for their members.
  virtual bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results);
  // Raises On Termination, removes the object and tells its replica; once.
  void Terminate();

  // Regrouping requests.
  virtual void Detach_From_Controller();
  virtual void Ask_Controller_To_Place();
  virtual void Ask_Superior_To_Place(bool flag);
  virtual void Place_Member(Server_Side_Object *member, bool flag);

  // Package delivery and reactions.
  void Receive_Package(Package &package);
  // Told of each game event an object receives, before its reactions run;
  // tools trace a game through it. Empty: nobody listens.
  using Event_Observer = std::function<void(const Server_Side_Object &receiver, int32_t gameEvent)>;
  static inline Event_Observer Observe_Events;
  virtual void Inspect_Package(Package_Receipt &receipt);
  virtual void Apply_Package(Package_Receipt &receipt);
  virtual void Run_Reactions(Package_Receipt &receipt);
  void Add_Reaction(Reaction_Blueprint *reaction);
  void Remove_Reaction(Reaction_Blueprint *reaction);
  // Null until the object first needs one.
  Reaction_Profile_Blueprint *Individual_Profile() const { return individualProfile; }
  Reaction_Profile_Blueprint &Ensure_Individual_Profile();
  // The sender and related party of the innermost delivery; null outside one.
  static Server_Side_Object *Get_Current_Package_Sender();
  static Server_Side_Object *Get_Current_Package_Related_Party();
  static int32_t Current_Delivery_Depth();

  // Associations, by category index.
  bool Add_Associate(int32_t category, Server_Side_Object *object);
  bool Remove_Associate(int32_t category, Server_Side_Object *object);
  void Clear_Associates(int32_t category);
  // Null when the association does not exist.
  const std::map<int32_t, Server_Side_Object *> *Find_Associates(int32_t category) const;
  int32_t Count_Associates(int32_t category) const;
  // How many holders have this object as an associate of the category.
  int32_t Count_Referrers(int32_t category) const;
  const std::map<int32_t, Association> &Associations() const { return associations; }
  // What the association actions do: change the association and tell the
  // replica with codes 32, 33 and 34, the first also when the member was
  // already there; nothing is told of a SERVER_ONLY category.
  void Register_Associate(int32_t category, Server_Side_Object *object);
  void Deregister_Associate(int32_t category, Server_Side_Object *object);
  void Clear_Associates_And_Tell(int32_t category);
  // A saved id, turned into a member by Resolve_Saved_Associates.
  void Add_Saved_Associate(int32_t category, int32_t networkId);
  // Saved ids into members, one lookup each; ids of missing objects are
  // dropped and associations left empty disappear.
  void Resolve_Saved_Associates();
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // Client requests refused or unreadable so far, whatever the object.
  static int32_t Refused_Requests() { return refusedRequests; }
  static void Count_Refusal();

  // One-byte message to the replica.
  void Send_Message_Code(uint8_t code) const;

  // What the game set's actions ask of an object. An object kind that
  // cannot do what is asked ignores it; those with a result report false,
  // not done.
  // The amount of the item the object holds; none for a kind without items.
  virtual float Get_Item(int16_t) { return 0.0f; }
  virtual void Set_Item(int32_t item, float value);
  virtual void Decrease_Item(int32_t item, float amount);
  virtual void Increase_Item(int32_t item, float amount);
  virtual bool Face_Towards(Server_Side_Object *target);
  // Turns towards a point on the ground; the instructor hears when a turn
  // that takes time is done.
  virtual bool Face_Towards_Position(const Vec2<float> &point, Server_Movable_Instructor *instructor);
  // Takes the (pitch, heading) pair as its own facing.
  virtual bool Copy_Facing_Of(const float angles[2]);
  // Moves at once to the place, facing the (pitch, heading) pair.
  virtual bool Teleport(const Vec3<float> &place, const float angles[2]);
  virtual void Assign_Order_Via(const Order_Blueprint *order, Server_Side_Object *target);
  virtual void Terminate_Order(int32_t orderCategory);
  virtual void Cancel_First_Order();
  virtual void Cancel_Last_Order();
  virtual void Cancel_Orders_Of_Type(const Order_Blueprint *order);
  virtual void Suspend_Order(int32_t orderCategory);
  virtual void Resume_Order(int32_t orderCategory);
  virtual void Terminate_Task(int32_t taskCategory);
  virtual void Abort_Task(int32_t taskCategory);
  virtual bool Switch_Footprint(const Footprint_Blueprint *footprint);
  virtual void Switch_Appearance(int32_t appearanceTag);
  virtual void Play_Animation_If_Idle(uint8_t animationTag);
  virtual bool Set_Selectable(bool selectable);
  virtual bool Set_Renderable(bool renderable);
  virtual bool Set_Targetable(bool targetable);
  // The object's animated body; null for a kind without one.
  virtual Server_Body *Body() { return nullptr; }
  // The flight of a missile; null for an object that is no missile.
  virtual const Missile_Flight *Flight() const { return nullptr; }
  // Where the object stands, and which way it faces; false for an object
  // without a place, or without a facing.
  virtual bool Place_In_World(Vec3<float> &) const { return false; }
  virtual bool Facing_In_World(float &, float &) const { return false; }

  Server_Side_Object *Controller() const { return controller; }
  // Where the object's spatial part stands, read in place; null for an
  // object without one. The same part that answers the spatial interface,
  // kept here because distances and places are asked of it millions of
  // times a second and the interface query costs more than the arithmetic.
  const Vec3<float> *Spatial_Position() const { return spatialPosition; }
  // Tells the old controller, stores the new one and raises On Control
  // Transferred, even when the controller stays the same.
  void Set_Controller(Server_Side_Object *newController);
  // Tells the controller that this object leaves it, and forgets it.
  void Release_From_Controller();
  // The owning player; null for unowned objects.
  Server_Side_Object *Owner() const { return owner; }
  const std::string &Name() const { return name; }
  void Set_Name(const std::string &text);
  int32_t Disable_Count() const { return disableCount; }
  void Set_Disable_Count(int32_t count) { disableCount = count; }
  bool Is_Disabled() const { return disableCount != 0; }
  bool Is_Idle() const { return idle; }
  bool Is_Terminated() const { return terminated; }
  // For removal without Terminate's message: the object counts as ended.
  void Mark_Terminated() { terminated = true; }
  // Broadcasts a packet to this object's client replica.
  void Send_Packet(const Network_Packet &packet) const;
  // Asks the client twin to play a track of the music track table now, or
  // to make it the current track. An index outside the table is not sent.
  void Send_Play_Music(int32_t trackIndex) const;
  void Send_Force_Play_Music(int32_t trackIndex) const;

 protected:
  // For a queue read from a file: the object was busy when it was saved,
  // so nothing is raised.
  void Clear_Idle_Without_Events() { idle = false; }
  // Set by the spatial part while it lives, to its own position.
  void Set_Spatial_Position(const Vec3<float> *place) { spatialPosition = place; }
  // The steps that every client request of the base shares.
  void Removal_Request();
  void Death_Request();
  // False when the body did not fit what was left of the message.
  bool Set_Association_Request(Network_Packet &packet);
  void Send_Reaction_List(uint8_t answerCode, bool held);
  bool Edit_Reactions_Request(Network_Packet &packet, bool add);

 private:
  bool Handle_Base_Request(uint8_t code, Network_Packet &packet, Server_Side_Object *sender, bool &handled);
  bool Refuse_Request(uint8_t code, Network_Packet &packet, const char *why);
  void Release_Member_Reference(int32_t category, Server_Side_Object *member);
  void Send_Association_Change(uint8_t code, int32_t category, int32_t memberId) const;
  void Release_All_Associates();
  void Send_Music(uint8_t type, int32_t trackIndex) const;

  bool terminated = false;
  Server_Side_Object *owner = nullptr;
  std::string name;
  Server_Side_Object *controller = nullptr;
  const Vec3<float> *spatialPosition = nullptr;
  int32_t disableCount = 0;
  bool idle = true;
  Reaction_Profile_Blueprint *individualProfile = nullptr;
  // The services that made the profile, which delete it again.
  const Reaction_Services *profileServices = nullptr;
  std::map<int32_t, Association> associations;
  static inline int32_t refusedRequests = 0;
};
