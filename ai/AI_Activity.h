#pragma once

#include <cstdint>
#include <string_view>

class Order_Blueprint;
class Server_Player;
class Server_Side_Object;

// What the computer players do, told to whoever watches them (the level
// tool's --ai listing). Nobody watches in the game itself, and each report
// then costs one test.
class AI_Activity_Listener {
 public:
  enum class Schedule_Event : int32_t { STARTED, COMPLETED, TIMED_OUT };

  virtual ~AI_Activity_Listener() = default;
  // A work order or a schedule entry gave a worker an order; target may be null.
  virtual void Order_Given(const Server_Player &player, const Server_Side_Object &worker, const Order_Blueprint &order,
                           const Server_Side_Object *target) = 0;
  // A building, foundation or building marker the computer player made.
  virtual void Founded(const Server_Player &player, const Server_Side_Object &object) = 0;
  // A character the computer player trained, spawned or was granted.
  virtual void Trained(const Server_Player &player, const Server_Side_Object &character) = 0;
  virtual void Schedule_Changed(const Server_Player &player, std::string_view scheduleName, Schedule_Event event) = 0;
};

namespace AI_Activity {

// The one listener of the process; null stops the reports.
void Install(AI_Activity_Listener *listener);
AI_Activity_Listener *Listener();

}  // namespace AI_Activity
