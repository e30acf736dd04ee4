#pragma once

#include "clientserver/Network_Packet.h"

#include <memory>
#include <vector>

// Packets for messages that are written and handed to a frame in one go, as
// every message a side sends is. A packet taken from the pool is empty; given
// back, it keeps the buffer it has grown, so that sending message after
// message allocates nothing. Taking again while a packet is out (a message
// written while another is being written) gets a second packet.
class Network_Packet_Pool {
 public:
  // A packet on loan from the pool until the lease ends.
  class Lease {
   public:
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    ~Lease();

    Network_Packet &operator*() const { return *packet; }
    Network_Packet *operator->() const { return packet.get(); }

   private:
    friend class Network_Packet_Pool;
    Lease(Network_Packet_Pool &pool, std::unique_ptr<Network_Packet> packet);

    Network_Packet_Pool &pool;
    std::unique_ptr<Network_Packet> packet;
  };

  Network_Packet_Pool() = default;
  Network_Packet_Pool(const Network_Packet_Pool &) = delete;
  Network_Packet_Pool &operator=(const Network_Packet_Pool &) = delete;

  // The calling thread's pool, for senders that keep none of their own:
  // objects, blueprints and requests write each message on the thread that
  // runs their side of the game and hand it on before the lease ends.
  static Network_Packet_Pool &Of_This_Thread();

  // An empty, unstamped packet of at least Network_Packet::MESSAGE_CAPACITY.
  Lease Take();
  // Packets given back and waiting to be taken again.
  size_t Idle_Count() const { return idle.size(); }

 private:
  std::vector<std::unique_ptr<Network_Packet>> idle;
};
