#pragma once

#include "orders/Order.h"

#include <cstdint>

class Server_Order;
class Server_Side_Object;
class Task_Blueprint;
class Text_File_Parser;
class Text_File_Writer;

// One step of a server order. The base keeps the task's blueprint, its id
// within the order and its state; the task kinds do the work.
class Server_Task {
 public:
  // Task interface ids the order processors ask for.
  static constexpr int32_t TASK_MOVE_ID = 3004;
  static constexpr int32_t TASK_OBJECT_REFERENCE_ID = 3005;
  static constexpr int32_t TASK_SPAWN_ID = 3007;

  // The blueprint belongs to the game set; null when the game set has none.
  Server_Task(const Task_Blueprint *blueprint, uint8_t id) : blueprint(blueprint), id(id) {}
  Server_Task(const Server_Task &) = delete;
  Server_Task &operator=(const Server_Task &) = delete;
  virtual ~Server_Task() = default;

  // The task interface id of the kind; 0 for none of the asked ones.
  virtual int32_t Task_Interface() const { return 0; }
  virtual Server_Side_Object *Get_Target() const { return nullptr; }
  // Whether the order may be interrupted now; a task may clear the flag to
  // ask that the waiting order interrupts it only at its end.
  virtual bool All_Triggers_Allow_Interruption(bool &) const { return true; }

  virtual void Start() { state = PROCESS_ACTIVE; }
  // True while the task runs.
  virtual bool Update() { return state == PROCESS_ACTIVE; }
  void Suspend() {
    if (state == PROCESS_ACTIVE) {
      state = PROCESS_SUSPENDED;
    }
  }
  void Resume() {
    if (state == PROCESS_SUSPENDED) {
      state = PROCESS_ACTIVE;
    }
  }
  void End(const int32_t finalState) {
    if (!Is_Finished_State(state)) {
      state = finalState;
    }
  }

  // What the owner's client mirrors of the task.
  virtual void Send_To_Client(const Server_Order &) const {}
  // The task's lines: the kind's, then TASK_ID and PROCESS_STATE.
  virtual void Write(Text_File_Writer &writer) const;
  virtual bool Read_Keyword(Text_File_Parser &parser);
  // Keyword lines until the end of the block the caller opened; false when
  // the file ends first.
  bool Read_Block(Text_File_Parser &parser);

  const Task_Blueprint *Blueprint() const { return blueprint; }
  uint8_t Id() const { return id; }
  int32_t State() const { return state; }
  bool Is_Finished() const { return Is_Finished_State(state); }

 private:
  const Task_Blueprint *blueprint;
  uint8_t id;
  int32_t state = PROCESS_NEW;
};
