#pragma once

#include "clientserver/Time_Manager.h"
#include "core/Vec2.h"
#include "orders/Client_Server_Task.h"
#include "orders/Order.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class Internal_Trigger;
class Server_Order;
class Order_Performer;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;
enum class Task_Sequence : int32_t;
struct Order_Parameters;

// One step of a server order: its life cycle, the blueprint's sequences at
// each change of it, the runtime triggers and the save block. The kinds do
// the work.
class Task : public Client_Server_Task {
 public:
  // Task interface ids the order and its processor ask for.
  static constexpr int32_t TASK_ID = 3001;
  static constexpr int32_t TASK_FACE_TOWARDS_ID = 3002;
  static constexpr int32_t TASK_MISSILE_ID = 3003;
  static constexpr int32_t TASK_MOVE_ID = 3004;
  static constexpr int32_t TASK_OBJECT_REFERENCE_ID = 3005;
  static constexpr int32_t TASK_SPAWN_ID = 3007;
  static constexpr int32_t TASK_UPGRADE_ID = 3008;

  // Hears every change of any task's state as it happens (not a state read
  // from a save); the tools print them.
  class State_Listener {
   public:
    virtual void Task_State_Changed(const Task &task) = 0;

   protected:
    ~State_Listener() = default;
  };
  // Borrowed; null for none.
  static void Set_State_Listener(State_Listener *listener) { stateListener = listener; }

  Task(const Task_Blueprint *blueprint, uint8_t id);
  ~Task() override;

  // The order takes the task on; its processor's object performs it.
  void Attach(Server_Order *order);
  Server_Order *Get_Order() const { return order; }
  Order_Performer *Get_Performer() const { return performer; }

  // The interface id of the kind; 0 for a kind nobody asks for.
  virtual int32_t Task_Interface() const { return 0; }
  // Every task answers TASK_ID, each kind its own id as well.
  bool Query_Interface(int32_t interfaceId, void **part);
  virtual Server_Side_Object *Get_Target() const { return nullptr; }
  virtual Server_Side_Object *Reevaluate_Target() { return nullptr; }
  // A point more for a task that walks a list of them; echo shows it to
  // the owner's client. False for the kinds that walk no points.
  virtual bool Add_Waypoint(const Vec2<float> &, bool) { return false; }

  // Fires the triggers of a started task; true unless ended.
  bool Update() override;
  // Once, while the order builds its task list.
  virtual bool Initialise(const Order_Parameters &parameters);
  // From new, or from an end when a cyclic order restarts the task: a
  // fresh start without triggers; from suspended: active again as it was.
  virtual bool Start();
  // The ending operations refuse (false) when the state does not allow them.
  virtual bool Suspend();
  virtual bool Resume();
  virtual bool Complete();
  virtual bool Cancel();
  virtual bool Terminate();

  // Tests every trigger on the performer, with the task innermost on the
  // running stack. Inline, and with the clock held: quiet triggers cost one
  // comparison a tick (an empty list is quiet for ever once looked at), and
  // every running task asks every tick.
  void Fire_Triggers() {
    if (!(serverClock.Current_Time() <= triggersQuietUntil) && performer != nullptr) {
      Fire_Due_Triggers();
    }
  }
  // Whether every trigger lets a new order interrupt the performer now.
  virtual bool All_Triggers_Allow_Interruption(bool &flag) const;
  // The target of the order's previous task, for a task aiming at what the
  // previous one aimed at.
  Server_Side_Object *Get_Previous_Task_Target() const;

  // What the owner's client mirrors of the task.
  virtual void Send_To_Client(const Server_Order &) const {}
  // The task's lines: the kind's first, then the base's.
  virtual void Save(Text_File_Writer &writer) const;
  virtual bool Read_Keyword(Text_File_Parser &parser);
  // Makes the triggers the saved states are read into, then reads lines
  // until the end of the block the caller opened. False when the file ends
  // first or a line was unusable.
  bool Read_Block(Text_File_Parser &parser);
  virtual void Resolve_References() {}

  int32_t State() const { return state; }
  bool Is_Finished() const { return Is_Finished_State(state); }
  bool Triggers_Started() const { return triggersStarted; }
  bool Start_Sequence_Executed() const { return startSequenceExecuted; }
  const std::vector<std::unique_ptr<Internal_Trigger>> &Triggers() const { return triggers; }

 protected:
  // The blueprint's sequence with the performer as context; nothing
  // without a blueprint or a performer.
  void Run(Task_Sequence which);
  void Set_State(int32_t value);
  void Set_Start_Sequence_Executed(const bool value) { startSequenceExecuted = value; }
  // Arms the blueprint's triggers for the performer.
  void Create_Runtime_Triggers();
  // Triggers armed again on the next arrival.
  void Disarm_Triggers() { triggersStarted = false; }

 private:
  bool Read_Trigger(Text_File_Parser &parser);
  // Fire_Triggers once the list is not quiet.
  void Fire_Due_Triggers();
  // The trigger list changed outside a test: test it on the next update.
  void Wake_Triggers() { triggersQuietUntil = -std::numeric_limits<float>::infinity(); }

  Server_Order *order = nullptr;
  Order_Performer *performer = nullptr;

  bool triggersStarted = false;
  std::vector<std::unique_ptr<Internal_Trigger>> triggers;
  // Up to this server time no trigger of the list can fire (see
  // Internal_Trigger::Quiet_Until); minus infinity whenever the list or a
  // trigger's state changed outside a test.
  float triggersQuietUntil = -std::numeric_limits<float>::infinity();
  int32_t state = PROCESS_NEW;
  bool startSequenceExecuted = false;
  // A line that could not be read makes the whole block unreadable.
  bool unreadable = false;
  static inline State_Listener *stateListener = nullptr;
  static inline const Time_Manager &serverClock = Time_Manager::Server_Clock();
};
