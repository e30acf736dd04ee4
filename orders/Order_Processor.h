#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Order;
class Order_Blueprint;
class Order_Processor_Blueprint;

// The queue of orders that an object works off one after another, shared
// by the server object and its replica. Orders are shared: an order may
// cancel orders of its own queue from inside a call, so every call into one
// holds it.
class Order_Processor {
 public:
  // How a new order joins the queue.
  static constexpr int32_t MODE_REPLACE = 0;
  static constexpr int32_t MODE_APPEND = 1;
  static constexpr int32_t MODE_APPEND_AND_START = 2;
  static constexpr int32_t MODE_PUT_FIRST = 3;
  // Orders a queue holds at most. An order is named by an id of one byte,
  // in the player's cancel too, so a longer queue could not tell its orders
  // apart; and no peer can make a queue grow without end.
  static constexpr size_t MOST_ORDERS = 255;

  Order_Processor() = default;
  Order_Processor(const Order_Processor &) = delete;
  Order_Processor &operator=(const Order_Processor &) = delete;
  virtual ~Order_Processor() = default;

  // Whether a new order of the blueprint may be queued now: an active order
  // that cannot be interrupted keeps it out unless the new one overrides
  // that or only joins the end of the queue.
  virtual bool Accepts_Order(const Order_Blueprint *blueprint, int32_t mode,
                             const Order_Processor_Blueprint *ownerBlueprint) const;
  // False, queueing nothing, for a mode past MODE_PUT_FIRST and when the
  // queue is full (Is_Full). Finished orders wait in the queue for their
  // purge; a full queue lets them go at once.
  virtual bool Add_Order(const std::shared_ptr<Order> &order, int32_t mode);
  // Whether a new order in the mode would find MOST_ORDERS unfinished
  // orders before it; a replacing order never does.
  bool Is_Full(int32_t mode) const;
  virtual void Cancel_All_Orders() {}
  virtual void Remove_Order_By_Id(uint8_t) {}

  // The first active order, or null.
  Order *Get_Active_Order() const;
  Order *Get_Front_Order() const { return queue.empty() ? nullptr : queue.front().get(); }
  Order *Find_Order_By_Id(uint8_t id) const;
  bool Has_Order_Of_Type(const Order_Blueprint *blueprint) const;
  // Whether the active order's blueprint is in the order category.
  bool Is_Doing_Order_Category(int32_t category) const;
  // -1 when the order is not queued.
  int32_t Index_Of(const Order *order) const;
  // Null outside the queue.
  Order *Get_Order_At(int32_t index) const;
  int32_t Order_Count() const { return static_cast<int32_t>(queue.size()); }

 protected:
  std::vector<std::shared_ptr<Order>> queue;
};
