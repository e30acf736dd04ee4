#pragma once

#include "core/Vec2.h"
#include "orders/Order.h"
#include "orders/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

class Network_Packet;
class Path_Sequencer;
class Order_Performer;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;
struct Order_Parameters;
enum class Order_Sequence : int32_t;

// An order on the server: its tasks, worked off one after another, the
// blueprint's sequences at each change of state, and what the owner's
// client is told of it. Once ended, its processor purges it.
class Server_Order : public Order {
 public:
  static constexpr int32_t SERVER_ORDER_ID = 2007;
  static constexpr uint8_t MESSAGE_ORDER_ENDED = 52;

  // The owner is the object's processor, which holds the order.
  Server_Order(const Order_Blueprint *blueprint, uint8_t id, Order_Performer *owner);
  ~Server_Order() override;

  bool Query_Interface(int32_t interfaceId, void **part);

  void Start() override;
  // True while the order runs.
  bool Update();
  void Suspend() override;
  void Resume() override;
  void Complete() override { Finish(PROCESS_COMPLETED); }
  void Cancel() override { Finish(PROCESS_CANCELLED); }
  void Terminate() override { Finish(PROCESS_TERMINATED); }
  void Notify_Observers() override;

  // The tasks of the blueprint's list for the parameters. False when one
  // could not be made or ended while it was being set up: the caller then
  // deletes the order.
  bool Create_Tasks(const Order_Parameters &parameters);
  // A new task of the blueprint's kind, taking the order's next task id;
  // null for a kind that gives no task or whose maker is not installed.
  std::unique_ptr<Task> Create_Task(const Task_Blueprint *blueprint);
  // Appends a task made elsewhere.
  void Add_Task(std::unique_ptr<Task> task);
  // Gives an order without tasks a move task of the game set's default
  // "Move" first, then passes the point to its first task when that is a
  // move. False when the order has ended or cannot take the point.
  bool Add_Waypoint(float x, float z);
  // The same without making a task; echo shows the point to the client.
  bool Accept_Waypoint(const Vec2<float> &point, bool echo);
  // The route points the order's move tasks share.
  Path_Sequencer *Get_Path_Sequencer() const { return pathSequencer.get(); }
  Path_Sequencer &Ensure_Path_Sequencer();
  // A patrol ends when its task list next runs out.
  void Stop_Cycling();
  // Whether every task lets the order be interrupted now.
  bool All_Tasks_Accept(bool &flag) const;
  // Terminates the current task; the next update goes on to the next one.
  void Terminate_Current_Task();
  Server_Side_Object *Get_Current_Task_Target() const;
  Server_Side_Object *Get_First_Task_Target() const;
  Task *Current_Task() const { return currentTask; }
  int32_t Current_Task_Index() const { return currentIndex; }
  Task *Get_Task(int32_t index) const;
  // The task before the current one; the last when the current is first.
  Task *Get_Previous_Task() const;
  const std::vector<std::unique_ptr<Task>> &Tasks() const { return tasks; }
  Order_Performer *Owner() const { return owner; }
  bool Overrides_Cyclic() const { return overrideCyclic; }

  // Every task's state for the owner's client, after the order itself.
  void Send_Tasks_To_Client() const;
  // To the client of the owning object's player only, when it has one.
  void Send_To_Owners_Client(const Network_Packet &packet) const;

  // The order's lines inside its ORDER block.
  void Write(Text_File_Writer &writer) const;
  // Lines until the end of the block the caller opened; false when the
  // file ends first or a line was unusable.
  bool Read_Block(Text_File_Parser &parser);
  // Saved target ids become objects once the whole file is read.
  void Resolve_References();

 private:
  // A task of the kind from its installed maker, taking the next task id;
  // null, with a warning, when the kind's maker is missing.
  std::unique_ptr<Task> Make_Task(Order_Class_Type kind, const Task_Blueprint *blueprint);
  void Finish(int32_t finalState);
  void Run_Attached_Command();
  bool Owner_Faces_Targets() const;
  void Run(Order_Sequence which);
  void Set_Current(int32_t index);
  bool Read_Keyword(Text_File_Parser &parser);
  void Read_Task(Text_File_Parser &parser);

  Task *currentTask = nullptr;
  int32_t currentIndex = 0;
  std::vector<std::unique_ptr<Task>> tasks;
  Order_Performer *owner;
  std::unique_ptr<Path_Sequencer> pathSequencer;
  bool overrideCyclic = false;
  uint8_t nextTaskId = 0;
  // A saved line no order can carry makes the whole block unreadable.
  bool unreadable = false;
};
