/*
 * Lends packets out last in, first out: a lease's destructor moves its packet back into the idle
 * list, so a pool must outlive its leases.
 */
#include "clientserver/Network_Packet_Pool.h"

Network_Packet_Pool::Lease::Lease(Network_Packet_Pool &pool, std::unique_ptr<Network_Packet> packet)
    : pool(pool), packet(std::move(packet)) {}

Network_Packet_Pool::Lease::~Lease() { pool.idle.push_back(std::move(packet)); }

Network_Packet_Pool &Network_Packet_Pool::Of_This_Thread() {
  thread_local Network_Packet_Pool pool;
  return pool;
}

Network_Packet_Pool::Lease Network_Packet_Pool::Take() {
  if (idle.empty()) {
    return Lease(*this, std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY));
  }
  std::unique_ptr<Network_Packet> packet = std::move(idle.back());
  idle.pop_back();
  // Emptied here, not on return: an idle packet still holds its last message.
  packet->Reset();
  return Lease(*this, std::move(packet));
}
