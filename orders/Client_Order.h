#pragma once

#include "core/Vec2.h"
#include "orders/Client_Server_Task.h"
#include "orders/Order.h"

#include <cstdint>
#include <memory>
#include <vector>

class Client_Order;
class Order_Replica;
class Renderable;

// A task of an order mirrored on the client: what the interface shows of
// it. The client runs no task; the server's messages fill and end them.
class Client_Task : public Client_Server_Task {
 public:
  static constexpr int32_t CLIENT_TASK_ID = 4001;
  static constexpr int32_t CLIENT_TASK_FACE_TOWARDS_ID = 4002;
  static constexpr int32_t CLIENT_TASK_MOVE_ID = 4004;
  static constexpr int32_t CLIENT_TASK_SPAWN_ID = 4007;
  static constexpr int32_t CLIENT_TASK_UPGRADE_ID = 4008;

  // The replica performs the task; it holds the order that holds the task.
  Client_Task(const Task_Blueprint *blueprint, uint8_t id, Order_Replica *replica)
      : Client_Server_Task(blueprint, id), replica(replica) {}

  // The client kind for a task blueprint's type: move, face-towards, spawn
  // and upgrade have their own, every other type the plain kind.
  static std::unique_ptr<Client_Task> Create(const Task_Blueprint *blueprint, uint8_t id,
                                             Order_Replica *replica);

  const char *Get_Kind_Name() const override { return "Client_Task"; }
  virtual int32_t Task_Interface() const { return CLIENT_TASK_ID; }
  // Every kind answers CLIENT_TASK_ID, and its own id as well.
  bool Query_Interface(int32_t interfaceId, void **part);
  virtual void On_Cancel() {}
  virtual void Show_Markers() {}
  virtual void Hide_Markers() {}
  // -1 for a kind without progress.
  virtual int32_t Get_Progress_Percent() const { return -1; }

 protected:
  Order_Replica *Replica() const { return replica; }

 private:
  Order_Replica *replica;
};

class Client_Task_Face_Towards : public Client_Task {
 public:
  using Client_Task::Client_Task;
  const char *Get_Kind_Name() const override { return "Client_Task_Face_Towards"; }
  int32_t Task_Interface() const override { return CLIENT_TASK_FACE_TOWARDS_ID; }
};

// The route points the server sent, and while the unit is selected by the
// player who controls it, a flag at each.
class Client_Task_Move : public Client_Task {
 public:
  using Client_Task::Client_Task;
  ~Client_Task_Move() override;
  const char *Get_Kind_Name() const override { return "Client_Task_Move"; }
  int32_t Task_Interface() const override { return CLIENT_TASK_MOVE_ID; }

  void Add_Point(const Vec2<float> &point);
  const std::vector<Vec2<float>> &Waypoints() const { return waypoints; }
  void Show_Markers() override;
  void Hide_Markers() override;
  // The flags shown, one a waypoint, in the client's scene.
  const std::vector<std::unique_ptr<Renderable>> &Markers() const { return markers; }
  // The nearest waypoint still ahead of the unit; the first when none is
  // ahead or the unit has no place. Null without waypoints.
  const Vec2<float> *Next_Waypoint() const;
  // Index of Next_Waypoint; the waypoint count when there are none.
  size_t Next_Waypoint_Index() const;

 private:
  void Make_Marker(const Vec2<float> &point);

  std::vector<Vec2<float>> waypoints;
  std::vector<std::unique_ptr<Renderable>> markers;
};

// Production shown from the building's items: how far the object being
// made (or the upgrade) has come.
class Client_Task_Spawn : public Client_Task {
 public:
  using Client_Task::Client_Task;
  const char *Get_Kind_Name() const override { return "Client_Task_Spawn"; }
  int32_t Task_Interface() const override { return CLIENT_TASK_SPAWN_ID; }
  int32_t Get_Progress_Percent() const override;
};

class Client_Task_Upgrade : public Client_Task_Spawn {
 public:
  using Client_Task_Spawn::Client_Task_Spawn;
  const char *Get_Kind_Name() const override { return "Client_Task_Upgrade"; }
  int32_t Task_Interface() const override { return CLIENT_TASK_UPGRADE_ID; }
};

// The client's mirror of a queued order, made from message 51 and ended by
// message 52, so that the interface can show its progress and route.
class Client_Order : public Order {
 public:
  static constexpr int32_t CLIENT_ORDER_ID = 4000;

  // The owner is the replica's processor, which holds the order.
  Client_Order(const Order_Blueprint *blueprint, uint8_t id, Order_Replica *owner)
      : Order(blueprint, id), owner(owner) {}

  bool Query_Interface(int32_t interfaceId, void **part);
  // Every task hears of it first.
  void Cancel() override;

  // One client task for each task of the blueprint's list.
  void Create_Tasks();
  // A move task of the game set's default "Move" task.
  void Add_Default_Move_Task();
  Client_Task *Find_Task_By_Id(uint8_t id) const;
  Client_Task *Get_First_Task() const { return tasks.empty() ? nullptr : tasks.front().get(); }
  const std::vector<std::unique_ptr<Client_Task>> &Tasks() const { return tasks; }
  void Show_Task_Markers();
  void Hide_Task_Markers();
  // The route still to walk: each move task's waypoints from its next one
  // on; a face-towards adds nothing, and any other task means the route
  // stops being one, so the list is emptied and the walk ends there.
  void Collect_Route(std::vector<Vec2<float>> &route) const;
  // Whether the first move task has waypoints.
  bool Has_Route_Points() const;
  Order_Replica *Owner() const { return owner; }

 private:
  Order_Replica *owner;
  std::vector<std::unique_ptr<Client_Task>> tasks;
  uint8_t nextTaskId = 0;
};
