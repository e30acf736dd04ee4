/*
 * Keeps orders in the sequence they are to be worked off and decides how a new one may join.
 * Accepts_Order weighs a newcomer against the active order, while Add_Order checks only the mode
 * and the room, so a caller that cares about interruption must ask first. Finished orders stay
 * queued until they are purged, so lookups by id, blueprint or index can return them too.
 */
#include "orders/Order_Processor.h"

#include "orders/Order.h"

#include <algorithm>

bool Order_Processor::Accepts_Order(const Order_Blueprint *const blueprint, const int32_t mode,
                                    const Order_Processor_Blueprint *) const {
  if (blueprint != nullptr && blueprint->Has_Flag(Order_Blueprint::OVERRIDE_NON_INTERRUPTIBLE_ORDERS)) {
    return true;
  }
  if (mode == MODE_APPEND || mode == MODE_APPEND_AND_START) {
    return true;
  }
  const Order *const active = Get_Active_Order();
  // An active order without a blueprint has no flag to protect it, so it never keeps the new one
  // out.
  return active == nullptr || active->Blueprint() == nullptr ||
         !active->Blueprint()->Has_Flag(Order_Blueprint::CANNOT_INTERRUPT_ORDER);
}

bool Order_Processor::Add_Order(const std::shared_ptr<Order> &order, const int32_t mode) {
  if (mode < MODE_REPLACE || mode > MODE_PUT_FIRST) {
    return false;
  }
  if (mode == MODE_REPLACE && !queue.empty()) {
    // The base version does nothing; cancelling is left to a derived class, and the new order goes
    // to the back either way.
    Cancel_All_Orders();
  }
  if (queue.size() >= MOST_ORDERS) {
    // With 255 orders queued, 5 of them finished, 250 stay and the new one fits; with none
    // finished it is refused.
    std::erase_if(queue, [](const std::shared_ptr<Order> &queued) { return queued->Is_Finished(); });
    if (queue.size() >= MOST_ORDERS) {
      return false;
    }
  }
  if (mode != MODE_PUT_FIRST) {
    queue.push_back(order);
    return true;
  }
  if (!queue.empty() && queue.front()->State() == PROCESS_ACTIVE) {
    // This copy keeps the order alive should Suspend lead to its removal from the queue.
    const std::shared_ptr<Order> front = queue.front();
    front->Suspend();
  }
  queue.insert(queue.begin(), order);
  return true;
}

bool Order_Processor::Is_Full(const int32_t mode) const {
  if (mode == MODE_REPLACE || queue.size() < MOST_ORDERS) {
    return false;
  }
  // Counts instead of erasing, so that asking leaves the queue unchanged.
  const auto open = std::count_if(queue.begin(), queue.end(),
                                  [](const std::shared_ptr<Order> &queued) { return !queued->Is_Finished(); });
  return static_cast<size_t>(open) >= MOST_ORDERS;
}

Order *Order_Processor::Get_Active_Order() const {
  for (const auto &order : queue) {
    if (order->State() == PROCESS_ACTIVE) {
      return order.get();
    }
  }
  return nullptr;
}

Order *Order_Processor::Find_Order_By_Id(const uint8_t id) const {
  for (const auto &order : queue) {
    if (order->Id() == id) {
      return order.get();
    }
  }
  return nullptr;
}

bool Order_Processor::Has_Order_Of_Type(const Order_Blueprint *const blueprint) const {
  for (const auto &order : queue) {
    if (order->Blueprint() == blueprint) {
      return true;
    }
  }
  return false;
}

bool Order_Processor::Is_Doing_Order_Category(const int32_t category) const {
  const Order *const active = Get_Active_Order();
  return active != nullptr && active->Blueprint() != nullptr && active->Blueprint()->Get_Category() == category;
}

int32_t Order_Processor::Index_Of(const Order *const order) const {
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i].get() == order) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

Order *Order_Processor::Get_Order_At(const int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(queue.size()) ? queue[index].get() : nullptr;
}
