#pragma once

#include <cstdint>

class Order;
class Task_Blueprint;

// What a server task and its client mirror share: the blueprint, the order
// that owns the task and the id by which messages name it within the order.
class Client_Server_Task {
 public:
  // The blueprint belongs to the game set; null when the game set has none.
  Client_Server_Task(const Task_Blueprint *blueprint, const uint8_t id) : blueprint(blueprint), id(id) {}
  Client_Server_Task(const Client_Server_Task &) = delete;
  Client_Server_Task &operator=(const Client_Server_Task &) = delete;
  virtual ~Client_Server_Task() = default;

  // True while the task runs.
  virtual bool Update() { return true; }
  virtual const char *Get_Kind_Name() const = 0;

  const Task_Blueprint *Blueprint() const { return blueprint; }
  uint8_t Id() const { return id; }

 protected:
  void Set_Id(const uint8_t value) { id = value; }

 private:
  const Task_Blueprint *blueprint;
  uint8_t id;
};
