#pragma once

#include "clientserver/Network_Aware_Object.h"
#include "core/Safe_Reference_Target.h"

#include <cstdint>

class Network_Packet;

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

  Server_Side_Object *Controller() const { return controller; }
  void Set_Controller(Server_Side_Object *newController) { controller = newController; }
  // Tells the controller that this object leaves it, and forgets it.
  void Release_From_Controller();
  // Broadcasts a packet to this object's client replica.
  void Send_Packet(const Network_Packet &packet) const;

 private:
  Server_Side_Object *controller = nullptr;
};
