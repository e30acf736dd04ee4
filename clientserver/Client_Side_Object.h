#pragma once

#include "clientserver/Network_Aware_Object.h"

#include <cstdint>

class Network_Packet;

// The base of every client replica of a server object. It registers with
// the Client while it lives and reads the messages its server twin sends it.
class Client_Side_Object : public Network_Aware_Object {
 public:
  explicit Client_Side_Object(int32_t networkId);
  ~Client_Side_Object() override;

  // Reads one message addressed to this replica. False when the message was
  // not understood: its length is then unknown and the rest of the frame
  // cannot be read.
  virtual bool Handle_Server_Message(Network_Packet &packet);
  // Sends a message to this object's server twin.
  void Send_To_Server(const Network_Packet &packet) const;
};
