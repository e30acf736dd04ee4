/*
 * Turns what server and client tasks show into lines on standard output. The two sides arrive
 * differently: Task_State_Changed is called with a server task and prints at once, while client
 * tasks are polled by walking a client's objects, their orders and each order's tasks. The polled
 * side remembers the last line per task in shown, so repeated looks print only what differs.
 */
#include "tools/qvtool/Task_State_Report.h"

#include "clientserver/Client.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Client_Order_Processor.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Client_Order.h"
#include "orders/Server_Order.h"

#include <cstdio>

namespace {

const char *State_Word(const int32_t state) {
  switch (state) {
    case PROCESS_NEW:
      return "new";
    case PROCESS_ACTIVE:
      return "active";
    case PROCESS_SUSPENDED:
      return "suspended";
    case PROCESS_COMPLETED:
      return "completed";
    case PROCESS_CANCELLED:
      return "cancelled";
    case PROCESS_TERMINATED:
      return "terminated";
    default:
      return "unknown";
  }
}

// Builds the text that is both printed and compared, so two looks at a task count as equal when
// percent and waypoint, rounded to three decimals, agree.
std::string Client_Line(const int32_t objectId, const Client_Task &task) {
  char line[160];
  std::snprintf(line, sizeof line, "client task %d %s %d%%", objectId, task.Get_Kind_Name(),
                task.Get_Progress_Percent());
  // Copied out here because the buffer is used again for the waypoint.
  std::string text = line;
  if (task.Task_Interface() == Client_Task::CLIENT_TASK_MOVE_ID) {
    // The interface id checked above is what makes this downcast valid; a move task without a next
    // waypoint gets no suffix.
    if (const Vec2<float> *const next = static_cast<const Client_Task_Move &>(task).Next_Waypoint()) {
      std::snprintf(line, sizeof line, " waypoint %.3f %.3f", static_cast<double>(next->x),
                    static_cast<double>(next->y));
      text += line;
    }
  }
  return text;
}

}  // namespace

void Task_State_Report::Task_State_Changed(const Task &task) {
  // A task may have no performer or blueprint; it then prints as object -1 or with an empty name.
  const auto *const performer = task.Get_Performer();
  const std::string name = task.Blueprint() != nullptr ? task.Blueprint()->Get_Name() : std::string();
  std::printf("task %d \"%s\" %s %s\n", performer != nullptr ? performer->Network_Id() : -1, name.c_str(),
              task.Get_Kind_Name(), State_Word(task.State()));
}

void Task_State_Report::Look_At_Client(const Client &client) {
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    Look_At_Replica(*object);
  }
}

void Task_State_Report::Look_At_Replica(Client_Side_Object &replica) {
  void *part = nullptr;
  // Objects without an order processor have no tasks to show and are skipped.
  if (!replica.Query_Interface(Client_Order_Processor::CLIENT_ORDER_PROCESSOR_ID, &part)) {
    return;
  }
  const auto &processor = *static_cast<Client_Order_Processor *>(part);
  for (int32_t i = 0; i < processor.Order_Count(); ++i) {
    const auto &order = static_cast<const Client_Order &>(*processor.Get_Order_At(i));
    for (const auto &task : order.Tasks()) {
      std::string line = Client_Line(replica.Network_Id(), *task);
      // A task not seen before gets an empty string here, which no built line equals, so its first
      // look prints. After that, 40% followed by 40% stays quiet and 41% prints again.
      std::string &last = shown[{replica.Network_Id(), order.Id(), task->Id()}];
      if (line != last) {
        std::printf("%s\n", line.c_str());
        last = std::move(line);
      }
    }
  }
}
