#pragma once

#include "core/Vec2.h"
#include "orders/Order.h"

#include <cstdint>
#include <memory>
#include <vector>

class Client_Order_Processor;

// A task of an order mirrored on the client: what the interface shows of
// it. A move task holds the route points the server sent, and while its
// unit is selected by the player who controls it, a flag stands at each.
class Client_Task {
 public:
  static constexpr int32_t TASK_CLIENT_MOVE_ID = 4004;

  Client_Task(int32_t taskInterface, uint8_t id) : taskInterface(taskInterface), id(id) {}

  int32_t Task_Interface() const { return taskInterface; }
  uint8_t Id() const { return id; }
  // flagged: the points get their flags at once.
  void Add_Points(const std::vector<Vec2<float>> &more, bool flagged);
  const std::vector<Vec2<float>> &Points() const { return points; }
  // A flag at every point of a move task; other tasks have none.
  void Show_Markers();
  void Hide_Markers() { markers.clear(); }
  // Where the flags stand.
  const std::vector<Vec2<float>> &Markers() const { return markers; }

 private:
  bool Is_Move() const { return taskInterface == TASK_CLIENT_MOVE_ID; }

  int32_t taskInterface;
  uint8_t id;
  std::vector<Vec2<float>> points;
  std::vector<Vec2<float>> markers;
};

// The client's mirror of a queued order, made from message 51 and ended by
// message 52, so that the interface can show its progress and route.
class Client_Order : public Order {
 public:
  // The owner is the replica's processor, which holds the order.
  Client_Order(const Order_Blueprint *blueprint, uint8_t id, Client_Order_Processor *owner)
      : Order(blueprint, id), owner(owner) {}

  // The tasks come with the blueprints' task lists; until then an order
  // other than a move is mirrored without tasks.
  bool Create_Tasks() { return true; }
  void Add_Default_Move_Task() {
    tasks.push_back(std::make_unique<Client_Task>(Client_Task::TASK_CLIENT_MOVE_ID, nextTaskId++));
  }
  Client_Task *Find_Task(uint8_t id) const;
  // Appends the route points of every task, in order.
  void Append_Route_Points(std::vector<Vec2<float>> &points) const;
  const std::vector<std::unique_ptr<Client_Task>> &Tasks() const { return tasks; }
  void Show_Task_Markers();
  void Hide_Task_Markers();
  Client_Order_Processor *Owner() const { return owner; }

 private:
  Client_Order_Processor *owner;
  std::vector<std::unique_ptr<Client_Task>> tasks;
  uint8_t nextTaskId = 0;
};
