#pragma once

#include "core/Vec2.h"
#include "orders/Task.h"

#include <vector>

// A task that takes its object along route points. The object is not moved
// yet: the task keeps its points, saves them and shows them to the owner's
// client, and stays active.
class Server_Move_Task : public Task {
 public:
  static constexpr uint8_t MESSAGE_ROUTE_POINTS = 59;

  using Task::Task;

  const char *Get_Kind_Name() const override { return "Move"; }
  // A destination given with the order is the first route point.
  bool Initialise(const Order_Parameters &parameters) override;

  int32_t Task_Interface() const override { return TASK_MOVE_ID; }
  void Add_Point(const Vec2<float> &point) { points.push_back(point); }
  const std::vector<Vec2<float>> &Points() const { return points; }

  // Message 59: order id, task id, the number of points and the points.
  void Send_To_Client(const Server_Order &order) const override;
  // A DESTINATION line per point, then the base lines.
  void Save(Text_File_Writer &writer) const override;
  bool Read_Keyword(Text_File_Parser &parser) override;

 private:
  std::vector<Vec2<float>> points;
};
