#include "behaviour/Order_Control_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Running_Orders.h"
#include "orders/Server_Order.h"
#include "orders/Task.h"
#include "objects/Task_Object_Reference.h"

#include <memory>

namespace {

// The order category the queue operations take: these actions name none.
constexpr int32_t ORDER_CONTROL_ANY_CATEGORY = -1;

// The current task of the object's active order; null when the object has
// no order queue, no active order or the order no task in progress.
Task *Order_Control_Current_Task(Server_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID, &part)) {
    return nullptr;
  }
  auto *const order = static_cast<Server_Order *>(static_cast<Server_Order_Processor *>(part)->Get_Active_Order());
  return order != nullptr ? order->Current_Task() : nullptr;
}

}  // namespace

void Abort_Task_Blueprint::Act(Server_Side_Object &object) const { object.Abort_Task(ORDER_CONTROL_ANY_CATEGORY); }

void Cancel_Order_Blueprint::Act(Server_Side_Object &object) const { object.Cancel_First_Order(); }

void Resume_Order_Blueprint::Act(Server_Side_Object &object) const { object.Resume_Order(ORDER_CONTROL_ANY_CATEGORY); }

void Suspend_Order_Blueprint::Act(Server_Side_Object &object) const { object.Suspend_Order(ORDER_CONTROL_ANY_CATEGORY); }

void Terminate_Order_Blueprint::Act(Server_Side_Object &object) const { object.Terminate_Order(ORDER_CONTROL_ANY_CATEGORY); }

void Terminate_Task_Blueprint::Act(Server_Side_Object &object) const { object.Terminate_Task(ORDER_CONTROL_ANY_CATEGORY); }

void Reevaluate_Task_Proximity_Blueprint::Act(Server_Side_Object &object) const {
  Task *const task = Order_Control_Current_Task(object);
  void *part = nullptr;
  if (task != nullptr && task->Query_Interface(Task::TASK_OBJECT_REFERENCE_ID, &part)) {
    static_cast<Task_Object_Reference *>(part)->Evaluate_Proximity();
  }
}

void Reevaluate_Task_Target_Blueprint::Act(Server_Side_Object &object) const {
  if (Task *const task = Order_Control_Current_Task(object)) {
    task->Reevaluate_Target();
  }
}

void Terminate_This_Order_Blueprint::Execute(Server_Side_Object *) {
  Server_Order *order = Running_Orders::Innermost();
  if (order == nullptr) {
    Task *const task = Task_Blueprint::Current_Running_Task();
    order = task != nullptr ? task->Get_Order() : nullptr;
  }
  if (order == nullptr) {
    return;
  }
  // The order's own sequences run inside Terminate and may purge it from
  // its queue; the queue's share keeps it alive until Terminate returns.
  std::shared_ptr<Server_Order> held;
  if (auto *const owner = order->Owner()) {
    held = owner->Shared_Order_At(static_cast<size_t>(owner->Index_Of(order)));
  }
  order->Terminate();
}

void Terminate_This_Task_Blueprint::Execute(Server_Side_Object *) {
  if (Task *const task = Task_Blueprint::Current_Running_Task()) {
    task->Terminate();
  }
}
