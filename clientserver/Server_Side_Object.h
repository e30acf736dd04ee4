#pragma once

#include "clientserver/Network_Aware_Object.h"
#include "core/Safe_Reference_Target.h"

#include <cstdint>

class Footprint_Blueprint;
class Network_Packet;
class Order_Blueprint;

// The base of every authoritative game object. It registers with the Server
// while it lives. The world objects give the operations below their
// behaviour; the defaults here are those of an object that has nothing to
// add: no parts, no state to replicate, no messages, no holdings.
class Server_Side_Object : public Network_Aware_Object, public Safe_Reference_Target {
 public:
  // Interface id every server object answers with itself.
  static constexpr int32_t SERVER_SIDE_OBJECT_ID = 2000;

  explicit Server_Side_Object(int32_t networkId);
  ~Server_Side_Object() override;

  // The part of the object that answers the interface id, or false and null.
  virtual bool Query_Interface(int32_t interfaceId, void **part);
  virtual void Write_Creation_State(Network_Packet &packet);
  // Queues the messages that show the object's current orders to the clients.
  virtual void Send_Orders_To_Client();
  // Appends the body of a queued update code.
  virtual void Write_Update(Network_Packet &packet, uint8_t updateCode);
  // Every message from a client passes here: it is read only when its
  // sender may address the object. False when refused or not understood.
  bool Receive_Client_Message(Network_Packet &packet, Server_Side_Object *sender);
  // The one rule by which a player may command or address this object: it
  // is the object's controller, or the object is the player itself.
  bool May_Be_Addressed_By(const Server_Side_Object *player) const;
  // Reads one message a client addressed to this object; sender is the
  // sending client's player object, null when the client has none. False
  // when the message was not understood: its length is then unknown and
  // the rest of the frame cannot be read.
  virtual bool Handle_Client_Message(Network_Packet &packet, Server_Side_Object *sender);
  // Offered an object to hold; true when it takes it.
  virtual bool Adopt(Server_Side_Object *object);
  virtual void Raise_Event(int32_t gameEvent, Server_Side_Object *sender);
  // A member no longer belongs to this holder.
  virtual void Release_Member(Server_Side_Object *member);

  // What the game set's actions ask of an object. An object kind that
  // cannot do what is asked ignores it; those with a result report false,
  // not done.
  virtual void Set_Item(int32_t item, float value);
  virtual void Decrease_Item(int32_t item, float amount);
  virtual void Increase_Item(int32_t item, float amount);
  virtual bool Face_Towards(Server_Side_Object *target);
  virtual bool Copy_Facing_Of(Server_Side_Object *source);
  virtual bool Teleport(float x, float y, float z);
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

  Server_Side_Object *Controller() const { return controller; }
  void Set_Controller(Server_Side_Object *newController) { controller = newController; }
  // Tells the controller that this object leaves it, and forgets it.
  void Release_From_Controller();
  // Broadcasts a packet to this object's client replica.
  void Send_Packet(const Network_Packet &packet) const;
  // Asks the client twin to play a track of the music track table now, or
  // to make it the current track. An index outside the table is not sent.
  void Send_Play_Music(int32_t trackIndex) const;
  void Send_Force_Play_Music(int32_t trackIndex) const;

 private:
  void Send_Music(uint8_t type, int32_t trackIndex) const;

  Server_Side_Object *controller = nullptr;
};
