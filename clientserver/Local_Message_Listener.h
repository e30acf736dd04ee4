#pragma once

#include <cstdint>

class Network_Packet;

// Hears each message the Server queues for the Client of this process, one
// by one as it is queued: the frames they travel in carry no lengths, so
// only here can a message be told from the next.
class Local_Message_Listener {
 public:
  virtual ~Local_Message_Listener() = default;
  // The packet holds exactly the message, read position at its type byte.
  virtual void Message_Queued(int32_t target, const Network_Packet &packet) = 0;
};
