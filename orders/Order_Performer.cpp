/*
 * Builds the object that works off server orders and shares out queued ones, assuming every order
 * in its queue is a Server_Order.
 */
#include "orders/Order_Performer.h"

#include "orders/Server_Order.h"

Order_Performer::Order_Performer(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint) {}

std::shared_ptr<Server_Order> Order_Performer::Shared_Order_At(const size_t index) const {
  return index < queue.size() ? std::static_pointer_cast<Server_Order>(queue[index]) : nullptr;
}
