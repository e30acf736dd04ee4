#pragma once

#include "clientserver/Server_Manifestation.h"
#include "orders/Order_Processor.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Server_Order;

// A server object that works off a queue of orders, as its orders and their
// tasks see it: the object they act on and the queue that holds them. The
// world's order processors are the performers.
class Order_Performer : public virtual Server_Manifestation, public Order_Processor {
 public:
  static constexpr int32_t SERVER_ORDER_PROCESSOR_ID = 2004;

  // The most derived class builds the shared bases again with the same
  // values.
  Order_Performer(int32_t networkId, Manifestor_Blueprint *blueprint);

  // Set by an order that ends; the queue purges it at its next pass.
  void Set_Purge_Pending() { purgePending = true; }
  bool Is_Purge_Pending() const { return purgePending; }

  // A share of the queued order, for a caller that must keep it alive across
  // calls that may purge it; null outside the queue.
  std::shared_ptr<Server_Order> Shared_Order_At(size_t index) const;

 protected:
  bool purgePending = false;
};
