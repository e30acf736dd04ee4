#pragma once

#include "orders/Task.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

class Client;
class Client_Side_Object;

// Prints, while it is installed, each server task's change of state as
//   task <object id> "<task>" <kind name> <state>
// and, when asked to look at the client's objects, each client task as its
// client makes it or as what it shows changes:
//   client task <object id> <kind name> <progress>% [waypoint <x> <z>]
class Task_State_Report : public Task::State_Listener {
 public:
  Task_State_Report() { Task::Set_State_Listener(this); }
  ~Task_State_Report() { Task::Set_State_Listener(nullptr); }
  Task_State_Report(const Task_State_Report &) = delete;
  Task_State_Report &operator=(const Task_State_Report &) = delete;

  void Task_State_Changed(const Task &task) override;
  // Every mirrored order of every object the client holds.
  void Look_At_Client(const Client &client);
  // The mirrored orders of one replica.
  void Look_At_Replica(Client_Side_Object &replica);

 private:
  // Object, order and task ids: what the client last showed of that task.
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::string> shown;
};
