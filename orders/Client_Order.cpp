#include "orders/Client_Order.h"

Client_Task *Client_Order::Find_Task(const uint8_t id) const {
  for (const auto &task : tasks) {
    if (task->Id() == id) {
      return task.get();
    }
  }
  return nullptr;
}

void Client_Order::Append_Route_Points(std::vector<Vec2<float>> &points) const {
  for (const auto &task : tasks) {
    points.insert(points.end(), task->Points().begin(), task->Points().end());
  }
}
