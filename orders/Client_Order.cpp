#include "orders/Client_Order.h"

void Client_Task::Add_Points(const std::vector<Vec2<float>> &more, const bool flagged) {
  points.insert(points.end(), more.begin(), more.end());
  if (flagged && Is_Move()) {
    markers.insert(markers.end(), more.begin(), more.end());
  }
}

void Client_Task::Show_Markers() {
  if (Is_Move()) {
    markers = points;
  }
}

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

void Client_Order::Show_Task_Markers() {
  for (const auto &task : tasks) {
    task->Show_Markers();
  }
}

void Client_Order::Hide_Task_Markers() {
  for (const auto &task : tasks) {
    task->Hide_Markers();
  }
}
