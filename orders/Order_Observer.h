#pragma once

#include <cstdint>

class Order;

// Told of every change of state of the orders it watches, such as a
// computer player's schedule entry waiting for the order it gave.
class Order_Observer {
 public:
  virtual void Order_State_Changed(const int32_t *state, Order &order) = 0;

 protected:
  ~Order_Observer() = default;
};
