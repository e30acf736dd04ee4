#pragma once

#include "orders/Order.h"
#include "orders/Server_Task.h"

#include <cstdint>
#include <memory>
#include <vector>

class Network_Packet;
class Server_Order_Processor;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;
struct Order_Parameters;

// An order on the server: its tasks, worked off one after another, and what
// the owner's client is told of it. It ends completed, cancelled or
// terminated; its processor then purges it.
class Server_Order : public Order {
 public:
  static constexpr uint8_t MESSAGE_ORDER_ENDED = 52;

  // The owner is the object's processor, which holds the order.
  Server_Order(const Order_Blueprint *blueprint, uint8_t id, Server_Order_Processor *owner);

  void Start() override;
  // True while the order runs.
  bool Update();
  void Suspend() override;
  void Resume();
  void Complete() { Finish(PROCESS_COMPLETED); }
  void Cancel() override { Finish(PROCESS_CANCELLED); }
  void Terminate() { Finish(PROCESS_TERMINATED); }

  // The tasks for the parameters: a move order gets one default move task
  // to the destination when one is given. False when none could be made.
  bool Create_Tasks(const Order_Parameters &parameters);
  // Appends a task made elsewhere; it takes the order's next task id.
  void Add_Task(std::unique_ptr<Server_Task> task);
  // One more task of the game set's default move task, to the point.
  void Add_Default_Move_Task(float x, float z);
  // A cyclic order ends when its task list next runs out.
  void Stop_Cycling() { overrideCyclic = true; }
  // Whether every task lets the order be interrupted now.
  bool All_Tasks_Accept(bool &flag) const;
  // Terminates the current task; the next update goes on to the next one.
  void Terminate_Current_Task();
  Server_Side_Object *Get_Current_Task_Target() const;
  Server_Side_Object *Get_First_Task_Target() const;
  Server_Task *Current_Task() const;
  const std::vector<std::unique_ptr<Server_Task>> &Tasks() const { return tasks; }
  Server_Order_Processor *Owner() const { return owner; }

  // Every task's state for the owner's client, after the order itself.
  void Send_Tasks_To_Client() const;
  // To the client of the owning object's player only, when it has one.
  void Send_To_Owners_Client(const Network_Packet &packet) const;

  // The order's lines inside its ORDER block.
  void Write(Text_File_Writer &writer) const;
  // Lines until the end of the block the caller opened; false when the
  // file ends first.
  bool Read_Block(Text_File_Parser &parser);

 private:
  void Finish(int32_t finalState);
  bool Read_Keyword(Text_File_Parser &parser);
  void Read_Task(Text_File_Parser &parser);
  void Start_Current_Task();

  Server_Order_Processor *owner;
  std::vector<std::unique_ptr<Server_Task>> tasks;
  int32_t currentTask = 0;
  uint8_t nextTaskId = 0;
  bool overrideCyclic = false;
};
