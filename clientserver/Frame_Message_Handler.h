#pragma once

#include <cstdint>

class Network_Packet;

// The receiving side of frames: the Server or the Client, which hands each
// message to itself (target 0) or to the object of that network id.
class Frame_Message_Handler {
 public:
  virtual ~Frame_Message_Handler() = default;
  // Reads exactly the one message addressed to target from packet.
  virtual void Read_Message(int32_t target, Network_Packet &packet) = 0;
};
